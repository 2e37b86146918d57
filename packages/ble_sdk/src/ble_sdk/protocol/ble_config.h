// Settings of the BLE package. The password is the one the panels are built
// with; the key and nonce of both directions derive from it, so a client and
// its panels must agree. Accessors are static and thread-safe; a cipher reads
// the password when it is made. Never logged.
#pragma once

#include <string>

namespace ble {

// At most 15 characters.
inline constexpr char kDefaultBlePassword[] = "Qv3nRt8Lw2Mk";

class Config {
 public:
  static std::string GetPassword();
  static void SetPassword(const std::string& password);

  Config() = delete;
};

}  // namespace ble
