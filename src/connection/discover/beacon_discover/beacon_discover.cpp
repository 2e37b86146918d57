#include "connection/discover/beacon_discover/beacon_discover.h"

#include <chrono>
#include <utility>

#include "connection/discover/wifi_resource_policy/wifi_resource_policy.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/discover/beacon_discover.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace connection {

using utils::kLogTag;

namespace {
constexpr uint16_t kBeaconLife = 5;
constexpr uint32_t kIdlePeriodMs = 1000;
constexpr uint32_t kKnownPeriodMs = 10000;
constexpr uint32_t kUnitMs = 100;
constexpr char kP2pFallbackIp[] = "192.168.153.254";
}  // namespace

BeaconDiscover::BeaconDiscover(QObject* parent)
    : QObject(parent),
      IDiscover(kWifiBeacon),
      beacon_discover_(std::make_unique<kvs::utils::BeaconDiscover>()),
      wait_unit_([] { std::this_thread::sleep_for(std::chrono::milliseconds(kUnitMs)); }) {}

BeaconDiscover::~BeaconDiscover() {
  KVLOGI(kLogTag, "discover start deconsturct");
  Stop();
  KVLOGI(kLogTag, "discover end deconsturct");
}

int BeaconDiscover::Init() { return 0; }

int BeaconDiscover::Start() {
  if (!wifi_resource_) {
    KVLOGE(kLogTag, "wifi_resource null");
    return 0;
  }
  if (running_.exchange(true)) return 0;
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(&BeaconDiscover::Run, this);
  return 0;
}

int BeaconDiscover::Stop() {
  running_ = false;
  Resume();
  if (thread_.joinable()) thread_.join();
  devices_.clear();
  KVLOGI(kLogTag, "Stop BeaconSearchService");
  return 0;
}

void BeaconDiscover::ForceRefresh() { force_refresh_ = true; }

void BeaconDiscover::Pause() { KVLOGI(kLogTag, "pause get beacon"); }

void BeaconDiscover::Resume() { KVLOGI(kLogTag, "resume get beacon"); }

void BeaconDiscover::SetWifiResource(std::shared_ptr<WifiResource> resource) { wifi_resource_ = std::move(resource); }

void BeaconDiscover::SetEnableP2p(bool enable) { enable_p2p_ = enable; }

void BeaconDiscover::SetWaitUnit(WaitUnitFunc wait_unit) { wait_unit_ = std::move(wait_unit); }

void BeaconDiscover::Run() {
  kvlog::v3::SetCurrentThreadName("BeaconDiscover");
  while (running_) {
    if (!wifi_resource_->ApplySystemResource()) {
      wait_unit_();
      continue;
    }
    OnGetBeacon();
    if (!wifi_resource_->ReleaseSystemResource()) KVLOGE(kLogTag, "wifi_resource release failed");

    period_ms_ = devices_.empty() ? kIdlePeriodMs : kKnownPeriodMs;
    const uint32_t units = period_ms_ / kUnitMs;
    for (uint32_t i = 0; i < units && running_ && !force_refresh_; ++i) wait_unit_();
    force_refresh_ = false;
  }
}

void BeaconDiscover::OnGetBeacon() {
  std::vector<kvs::utils::ZentorWifiInfo> infos;
  // A failed scan counts as one that saw nothing.
  beacon_discover_->GetZentorWifiInfos(infos, "");
  SaveBeaconData(infos);
}

void BeaconDiscover::SaveBeaconData(const std::vector<kvs::utils::ZentorWifiInfo>& infos) {
  for (auto& [bssid, item] : devices_) --item.life;
  for (const auto& info : infos) {
    if (info.ssid.empty() || info.passwd.empty() || info.bssid.empty() || info.dev_type == 3) continue;
    BeaconItem item = ZentorWifiInfo2BeaconItem(info);
    item.life = kBeaconLife;
    devices_[info.bssid] = std::move(item);
  }
  EarseDeadInfo();

  const auto l = listener;
  if (!l) return;
  std::vector<DeviceInfo> list;
  list.reserve(devices_.size());
  for (const auto& [bssid, item] : devices_) list.push_back(item.device);
  l->OnDeviceChanged(list);
}

BeaconItem BeaconDiscover::ZentorWifiInfo2BeaconItem(const kvs::utils::ZentorWifiInfo& info) const {
  BeaconItem item;
  DeviceInfo& d = item.device;
  d.wifi_info.ssid = info.ssid;
  d.wifi_info.password = info.passwd;
  d.wifi_info.bssid = info.bssid;
  d.wifi_info.channel = info.channel;
  d.wifi_info.channel_flags = info.channel_flags;
  const auto port = static_cast<uint16_t>(info.port);
  d.ip_infos[0] = {info.ip, port};
  d.ip_infos[1] = {info.ip_local, port};
  d.pin_code = info.pin_code;
  d.dev_name = info.dev_name;
  d.discover_way = kWifiBeacon;
  d.rssi[kWifiBeacon] = info.rssi;

  if (enable_p2p_ && utils::IsSupportP2p() && info.support_p2p) {
    d.p2p_info.enable = true;
    d.discover_way |= kP2p;
    d.rssi[kP2p] = info.rssi;
    if (!info.p2p_bssid.empty()) d.p2p_info.bssid = info.p2p_bssid;
    if (!d.ip_infos[0].ip.empty()) {
      d.p2p_info.ip = d.ip_infos[0].ip;
      d.p2p_info.port = d.ip_infos[0].port;
    } else {
      d.p2p_info.ip = kP2pFallbackIp;
      d.p2p_info.port = d.ip_infos[1].port;
    }
  }
  return item;
}

void BeaconDiscover::EarseDeadInfo() {
  for (auto it = devices_.begin(); it != devices_.end();) {
    it = it->second.life == 0 ? devices_.erase(it) : std::next(it);
  }
}

}  // namespace connection
