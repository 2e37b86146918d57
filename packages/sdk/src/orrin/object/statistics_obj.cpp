#include "orrin/object/statistics_obj.h"

#include <utility>

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"

namespace kvs {

namespace {

std::mutex g_statistics_timing_mutex;
StatisticsObj::Timing g_default_timing;

constexpr uint32_t kUnreachable = 4294967295u;
constexpr std::chrono::nanoseconds kWindow{1000999999};

}  // namespace

void StatisticsObj::SetDefaultTiming(const Timing& timing) {
  std::lock_guard<std::mutex> lock(g_statistics_timing_mutex);
  g_default_timing = timing;
}

StatisticsObj::StatisticsObj() {
  std::lock_guard<std::mutex> lock(g_statistics_timing_mutex);
  timing_ = g_default_timing;
}

StatisticsObj::~StatisticsObj() {
  {
    std::lock_guard<std::mutex> lock(sleep_mutex_);
    running_ = false;
  }
  sleep_cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (auto listener = listener_.lock()) listener->OnStopped();
}

void StatisticsObj::SetTiming(const Timing& timing) { timing_ = timing; }

std::chrono::steady_clock::time_point StatisticsObj::Now() const {
  return timing_.now ? timing_.now() : std::chrono::steady_clock::now();
}

void StatisticsObj::Init(std::weak_ptr<IStatisticstener> listener, std::weak_ptr<vexa::v1::Vexa>) {
  listener_ = std::move(listener);
}

void StatisticsObj::Start() {
  // Raised here rather than by the thread, so that a second Start, even a
  // concurrent one, starts nothing.
  bool expected = false;
  if (!running_.compare_exchange_strong(expected, true)) return;
  thread_ = std::thread([this] { Run(); });
  if (auto listener = listener_.lock()) listener->OnStarted();
}

void StatisticsObj::Run() {
  while (running_) {
    NetWorkDelayTask();
    std::unique_lock<std::mutex> lock(sleep_mutex_);
    sleep_cv_.wait_for(lock, timing_.period, [this] { return !running_; });
  }
}

void StatisticsObj::SetRemoteIpPort(const std::string& ip, uint16_t port) {
  KVLOGI(kLogTag, "set remote ip {} port {}", ip, port);
  std::lock_guard<std::mutex> lock(address_mutex_);
  remote_ip_ = ip;
  remote_port_ = port;
}

void StatisticsObj::NetWorkDelayTask() {
  std::string ip;
  uint16_t port = 0;
  {
    std::lock_guard<std::mutex> lock(address_mutex_);
    ip = remote_ip_;
    port = remote_port_;
  }
  if (port == 0 || ip.empty()) {
    KVLOGW(kLogTag, "ip {} port {}", ip, port);
    return;
  }
  const auto start = Now();
  const int result = network_tools_.CheckIpAndPortReach(ip, port, utils::TCP, timing_.probe_timeout_ms);
  uint32_t delay = kUnreachable;
  if (result != 0) {
    KVLOGI(kLogTag, "check network arrive timeout");
  } else {
    delay = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Now() - start).count());
  }
  if (auto listener = listener_.lock()) listener->OnNetworkDelayUpdate(delay);
}

void StatisticsObj::FrameSendCb(const uint8_t*, uint32_t size) {
  if (!running_) return;
  const auto now = Now();
  if (now - window_start_ > kWindow) {
    auto listener = listener_.lock();
    if (!listener) return;
    listener->OnSendFrameRateUpdate(frame_count_);
    listener->OnBitrate(byte_count_);
    window_start_ = now;
    frame_count_ = 0;
    byte_count_ = 0;
    return;
  }
  ++frame_count_;
  byte_count_ += size;
}

void StatisticsObj::EncoderChanged(const std::string& name) {
  if (!running_) return;
  if (auto listener = listener_.lock()) listener->OnEncoderChanged(name);
}

void StatisticsObj::CapturerChanged(const std::string& name) {
  if (!running_) return;
  if (auto listener = listener_.lock()) listener->OnCapturerChanged(name);
}

}  // namespace kvs
