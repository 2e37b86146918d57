// Video capture devices as capture-device discovery lists them, simulated
// in memory: tests (and the test camera extension) publish and withdraw them.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct CaptureDevice {
  std::string localizedName;
  std::string uniqueID;
  std::string description;
};

class CaptureDevices {
 public:
  // Video capture devices in discovery (publication) order.
  static std::vector<CaptureDevice> Video();
  static void Publish(const CaptureDevice& device);
  static void Withdraw(const std::string& uniqueID);
};

}  // namespace platform
