#include "connection/discover/dev_discover_mgr/dev_discover_mgr.h"

#include <algorithm>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <cctype>
#include <utility>

#include "connection/discover/beacon_discover/beacon_discover.h"
#include "connection/discover/ble_discover/ble_discover.h"
#include "connection/discover/mdns_discover/mdns_discover.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover.h"
#include "connection/discover/wifi_resource_policy/wifi_resource_policy.h"
#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/env/env.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/wifi_utils.h"

namespace connection {

using utils::kLogTag;

namespace {

constexpr char kAllowEnv[] = "KVS_ALLOW_DISCOVERY";
constexpr char kDenyEnv[] = "KVS_DENY_DISCOVERY";
constexpr char kBeaconPolicy[] = "wifi-beacon";
constexpr uint8_t kBeaconPriority = 100;
constexpr uint8_t kBeaconQuota = 255;
constexpr char kRecordSeparator[] = "||||";
constexpr char kMaskedCode[] = "***";

unsigned Num(DiscoverWay way) { return static_cast<unsigned>(way); }

std::string Trim(const std::string& text) {
  const char* blanks = " \t\n\r\v\f";
  const auto begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(blanks);
  return text.substr(begin, end - begin + 1);
}

uint32_t DefaultWays() {
  uint32_t ways = kMdns | kWifiBeacon;
  if (utils::IsSupportBLE()) ways |= kBle | kUltrasound;
  if (utils::IsSupportP2p()) ways |= kP2p;
  return ways;
}

void LogP2pSupport() {
  if (utils::IsSupportP2p()) {
    KVLOGI(kLogTag, "support p2p scan");
  } else {
    KVLOGI(kLogTag, "don't support p2p scan");
  }
}

bool SameBssid(const DeviceInfo& incoming, const DeviceInfo& existing) {
  return client::utils::BssidMatch(incoming.wifi_info.bssid, existing.wifi_info.bssid);
}

bool SameCode(const DeviceInfo& incoming, const DeviceInfo& existing) {
  return incoming.pin_code == existing.pin_code;
}

}  // namespace

struct DevDiscoverMgr::Loop {
  asio::io_context context;
  asio::executor_work_guard<asio::io_context::executor_type> guard{asio::make_work_guard(context)};
};

// ---- Listener ----

void DevDiscoverMgr::DiscoverListener::OnStart() { KVLOGI(kLogTag, "The discover({}) callback onstart", Num(way)); }

void DevDiscoverMgr::DiscoverListener::OnStop() { KVLOGI(kLogTag, "The discover({}) callback onstop", Num(way)); }

void DevDiscoverMgr::DiscoverListener::OnError() { KVLOGE(kLogTag, "The discover({}) callback onerror.", Num(way)); }

void DevDiscoverMgr::DiscoverListener::OnDeviceChanged(const std::vector<DeviceInfo>& devices) {
  KVLOGD(kLogTag, "Discover device way {}, size {}", Num(way), devices.size());
  manager->HandleReceivedDiscoverDevice(devices, way);
}

// ---- Life ----

DevDiscoverMgr::DevDiscoverMgr(QObject* parent) : QObject(parent) {
  std::vector<std::shared_ptr<IDiscover>> ways;
  ways.push_back(std::make_shared<BeaconDiscover>());
  ways.push_back(std::make_shared<MdnsDiscover>());
  LogP2pSupport();
  if (utils::IsSupportBLE()) {
    KVLOGI(kLogTag, "support ble & untrasound scan");
    ways.push_back(std::make_shared<BleDiscover>());
    ways.push_back(std::make_shared<UltraSoundDiscover>());
  }
  Setup(std::move(ways));
}

DevDiscoverMgr::DevDiscoverMgr(std::vector<std::shared_ptr<IDiscover>> ways, const DevDiscoverTimings& timings,
                               Clock clock, QObject* parent)
    : QObject(parent), timings_(timings), clock_(std::move(clock)) {
  LogP2pSupport();
  Setup(std::move(ways));
}

void DevDiscoverMgr::Setup(std::vector<std::shared_ptr<IDiscover>> ways) {
  if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
  loop_ = std::make_unique<Loop>();
  RegisterDeviceMetaTypes();
  RefreshEnvDiscoverConfig();
  for (auto& way : ways) {
    if (way && (enabled_ways_ & way->way) != 0) discovers_.push_back(std::move(way));
  }
  loop_thread_ = std::make_shared<std::thread>([this] { loop_->context.run(); });
  wifi_resource_mgr_ = std::make_shared<WifiResourceMgr>();
}

DevDiscoverMgr::~DevDiscoverMgr() {
  KVLOGI(kLogTag, "~DevDiscoverMgr start");
  QObject::disconnect(DataCenter::GetUltrasonicData(), nullptr, this, nullptr);
  QObject::disconnect(DataCenter::GetBluetoothData(), nullptr, this, nullptr);
  SyncStop();
  discovers_.clear();
  mode_ = kCreated;
  loop_->guard.reset();
  if (loop_thread_ && loop_thread_->joinable()) loop_thread_->join();
  loop_->context.stop();
  KVLOGI(kLogTag, "~DevDiscoverMgr end");
}

void DevDiscoverMgr::RefreshEnvDiscoverConfig() {
  const uint32_t defaults = DefaultWays();
  const std::string allow = kvs::utils::GetEnv(kAllowEnv);
  const std::string deny = kvs::utils::GetEnv(kDenyEnv);
  if (!allow.empty() && deny.empty()) {
    enabled_ways_ = ParseDiscoverWays(allow) & defaults;
    KVLOGI(kLogTag, "KVS_ALLOW_DISCOVERY={}, enabled discover ways={}", allow, DiscoverWaysText(enabled_ways_));
  } else if (allow.empty() && !deny.empty()) {
    enabled_ways_ = defaults & ~ParseDiscoverWays(deny);
    KVLOGI(kLogTag, "KVS_DENY_DISCOVERY={}, enabled discover ways={}", deny, DiscoverWaysText(enabled_ways_));
  } else if (!allow.empty() && !deny.empty()) {
    KVLOGE(kLogTag, "KVS_ALLOW_DISCOVERY and KVS_DENY_DISCOVERY are both set; ignore them.");
    enabled_ways_ = defaults;
    KVLOGI(kLogTag, "Discover ways fallback to default: {}", DiscoverWaysText(enabled_ways_));
  } else {
    enabled_ways_ = defaults;
    KVLOGI(kLogTag, "KVS discovery env not set, enabled discover ways={}", DiscoverWaysText(enabled_ways_));
  }
}

uint32_t DevDiscoverMgr::ParseDiscoverWays(const std::string& text) {
  static const std::pair<const char*, DiscoverWay> kTokens[] = {
      {"wifibeacon", kWifiBeacon}, {"mdns", kMdns}, {"ble", kBle}, {"p2p", kP2p}, {"ultrasound", kUltrasound}};
  uint32_t ways = 0;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find(';', begin);
    if (end == std::string::npos) end = text.size();
    std::string token = Trim(text.substr(begin, end - begin));
    std::transform(token.begin(), token.end(), token.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    begin = end + 1;
    if (token.empty()) continue;
    bool known = false;
    for (const auto& entry : kTokens) {
      if (token == entry.first) {
        ways |= entry.second;
        known = true;
      }
    }
    if (!known) KVLOGW(kLogTag, "Unknown discover token in KVS env: {}", token);
  }
  return ways;
}

std::string DevDiscoverMgr::DiscoverWaysText(uint32_t ways) {
  static const std::pair<const char*, DiscoverWay> kNames[] = {
      {"wifibeacon", kWifiBeacon}, {"mdns", kMdns}, {"ble", kBle}, {"p2p", kP2p}, {"ultrasound", kUltrasound}};
  std::string text;
  for (const auto& entry : kNames) {
    if ((ways & entry.second) == 0) continue;
    if (!text.empty()) text += ';';
    text += entry.first;
  }
  return text.empty() ? "none" : text;
}

std::vector<DiscoverWay> DevDiscoverMgr::Ways() const {
  std::vector<DiscoverWay> ways;
  for (const auto& d : discovers_) ways.push_back(d->way);
  return ways;
}

IDiscover* DevDiscoverMgr::Find(DiscoverWay way) const {
  for (const auto& d : discovers_) {
    if (d->way == way) return d.get();
  }
  return nullptr;
}

void DevDiscoverMgr::Post(std::function<void()> task) { asio::post(loop_->context, std::move(task)); }

// ---- Public operations ----

int DevDiscoverMgr::Init() {
  if (!wifi_resource_mgr_->Init({{kBeaconPolicy, kBeaconPriority, kBeaconQuota}})) {
    // A second Init: the ways are set up already.
    KVLOGE(kLogTag, "wifi resource mgr init failed");
    return 0;
  }
  const bool p2p = (enabled_ways_ & kP2p) != 0;
  for (const auto& d : discovers_) {
    if (auto* beacon = dynamic_cast<BeaconDiscover*>(d.get())) {
      beacon->SetWifiResource(wifi_resource_mgr_->GetResource(kBeaconPolicy));
      beacon->SetEnableP2p(p2p);
    } else if (auto* ble = dynamic_cast<BleDiscover*>(d.get())) {
      ble->SetEnableP2p(p2p);
    }
  }
  Post([this] {
    for (const auto& d : discovers_) {
      auto listener = std::make_shared<DiscoverListener>(d->way, this);
      d->Init();
      d->SetDiscoverListener(listener);
    }
    mode_ = kIdle;
    KVLOGI(kLogTag, "Init");
  });
  connect(DataCenter::GetUltrasonicData(), &UltrasonicData::EnableChanged, this, [this](bool enable) {
    Post([this, enable] {
      if (enable) {
        Start(kUltrasound);
      } else {
        Stop(kUltrasound);
      }
    });
  });
  connect(DataCenter::GetBluetoothData(), &BluetoothData::EnableChanged, this, [this](bool enable) {
    Post([this, enable] {
      if (enable) {
        Start(kBle);
      } else {
        Stop(kBle);
      }
    });
  });
  return 0;
}

void DevDiscoverMgr::StartScan() {
  Post([this] { SyncStart(); });
}

void DevDiscoverMgr::StopScan() {
  Post([this] { SyncStopScan(true); });
}

void DevDiscoverMgr::PausePublish() {
  Post([this] { SyncPause(); });
}

void DevDiscoverMgr::ResumePublish() {
  Post([this] { SyncResume(); });
}

void DevDiscoverMgr::ForceRefresh() {
  KVLOGI(kLogTag, "forceRefresh");
  Post([this] { SyncStopScan(true); });
  Post([this] {
    near_devices_.clear();
    devices_by_way_.clear();
    NotifyNearDevicesChange(true);
    NotifyLanDevicesChange();
  });
  Post([this] { SyncStart(); });
}

int32_t DevDiscoverMgr::GetFirstlyDiscoverDuration(DiscoverWay way) {
  std::lock_guard<std::mutex> lock(first_mutex_);
  auto it = first_durations_.find(way);
  return it == first_durations_.end() ? -1 : it->second;
}

// ---- Loop tasks ----

void DevDiscoverMgr::SyncStart() {
  if (mode_ != kIdle) return;
  KVLOGI(kLogTag, "start");
  running_ = true;
  mode_ = kSearching;
  last_publish_ = clock_();
  const bool ultrasonic = DataCenter::GetUltrasonicData()->IsEnable();
  const bool bluetooth = DataCenter::GetBluetoothData()->IsEnable();
  for (const auto& d : discovers_) {
    if (d->way == kUltrasound && !ultrasonic) continue;
    if (d->way == kBle && !bluetooth) continue;
    Start(d->way);
  }
  run_thread_ = std::make_shared<std::thread>([this] { Run(); });
}

int DevDiscoverMgr::Start(DiscoverWay way) {
  if (!running_ || (enabled_ways_ & way) == 0) return 2;
  KVLOGI(kLogTag, "start discover = {}", Num(way));
  IDiscover* d = Find(way);
  if (d == nullptr) return 2;
  const int result = d->Start();
  if (result != 0) return result;
  if (start_times_.count(way) == 0) start_times_[way] = QDateTime::currentDateTime();
  return 0;
}

int DevDiscoverMgr::Stop(DiscoverWay way) {
  if ((enabled_ways_ & way) == 0) return 2;
  KVLOGI(kLogTag, "stop discover = {}", Num(way));
  IDiscover* d = Find(way);
  return d == nullptr ? 2 : d->Stop();
}

void DevDiscoverMgr::SyncStopScan(bool log_mode) {
  SyncResume();
  if (mode_ != kSearching && mode_ != kKnown) return;
  KVLOGI(kLogTag, "stop");
  running_ = false;
  for (const auto& d : discovers_) Stop(d->way);
  if (run_thread_ && run_thread_->joinable()) run_thread_->join();
  run_thread_.reset();
  mode_ = kIdle;
  if (log_mode) KVLOGI(kLogTag, "enter mode({})", static_cast<unsigned>(mode_.load()));
}

void DevDiscoverMgr::SyncStop() {
  std::condition_variable stopped;
  bool done = false;
  Post([this, &stopped, &done] {
    SyncStopScan(false);
    std::lock_guard<std::mutex> inner(stop_mutex_);
    done = true;
    stopped.notify_all();
  });
  std::unique_lock<std::mutex> lock(stop_mutex_);
  stopped.wait(lock, [&done] { return done; });
}

void DevDiscoverMgr::SyncPause() {
  KVLOGI(kLogTag, "call pause");
  if (mode_ != kSearching && mode_ != kKnown) return;
  saved_mode_ = mode_;
  mode_ = kPaused;
  KVLOGD(kLogTag, "enter mode({})", static_cast<unsigned>(mode_.load()));
}

void DevDiscoverMgr::SyncResume() {
  KVLOGI(kLogTag, "call resume");
  if (mode_ != kPaused) return;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    mode_ = saved_mode_;
    resume_condition_.notify_all();
  }
  KVLOGD(kLogTag, "enter mode({})", static_cast<unsigned>(mode_.load()));
}

