#include "file_transfer/receiver/receiving_task.h"

#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/receiver/file_receiver.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

ReceivingTask::ReceivingTask(const std::vector<FileInfo>& infos, std::shared_ptr<const std::string> save_dir)
    : fileinfos_(infos), save_dir_(std::move(save_dir)) {}

ReceivingTask::~ReceivingTask() {
  KVLOGI(kLogTag, "~ReceivingTask");
  receivers_.clear();
}

void ReceivingTask::Accept(const std::vector<std::string>& paths) {
  if (!wait_accept_) return;
  wait_accept_ = false;
  for (const auto& path : paths) {
    const FileInfo info = fileinfos_.GetInfo(path);
    if (info.fid == 0 || info.filepath.empty()) continue;
    receivers_[info.fid] = CreateFileReceiver(info);
  }
  on_started_();
  is_receiving_ = true;
}

std::shared_ptr<FileReceiver> ReceivingTask::CreateFileReceiver(const FileInfo& info) {
  auto receiver = std::make_shared<FileReceiver>(info, save_dir_ ? *save_dir_ : std::string("."));
  const std::string path = info.filepath;
  const FileId fid = info.fid;
  FileReceiver* raw = receiver.get();
  receiver->on_progress_updated_.connect([this, path](double fraction) { on_progress_updated_(path, fraction); });
  receiver->on_state_changed_.connect([this, path](TransferState state, const std::string& where) {
    on_state_changed_(path, state, where);
  });
  receiver->on_error_.connect([this, path](ErrorCode code) { on_error_(path, code); });
  receiver->on_done_.connect([this, fid, raw] {
    auto it = receivers_.find(fid);
    if (it == receivers_.end() || it->second.get() != raw) return;
    receivers_.erase(it);  // the caller keeps the receiver alive for its call
    FinishIfIdle();
  });
  return receiver;
}

void ReceivingTask::FinishIfIdle() {
  if (is_receiving_ && receivers_.empty()) {
    is_receiving_ = false;
    on_finished_();
  }
}

void ReceivingTask::Feed(std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type) {
  auto it = receivers_.find(fid);
  if (it == receivers_.end()) return;
  std::shared_ptr<FileReceiver> receiver = it->second;
  receiver->Feed(std::move(bytes), type);
}

void ReceivingTask::OnReceiveSourceMd5(const std::string& filepath, const std::string& md5) {
  auto it = receivers_.find(fileinfos_.GetId(filepath));
  if (it == receivers_.end()) return;
  std::shared_ptr<FileReceiver> receiver = it->second;
  receiver->OnReceiveSourceMd5(md5);
}

void ReceivingTask::Cancel(const std::vector<std::string>& paths, const ReportFunc& report) {
  std::vector<std::string> matched;
  for (const auto& path : paths) {
    if (wait_accept_ ? fileinfos_.Exists(path) : receivers_.count(fileinfos_.GetId(path)) != 0) {
      matched.push_back(path);
    }
  }
  if (report) report(matched);
  for (const auto& path : paths) {
    const FileId fid = fileinfos_.GetId(path);
    if (fid != 0) {
      auto it = receivers_.find(fid);
      if (it != receivers_.end()) {
        std::shared_ptr<FileReceiver> gone = std::move(it->second);
        receivers_.erase(it);
      }
    }
    fileinfos_.Remove(path);
  }
  FinishIfIdle();
  if (fileinfos_.Empty()) wait_accept_ = false;
}

bool ReceivingTask::Close() {
  std::vector<std::string> open;
  for (const auto& item : receivers_) open.push_back(item.second->GetFilepath());
  for (const auto& path : open) on_error_(path, SessionDisconnected);
  receivers_.clear();
  FinishIfIdle();
  const bool empty = fileinfos_.Empty();
  if (empty) wait_accept_ = false;
  return empty;
}

}  // namespace transfer
}  // namespace vexa
