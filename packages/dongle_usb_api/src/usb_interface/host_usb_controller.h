// Device I/O with the dongle: finds it through the HID link, writes output
// reports and routes input reports, all callbacks on the link's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class HidLink;
}

namespace usb {

constexpr uint16_t kVendorId = 0x1FF7;
constexpr uint8_t kOutputReportId = 5;
constexpr size_t kInputBufferSize = 128;
// Product ids in matching order.
const std::vector<uint16_t>& ProductIds();

// Product id of the matched device.
extern std::atomic<uint16_t> g_pid;

// The entries the link matches a device by: "VendorID", "ProductID", "ReportID".
std::map<std::string, int> createDeviceMatchingDictionary(uint16_t product_id);

class MacHostUSBController {
 public:
  explicit MacHostUSBController(std::shared_ptr<platform::HidLink> link);
  ~MacHostUSBController();
  MacHostUSBController(const MacHostUSBController&) = delete;
  MacHostUSBController& operator=(const MacHostUSBController&) = delete;

  // 0 on success, -1 without a device, -10 when the write fails.
  int SendReport(uint8_t* report, unsigned length);
  void RegisterRecvReportCallback(std::function<void(uint8_t*, unsigned)> callback);
  // Stops the link thread; no callback runs afterwards.
  void Stop();

  // Link events (on the link thread).
  void OnDeviceMatched(uint16_t product_id);
  void OnDeviceRemoved();
  void OnInputReport(const uint8_t* report, size_t length);

 private:
  std::shared_ptr<platform::HidLink> link_;
  std::mutex mutex_;
  bool has_device_ = false;
  std::function<void(uint8_t*, unsigned)> report_callback_;
  uint8_t input_buffer_[kInputBufferSize] = {};
};

// Link callbacks with the controller as context.
void HandleDeviceMatchingCallback(void* context, uint16_t product_id);
void HandleDeviceRemovalCallback(void* context);
void HandleIOHIDDeviceIOHIDReportCallback(void* context, const uint8_t* report, size_t length);

class HostUsbController {
 public:
  explicit HostUsbController(std::shared_ptr<platform::HidLink> link);
  int SendUsbReport(uint8_t* report, unsigned length) { return controller_.SendReport(report, length); }
  void RegisterRecvReportCallback(std::function<void(uint8_t*, unsigned)> callback) {
    controller_.RegisterRecvReportCallback(std::move(callback));
  }
  void Stop() { controller_.Stop(); }
  static uint8_t GetReportId() { return 1; }
  static uint8_t GetReportMid() { return 0xE9; }

 private:
  MacHostUSBController controller_;
};

}  // namespace usb
