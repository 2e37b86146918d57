// The files of one offer on the receiving side: the user's accept and
// cancel decisions, one FileReceiver per accepted file, slices and digests
// routed to them by fid. Runs on one thread and takes no locks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file_transfer/common/file_transfer_types.h"
#include "file_transfer/common/signal.h"
#include "file_transfer/common/task_fileinfos.h"

namespace vexa {
namespace transfer {

class FileReceiver;

class ReceivingTask {
 public:
  using ReportFunc = std::function<void(const std::vector<std::string>&)>;

  ReceivingTask(const std::vector<FileInfo>& infos, std::shared_ptr<const std::string> save_dir);
  ~ReceivingTask();

  // Once per task: makes the receivers of the accepted paths.
  void Accept(const std::vector<std::string>& paths);
  // report (may be empty) gets the paths that matched, before they go.
  void Cancel(const std::vector<std::string>& paths, const ReportFunc& report);
  // Ends every open file with SessionDisconnected; whether the list is empty.
  bool Close();
  void Feed(std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type);
  void OnReceiveSourceMd5(const std::string& filepath, const std::string& md5);
  bool IsActive() const { return wait_accept_ || !receivers_.empty(); }

  Signal<void(const std::string&, double)> on_progress_updated_;
  Signal<void(const std::string&, TransferState, const std::string&)> on_state_changed_;
  Signal<void(const std::string&, ErrorCode)> on_error_;
  Signal<void()> on_started_;
  Signal<void()> on_finished_;

 private:
  std::shared_ptr<FileReceiver> CreateFileReceiver(const FileInfo& info);
  void FinishIfIdle();

  TaskFileinfos fileinfos_;
  std::shared_ptr<const std::string> save_dir_;
  std::map<FileId, std::shared_ptr<FileReceiver>> receivers_;
  bool is_receiving_ = false;
  bool wait_accept_ = true;
};

}  // namespace transfer
}  // namespace vexa
