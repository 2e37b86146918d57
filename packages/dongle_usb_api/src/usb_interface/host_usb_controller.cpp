#include "usb_interface/host_usb_controller.h"

#include <algorithm>
#include <cstring>

#include "dongle_touch/dongle_touch_input_adaptor.h"
#include "kvlog/log_fmt.h"
#include "platform/hid_device.h"

namespace usb {
namespace {

constexpr const char* kControllerTag = "MacHostUSBController";
constexpr uint16_t kProductWithoutTouch = 0x0F1C;
// The IOKit results the failures stand for.
constexpr int32_t kIOReturnError = static_cast<int32_t>(0xE00002BC);
constexpr int32_t kIOReturnNotOpen = static_cast<int32_t>(0xE00002CD);

}  // namespace

std::atomic<uint16_t> g_pid{0};

const std::vector<uint16_t>& ProductIds() {
  static const std::vector<uint16_t> ids = {0x0200, 0x0F01, 0x0F06, 0x0F10, 0x0F1C, 0x0F0B, 0x0F52, 0x0F57};
  return ids;
}

std::map<std::string, int> createDeviceMatchingDictionary(uint16_t product_id) {
  return {{"VendorID", kVendorId}, {"ProductID", product_id}, {"ReportID", kOutputReportId}};
}

MacHostUSBController::MacHostUSBController(std::shared_ptr<platform::HidLink> link) : link_(std::move(link)) {
  platform::HidMatch match;
  match.vendor_id = kVendorId;
  match.product_ids = ProductIds();
  match.thread_name = "MacHostUSBController";
  platform::HidLinkCallbacks callbacks;
  callbacks.on_match = [this](uint16_t pid) { HandleDeviceMatchingCallback(this, pid); };
  callbacks.on_removal = [this] { HandleDeviceRemovalCallback(this); };
  callbacks.on_input = [this](const uint8_t* report, size_t length) {
    HandleIOHIDDeviceIOHIDReportCallback(this, report, length);
  };
  link_->Start(match, std::move(callbacks));
  KVLOGI(kControllerTag, "HID link {} started", link_->BackendName());
}

MacHostUSBController::~MacHostUSBController() { Stop(); }

void MacHostUSBController::Stop() { link_->Stop(); }

int MacHostUSBController::SendReport(uint8_t* report, unsigned length) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!has_device_) return -1;
  }
  platform::HidWriteResult result = link_->WriteOutputReport(kOutputReportId, report, length);
  if (result == platform::HidWriteResult::kOk) return 0;
  if (result == platform::HidWriteResult::kNoDevice) return -1;
  int32_t code = kIOReturnError;
  if (result == platform::HidWriteResult::kNotOpen) {
    code = kIOReturnNotOpen;
    int ret = link_->Reopen();
    KVLOGI(kControllerTag, "IOHIDDeviceOpen ret {}", ret);
  }
  KVLOGE(kControllerTag, "SendReport error {}", code);
  return -10;
}

void MacHostUSBController::RegisterRecvReportCallback(std::function<void(uint8_t*, unsigned)> callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  report_callback_ = std::move(callback);
}

void MacHostUSBController::OnDeviceMatched(uint16_t product_id) {
  g_pid = product_id;
  std::lock_guard<std::mutex> lock(mutex_);
  has_device_ = true;
  KVLOGI(kControllerTag, "device matched, product id {:#06x}", product_id);
}

void MacHostUSBController::OnDeviceRemoved() {
  std::lock_guard<std::mutex> lock(mutex_);
  has_device_ = false;
  KVLOGI(kControllerTag, "device removed");
}

void MacHostUSBController::OnInputReport(const uint8_t* report, size_t length) {
  if (length == 0) return;
  // Every report is handled from the zero-filled 128-byte buffer, so readers
  // never go past it whatever the report's length.
  size_t n = std::min(length, sizeof(input_buffer_));
  std::memset(input_buffer_, 0, sizeof(input_buffer_));
  std::memcpy(input_buffer_, report, n);
  if (input_buffer_[0] == 1) {
    std::function<void(uint8_t*, unsigned)> callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback = report_callback_;
    }
    if (callback) callback(input_buffer_, static_cast<unsigned>(n));
  } else if (input_buffer_[0] == 2) {
    if (g_pid != kProductWithoutTouch) {
      DongleTouchInputAdaptor::SharedInstance()->SimulateMouseEventWithHIDReport(input_buffer_);
    }
  }
}

void HandleDeviceMatchingCallback(void* context, uint16_t product_id) {
  static_cast<MacHostUSBController*>(context)->OnDeviceMatched(product_id);
}

void HandleDeviceRemovalCallback(void* context) { static_cast<MacHostUSBController*>(context)->OnDeviceRemoved(); }

void HandleIOHIDDeviceIOHIDReportCallback(void* context, const uint8_t* report, size_t length) {
  static_cast<MacHostUSBController*>(context)->OnInputReport(report, length);
}

HostUsbController::HostUsbController(std::shared_ptr<platform::HidLink> link) : controller_(std::move(link)) {}

}  // namespace usb
