// The Wi-Fi interface's ("en0") IPv4 address, whether an address counts as
// usable, and a watcher of address changes that calls a block on its own
// thread ("com.zentor.ipmonitor").
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class InterfaceAddresses;
}

class IPMonitor {
 public:
  // The address text, and true when the change was to IPv6 settings.
  using MonitorBlock = std::function<void(const std::string& address, bool ipv6)>;

  // Over the platform's chosen address back end; nothing is watched.
  IPMonitor();
  explicit IPMonitor(std::shared_ptr<platform::InterfaceAddresses> addresses);
  ~IPMonitor();
  IPMonitor(const IPMonitor&) = delete;
  IPMonitor& operator=(const IPMonitor&) = delete;

  // en0's IPv4 address when usable, else empty (with an error line).
  std::string fetchAddress();
  // False for an empty text, else ipIsValid("en0", ip).
  bool ipIsValid(const std::string& ip);
  // Only en0, and neither link-local (169.254) nor loopback (127.).
  bool ipIsValid(const std::string& interface_name, const std::string& ip);
  // Starts watching and waits for the set-up; true when watching, and then
  // the block is kept.
  bool startWithBlock(MonitorBlock block);
  // Stops watching; no block runs after it returns.
  void stop();

 private:
  struct Watcher;
  void OnChanges(bool ipv6);

  std::shared_ptr<platform::InterfaceAddresses> addresses_;
  std::mutex mutex_;
  std::shared_ptr<Watcher> watcher_;
  MonitorBlock monitorBlock_;
};
