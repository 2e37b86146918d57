// Checks id-1 input reports for socket traffic and hands on their header fields.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace usb {

class HostUsbReceiver {
 public:
  using ReportCallback = std::function<void(unsigned op_id, uint8_t* payload, unsigned total, uint8_t last)>;
  void RegisterReportCallback(ReportCallback callback);
  // One id-1 report in the controller's 128-byte input buffer.
  void OnUsbReport(uint8_t* report, unsigned length);

 private:
  std::mutex mutex_;
  ReportCallback callback_;
};

}  // namespace usb
