#include "connection/discover/ble_discover/ble_discover.h"

#include <algorithm>
#include <asio/post.hpp>
#include <future>
#include <utility>

#include "connection/discover/ble_discover/ble_discover_impl.h"
#include "kvlog/log_fmt.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/sleep_utils.h"

namespace connection {

using utils::kLogTag;

namespace {
constexpr char kBleP2pFallbackIp[] = "192.168.153.254";
constexpr uint8_t kBleNoChannel = 254;
constexpr size_t kBleHotspotIp = 0;
constexpr size_t kBleIntranetIp = 1;
}  // namespace

// ---- The way ----

BleDiscover::BleDiscover() : BleDiscover(BleDiscoverTimings(), nullptr) {}

BleDiscover::BleDiscover(const BleDiscoverTimings& timings, Clock clock)
    : IDiscover(kBle), impl_(std::make_unique<BleDiscoverImpl>(timings, std::move(clock))) {}

BleDiscover::~BleDiscover() { impl_.reset(); }

int BleDiscover::Init() {
  impl_->Init();
  return 0;
}

int BleDiscover::Start() {
  impl_->Start();
  return 0;
}

int BleDiscover::Stop() {
  impl_->Stop();
  return 0;
}

void BleDiscover::ForceRefresh() { impl_->ForceRefresh(); }
void BleDiscover::Pause() { impl_->Pause(); }
void BleDiscover::Resume() { impl_->Resume(); }

void BleDiscover::SetDiscoverListener(std::shared_ptr<IDiscoverListener> l) {
  impl_->SetDiscoverListener(l);
  IDiscover::SetDiscoverListener(std::move(l));
}

void BleDiscover::SetEnableP2p(bool enable) { impl_->SetEnableP2p(enable); }

// ---- Scan listener ----

using BleImpl = BleDiscover::BleDiscoverImpl;

void BleImpl::DiscoveryInfoListener::OnDiscovered(const ble::KvDiscoveryInfo& info) {
  KVLOGI(kLogTag, "OnDiscovered:{}", ble::Bssd3ToString(info.bssid));
  impl_->OnDiscovered(info);
}

void BleImpl::DiscoveryInfoListener::OnRssiUpdated(const std::array<uint8_t, 3>& bssid, int rssi) {
  KVLOGD(kLogTag, "OnRssiUpdated:{}, rssi:{}", ble::Bssd3ToString(bssid), rssi);
  impl_->OnRssiUpdated(bssid, rssi);
}

void BleImpl::DiscoveryInfoListener::OnLost(const std::array<uint8_t, 3>& bssid) {
  KVLOGI(kLogTag, "OnLost:{}", ble::Bssd3ToString(bssid));
  impl_->OnLost(bssid);
}

void BleImpl::DiscoveryInfoListener::OnError(ble::ErrorCode code) {
  KVLOGI(kLogTag, "OnError:{}", ble::ErrorCodeToString(code));
  impl_->OnError(code);
}

// ---- Implementation ----

BleImpl::BleDiscoverImpl(const BleDiscoverTimings& timings, Clock clock)
    : timings_(timings),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      scan_listener_(std::make_shared<DiscoveryInfoListener>(this)) {
  work_guard_ = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(loop_.get_executor());
  loop_thread_ = std::make_shared<std::thread>([this] { loop_.run(); });
}

BleImpl::~BleDiscoverImpl() {
  KVLOGI(kLogTag, "discover start deconsturct");
  asio::post(loop_, [this] { StopHandler(); });
  asio::post(loop_, [this] { Reset(); });
  // A pending timer would hold the loop until it expires.
  asio::post(loop_, [this] {
    if (publication_timer_) publication_timer_->cancel();
  });
  work_guard_.reset();
  if (loop_thread_ && loop_thread_->joinable()) loop_thread_->join();
  loop_.stop();
  KVLOGI(kLogTag, "discover end deconsturct");
}

void BleImpl::Init() { asio::post(loop_, [this] { InitHandler(); }); }

void BleImpl::Start() {
  asio::post(loop_, [this] { StartHandler(); });
  // The expiry counts from this call; the timer itself lives on the loop.
  const auto expiry = std::chrono::steady_clock::now() + timings_.publication_delay;
  asio::post(loop_, [this, expiry] { ArmPublicationTimer(expiry); });
}

void BleImpl::Stop() { asio::post(loop_, [this] { StopHandler(); }); }
void BleImpl::Pause() { asio::post(loop_, [this] { PauseHandler(); }); }
void BleImpl::Resume() { asio::post(loop_, [this] { ResumeHandler(); }); }

void BleImpl::Flush() {
  std::promise<void> done;
  asio::post(loop_, [&done] { done.set_value(); });
  done.get_future().wait();
}

void BleImpl::ForceRefresh() {
  if (!running_) return;
  KVLOGI(kLogTag, "ForceRefresh");
  asio::post(loop_, [this] { StopHandler(); });
  Start();
}

void BleImpl::OnDiscovered(const ble::KvDiscoveryInfo& info) {
  asio::post(loop_, [this, info] { DiscoveredHandler(info); });
}

void BleImpl::OnRssiUpdated(const std::array<uint8_t, 3>& bssid, int rssi) {
  asio::post(loop_, [this, bssid, rssi] { RssiHandler(bssid, rssi); });
}

void BleImpl::OnLost(const std::array<uint8_t, 3>& bssid) {
  asio::post(loop_, [this, bssid] { LostHandler(bssid); });
}

void BleImpl::OnError(ble::ErrorCode code) {
  asio::post(loop_, [this, code] { ErrorHandler(code); });
}

void BleImpl::ArmPublicationTimer(std::chrono::steady_clock::time_point expiry) {
  // Replacing the timer cancels the wait of the one before.
  publication_timer_ = std::make_shared<asio::steady_timer>(loop_, expiry);
  publication_timer_->async_wait([this](const std::error_code& ec) {
    if (ec) return;
    if (running_ && state_ == kStarted) NotifyDeviceChange();
  });
}

void BleImpl::InitHandler() {
  KVLOGI(kLogTag, "Init");
  agent_.reset();
  agent_ = std::make_unique<ble::DeviceDiscoveryAgent>();
  agent_->SetLostTimeout(timings_.agent_lost_timeout);
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kReady;
  }
  // A worker of a run that is still going ends at its next check.
  pause_condition_.notify_all();
}

