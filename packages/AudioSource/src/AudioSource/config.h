// Settings of the network recorder, one instance per process.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

namespace audiosource {

class Config {
 public:
  static Config& GetInstance();

  static std::string GetNetworkRecorderUsage();
  static std::pair<std::string, uint16_t> GetNetworkRecorderEndpoint();
  static bool GetNetworkRecorderEnabled();

  // Test use only: must run before the recorder factory is built.
  static void SetNetworkRecorder(const std::string& usage, const std::string& ip, uint16_t port, bool enabled);

 private:
  Config() = default;

  mutable std::mutex mutex_;
  std::string usage_;
  std::string ip_;
  uint16_t port_ = 0;
  bool enabled_ = false;
};

}  // namespace audiosource