void DevDiscoverMgr::Run() {
  kvlog::v3::SetCurrentThreadName("DevDiscoverMgr");
  KVLOGI(kLogTag, "run start");
  KVLOGI(kLogTag, "enter mode({})", static_cast<unsigned>(mode_.load()));
  while (running_) {
    {
      std::unique_lock<std::mutex> lock(pause_mutex_);
      resume_condition_.wait(lock, [this] { return !(running_ && mode_ == kPaused); });
      if (!running_) return;
      Post([this] { Tick(); });
    }
    std::this_thread::sleep_for(timings_.tick);
  }
  KVLOGI(kLogTag, "run stop");
}

void DevDiscoverMgr::Tick() {
  if (mode_ == kSearching) {
    NotifyNearDevicesChange(true);
    if (!near_devices_.empty()) {
      mode_ = kKnown;
      KVLOGD(kLogTag, "enter mode({})", static_cast<unsigned>(mode_.load()));
    }
  } else if (mode_ == kKnown && clock_() - last_publish_ >= timings_.known_interval) {
    NotifyNearDevicesChange(true);
    if (near_devices_.empty()) {
      mode_ = kSearching;
      KVLOGD(kLogTag, "enter mode({})", static_cast<unsigned>(mode_.load()));
    }
  }
}

