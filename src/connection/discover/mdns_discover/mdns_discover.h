// Finds receivers on the Mac's network by mDNS: one query per cycle on the
// way's own thread "MdnsDiscover", a table of the receivers heard in the last
// 20 good cycles, the whole table reported after every cycle.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connection/discover/idiscover.h"
#include "orrin/utils/discover/mdns_discover.h"

namespace wlan {
class Wlan;
}

namespace connection {

struct MdnsDeviceAndServialTime {
  kvs::utils::MdnsInfo info;
  int32_t life = 0;  // cycles left without being heard again
};

class MdnsDiscover : public IDiscover {
 public:
  // One query into a fresh list within the budget; 0 on success.
  using QueryFunc = std::function<int(std::vector<kvs::utils::MdnsInfo>& infos, uint32_t budget_ms)>;

  MdnsDiscover();
  ~MdnsDiscover() override;

  int Init() override;
  int Start() override;
  int Stop() override;
  void ForceRefresh() override;
  void Pause() override {}
  void Resume() override {}

  // Seams, set before Start. The query defaults to the SDK's finder; the
  // wait between cycles to 300 steps of 10 ms; the budget to 1000 ms.
  void SetQuery(QueryFunc query);
  void SetCycleWait(int steps, std::chrono::milliseconds step);
  void SetQueryBudget(uint32_t budget_ms);

 private:
  void Run();
  void SaveMdnsInfo(const std::vector<kvs::utils::MdnsInfo>& infos);
  void EarseDeadInfo();
  void ClearDevicesInfo();
  void Report();
  static DeviceInfo MdnsInfo2DeviceInfo(const MdnsDeviceAndServialTime& entry);

  std::atomic<bool> force_refresh_{false};
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::shared_ptr<kvs::utils::MdnsDiscover> mdns_discover_;
  std::unique_ptr<wlan::Wlan> wlan_;
  std::map<std::string, MdnsDeviceAndServialTime> devices_;
  std::thread thread_;
  std::string last_ssid_;

  QueryFunc query_;
  int wait_steps_ = 300;
  std::chrono::milliseconds wait_step_{10};
  uint32_t query_budget_ms_ = 1000;
};

}  // namespace connection
