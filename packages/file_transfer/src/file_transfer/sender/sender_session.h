// The sending side of file transfer in one transport session: the control
// pipe to the receiver's session, the data pipeline and at most one sending
// task. Task events become listener signals and control messages; control
// messages become task operations. Runs on the executor's Core unit.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_types.h"
#include "file_transfer/common/signal.h"
#include "file_transfer/sender/file_reader/i_file_reader.h"
#include "vexa/context/context.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {
class ControlPipe;
}  // namespace v1

namespace transfer {

class ISenderPipeline;
class SendingTask;

class SenderSession : public v1::Life {
 public:
  SenderSession(const std::string& session_id, std::shared_ptr<IFileReaderFactory> reader_factory);
  ~SenderSession() override;
  SenderSession(const SenderSession&) = delete;
  SenderSession& operator=(const SenderSession&) = delete;

  // Chooses and initialises the pipeline; the set-up text for the receiver.
  std::string Init(const v1::Context& context);
  // Opens the control pipe and sets the pipeline up from the receiver's text.
  bool Setup(const std::string& config);
  void SendFiles(std::vector<std::string> paths);
  void Cancel(const std::vector<std::string>& paths);
  void Close();

  // The process-wide fid counter (the next file gets value + 1, never 0).
  static void SetFidSeqForTest(FileId value);

  Signal<void(const std::vector<std::string>&)> on_accept_confirmed_;
  Signal<void(const std::string&, double)> on_progress_updated_;
  Signal<void(const std::string&, TransferState)> on_state_changed_;
  Signal<void(const std::string&, ErrorCode)> on_error_;
  Signal<void()> on_started_;
  Signal<void()> on_finished_;

 private:
  static FileId NextFid();

  bool SetupControlPipe(uint32_t message_pipe_id);
  void InitSendingTask(const std::vector<FileInfo>& infos);
  void OnAcceptConfirmed(const nlohmann::json& content);
  void OnCancel(const nlohmann::json& content);
  void OnError(const nlohmann::json& content);
  void OnSucceed(const nlohmann::json& content);
  void SendMessage(uint32_t id, const char* desc, const nlohmann::json& content);
  // Refuses requests on a session whose set-up failed.
  bool Ready(const char* what) const;

  std::string session_id_;
  std::shared_ptr<IFileReaderFactory> reader_factory_;
  v1::Context context_;
  std::unique_ptr<v1::ControlPipe> control_pipe_;
  std::shared_ptr<ISenderPipeline> pipeline_;
  std::shared_ptr<SendingTask> sending_task_;
  bool ready_ = false;

  // Shared by every sending session of the process, which may run on
  // different executors.
  static std::atomic<uint16_t> fid_seq_;
};

}  // namespace transfer
}  // namespace vexa