// ---- Reports and publication ----

void DevDiscoverMgr::HandleReceivedDiscoverDevice(const std::vector<DeviceInfo>& devices, DiscoverWay way) {
  Post([this, copy = devices, way] { OnReport(copy, way); });
}

void DevDiscoverMgr::OnReport(const std::vector<DeviceInfo>& devices, DiscoverWay way) {
  if (!running_) return;
  KVLOGD(kLogTag, "devices on discover, type = ({}), devices = ({})", Num(way), GetDevicesPrintMessage(devices));
  devices_by_way_[way] = devices;
  if (mode_ != kPaused) {
    if (way == kUltrasound) NotifyNearDevicesChange(true);
    if (way == kMdns) NotifyLanDevicesChange();
  }
  if (devices.empty()) return;
  if (way != kMdns) found_near_ = true;
  std::lock_guard<std::mutex> lock(first_mutex_);
  auto start = start_times_.find(way);
  if (start != start_times_.end() && first_durations_.count(way) == 0) {
    first_durations_[way] = static_cast<int32_t>(start->second.msecsTo(QDateTime::currentDateTime()));
    KVLOGI(kLogTag, "dicover firstly devices(way:{}, count:{})", Num(way), devices.size());
  }
}

void DevDiscoverMgr::NotifyNearDevicesChange(bool /*notify*/) {
  std::vector<DeviceInfo> devices;
  SyncMergeBeaconDevices(devices);
  near_devices_ = devices;
  emit NearDevicesChanged(near_devices_);
  if (!near_devices_.empty()) KVLOGI(kLogTag, "near device[{}]", GetDevicesPrintMessage(near_devices_));
  last_publish_ = clock_();
}

