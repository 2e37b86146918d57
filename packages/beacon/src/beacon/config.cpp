#include "beacon/config.h"

#include "beacon/near_defaults.h"

namespace beacon {

Config::Config() : v1_key_(kDefaultV1Key), v2_password_(kDefaultV2Password) {}

Config& Config::GetInstance() {
  static Config instance;
  return instance;
}

std::string Config::GetV1Key() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.v1_key_;
}

void Config::SetV1Key(const std::string& key) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.v1_key_ = key;
}

std::string Config::GetV2Password() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.v2_password_;
}

void Config::SetV2Password(const std::string& password) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.v2_password_ = password;
}

}  // namespace beacon
