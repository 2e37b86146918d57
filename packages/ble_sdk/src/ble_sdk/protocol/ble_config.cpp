#include "ble_sdk/protocol/ble_config.h"

#include <mutex>

namespace ble {

namespace {
std::mutex g_mutex;
std::string& Password() {
  static std::string password = kDefaultBlePassword;
  return password;
}
}  // namespace

std::string Config::GetPassword() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Password();
}

void Config::SetPassword(const std::string& password) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Password() = password;
}

}  // namespace ble
