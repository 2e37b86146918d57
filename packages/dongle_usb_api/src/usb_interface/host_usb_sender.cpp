#include "usb_interface/host_usb_sender.h"

#include <cstring>

#include "kvlog/log_fmt.h"
#include "usb_interface/buffer_manager.h"
#include "usb_interface/host_usb_controller.h"

namespace usb {
namespace {

constexpr const char* kSenderTag = "Host Sender";

void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

HostUsbSender::HostUsbSender(HostUsbController* controller, BufferManager* buffers)
    : controller_(controller), buffers_(buffers), staging_(kStagingSize, 0) {}

void HostUsbSender::SeedOpIdForTest(uint32_t counter) {
  std::lock_guard<std::mutex> lock(mutex_);
  op_id_ = counter;
}

uint32_t HostUsbSender::NextOpId() {
  uint32_t next = op_id_ + 1;
  op_id_ = next >= 11 ? next : 10;
  return op_id_;
}

int HostUsbSender::SendBuffer(uint8_t* buffer, unsigned length) {
  std::lock_guard<std::mutex> lock(mutex_);
  // More than the staging area holds is refused before an op id is taken.
  if (length > kMaxBuffer || (length > 0 && buffer == nullptr)) {
    KVLOGE(kSenderTag, "SendBuffer length {} is more than {}", length, kMaxBuffer);
    return -6;
  }
  uint32_t op_id = NextOpId();
  sent_offset_ = 0;
  total_length_ = length;
  if (!buffers_->RegistorId(op_id)) {
    KVLOGE(kSenderTag, "Registor false");
    return -6;
  }

  unsigned reports = 0;
  uint8_t* slot = staging_.data();
  while (true) {
    slot[0] = HostUsbController::GetReportId();
    slot[1] = HostUsbController::GetReportMid();
    slot[3] = 0;
    PutU32(slot + 4, op_id);
    PutU32(slot + 8, total_length_);
    uint32_t remaining = total_length_ - sent_offset_;
    ++reports;
    if (remaining <= kPayloadSize) {
      if (remaining) std::memcpy(slot + kHeaderSize, buffer + sent_offset_, remaining);
      slot[2] = 1;
      break;
    }
    std::memcpy(slot + kHeaderSize, buffer + sent_offset_, kPayloadSize);
    slot[2] = 0;
    sent_offset_ += kPayloadSize;
    slot += kReportSize;
  }

  for (unsigned i = 0; i < reports; ++i) {
    int ret = controller_->SendUsbReport(staging_.data() + i * kReportSize, kReportSize);
    if (ret < 0) {
      KVLOGW(kSenderTag, "Send report faile op_id is :{}", op_id);
      buffers_->Release(op_id);
      return ret;
    }
  }
  return static_cast<int>(op_id);
}

}  // namespace usb