void DevDiscoverMgr::NotifyLanDevicesChange() {
  std::vector<DeviceInfo> devices;
  SyncMergeLanDevices(devices);
  emit LANDevicesChanged(devices);
  KVLOGD(kLogTag, "notify lan devices change = ({})", GetDevicesPrintMessage(devices));
}

void DevDiscoverMgr::SyncMergeBeaconDevices(std::vector<DeviceInfo>& devices) {
  KVLOGD(kLogTag, "SyncMergeBeaconDevices");
  devices.clear();
  MergeDiscoverDevices(kBle, devices, &SameBssid);
  MergeDiscoverDevices(kWifiBeacon, devices, &SameBssid);
  MergeDiscoverDevices(kUltrasound, devices, &SameCode);
  FilterDiscoverDevices(devices);
}

void DevDiscoverMgr::SyncMergeLanDevices(std::vector<DeviceInfo>& devices) {
  KVLOGD(kLogTag, "SyncMergeLanDevices");
  devices.clear();
  auto it = devices_by_way_.find(kMdns);
  if (it == devices_by_way_.end()) return;
  for (const auto& d : it->second) {
    devices.push_back(d);
    devices.back().discover_way = kMdns;
  }
}

void DevDiscoverMgr::MergeDiscoverDevices(DiscoverWay way, std::vector<DeviceInfo>& into,
                                          bool (*same)(const DeviceInfo&, const DeviceInfo&)) {
  auto it = devices_by_way_.find(way);
  if (it == devices_by_way_.end()) return;
  for (const auto& incoming : it->second) {
    auto match = std::find_if(into.begin(), into.end(),
                              [&](const DeviceInfo& existing) { return same(incoming, existing); });
    if (match != into.end()) {
      MergeDiscoverDevice(*match, incoming);
    } else {
      into.push_back(incoming);
    }
  }
}

