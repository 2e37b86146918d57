#include "connection/discover/ultrasound_discover/ultrasound_discover.h"

#include <asio/post.hpp>
#include <future>
#include <utility>

#include "ble_sdk/protocol/notify_packet.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover_impl.h"
#include "kvlog/log_fmt.h"
#include "ultrasound/screenshare_info.h"
#include "utils/log_tag.h"
#include "utils/sleep_utils.h"

namespace connection {

using utils::kLogTag;

namespace {

constexpr uint8_t kUltraNotifyValue = 1;

// Connect codes are pin keys: logs show one "***" per code.
std::string MaskedCodes(const std::set<std::string>& codes) {
  std::string out;
  for (size_t i = 0; i < codes.size(); ++i) out += i == 0 ? "***" : ",***";
  return out;
}

}  // namespace

const char* UltraSoundErrorName(ultrasound::ErrorCode code) {
  switch (static_cast<int>(code)) {
    case 0: return "succ";
    case 100: return "content empty";
    case 101: return "open speaker error";
    case 102: return "close speaker error";
    case 103: return "already stopped";
    case 104: return "already started";
    case 200: return "udi exception";
    case 300: return "open mic error";
    case 301: return "close mic error";
    case 302: return "no sound";
    case 900: return "invalid uid";
    case 901: return "invalid show_code";
    case 1000: return "write data error";
    case 1001: return "append data error";
    case 1002: return "open file error";
    default: return "unknown error code";
  }
}

// ---- The way ----

UltraSoundDiscover::UltraSoundDiscover() : UltraSoundDiscover(UltraSoundTimings(), nullptr) {}

UltraSoundDiscover::UltraSoundDiscover(const UltraSoundTimings& timings, Clock clock)
    : IDiscover(kUltrasound), impl_(std::make_unique<UltraSoundDiscoverImpl>(timings, std::move(clock))) {}

UltraSoundDiscover::~UltraSoundDiscover() { impl_.reset(); }

int UltraSoundDiscover::Init() {
  impl_->Init();
  return 0;
}

int UltraSoundDiscover::Start() {
  impl_->Start();
  return 0;
}

int UltraSoundDiscover::Stop() {
  impl_->Stop();
  return 0;
}

void UltraSoundDiscover::ForceRefresh() { impl_->ForceRefresh(); }
void UltraSoundDiscover::Pause() { impl_->Pause(); }
void UltraSoundDiscover::Resume() { impl_->Resume(); }

void UltraSoundDiscover::SetDiscoverListener(std::shared_ptr<IDiscoverListener> l) {
  impl_->SetDiscoverListener(l);
  IDiscover::SetDiscoverListener(std::move(l));
}

// ---- Status callback ----

using UsImpl = UltraSoundDiscover::UltraSoundDiscoverImpl;

void UsImpl::UltraSoundDiscoverStatusCallback::OnStarted() { KVLOGI(kLogTag, "OnStarted"); }
void UsImpl::UltraSoundDiscoverStatusCallback::OnStoped() { KVLOGI(kLogTag, "OnStoped"); }
void UsImpl::UltraSoundDiscoverStatusCallback::OnError(ultrasound::ErrorCode code) { impl_->OnUltraSoundError(code); }

// ---- Implementation ----

template <typename F>
void UsImpl::PostThroughGate(const std::shared_ptr<Gate>& gate, F&& handler) {
  std::lock_guard<std::mutex> lock(gate->mutex);
  if (gate->loop == nullptr) return;
  asio::post(*gate->loop, [impl = gate->impl, h = std::forward<F>(handler)]() mutable { h(impl); });
}

UsImpl::UltraSoundDiscoverImpl(const UltraSoundTimings& timings, Clock clock)
    : timings_(timings),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      broadcaster_(std::make_unique<ble::Broadcaster>()),
      receiver_(std::make_unique<ultrasound::UltraReceiver>(kUltraSoundConfig)),
      gate_(std::make_shared<Gate>()) {
  gate_->loop = &loop_;
  gate_->impl = this;
  work_guard_ = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(loop_.get_executor());
  loop_thread_ = std::make_shared<std::thread>([this] { loop_.run(); });
}

UsImpl::~UltraSoundDiscoverImpl() {
  KVLOGI(kLogTag, "discover start deconsturct");
  asio::post(loop_, [this] { StopHandler(); });
  asio::post(loop_, [this] { Reset(); });
  work_guard_.reset();
  if (loop_thread_ && loop_thread_->joinable()) loop_thread_->join();
  loop_.stop();
  KVLOGI(kLogTag, "discover end deconsturct");
}

void UsImpl::Init() { asio::post(loop_, [this] { InitHandler(); }); }
void UsImpl::Start() { asio::post(loop_, [this] { StartHandler(); }); }
void UsImpl::Stop() { asio::post(loop_, [this] { StopHandler(); }); }
void UsImpl::Pause() { asio::post(loop_, [this] { PauseHandler(); }); }
void UsImpl::Resume() { asio::post(loop_, [this] { ResumeHandler(); }); }

void UsImpl::Flush() {
  std::promise<void> done;
  asio::post(loop_, [&done] { done.set_value(); });
  done.get_future().wait();
}

void UsImpl::ForceRefresh() {
  KVLOGI(kLogTag, "ForceRefresh");
  if (!running_) return;
  asio::post(loop_, [this] { StopHandler(); });
  asio::post(loop_, [this] { StartHandler(); });
}

void UsImpl::OnDiscovered(const std::string& code) {
  PostThroughGate(gate_, [code](UsImpl* impl) { impl->DiscoveredHandler(code); });
}

void UsImpl::OnBleError(ble::ErrorCode code) {
  PostThroughGate(gate_, [code](UsImpl* impl) { impl->BleErrorHandler(code); });
}

void UsImpl::OnUltraSoundError(ultrasound::ErrorCode code) {
  PostThroughGate(gate_, [code](UsImpl* impl) { impl->UltraSoundErrorHandler(code); });
}

void UsImpl::InitHandler() {
  KVLOGI(kLogTag, "Init");
  std::weak_ptr<Gate> gate = gate_;
  broadcaster_->SetErrorHandler([gate](ble::ErrorCode code) {
    if (auto g = gate.lock()) PostThroughGate(g, [code](UsImpl* impl) { impl->BleErrorHandler(code); });
  });
  ResetUltrasound();
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kReady;
  }
  // A worker of a run that is still going ends at its next check.
  pause_condition_.notify_all();
}

