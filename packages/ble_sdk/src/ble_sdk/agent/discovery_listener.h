// What the discovery agent reports, all from its own thread.
#pragma once

#include <array>
#include <cstdint>

#include "ble_sdk/protocol/error_code.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"

namespace ble {

class IDiscoveryListener {
 public:
  virtual ~IDiscoveryListener() = default;
  // Heard for the first time since Scan, or its record changed.
  virtual void OnDiscovered(const KvDiscoveryInfo& info) = 0;
  // A new smoothed RSSI (dBm).
  virtual void OnRssiUpdated(const std::array<uint8_t, 3>& bssid, int rssi) = 0;
  // Not heard for the lost timeout.
  virtual void OnLost(const std::array<uint8_t, 3>& bssid) = 0;
  // Scanning failed and has been stopped.
  virtual void OnError(ErrorCode code) = 0;
};

}  // namespace ble