void DevDiscoverMgr::MergeDiscoverDevice(DeviceInfo& into, const DeviceInfo& from) {
  // Both records carry their two address entries; guard against a short one.
  into.ip_infos.resize(std::max<size_t>(into.ip_infos.size(), 2));
  if (from.ip_infos.size() >= 2) {
    if (!from.ip_infos[1].ip.empty()) into.ip_infos[1].ip = from.ip_infos[1].ip;
    if (from.ip_infos[1].port != 0) into.ip_infos[1].port = from.ip_infos[1].port;
  }
  if (!from.ip_infos.empty()) {
    if (!from.ip_infos[0].ip.empty()) into.ip_infos[0].ip = from.ip_infos[0].ip;
    if (from.ip_infos[0].port != 0) into.ip_infos[0].port = from.ip_infos[0].port;
  }
  if (!from.pin_code.empty()) into.pin_code = from.pin_code;
  into.attached = from.attached;
  if (!from.dev_name.empty()) into.dev_name = from.dev_name;
  if (!from.extra.empty()) into.extra = from.extra;
  into.discover_way |= from.discover_way;
  const WifiInfo& w = from.wifi_info;
  if (!w.ssid.empty()) into.wifi_info.ssid = w.ssid;
  if (!w.password.empty()) into.wifi_info.password = w.password;
  if (!w.bssid.empty() && w.bssid.size() >= into.wifi_info.bssid.size()) into.wifi_info.bssid = w.bssid;
  if (!w.extra.empty()) into.wifi_info.extra = w.extra;
  if (w.channel > 0) into.wifi_info.channel = w.channel;
  if (w.channel_flags > 0) into.wifi_info.channel_flags = w.channel_flags;
  for (const auto& entry : from.rssi) into.rssi.insert(entry);  // keeps existing entries
}

