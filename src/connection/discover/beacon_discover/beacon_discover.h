// Finds receivers nearby from the connection data in their hotspots' Wi-Fi
// beacons: on its own thread "BeaconDiscover" it takes the radio from the
// Wi-Fi resource manager, runs one beacon scan, gives the radio back and
// reports the receivers seen in the last 5 scans.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "connection/discover/idiscover.h"

namespace kvs::utils {
class BeaconDiscover;
struct ZentorWifiInfo;
}  // namespace kvs::utils

namespace connection {

class WifiResource;

struct BeaconItem {
  DeviceInfo device;
  uint16_t life = 0;  // scans left without being seen again
};

class BeaconDiscover : public QObject, public IDiscover {
  Q_OBJECT

 public:
  // Sleeps one wait unit (100 ms by default) on the way's thread.
  using WaitUnitFunc = std::function<void()>;

  explicit BeaconDiscover(QObject* parent = nullptr);
  ~BeaconDiscover() override;

  int Init() override;
  // Without a Wi-Fi resource nothing starts (logged as an error).
  int Start() override;
  int Stop() override;
  void ForceRefresh() override;
  void Pause() override;
  void Resume() override;

  void SetWifiResource(std::shared_ptr<WifiResource> resource);
  const std::shared_ptr<WifiResource>& GetWifiResource() const { return wifi_resource_; }
  void SetEnableP2p(bool enable);
  // Seam, set before Start: one unit of the radio retry and of the waits
  // between scans (10 units with no receiver known, else 100).
  void SetWaitUnit(WaitUnitFunc wait_unit);

 private:
  void Run();
  void OnGetBeacon();
  void SaveBeaconData(const std::vector<kvs::utils::ZentorWifiInfo>& infos);
  BeaconItem ZentorWifiInfo2BeaconItem(const kvs::utils::ZentorWifiInfo& info) const;
  void EarseDeadInfo();

  std::atomic<bool> force_refresh_{false};
  std::atomic<uint32_t> period_ms_{1000};
  std::atomic<bool> running_{false};
  std::map<std::string, BeaconItem> devices_;
  std::thread thread_;
  std::atomic<bool> enable_p2p_{true};
  std::unique_ptr<kvs::utils::BeaconDiscover> beacon_discover_;
  std::shared_ptr<WifiResource> wifi_resource_;
  WaitUnitFunc wait_unit_;
};

}  // namespace connection
