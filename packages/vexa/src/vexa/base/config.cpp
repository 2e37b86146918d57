#include "vexa/base/config.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <iterator>

#include "kvlog/log_fmt.h"

namespace vexa {

int GetPid() { return static_cast<int>(::getpid()); }

namespace v1 {

void SleepFor(int milliseconds) {
  if (milliseconds <= 0) return;
  ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

Config::Config() : encrypt_methods_(std::begin(kCryptoMethods), std::end(kCryptoMethods)) {}

Config::~Config() = default;

Config& Config::GetInstance() {
  static Config instance;
  return instance;
}

bool Config::SetPortRange(const PortRange& range) {
  const uint16_t low = range.first;
  const uint16_t high = range.second;
  const bool none = low == 0 && high == 0;
  const bool valid = low >= 1025 && high >= low && static_cast<uint16_t>(high - low) >= 24;
  if (!none && !valid) {
    KVLOGE("VEXA", "Fail to set port range [{}, {}]", low, high);
    return false;
  }
  KVLOGI("VEXA", "Set port range ({},{})", low, high);
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.port_range_ = range;
  return true;
}

Config::PortRange Config::GetPortRange() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  const PortRange range = self.port_range_;
  if (range.first == 0 && range.second == 0) return range;
  return {static_cast<uint16_t>(range.first + 4), range.second};
}

void Config::SetBindIp(const std::string& ip) {
  // The address ends up in every bind and listen, so only a parsable one is kept.
  if (!ip.empty()) {
    in_addr addr{};
    if (::inet_pton(AF_INET, ip.c_str(), &addr) != 1) {
      KVLOGE("VEXA", "Refuse to set bind ip to {}, not an IPv4 address", ip);
      return;
    }
  }
  KVLOGI("VEXA", "Set bind ip to {}", ip);
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.bind_ip_ = ip;
}

std::string Config::GetBindIp() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.bind_ip_;
}

std::vector<std::string> Config::GetSupportedEncryptMethods() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  if (!self.encryption_enabled_) return {};
  return self.encrypt_methods_;
}

std::string Config::GetUsername() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.username_;
}

int Config::GetSocketType() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.socket_type_;
}

bool Config::IsReconnectionEnabled() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.reconnection_enabled_;
}

bool Config::IsMultiPathEnabled() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.multipath_enabled_;
}

std::unique_ptr<BrandInfo> Config::GetBrandInfo() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  if (!self.brand_info_) return nullptr;
  return std::make_unique<BrandInfo>(*self.brand_info_);
}

Config::BrandChecker Config::GetBrandChecker() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.brand_checker_;
}

}  // namespace v1
}  // namespace vexa
