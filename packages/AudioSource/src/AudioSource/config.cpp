#include "AudioSource/config.h"

namespace audiosource {

Config& Config::GetInstance() {
  static Config config;
  return config;
}

std::string Config::GetNetworkRecorderUsage() { return GetInstance().usage_; }

std::pair<std::string, uint16_t> Config::GetNetworkRecorderEndpoint() {
  const Config& c = GetInstance();
  return {c.ip_, c.port_};
}

bool Config::GetNetworkRecorderEnabled() { return GetInstance().enabled_; }

}  // namespace audiosource
