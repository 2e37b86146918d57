#include "file_transfer/sender/file_sender.h"

#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

FileSender::FileSender(const FileInfo& info, std::shared_ptr<IFileReader> reader, SendFunc send_func)
    : info_(info),
      md5_calculator_(std::make_shared<MD5Calculator>()),
      md5_worker_(md5_calculator_),
      reader_(std::move(reader)),
      send_func_(std::move(send_func)) {}

FileSender::~FileSender() {
  KVLOGI(kLogTag, "~FileSender(), filepath:{}, path:[{}]", info_.filepath, info_.filepath);
}

void FileSender::Start() {
  KVLOGI(kLogTag, "start send, filepath:[{}]", info_.filepath);
  if (done_) return;
  std::weak_ptr<char> alive = alive_;
  if (!reader_ || !reader_->IsExist()) {
    Fail(FileNotFound);
    return;
  }
  if (!reader_->Open()) {
    Fail(FileOpenFailed);
    return;
  }
  on_state_changed_(Transfering);
  if (alive.expired() || done_) return;  // released or done by a slot
  on_progress_updated_(0.0);
  if (alive.expired() || done_) return;  // released or done by a slot
  SendSlice();
}

void FileSender::SendSlice() {
  std::vector<uint8_t> buffer;
  bool ok = true;
  if (!reader_->Eof()) ok = reader_->Read(buffer, static_cast<int>(kSliceSize)) >= 0;
  const bool eof = reader_->Eof();
  if (!ok) {
    Fail(FileReadFailed);
    return;
  }
  // The file must end exactly at the announced size: a shrunk or grown file,
  // or a read error that shows as end of file, would otherwise never finish.
  const uint64_t total = sent_size_ + buffer.size();
  if (eof ? total != info_.size : total >= info_.size) {
    KVLOGE(kLogTag, "file changed while sending, filepath:{}, size:{}, read:{}", info_.filepath, info_.size, total);
    Fail(FileReadFailed);
    return;
  }
  // The slice is digested on the digest thread while the pipeline carries it.
  md5_worker_.Update(std::vector<uint8_t>(buffer), eof);
  const uint64_t length = buffer.size();
  auto completion = Guard([this, length] {
    if (!done_) OnSliceSent(length);
  });
  send_func_(std::move(buffer), eof ? FilePacket::kLastSlice : FilePacket::kSlice, std::move(completion));
}

void FileSender::OnSliceSent(uint64_t n) {
  std::weak_ptr<char> alive = alive_;
  sent_size_ += n;
  if (sent_size_ == info_.size) {
    progress_ = 1.0;
    on_progress_updated_(1.0);
  } else {
    const double fraction = static_cast<double>(sent_size_) / static_cast<double>(info_.size);
    if (fraction - progress_ > 0.01) {
      progress_ = fraction;
      on_progress_updated_(fraction);
    }
  }
  if (alive.expired() || done_) return;  // released or done by a slot
  if (sent_size_ != info_.size) {
    SendSlice();
    return;
  }
  on_state_changed_(Md5Checking);
  if (alive.expired() || done_) return;  // released or done by a slot
  md5_worker_.Wait();
  OnMd5Finished(md5_calculator_->Final());
}

void FileSender::OnMd5Finished(const std::string& md5) {
  KVLOGI(kLogTag, "md5 finished:{}, filepath:{}", md5, info_.filepath);
  if (md5.empty()) {
    Fail(Md5CalculateFailed);
    return;
  }
  on_md5_finished_(md5);
}

void FileSender::SetSucceed() {
  if (done_) return;
  std::weak_ptr<char> alive = alive_;
  on_state_changed_(Succeed);
  if (alive.expired() || done_) return;  // released or done by a slot
  Done();
}

void FileSender::Cancel() {
  KVLOGI(kLogTag, "cancel, filepath:{}", info_.filepath);
  if (done_) return;
  Done();
}

void FileSender::Fail(ErrorCode code) {
  std::weak_ptr<char> alive = alive_;
  on_error_(code);
  if (alive.expired() || done_) return;  // released or done by a slot
  Done();
}

void FileSender::Done() {
  done_ = true;
  on_done_();  // last act: a slot may destroy this sender
}

}  // namespace transfer
}  // namespace vexa
