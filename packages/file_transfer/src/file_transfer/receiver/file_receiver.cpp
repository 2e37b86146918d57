#include "file_transfer/receiver/file_receiver.h"

#include <limits>
#include <mutex>
#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/utils/file_utils.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

namespace {

std::mutex& QueryMutex() {
  static std::mutex mutex;
  return mutex;
}

FileReceiver::SpaceQuery& Query() {
  static FileReceiver::SpaceQuery query;
  return query;
}

uint64_t AvailableSpace(const std::string& dir, bool& ok) {
  FileReceiver::SpaceQuery query;
  {
    std::lock_guard<std::mutex> lock(QueryMutex());
    query = Query();
  }
  if (query) return query(dir, ok);
  return GetAvaliableSpace(dir, ok);
}

// A peer's path reduced to a plain name that stays inside the directory.
std::string LocalName(const std::string& filepath) {
  std::string name = GetFilenameFromPath(filepath);
  if (name.empty() || name == "." || name == "..") name = "received_file";
  return name;
}

}  // namespace

void FileReceiver::SetSpaceQueryForTest(SpaceQuery query) {
  std::lock_guard<std::mutex> lock(QueryMutex());
  Query() = std::move(query);
}

FileReceiver::FileReceiver(const FileInfo& info, const std::string& save_dir)
    : file_info_(info), save_dir_(save_dir), md5_calculator_(std::make_shared<MD5Calculator>()),
      md5_worker_(md5_calculator_) {
  if (!CreateDir(save_dir_)) KVLOGE(kLogTag, "create dir failed! dir:{}", save_dir_);
  filename_ = LocalName(file_info_.filepath);
  // The cache path is chosen when the file is opened, so that two files of
  // one name never share a cache file.
}

FileReceiver::~FileReceiver() {
  KVLOGI(kLogTag, "~FileReceiver(), filepath:{}, cache:[{}], source:[{}]", file_info_.filepath, cache_path_,
         file_info_.filepath);
  RemoveCache();
}

void FileReceiver::Feed(std::vector<uint8_t>&& bytes, FilePacket::PacketType type) {
  if (done_) return;
  if (type != FilePacket::kSlice && type != FilePacket::kLastSlice) return;
  // A slice past the announced size ends the file before it is written.
  if (bytes.size() > file_info_.size - received_size_) {
    KVLOGE(kLogTag, "size mismatch, cache:{}, source:{}, filepath:[{}]", received_size_ + bytes.size(),
           file_info_.size, file_info_.filepath);
    Fail(SizeMismatch);
    return;
  }
  if (type == FilePacket::kLastSlice) {
    OnReceiveLast(std::move(bytes));
    return;
  }
  if (OpenFile()) Write(std::move(bytes), false);
}

bool FileReceiver::OpenFile() {
  if (file_ && file_->is_open()) return true;
  if (!CheckSpaceEnough()) {
    Fail(NotEnoughSpace);
    return false;
  }
  const std::string cache_name = GetUniqueFilename(save_dir_, filename_ + ".temp");
  if (!cache_name.empty()) {
    cache_path_ = save_dir_ + "/" + cache_name;
    file_ = std::make_shared<std::ofstream>(cache_path_, std::ios::binary | std::ios::trunc);
  }
  if (!file_ || !file_->is_open()) {
    KVLOGE(kLogTag, "open cache file failed, cache:[{}], filepath:[{}]", cache_path_, file_info_.filepath);
    file_.reset();
    cache_path_.clear();
    Fail(FileOpenFailed);
    return false;
  }
  KVLOGI(kLogTag, "start receive, filepath:{}, cache:[{}], source:[{}]", file_info_.filepath, cache_path_,
         file_info_.filepath);
  std::weak_ptr<char> alive = alive_;
  on_progress_updated_(0.0);
  if (alive.expired() || done_) return false;
  on_state_changed_(Transfering, cache_path_);
  return !alive.expired() && !done_;
}

bool FileReceiver::CheckSpaceEnough() {
  bool ok = false;
  const uint64_t available = AvailableSpace(save_dir_, ok);
  if (!ok) {
    KVLOGW(kLogTag, "get disk space failed");
    return true;
  }
  const uint64_t rest = file_info_.size - received_size_;
  // Saturates: a size near 2^64 must not wrap below the free space.
  const uint64_t need =
      rest > std::numeric_limits<uint64_t>::max() - kSpaceMargin ? std::numeric_limits<uint64_t>::max()
                                                                  : rest + kSpaceMargin;
  if (available >= need) return true;
  KVLOGW(kLogTag, "disk space not enough, avaliable:{}({}), need:{}({})", available, FormatSize(available), need,
         FormatSize(need));
  return false;
}

