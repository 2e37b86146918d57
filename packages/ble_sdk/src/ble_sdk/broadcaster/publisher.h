// The platform layer under the broadcaster: advertises header bytes plus an
// encrypted payload and keeps advertising across Bluetooth state changes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ble_sdk/protocol/error_code.h"

namespace ble {

class IPublisher {
 public:
  virtual ~IPublisher() = default;
  virtual void Start(const std::vector<uint8_t>& data) = 0;
  virtual void Stop() = 0;
  virtual void SetErrorHandler(std::function<void(ErrorCode)> handler) = 0;
};

}  // namespace ble