void UsImpl::ResetUltrasound() {
  receiver_.reset();
  receiver_ = std::make_unique<ultrasound::UltraReceiver>(kUltraSoundConfig);
  std::shared_ptr<Gate> gate = gate_;
  receiver_->SetOnResult<ultrasound::ScreenshareInfo, ultrasound::ScreenshareInfo>(
      [gate](const ultrasound::ScreenshareInfo& info) {
        std::string code = info.pin_;
        PostThroughGate(gate, [code = std::move(code)](UsImpl* impl) { impl->DiscoveredHandler(code); });
      });
  receiver_->SetStatusCallback(std::make_unique<UltraSoundDiscoverStatusCallback>(this));
}

void UsImpl::StartHandler() {
  if (state_ != kReady) return;
  KVLOGI(kLogTag, "Start");
  running_ = true;
  ble_error_seen_ = false;
  ultrasound_error_seen_ = false;
  ble_start_pending_ = true;
  ultrasound_start_pending_ = true;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kStarted;
  }
  receiver_->Init();
  if (worker_thread_ && worker_thread_->joinable()) worker_thread_->join();
  worker_thread_ = std::make_shared<std::thread>([this] { Run(); });
  if (listener_) listener_->OnStart();
}

void UsImpl::Run() {
  kvlog::v3::SetCurrentThreadName("UltraSoundDiscover");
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

void UsImpl::Tick() {
  auto now = Now();
  const auto spacing = timings_.restart_spacing;
  if (ble_error_seen_ && now - last_ble_start_ >= spacing) {
    ble_start_pending_ = true;
    CallBleSdkStart();
  } else if (ble_start_pending_) {
    CallBleSdkStart();
  }
  now = Now();
  if (ultrasound_error_seen_ && now - last_ultrasound_start_ >= spacing) {
    ultrasound_start_pending_ = true;
    ResetUltrasound();
    CallUltraSoundSdkStart();
  } else if (ultrasound_start_pending_) {
    if (ultrasound_error_seen_) ResetUltrasound();
    CallUltraSoundSdkStart();
  }
  LostCheck();
}

void UsImpl::CallBleSdkStart() {
  KVLOGI(kLogTag, "CallBleSdkStart");
  broadcaster_->Start(std::make_unique<ble::NotifyPacket>(kUltraNotifyValue));
  ble_start_pending_ = false;
  ble_error_seen_ = false;
  last_ble_start_ = Now();
}

void UsImpl::CallUltraSoundSdkStart() {
  KVLOGI(kLogTag, "CallUltraSoundSdkStart");
  ultrasound_start_pending_ = false;
  ultrasound_error_seen_ = false;
  last_ultrasound_start_ = Now();
  receiver_->Start();
}

void UsImpl::CallBleSdkStop() {
  KVLOGI(kLogTag, "CallBleSdkStop");
  broadcaster_->Stop();
}

void UsImpl::CallUltraSoundSdkStop() {
  KVLOGI(kLogTag, "CallUltraSoundSdkStop");
  receiver_->Stop();
}

void UsImpl::DiscoveredHandler(const std::string& code) {
  if (code.empty()) return;
  if (!running_) return;
  KVLOGD(kLogTag, "OnDiscovered = ***");
  heard_codes_[code] = Now();
  NotifyDeviceChange();
}

void UsImpl::NotifyDeviceChange() {
  std::vector<DeviceInfo> devices;
  std::set<std::string> codes;
  for (const auto& entry : heard_codes_) {
    DeviceInfo device;
    device.reset();
    device.pin_code = entry.first;
    device.discover_way = kUltrasound;
    device.rssi[kUltrasound] = 0;
    devices.push_back(std::move(device));
    codes.insert(entry.first);
  }
  if (codes == reported_codes_) return;
  KVLOGI(kLogTag, "ultrasound_devices changed: [{}] -> [{}]", MaskedCodes(reported_codes_), MaskedCodes(codes));
  reported_codes_ = std::move(codes);
  if (listener_ && state_ == kStarted) listener_->OnDeviceChanged(devices);
}

void UsImpl::LostCheck() {
  const auto now = Now();
  bool removed = false;
  for (auto it = heard_codes_.begin(); it != heard_codes_.end();) {
    if (std::chrono::duration_cast<std::chrono::milliseconds>(now - it->second) >= timings_.lost_time) {
      KVLOGI(kLogTag, "Device(***) have been lost");
      it = heard_codes_.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (removed) NotifyDeviceChange();
}

void UsImpl::ResumeSteps() {
  ble_start_pending_ = true;
  ultrasound_start_pending_ = true;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kStarted;
  }
  pause_condition_.notify_all();
}

void UsImpl::StopHandler() {
  if (state_ == kPaused) ResumeSteps();
  if (state_ != kStarted) return;
  KVLOGI(kLogTag, "Stop");
  CallBleSdkStop();
  CallUltraSoundSdkStop();
  ble_error_seen_ = false;
  ultrasound_error_seen_ = false;
  ble_start_pending_ = false;
  ultrasound_start_pending_ = false;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
    state_ = kReady;
  }
  running_ = false;
  pause_condition_.notify_all();
  if (worker_thread_ && worker_thread_->joinable()) worker_thread_->join();
  heard_codes_.clear();
  reported_codes_.clear();
  if (listener_) {
    listener_->OnDeviceChanged({});
    listener_->OnStop();
  }
}

void UsImpl::PauseHandler() {
  if (state_ != kStarted) return;
  KVLOGI(kLogTag, "Pause");
  CallBleSdkStop();
  CallUltraSoundSdkStop();
  std::lock_guard<std::mutex> lock(pause_mutex_);
  state_ = kPaused;
}

void UsImpl::ResumeHandler() {
  if (state_ != kPaused) return;
  KVLOGI(kLogTag, "Resume");
  ResumeSteps();
}

void UsImpl::Reset() {
  // From here on no callback of the broadcaster or the receiver reaches the loop.
  {
    std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->loop = nullptr;
    gate_->impl = nullptr;
  }
  broadcaster_->SetErrorHandler([](ble::ErrorCode) {});
  receiver_->SetStatusCallback(nullptr);
  if (worker_thread_ && worker_thread_->joinable()) worker_thread_->join();
  state_ = kCreated;
}

void UsImpl::BleErrorHandler(ble::ErrorCode code) {
  if (!running_) return;
  KVLOGE(kLogTag, "BLE OnError:{}", ble::ErrorCodeToString(code));
  ble_error_seen_ = true;
  if (listener_) listener_->OnError();
}

void UsImpl::UltraSoundErrorHandler(ultrasound::ErrorCode code) {
  if (!running_) return;
  KVLOGE(kLogTag, "ULTRA OnError:{}", UltraSoundErrorName(code));
  ultrasound_error_seen_ = true;
  if (listener_) listener_->OnError();
}

}  // namespace connection