bool FileReceiver::Write(std::vector<uint8_t>&& bytes, bool last) {
  if (bytes.empty()) return true;
  file_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!*file_) {
    KVLOGE(kLogTag, "file write failed, filepath:[{}]", file_info_.filepath);
    Fail(CheckSpaceEnough() ? FileWriteFailed : NotEnoughSpace);
    return false;
  }
  received_size_ += bytes.size();
  md5_worker_.Update(std::move(bytes), last);
  const double fraction = static_cast<double>(received_size_) / static_cast<double>(file_info_.size);
  if (fraction - progress_ > 0.01) {
    progress_ = fraction;
    std::weak_ptr<char> alive = alive_;
    on_progress_updated_(fraction);
    if (alive.expired() || done_) return false;
  }
  return true;
}

void FileReceiver::OnReceiveLast(std::vector<uint8_t>&& bytes) {
  if (!OpenFile()) return;
  if (!Write(std::move(bytes), true)) return;
  if (received_size_ != file_info_.size) {
    KVLOGE(kLogTag, "size mismatch, cache:{}, source:{}, filepath:[{}]", received_size_, file_info_.size,
           file_info_.filepath);
    Fail(SizeMismatch);
    return;
  }
  file_->close();
  std::weak_ptr<char> alive = alive_;
  on_progress_updated_(1.0);
  if (alive.expired() || done_) return;
  on_state_changed_(Md5Checking, cache_path_);
  if (alive.expired() || done_) return;
  md5_worker_.Wait();
  const std::string digest = md5_calculator_->Final();
  if (digest.empty()) {
    Fail(Md5CalculateFailed);
    return;
  }
  cache_file_md5_ = digest;
  OnMd5Finished();
}

void FileReceiver::OnReceiveSourceMd5(const std::string& md5) {
  if (done_) return;
  KVLOGI(kLogTag, "receive source md5:{}, filepath:{}", md5, file_info_.filepath);
  file_info_.md5 = md5;
  OnMd5Finished();
}

void FileReceiver::OnMd5Finished() {
  KVLOGI(kLogTag, "OnMd5Finished {}", file_info_.filepath);
  if (file_info_.md5.empty() || cache_file_md5_.empty()) {
    KVLOGI(kLogTag, "wait another md5; file_info_.md5.empty():{}, cache_file_md5_.empty():{}",
           file_info_.md5.empty(), cache_file_md5_.empty());
    return;
  }
  if (file_info_.md5 != cache_file_md5_) {
    KVLOGE(kLogTag, "md5 mismatch! cache:{}, source:{}, filepath:{}", cache_file_md5_, file_info_.md5,
           file_info_.filepath);
    Fail(Md5Mismatch);
    return;
  }
  const std::string name = GetUniqueFilename(save_dir_, filename_);
  const std::string save_path = save_dir_ + "/" + name;
  std::weak_ptr<char> alive = alive_;
  if (!name.empty() && Rename(cache_path_, save_path)) {
    KVLOGI(kLogTag, "transfer succeed, save_path:[{}], filepath:[{}]", save_path, file_info_.filepath);
    on_state_changed_(Succeed, save_path);
  } else {
    KVLOGE(kLogTag, "rename error! cache_path:[{}], save_path:[{}], filepath:{}", cache_path_, save_path,
           file_info_.filepath);
    on_error_(RenameFailed);
  }
  if (alive.expired() || done_) return;
  Done();
}

void FileReceiver::RemoveCache() {
  if (file_ && file_->is_open()) file_->close();
  if (!cache_path_.empty()) Remove(cache_path_);
}

void FileReceiver::Fail(ErrorCode code) {
  std::weak_ptr<char> alive = alive_;
  // Nothing of a failed file stays behind.
  RemoveCache();
  on_error_(code);
  if (alive.expired() || done_) return;
  Done();
}

void FileReceiver::Done() {
  done_ = true;
  on_done_();  // last act: the owner may release this receiver
}

}  // namespace transfer
}  // namespace vexa
