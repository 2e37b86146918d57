// The receiving side of file transfer in one transport session: the control
// pipe on which the peer offers files, the receive pipeline and at most one
// receiving task. Runs on the executor's Core unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_types.h"
#include "file_transfer/common/signal.h"
#include "vexa/context/context.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {
class ControlPipe;
}  // namespace v1

namespace transfer {

class IReceiverPipeline;
class ReceivingTask;

class ReceiverSession : public v1::Life {
 public:
  ReceiverSession(const std::string& session_id, std::shared_ptr<const std::string> save_dir);
  ~ReceiverSession() override;
  ReceiverSession(const ReceiverSession&) = delete;
  ReceiverSession& operator=(const ReceiverSession&) = delete;

  std::string Init(const v1::Context& context);
  bool Setup(const std::string& config);
  void Accept(const std::vector<std::string>& paths);
  void Cancel(const std::vector<std::string>& paths);
  void Close();

  Signal<void(const std::vector<std::pair<std::string, uint64_t>>&)> on_accept_request_;
  Signal<void(const std::string&, double)> on_progress_updated_;
  Signal<void(const std::string&, TransferState, const std::string&)> on_state_changed_;
  Signal<void(const std::string&, ErrorCode)> on_error_;
  Signal<void()> on_started_;
  Signal<void()> on_finished_;

 private:
  void SetupControlPipe();
  void InitReceivingTask(const std::vector<FileInfo>& infos);
  void OnRequest(const nlohmann::json& content);
  void OnReceiveSourceMd5(const nlohmann::json& content);
  void OnCancel(const nlohmann::json& content);
  void OnError(const nlohmann::json& content);
  void SendMessage(uint32_t id, const char* desc, const nlohmann::json& content);

  std::string session_id_;
  std::shared_ptr<const std::string> save_dir_;
  v1::Context context_;
  std::unique_ptr<v1::ControlPipe> control_pipe_;
  std::shared_ptr<IReceiverPipeline> pipeline_;
  std::shared_ptr<ReceivingTask> receiving_task_;
};

}  // namespace transfer
}  // namespace vexa
