#include "platform/camera/capture_devices.h"

#include <algorithm>
#include <mutex>

namespace platform {

namespace {
std::mutex g_devices_mutex;
std::vector<CaptureDevice>& Devices() {
  static auto* devices = new std::vector<CaptureDevice>();
  return *devices;
}
}  // namespace

std::vector<CaptureDevice> CaptureDevices::Video() {
  std::lock_guard<std::mutex> lock(g_devices_mutex);
  return Devices();
}

void CaptureDevices::Publish(const CaptureDevice& device) {
  std::lock_guard<std::mutex> lock(g_devices_mutex);
  Devices().push_back(device);
}

void CaptureDevices::Withdraw(const std::string& uniqueID) {
  std::lock_guard<std::mutex> lock(g_devices_mutex);
  auto& devices = Devices();
  devices.erase(std::remove_if(devices.begin(), devices.end(),
                               [&](const CaptureDevice& d) { return d.uniqueID == uniqueID; }),
                devices.end());
}

}  // namespace platform
