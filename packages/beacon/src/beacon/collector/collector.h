// A thin owner of the Wi-Fi bridge: collects the networks of one scan with
// their information-element bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "beacon/beacon_types.h"
#include "beacon/error_code.h"

namespace beacon {

inline constexpr const char kDefualtNetInterfaceName[] = "en0";

struct ApInfo {
  std::string ssid;
  std::string bssid;  // as ConvertMacAddress makes it
};

class Collector {
 public:
  struct ManagementFrame {
    ApInfo ap_info;
    int32_t rssi = 0;
    int32_t beacon_interval = 0;
    int32_t channel = 0;
    int32_t channel_flags = 0;
    bytes ie_data;
  };

  // The name is kept; the scan runs on the facade's interface.
  explicit Collector(const std::string& interface_name);
  ~Collector();

  // Nothing to open here: kExecSuccess.
  ErrorCode OpenCaptureInterface();
  // Appends one scan's networks; timeout and text are not used.
  ErrorCode SyncGetNetworkPackage(std::vector<ManagementFrame>& frames, int timeout, const std::string& text);

  class CollectorImpl;

 private:
  std::unique_ptr<CollectorImpl> impl_;
};

}  // namespace beacon
