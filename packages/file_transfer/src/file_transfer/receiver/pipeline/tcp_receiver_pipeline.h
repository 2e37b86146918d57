// Receives file packets over a TCP line of its own, dialled to the peer's
// "transferPort", on a data pipe with a thread of its own. Slices are posted
// to the executor's Core unit; with 11 waiting there the line stops reading
// (the receive gate) until no more than 2 wait.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "file_transfer/common/recv_state.h"
#include "file_transfer/receiver/pipeline/i_receiver_pipeline.h"
#include "vexa/executor/life.h"
#include "vexa/network/udc/data_pipe.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace transfer {

class TcpReceiverPipeline : public IReceiverPipeline, private v1::Life {
 public:
  static constexpr int kCloseAt = 11;
  static constexpr int kOpenAt = 2;

  // On a thread of the executor that is to run the deliveries.
  TcpReceiverPipeline();
  ~TcpReceiverPipeline() override;
  nlohmann::json Init(const v1::Context& context) override;
  bool Setup(const nlohmann::json& config) override;
  void StartRecv(IReceiverPipeline::Output output) override;

  // For tests: the gate (read on the executor's Io unit) and the count.
  std::shared_ptr<RecvState> RecvStateForTest() const { return recv_state_; }
  int PendingForTest() const { return pending_count_.load(); }

 private:
  void RunInPipeThread(const std::function<void()>& fn);
  void SetupPipe();
  void SendLocalSessionId();
  void OnRecv(std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type);
  void Output(std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type);
  void CloseGate();
  void OpenGate();

  v1::Executor* executor_ = nullptr;
  v1::Context context_;
  std::unique_ptr<v1::DataPipe> pipe_;
  std::shared_ptr<RecvState> recv_state_;
  std::atomic<int> pending_count_{0};
  // Set while the gate is closed or closing: deliveries then reopen it.
  std::atomic<bool> closed_{false};
  IReceiverPipeline::Output output_;
};

}  // namespace transfer
}  // namespace vexa
