// Arbitrates the Wi-Fi radio between the program's users: one holder at a
// time, the turn passing from policy to policy by priority once a policy has
// used its quota. Bookkeeping only: the system's Wi-Fi is never touched.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wlan {
class Wlan;
}

namespace connection {

struct WifiResourcePolicy {
  std::string name;  // must not be empty
  uint8_t priority = 0;  // higher goes first
  uint8_t quota = 0;     // grants in a row per turn
};

class WifiResourceMgr;

// A policy's handle on the manager, which outlives it.
class WifiResource {
 public:
  WifiResource(WifiResourceMgr* mgr, std::string name) : mgr_(mgr), name_(std::move(name)) {}
  bool ApplySystemResource();
  bool ReleaseSystemResource();
  const std::string& Name() const { return name_; }

 private:
  WifiResourceMgr* mgr_;
  std::string name_;
};

class WifiResourceMgr {
 public:
  // Registers the policies once; false for a second call or a nameless policy.
  bool Init(const std::vector<WifiResourcePolicy>& policies);
  // Null (with an error line) for a name never registered.
  std::shared_ptr<WifiResource> GetResource(std::string name);
  bool ApplySystemResource(const std::string& name);
  bool ReleaseSystemResource(const std::string& name);

 private:
  std::mutex mutex_;
  bool initialized_ = false;
  std::vector<WifiResourcePolicy> policies_;
  std::vector<std::shared_ptr<WifiResource>> resources_;
  WifiResourcePolicy current_;
  int32_t count_ = 0;
  bool applied_ = false;
};

// The process-wide Wi-Fi facade.
wlan::Wlan& GlobalWifiObj();

}  // namespace connection
