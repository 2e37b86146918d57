// Settings of the network recorder, one instance per process.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace audiosource {

class Config {
 public:
  static Config& GetInstance();

  static std::string GetNetworkRecorderUsage();
  static std::pair<std::string, uint16_t> GetNetworkRecorderEndpoint();
  static bool GetNetworkRecorderEnabled();

 private:
  Config() = default;

  std::string usage_;
  std::string ip_;
  uint16_t port_ = 0;
  bool enabled_ = false;
};

}  // namespace audiosource