void BleImpl::StartHandler() {
  if (state_ != kReady) return;
  KVLOGI(kLogTag, "Start");
  running_ = true;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kStarted;
  }
  error_pending_ = false;
  scan_pending_ = true;
  start_time_ = Now();
  if (worker_thread_ && worker_thread_->joinable()) worker_thread_->join();
  worker_thread_ = std::make_shared<std::thread>([this] { Run(); });
  if (listener_) listener_->OnStart();
}

void BleImpl::Run() {
  kvlog::v3::SetCurrentThreadName("BleDiscover");
  if (!running_) return;
  const auto tick_ms = static_cast<unsigned>(timings_.tick.count());
  while (true) {
    {
      std::unique_lock<std::mutex> lock(pause_mutex_);
      if (state_ == kReady) return;
      if (state_ == kPaused) pause_condition_.wait(lock, [this] { return state_ != kPaused; });
    }
    asio::post(loop_, [this] { Tick(); });
    MySleep(tick_ms);
    if (!running_) return;
  }
}

void BleImpl::Tick() {
  if (!running_) return;
  if (error_pending_ && Now() - last_scan_start_ >= timings_.restart_spacing) {
    scan_pending_ = true;
    CallSdkStart();
  } else if (scan_pending_) {
    CallSdkStart();
  }
}

void BleImpl::CallSdkStart() {
  KVLOGI(kLogTag, "CallSdkStart");
  error_pending_ = false;
  scan_pending_ = false;
  last_scan_start_ = Now();
  if (agent_) agent_->Scan(scan_listener_);
}

void BleImpl::CallSdkStop() {
  KVLOGI(kLogTag, "CallSdkStop");
  if (agent_) agent_->StopScan();
}

bool BleImpl::P2pOn() const { return enable_p2p_ && utils::IsSupportP2p(); }

DeviceInfo BleImpl::ToDevice(const ble::KvDiscoveryInfo& info) const {
  DeviceInfo device;
  device.reset();
  const std::string bssid = ble::Bssd3ToString(info.bssid);
  device.wifi_info.bssid = bssid;
  device.wifi_info.password = info.password;
  if (info.ap_enable && info.ap_channel != kBleNoChannel) device.wifi_info.channel = info.ap_channel;
  IpInfo& ip = device.ip_infos[info.ip_net_type == ble::kIntranet ? kBleIntranetIp : kBleHotspotIp];
  ip.ip = info.connect_ip;
  ip.port = info.vexa_port;
  device.pin_code = info.code;
  device.discover_way = kBle;
  if (P2pOn() && info.support_p2p == ble::kSupport) {
    device.discover_way |= kP2p;
    device.p2p_info.enable = true;
    device.p2p_info.bssid = bssid;
    const std::string& hotspot = device.ip_infos[kBleHotspotIp].ip;
    device.p2p_info.ip = info.ip_net_type != ble::kIntranet && !hotspot.empty() ? hotspot : kBleP2pFallbackIp;
    device.p2p_info.port = info.vexa_port;
  }
  return device;
}

