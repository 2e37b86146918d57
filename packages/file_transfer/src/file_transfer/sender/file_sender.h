// Sends one file: reads it slice by slice and hands each slice to the send
// function, with exactly one slice outstanding. A digest thread of its own
// digests the slices meanwhile; it is waited for before the digest is
// reported. Runs on one thread. Every way to the end emits on_done_ once, as
// the operation's last act; the owner may release the sender from that slot.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_transfer/common/background_md5.h"
#include "file_transfer/common/file_transfer_types.h"
#include "file_transfer/common/md5_calculator.h"
#include "file_transfer/common/signal.h"
#include "file_transfer/sender/file_reader/i_file_reader.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace transfer {

class FileSender : public v1::Life {
 public:
  // Takes the slice, its packet type and a completion to call once the
  // pipeline has taken the slice off its hands.
  using SendFunc = std::function<void(std::vector<uint8_t>&&, FilePacket::PacketType, std::function<void()>)>;

  FileSender(const FileInfo& info, std::shared_ptr<IFileReader> reader, SendFunc send_func);
  ~FileSender() override;

  void Start();
  std::string GetFilepath() const { return info_.filepath; }
  void Cancel();
  // The receiver verified the file.
  void SetSucceed();

  Signal<void(double)> on_progress_updated_;
  Signal<void(TransferState)> on_state_changed_;
  Signal<void(ErrorCode)> on_error_;
  Signal<void(const std::string&)> on_md5_finished_;
  Signal<void()> on_done_;

 private:
  void SendSlice();
  void OnSliceSent(uint64_t n);
  void OnMd5Finished(const std::string& md5);
  // Reports the error, then done.
  void Fail(ErrorCode code);
  void Done();

  FileInfo info_;
  std::shared_ptr<MD5Calculator> md5_calculator_;
  BackgroundMd5 md5_worker_;
  std::shared_ptr<IFileReader> reader_;
  SendFunc send_func_;
  uint64_t sent_size_ = 0;
  double progress_ = 0.0;
  bool done_ = false;  // no operation or completion acts after done
  // Checked after each emission: a slot may have released the sender.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace transfer
}  // namespace vexa