void DevDiscoverMgr::FilterDiscoverDevices(std::vector<DeviceInfo>& devices) {
  KVLOGD(kLogTag, "before filter, beacon device size = {}", devices.size());
  auto ip = [](const DeviceInfo& d, size_t i) -> const std::string& {
    static const std::string kEmpty;
    return i < d.ip_infos.size() ? d.ip_infos[i].ip : kEmpty;
  };
  std::vector<DeviceInfo> reachable;
  for (auto& d : devices) {
    const bool lan = !ip(d, 1).empty();
    const bool hotspot = !ip(d, 0).empty() && (!d.wifi_info.bssid.empty() || !d.wifi_info.ssid.empty());
    if (lan || hotspot) reachable.push_back(std::move(d));
  }
  std::map<std::string, int> code_counts;
  for (const auto& d : reachable) {
    if (!d.pin_code.empty() && d.dev_name.empty()) ++code_counts[d.pin_code];
  }
  std::vector<std::string> kept_bssids;
  std::vector<DeviceInfo> kept;
  for (auto& d : reachable) {
    const bool known = std::any_of(kept_bssids.begin(), kept_bssids.end(), [&](const std::string& bssid) {
      return client::utils::BssidMatch(bssid, d.wifi_info.bssid);
    });
    if (known) continue;
    if (d.dev_name.empty()) {
      if (d.pin_code.empty()) continue;
      if (code_counts[d.pin_code] >= 2) {
        // The code is the session's pin key: never logged in clear.
        KVLOGE(kLogTag, "device repeat code = {}, will be removed", kMaskedCode);
        continue;
      }
    }
    kept_bssids.push_back(d.wifi_info.bssid);
    kept.push_back(std::move(d));
  }
  devices = std::move(kept);
  KVLOGD(kLogTag, "after filter, beacon device size = {}", devices.size());
}

std::string DevDiscoverMgr::GetDevicesPrintMessage(const std::vector<DeviceInfo>& devices) {
  std::string text;
  for (size_t i = 0; i < devices.size(); ++i) {
    if (i > 0) text += kRecordSeparator;
    // An mDNS record is printed by its connect code, which is the session's
    // pin key and never goes to the log.
    text += devices[i].discover_way == kMdns ? std::string(kMaskedCode) : devices[i].Dump();
  }
  return text;
}

}  // namespace connection
