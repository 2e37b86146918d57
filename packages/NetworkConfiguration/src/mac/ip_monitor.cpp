#include "mac/ip_monitor.h"

#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "mac/nc_log.h"
#include "platform/net/interface_addresses.h"
#include "platform/wifi/wifi_clock.h"

namespace {
constexpr const char* kInterface = "en0";
constexpr const char* kStartFunction = "-[IPMonitor startWithBlock:]";
constexpr const char* kSetUpFunction = "-[IPMonitor startWithBlock:]_block_invoke";
constexpr std::chrono::milliseconds kErrorPause{100};
}  // namespace

struct IPMonitor::Watcher {
  std::unique_ptr<platform::AddressWatch> watch;
  std::thread thread;
};

IPMonitor::IPMonitor() : IPMonitor(platform::MakeInterfaceAddresses()) {}

IPMonitor::IPMonitor(std::shared_ptr<platform::InterfaceAddresses> addresses) : addresses_(std::move(addresses)) {}

IPMonitor::~IPMonitor() { stop(); }

std::string IPMonitor::fetchAddress() {
  constexpr const char* kFunction = "-[IPMonitor fetchAddress]";
  platform::InterfaceAddressResult result;
  if (addresses_) {
    result = addresses_->Ipv4Of(kInterface);
  } else {
    result.error = ENODEV;
  }
  if (result.error != 0) {
    NC_LOG_AS(Loge, kFunction, "Error({}) when ioctl SIOCGIFCONF", result.error);
    return {};
  }
  if (ipIsValid(kInterface, result.ipv4)) return result.ipv4;
  NC_LOG_AS(Loge, kFunction, "Address({}) not invalid", result.ipv4);
  return {};
}

bool IPMonitor::ipIsValid(const std::string& ip) {
  if (ip.empty()) return false;
  return ipIsValid(kInterface, ip);
}

bool IPMonitor::ipIsValid(const std::string& interface_name, const std::string& ip) {
  return interface_name == kInterface && ip.rfind("169.254", 0) != 0 && ip.rfind("127.", 0) != 0;
}

bool IPMonitor::startWithBlock(MonitorBlock block) {
  NC_LOG_AS(Logi, kStartFunction, "ip monitor start");
  stop();
  auto watcher = std::make_shared<Watcher>();
  std::promise<bool> ready;
  auto done = ready.get_future();
  watcher->thread = std::thread([this, watcher, &ready] {
    kvlog::v3::SetCurrentThreadName("com.zentor.ipmonitor");
    platform::WatchOpenError error;
    std::unique_ptr<platform::AddressWatch> watch = addresses_ ? addresses_->Watch(&error) : nullptr;
    if (!watch) {
      if (!addresses_) error = {platform::WatchOpenError::kSocket, ENODEV};
      const char* text = std::strerror(error.error);
      switch (error.step) {
        case platform::WatchOpenError::kSocket:
          NC_LOG_AS(Loge, kSetUpFunction, "SCDynamicStoreCreate failed with Error: {} - {}", error.error, text);
          break;
        case platform::WatchOpenError::kWakeup:
          NC_LOG_AS(Logi, kSetUpFunction, "SCDynamicStoreCreateRunLoopSource failed with Error: {} - {}",
                    error.error, text);
          break;
        case platform::WatchOpenError::kSubscribe:
          NC_LOG_AS(Loge, kSetUpFunction, "SCDynamicStoreSetNotificationKeys failed with Error: {} - {}",
                    error.error, text);
          break;
      }
      ready.set_value(false);
      return;
    }
    platform::AddressWatch* w = watch.get();
    watcher->watch = std::move(watch);
    ready.set_value(true);
    for (;;) {
      platform::WatchEvent event = w->Wait();
      if (event.kind == platform::WatchEvent::kStopped) break;
      if (event.kind == platform::WatchEvent::kError) {
        platform::wifi::GetClock()->SleepFor(kErrorPause);
        continue;
      }
      // The first address change decides; link changes alone call nothing.
      for (auto change : event.changes) {
        if (change == platform::AddressChange::kLink) continue;
        OnChanges(change == platform::AddressChange::kIpv6);
        break;
      }
    }
  });
  const bool ok = done.get();
  if (!ok) {
    watcher->thread.join();
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  watcher_ = watcher;
  monitorBlock_ = std::move(block);
  return true;
}

void IPMonitor::OnChanges(bool ipv6) {
  const std::string ip = fetchAddress();
  NC_LOG_AS(Logi, "DynamicStoreCallback", "ip address was change, ip = {}", ip);
  MonitorBlock block;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    block = monitorBlock_;
  }
  if (block) block(ip, ipv6);
}

void IPMonitor::stop() {
  std::shared_ptr<Watcher> watcher;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!watcher_) return;
    watcher = std::move(watcher_);
    watcher_.reset();
    monitorBlock_ = nullptr;
  }
  if (watcher->watch) watcher->watch->Stop();
  if (watcher->thread.joinable()) {
    // From inside the block the watcher ends by itself once it returns.
    if (watcher->thread.get_id() == std::this_thread::get_id()) {
      watcher->thread.detach();
    } else {
      watcher->thread.join();
    }
  }
  NC_LOG_AS(Logi, "-[IPMonitor stop]", "ip monitor stop");
}
