// The platform layer under the observer: scans for the package's service
// UUID and hands each advertisement's bytes (header plus payload) upward.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ble_sdk/protocol/error_code.h"

namespace ble {

class IWatcher {
 public:
  virtual ~IWatcher() = default;
  // Scans now, or as soon as Bluetooth is ready.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void SetServiceDataHandler(std::function<void(const std::vector<uint8_t>& data, int rssi)> handler) = 0;
  virtual void SetLocalNameHandler(
      std::function<void(const std::string& local_name, const std::vector<uint8_t>& service_uuid, int rssi)>
          handler) = 0;
  virtual void SetErrorHandler(std::function<void(ErrorCode)> handler) = 0;
};

}  // namespace ble
