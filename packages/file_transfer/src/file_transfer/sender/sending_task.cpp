#include "file_transfer/sender/sending_task.h"

#include <algorithm>
#include <set>
#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/sender/file_sender.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

SendingTask::SendingTask(std::shared_ptr<IFileReaderFactory> reader_factory, const std::vector<FileInfo>& infos,
                         SendFunc send_func)
    : reader_factory_(std::move(reader_factory)), fileinfos_(infos), send_func_(std::move(send_func)) {}

SendingTask::~SendingTask() { KVLOGI(kLogTag, "~SendingTask"); }

void SendingTask::OnAccepted(const std::vector<std::string>& paths) {
  wait_accept_ = false;
  for (const auto& path : paths) {
    const FileId fid = fileinfos_.GetId(path);
    if (fid != 0) queue_.push_back(fid);
  }
  SendNext();
}

void SendingTask::SendNext() {
  if (file_sender_) return;
  if (queue_.empty()) {
    KVLOGI(kLogTag, "all files sent");
    if (is_sending_) {
      is_sending_ = false;
      on_finished_();
    }
    return;
  }
  if (!is_sending_) {
    is_sending_ = true;
    on_started_();
    // A slot may have started or dropped files meanwhile.
    if (file_sender_) return;
    if (queue_.empty()) {
      FinishIfIdle();
      return;
    }
  }
  const FileId fid = queue_.front();
  queue_.pop_front();
  file_sender_ = CreateFileSender(fileinfos_.GetInfo(fid));
  // Start may end the file at once; on_done_ then releases it and goes on.
  std::shared_ptr<FileSender> sender = file_sender_;
  sender->Start();
}

std::shared_ptr<FileSender> SendingTask::CreateFileSender(const FileInfo& info) {
  std::shared_ptr<IFileReader> reader = reader_factory_->CreateFileReader(info.filepath);
  const FileId fid = info.fid;
  auto sender = std::make_shared<FileSender>(
      info, std::move(reader),
      [this, fid](std::vector<uint8_t>&& bytes, FilePacket::PacketType type, std::function<void()> done) {
        send_func_(std::move(bytes), fid, type, std::move(done));
      });
  const std::string path = info.filepath;
  FileSender* raw = sender.get();
  sender->on_progress_updated_.connect([this, path](double fraction) { on_progress_updated_(path, fraction); });
  sender->on_state_changed_.connect([this, path](TransferState state) { on_state_changed_(path, state); });
  sender->on_error_.connect([this, path](ErrorCode code) { on_error_(path, code); });
  sender->on_md5_finished_.connect([this, path](const std::string& md5) { on_md5_finished_(path, md5); });
  sender->on_done_.connect([this, raw] {
    // Only the running sender moves the task on.
    if (file_sender_.get() != raw) return;
    // Released after this emission: the emitting sender stays valid until it returns.
    std::shared_ptr<FileSender> done = std::move(file_sender_);
    file_sender_.reset();
    SendNext();
  });
  return sender;
}

void SendingTask::Cancel(const std::vector<std::string>& paths, const ReportFunc& report) {
  std::vector<std::string> pending;
  for (const auto& path : paths) {
    bool is_pending = false;
    if (!wait_accept_) {
      const FileId fid = fileinfos_.GetId(path);
      is_pending = (fid != 0 && std::find(queue_.begin(), queue_.end(), fid) != queue_.end()) ||
                   (file_sender_ && file_sender_->GetFilepath() == path);
    } else {
      is_pending = fileinfos_.Exists(path);
    }
    if (is_pending) pending.push_back(path);
  }
  if (report) report(pending);

  bool cancel_running = false;
  for (const auto& path : paths) {
    const FileId fid = fileinfos_.GetId(path);
    if (fid != 0) queue_.erase(std::remove(queue_.begin(), queue_.end(), fid), queue_.end());
    fileinfos_.Remove(path);
    if (file_sender_ && file_sender_->GetFilepath() == path) cancel_running = true;
  }
  if (cancel_running) {
    std::shared_ptr<FileSender> sender = file_sender_;
    sender->Cancel();  // on_done_ starts the next queued file
  }
  FinishIfIdle();
  if (fileinfos_.Empty()) wait_accept_ = false;
}

void SendingTask::Close() {
  std::set<std::string> paths;
  while (!queue_.empty()) {
    const FileId fid = queue_.front();
    queue_.pop_front();
    const FileInfo info = fileinfos_.GetInfo(fid);
    paths.insert(info.filepath);
    fileinfos_.Remove(info.filepath);
  }
  if (file_sender_) paths.insert(file_sender_->GetFilepath());
  for (const auto& path : paths) on_error_(path, SessionDisconnected);
  if (file_sender_) {
    std::shared_ptr<FileSender> sender = file_sender_;
    sender->Cancel();
  }
  FinishIfIdle();
  if (fileinfos_.Empty()) wait_accept_ = false;
}

void SendingTask::FinishIfIdle() {
  if (is_sending_ && queue_.empty() && !file_sender_) {
    is_sending_ = false;
    on_finished_();
  }
}

void SendingTask::SetSucceed(const std::string& filepath) {
  if (!file_sender_ || file_sender_->GetFilepath() != filepath) return;
  std::shared_ptr<FileSender> sender = file_sender_;
  sender->SetSucceed();
}

bool SendingTask::IsActive() const { return wait_accept_ || !queue_.empty() || file_sender_ != nullptr; }

}  // namespace transfer
}  // namespace vexa
