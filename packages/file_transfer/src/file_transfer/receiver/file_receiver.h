// Receives one file: writes its slices to a cache file in the save
// directory, checks free space first, checks size and MD5 at the end and
// moves the cache file to a free name. Runs on one thread, the digest of
// each slice aside on a thread of its own; emits on_done_ once, as the last
// act of the operation that ended the file.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_transfer/common/background_md5.h"
#include "file_transfer/common/file_transfer_types.h"
#include "file_transfer/common/md5_calculator.h"
#include "file_transfer/common/signal.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace transfer {

class FileReceiver : private v1::Life {
 public:
  // Free bytes for the user at a directory; sets ok.
  using SpaceQuery = std::function<uint64_t(const std::string& dir, bool& ok)>;
  static constexpr uint64_t kSpaceMargin = 1048576;

  FileReceiver(const FileInfo& info, const std::string& save_dir);
  ~FileReceiver() override;

  void Feed(std::vector<uint8_t>&& bytes, FilePacket::PacketType type);
  void OnReceiveSourceMd5(const std::string& md5);
  std::string GetFilepath() const { return file_info_.filepath; }

  // Replaces the free-space query of every receiver (null: the file system's).
  static void SetSpaceQueryForTest(SpaceQuery query);

  Signal<void(double)> on_progress_updated_;
  Signal<void(TransferState, const std::string&)> on_state_changed_;
  Signal<void(ErrorCode)> on_error_;
  Signal<void()> on_done_;

 private:
  bool OpenFile();
  bool CheckSpaceEnough();
  // False when the write failed (reported).
  bool Write(std::vector<uint8_t>&& bytes, bool last);
  void OnReceiveLast(std::vector<uint8_t>&& bytes);
  void OnMd5Finished();
  void RemoveCache();
  // Reports the error, then done.
  void Fail(ErrorCode code);
  void Done();

  FileInfo file_info_;
  std::string save_dir_;
  std::shared_ptr<std::ofstream> file_;
  std::shared_ptr<MD5Calculator> md5_calculator_;
  // Digests each slice while the next one arrives.
  BackgroundMd5 md5_worker_;
  uint64_t received_size_ = 0;
  double progress_ = 0.0;
  std::string cache_path_;
  std::string filename_;
  std::string cache_file_md5_;
  bool done_ = false;
  // Checked after each emission: a slot may have released the receiver.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace transfer
}  // namespace vexa
