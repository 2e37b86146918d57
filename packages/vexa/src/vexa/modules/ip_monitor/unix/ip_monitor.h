// Watches the machine's IPv4 interface addresses and reports the whole set
// (interface name -> address) at start and after every change, on its own
// thread.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {
class InterfaceAddresses;
}

class IpMonitor {
 public:
  using Addresses = std::map<std::string, std::string>;
  using Callback = std::function<void(const Addresses&)>;

  // With a callback, returns after the first set has been delivered. The
  // source defaults to the platform's chosen back end.
  explicit IpMonitor(Callback callback, std::shared_ptr<platform::InterfaceAddresses> source = nullptr,
                     std::chrono::milliseconds poll_period = std::chrono::milliseconds(500));
  ~IpMonitor();
  IpMonitor(const IpMonitor&) = delete;
  IpMonitor& operator=(const IpMonitor&) = delete;

  class IpMonitorImpl;

 private:
  std::unique_ptr<IpMonitorImpl> impl_;
};
