// One line shared by many ports: packs payloads through its processor, keeps
// one block in flight from a priority send queue, unpacks reads into
// (pid, payload) pairs and hands line errors to a repairman or the close
// handler. Used only on the Io thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "vexa/executor/life.h"
#include "vexa/network/channel/i_heart_beat.h"
#include "vexa/network/channel/i_processor.h"
#include "vexa/network/channel/i_repairman.h"
#include "vexa/network/channel/i_traversal.h"
#include "vexa/network/channel/packet_batch.h"
#include "vexa/network/channel/priority_send_queue.h"
#include "vexa/network/line/i_line.h"

namespace asio {
class io_context;
}

namespace vexa {

class Channel : private v1::Life {
 public:
  using ReceiveHandler = std::function<bool(uint32_t, std::shared_ptr<std::vector<uint8_t>>)>;
  using CloseHandler = std::function<void(const std::error_code&)>;
  using SwitchPredicate = std::function<bool(uint32_t packed, uint32_t unpacked)>;

  Channel(asio::io_context& io, std::unique_ptr<v1::ILine> line, std::unique_ptr<IProcessor> processor,
          std::unique_ptr<v1::ITraversal> traversal);
  ~Channel() override;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  void SetRepairman(std::unique_ptr<IRepairman> repairman);
  void SetheartBeat(std::unique_ptr<IHeartBeat> heart_beat);
  // An empty handler logs a warning instead.
  void SetCloseHandler(CloseHandler handler);
  void ChangeDataProcessor(std::unique_ptr<IProcessor> processor);
  void ChangeDataProcessorWhen(SwitchPredicate predicate, std::unique_ptr<IProcessor> processor);
  void Run();
  void Recv(ReceiveHandler handler);
  // done runs with true after the block's write completed.
  void Send(uint32_t pid, bool urgent, uint8_t priority, std::shared_ptr<std::vector<uint8_t>> payload,
            std::function<void(bool)> done);
  // Send for several payloads of one pid, in order; done runs once, after the
  // last. On a line that writes a stream their packets go as one block.
  void SendBatch(uint32_t pid, bool urgent, uint8_t priority, PacketBatch&& payloads, std::function<void(bool)> done);

  v1::ILine::Endpoint GetLocalEndpoint() const;
  v1::ILine::Endpoint GetRemoteEndpoint() const;
  uint8_t Score(const v1::Requirement& requirement) const;

  uint32_t GetPackedCount() const { return packed_count_; }
  uint32_t GetUnpackedCount() const { return unpacked_count_; }
  uint64_t GetSentBytes() const { return sent_bytes_; }
  uint64_t GetReceivedBytes() const { return received_bytes_; }

 private:
  void SendLoop();
  void OnSent(const std::error_code& ec);
  // Pops the top with the blocks gathered into it and runs their completions
  // in order; false when a completion destroyed the channel.
  bool CompleteTop();
  void ArmRead();
  bool OnRead(const std::error_code& ec, uint8_t stream, const std::vector<uint8_t>& bytes);
  bool Unpack(uint8_t stream, const std::vector<uint8_t>& bytes);
  void CheckPendingSwitch();
  void HandleError(const std::error_code& ec);
  void Repair();
  void OnRepairResult(std::unique_ptr<v1::ILine> line, std::vector<uint8_t>&& resend);

  asio::io_context& io_;
  // Members are released in reverse order: the receive handler first, the line last.
  std::unique_ptr<v1::ILine> line_;
  std::unique_ptr<PrioritySendQueue> queue_;
  std::unique_ptr<IProcessor> processor_;
  std::unique_ptr<v1::ITraversal> traversal_;
  std::unique_ptr<IRepairman> repairman_;
  std::unique_ptr<IHeartBeat> heart_beat_;
  bool sending_ = false;
  bool receiving_ = false;
  // The line is a stand-by shadow while a repair runs.
  bool shadow_line_ = false;
  // The top block was handed to a real line and its write has not completed.
  bool top_on_line_ = false;
  // The read saw end-of-file while a write was in flight; the write decides.
  bool eof_pending_ = false;
  uint32_t packed_count_ = 0;
  uint32_t unpacked_count_ = 0;
  uint64_t sent_bytes_ = 0;
  uint64_t received_bytes_ = 0;
  std::pair<SwitchPredicate, std::unique_ptr<IProcessor>> pending_switch_;
  CloseHandler close_handler_;
  ReceiveHandler receive_handler_;
};

}  // namespace vexa
