#include "AudioSource/config.h"

namespace audiosource {

Config& Config::GetInstance() {
  static Config config;
  return config;
}

std::string Config::GetNetworkRecorderUsage() {
  const Config& c = GetInstance();
  std::lock_guard<std::mutex> lock(c.mutex_);
  return c.usage_;
}

std::pair<std::string, uint16_t> Config::GetNetworkRecorderEndpoint() {
  const Config& c = GetInstance();
  std::lock_guard<std::mutex> lock(c.mutex_);
  return {c.ip_, c.port_};
}

bool Config::GetNetworkRecorderEnabled() {
  const Config& c = GetInstance();
  std::lock_guard<std::mutex> lock(c.mutex_);
  return c.enabled_;
}

void Config::SetNetworkRecorder(const std::string& usage, const std::string& ip, uint16_t port, bool enabled) {
  Config& c = GetInstance();
  std::lock_guard<std::mutex> lock(c.mutex_);
  c.usage_ = usage;
  c.ip_ = ip;
  c.port_ = port;
  c.enabled_ = enabled;
}

}  // namespace audiosource
