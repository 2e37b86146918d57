#include "beacon/collector/mgr_frame/oc2cpp_wifi_interface.h"

#include <condition_variable>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "mac/wlan.h"

namespace beacon {

std::string ConvertMacAddress(const std::vector<unsigned short>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ':';
    out += fmt::format("{:02x}", values[i]);
  }
  return out;
}

}  // namespace beacon

void Oc2CppWifiInterface::GetWlanInformationElement(std::vector<beacon::Collector::ManagementFrame>& frames,
                                                    const std::string& /*text*/) {
  auto wlan = std::make_unique<wlan::Wlan>();
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  wlan->Scan5GHzWlan([&](std::vector<wlan::ApInfo> list) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& ap : list) {
      beacon::Collector::ManagementFrame frame;
      frame.ap_info.ssid = ap.ssid;
      frame.ap_info.bssid = beacon::ConvertMacAddress(std::vector<unsigned short>(ap.bssid.begin(), ap.bssid.end()));
      frame.rssi = ap.rssi;
      frame.beacon_interval = ap.beacon_interval;
      frame.channel = ap.channel;
      frame.channel_flags = ap.channel_flags;
      frame.ie_data.assign(ap.ie_data.begin(), ap.ie_data.end());
      frames.push_back(std::move(frame));
    }
    // Set and notify under the lock: the waiter may destroy all of this as
    // soon as it can take the lock.
    done = true;
    cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  cv.wait(lock, [&] { return done; });
  lock.unlock();
  wlan.reset();
}
