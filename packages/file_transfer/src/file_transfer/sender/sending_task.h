// One sending request: the offered files, the accept answer, then the
// accepted files one after the other, each through its own FileSender.
// Per-file events are relayed upward with the file's path. Runs on one
// thread and takes no locks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_transfer/common/file_transfer_types.h"
#include "file_transfer/common/signal.h"
#include "file_transfer/common/task_fileinfos.h"
#include "file_transfer/sender/file_reader/i_file_reader.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace transfer {

class FileSender;

class SendingTask : public v1::Life {
 public:
  using SendFunc =
      std::function<void(std::vector<uint8_t>&&, FileId, FilePacket::PacketType, std::function<void()>)>;
  using ReportFunc = std::function<void(const std::vector<std::string>&)>;

  SendingTask(std::shared_ptr<IFileReaderFactory> reader_factory, const std::vector<FileInfo>& infos,
              SendFunc send_func);
  ~SendingTask() override;

  // Queues the accepted paths (unknown ones are skipped) and starts sending.
  void OnAccepted(const std::vector<std::string>& paths);
  // Drops the files; report (may be empty) gets those that were pending.
  void Cancel(const std::vector<std::string>& paths, const ReportFunc& report);
  // Reports every queued or running file as SessionDisconnected.
  void Close();
  void SetSucceed(const std::string& filepath);
  bool IsActive() const;

  Signal<void(const std::string&, double)> on_progress_updated_;
  Signal<void(const std::string&, TransferState)> on_state_changed_;
  Signal<void(const std::string&, ErrorCode)> on_error_;
  Signal<void(const std::string&, const std::string&)> on_md5_finished_;
  Signal<void()> on_started_;
  Signal<void()> on_finished_;

 private:
  void SendNext();
  std::shared_ptr<FileSender> CreateFileSender(const FileInfo& info);
  void FinishIfIdle();

  std::shared_ptr<IFileReaderFactory> reader_factory_;
  TaskFileinfos fileinfos_;
  SendFunc send_func_;
  std::deque<FileId> queue_;
  std::shared_ptr<FileSender> file_sender_;
  bool is_sending_ = false;
  bool wait_accept_ = true;
};

}  // namespace transfer
}  // namespace vexa