void BleImpl::DiscoveredHandler(const ble::KvDiscoveryInfo& info) {
  if (!running_) return;
  KVLOGD(kLogTag, "ble device on discovered ({})", info.Dump());
  if (info.bssid == std::array<uint8_t, 3>{0, 0, 0} || info.code.empty()) return;
  DeviceInfo device = ToDevice(info);
  auto it = std::find_if(devices_.begin(), devices_.end(),
                         [&](const DeviceInfo& d) { return d.wifi_info.bssid == device.wifi_info.bssid; });
  if (it != devices_.end()) {
    *it = std::move(device);
  } else {
    devices_.push_back(std::move(device));
  }
}

void BleImpl::RssiHandler(const std::array<uint8_t, 3>& bssid, int rssi) {
  if (!running_) return;
  const std::string text = ble::Bssd3ToString(bssid);
  KVLOGD(kLogTag, "ble on rssi updated({}, {})", text, rssi);
  auto it = std::find_if(devices_.begin(), devices_.end(),
                         [&](const DeviceInfo& d) { return d.wifi_info.bssid == text; });
  if (it == devices_.end()) return;
  it->rssi[kBle] = rssi;
  if (P2pOn() && it->p2p_info.enable) it->rssi[kP2p] = rssi;
  const auto now = Now();
  auto last = rssi_publication_times_.find(text);
  if (last == rssi_publication_times_.end() || now - last->second >= timings_.rssi_throttle) {
    rssi_publication_times_[text] = now;
    NotifyDeviceChange();
  }
}

void BleImpl::LostHandler(const std::array<uint8_t, 3>& bssid) {
  if (!running_) return;
  const std::string text = ble::Bssd3ToString(bssid);
  KVLOGD(kLogTag, "ble device on loss ({})", text);
  devices_.erase(std::remove_if(devices_.begin(), devices_.end(),
                                [&](const DeviceInfo& d) { return d.wifi_info.bssid == text; }),
                 devices_.end());
  NotifyDeviceChange();
}

void BleImpl::ErrorHandler(ble::ErrorCode code) {
  if (!running_) return;
  KVLOGE(kLogTag, "OnError:{}", ble::ErrorCodeToString(code));
  error_pending_ = true;
  if (listener_) listener_->OnError();
}

void BleImpl::NotifyDeviceChange() {
  if (Now() - start_time_ < timings_.quiet_period) return;
  std::vector<DeviceInfo> devices = devices_;
  if (listener_) listener_->OnDeviceChanged(devices);
}

void BleImpl::ResumeSteps() {
  KVLOGI(kLogTag, "resume");
  scan_pending_ = true;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kStarted;
  }
  pause_condition_.notify_all();
}

void BleImpl::StopHandler() {
  if (state_ == kPaused) ResumeSteps();
  if (state_ != kStarted) return;
  KVLOGI(kLogTag, "Stop");
  CallSdkStop();
  error_pending_ = false;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kReady;
  }
  running_ = false;
  pause_condition_.notify_all();
  if (worker_thread_ && worker_thread_->joinable()) worker_thread_->join();
  devices_.clear();
  rssi_publication_times_.clear();
  NotifyDeviceChange();
  if (listener_) listener_->OnStop();
}

void BleImpl::PauseHandler() {
  if (state_ != kStarted) return;
  KVLOGI(kLogTag, "pause");
  CallSdkStop();
  std::lock_guard<std::mutex> lock(pause_mutex_);
  state_ = kPaused;
}

void BleImpl::ResumeHandler() {
  if (state_ != kPaused) return;
  ResumeSteps();
}

void BleImpl::Reset() {
  // Joins the agent's thread: no scan report comes after this.
  agent_.reset();
  if (worker_thread_ && worker_thread_->joinable()) worker_thread_->join();
  state_ = kCreated;
}

}  // namespace connection
