#include "usb_interface/sync_receiver.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "kvlog/log_fmt.h"
#include "usb_interface/buffer_manager.h"

namespace usb {
namespace {

constexpr const char* kReceiverTag = "SyncReceiver";
constexpr int64_t kLongReceiveMs = 5001;

// Ends a wait whose answer cannot be stored.
void Refuse(Package& package, DataLock& lock) {
  package.refused = true;
  package.is_receive_end = true;
  lock.cv.notify_one();
}

}  // namespace

SyncReceiver::SyncReceiver(BufferManager* buffers) : buffers_(buffers) {}

void SyncReceiver::OnReport(unsigned op_id, uint8_t* payload, unsigned total, uint8_t last) {
  if (!buffers_->IsVaildId(op_id)) {
    KVLOGE(kReceiverTag, "Recv Roport, But op_id ist InVaild! : {}", op_id);
    return;
  }
  auto package = buffers_->GetPackage(op_id);
  auto data_lock = buffers_->GetDataLock(op_id);
  if (!package || !data_lock) return;

  std::lock_guard<std::mutex> lock(data_lock->mutex);
  // A finished, cancelled or refused answer takes nothing more.
  if (package->is_receive_end) return;
  if (package->first_total < 0) {
    if (total > kMaxAnswer) {
      KVLOGE(kReceiverTag, "answer total {} of op_id {} is too large", total, op_id);
      package->data_length = total;
      Refuse(*package, *data_lock);
      return;
    }
    package->first_total = total;
    package->data.assign(total, 0);
  } else if (package->first_total != static_cast<int64_t>(total)) {
    KVLOGE(kReceiverTag, "answer total of op_id {} changed from {} to {}", op_id, package->first_total, total);
    Refuse(*package, *data_lock);
    return;
  }
  package->data_length = total;
  package->op_id = op_id;

  int64_t remaining = package->data_length - package->write_pos;
  if (remaining > kReportPayload) {
    std::memcpy(package->data.data() + package->write_pos, payload, kReportPayload);
    package->write_pos += kReportPayload;
    return;
  }
  if (last == 1) {
    if (remaining > 0) std::memcpy(package->data.data() + package->write_pos, payload, size_t(remaining));
    package->write_pos += static_cast<uint32_t>(remaining);
    package->is_receive_end = true;
    data_lock->cv.notify_one();
  } else {
    KVLOGE(kReceiverTag, "Recv last report, flag is not end!");
  }
}

int SyncReceiver::ReceiverBuffer(unsigned op_id, uint8_t* buffer, unsigned size, unsigned wait_ms,
                                 unsigned overall_ms) {
  if (!buffers_->IsVaildId(op_id)) {
    KVLOGE(kReceiverTag, "ReceiverBuffer op_id is InVaild");
    return -4;
  }
  auto data_lock = buffers_->GetDataLock(op_id);
  auto package = buffers_->GetPackage(op_id);
  if (!data_lock || !package) {
    KVLOGE(kReceiverTag, "ReceiverBuffer op_id is InVaild");
    return -4;
  }

  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> lock(data_lock->mutex);
  const auto start = Clock::now();
  const bool unlimited = wait_ms == 0;
  const auto wait_limit = std::chrono::milliseconds(wait_ms);
  const int64_t overall = overall_ms == 0 ? -1 : std::max<int64_t>(overall_ms, wait_ms);
  auto elapsed_ms = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };

  while (!package->is_receive_end) {
    if (unlimited) {
      data_lock->cv.wait(lock);
    } else if (data_lock->cv.wait_for(lock, wait_limit) == std::cv_status::timeout) {
      if (package->is_receive_end) break;
      buffers_->Release(op_id);
      KVLOGW(kReceiverTag, "receive while end, but timeout, package->is_receive_end: {}, op_id: {}",
             package->is_receive_end.load(), op_id);
      return -11;
    }
    if (!package->is_receive_end && overall >= 0 && elapsed_ms() > overall) {
      KVLOGE(kReceiverTag, "time out,cost: {} op_id: {}, wirte pos: {}, data length: {}", elapsed_ms(), op_id,
             package->write_pos, package->data_length);
      buffers_->Release(op_id);
      return -11;
    }
  }

  int64_t elapsed = elapsed_ms();
  if (elapsed >= kLongReceiveMs) {
    KVLOGW(kReceiverTag, "receive long time, time: {}, op_id: {}, write_pos: {}, data_length: {}", elapsed, op_id,
           package->write_pos, package->data_length);
  }
  if (package->data_length < 0) {
    lock.unlock();
    buffers_->Release(op_id);
    KVLOGE(kReceiverTag, "usb sender cancel");
    return -5;
  }
  if (package->refused || package->data_length > static_cast<int64_t>(size)) {
    lock.unlock();
    buffers_->Release(op_id);
    KVLOGE(kReceiverTag, "Receive data length > size");
    return -5;
  }
  int64_t length = package->data_length;
  if (size) std::memset(buffer, 0, size);
  if (length) std::memcpy(buffer, package->data.data(), size_t(length));
  lock.unlock();
  buffers_->Release(op_id);
  return static_cast<int>(length);
}

}  // namespace usb
