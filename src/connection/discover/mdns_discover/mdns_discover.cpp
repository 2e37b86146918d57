#include "connection/discover/mdns_discover/mdns_discover.h"

#include <utility>

#include "connection/discover/mdns_discover/mdns_decrypt.h"
#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "mac/wlan.h"
#include "utils/log_tag.h"

namespace connection {

using utils::kLogTag;

namespace {
constexpr int32_t kMdnsLife = 20;
}  // namespace

MdnsDiscover::MdnsDiscover()
    : IDiscover(kMdns),
      mdns_discover_(std::make_shared<kvs::utils::MdnsDiscover>()),
      wlan_(std::make_unique<wlan::Wlan>()) {
  query_ = [finder = mdns_discover_](std::vector<kvs::utils::MdnsInfo>& infos, uint32_t budget_ms) {
    return finder->GetMdnsInfos(infos, budget_ms);
  };
}

MdnsDiscover::~MdnsDiscover() {
  KVLOGI(kLogTag, "discover start deconsturct");
  running_ = false;
  if (thread_.joinable()) thread_.join();
  KVLOGI(kLogTag, "discover end deconsturct");
}

int MdnsDiscover::Init() { return 0; }

int MdnsDiscover::Start() {
  if (running_.exchange(true)) return 0;
  // A thread that ended on its own is joined before the new one starts.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(&MdnsDiscover::Run, this);
  return 0;
}

int MdnsDiscover::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  return 0;
}

void MdnsDiscover::ForceRefresh() { force_refresh_ = true; }

void MdnsDiscover::SetQuery(QueryFunc query) { query_ = std::move(query); }

void MdnsDiscover::SetCycleWait(int steps, std::chrono::milliseconds step) {
  wait_steps_ = steps;
  wait_step_ = step;
}

void MdnsDiscover::SetQueryBudget(uint32_t budget_ms) { query_budget_ms_ = budget_ms; }

void MdnsDiscover::Run() {
  kvlog::v3::SetCurrentThreadName("MdnsDiscover");
  while (running_) {
    const std::string ssid = wlan_->GetCurrentWlanInfo().ssid;
    if (ssid != last_ssid_) {
      KVLOGI(kLogTag, "ssid = {}, ssid ={}", last_ssid_, ssid);
      KVLOGI(kLogTag, "ip change, clear all devices");
      ClearDevicesInfo();
    }
    last_ssid_ = ssid;

    std::vector<kvs::utils::MdnsInfo> infos;
    const int ret = query_(infos, query_budget_ms_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ret != 0) {
        devices_.clear();
        KVLOGE(kLogTag, "get mdns device error {}", ret);
      } else {
        DataCenter::GetMdnsData()->SetMdnsInfo(infos);
        SaveMdnsInfo(infos);
      }
    }
    Report();

    if (!running_) break;
    for (int i = 0; i < wait_steps_ && running_ && !force_refresh_; ++i) std::this_thread::sleep_for(wait_step_);
    force_refresh_ = false;
  }
  ClearDevicesInfo();
}

void MdnsDiscover::SaveMdnsInfo(const std::vector<kvs::utils::MdnsInfo>& infos) {
  for (auto& [code, entry] : devices_) --entry.life;
  for (const auto& info : infos) {
    auto& entry = devices_[info.pin_code];
    entry.info = info;
    entry.life = kMdnsLife;
  }
  EarseDeadInfo();
}

void MdnsDiscover::EarseDeadInfo() {
  for (auto it = devices_.begin(); it != devices_.end();) {
    it = it->second.life <= 0 ? devices_.erase(it) : std::next(it);
  }
}

void MdnsDiscover::ClearDevicesInfo() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.clear();
  }
  Report();
}

void MdnsDiscover::Report() {
  const auto l = listener;
  if (!l) return;
  std::vector<DeviceInfo> list;
  list.reserve(devices_.size());
  for (const auto& [code, entry] : devices_) list.push_back(MdnsInfo2DeviceInfo(entry));
  l->OnDeviceChanged(list);
}

DeviceInfo MdnsDiscover::MdnsInfo2DeviceInfo(const MdnsDeviceAndServialTime& entry) {
  const kvs::utils::MdnsInfo& info = entry.info;
  DeviceInfo device;
  device.wifi_info.ssid = info.name;
  device.wifi_info.password =
      (info.device_type == "Android" || info.password.empty()) ? info.password : MdnsDecrypt::Decrypt(info.password);
  device.wifi_info.bssid = info.bssid;
  device.ip_infos[0] = {info.ip, info.port};
  // The local-network entry is where the connect policy reaches the receiver
  // on the network it was heard on: its own announced address. This
  // machine's address there (local_ip) could never be connected to.
  device.ip_infos[1] = {info.ip, info.port};
  device.pin_code = info.pin_code;
  device.dev_name = info.host;
  device.discover_way = kMdns;
  return device;
}

}  // namespace connection
