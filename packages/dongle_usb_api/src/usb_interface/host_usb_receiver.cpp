#include "usb_interface/host_usb_receiver.h"

#include "usb_interface/host_usb_controller.h"

namespace usb {
namespace {

uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

void HostUsbReceiver::RegisterReportCallback(ReportCallback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  callback_ = std::move(callback);
}

void HostUsbReceiver::OnUsbReport(uint8_t* report, unsigned length) {
  if (report[3] == 1 || report[1] != HostUsbController::GetReportMid()) return;
  ReportCallback callback;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    callback = callback_;
  }
  if (callback) callback(GetU32(report + 4), report + 12, GetU32(report + 8), report[2]);
}

}  // namespace usb
