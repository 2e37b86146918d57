// Turns the discovery advertisements of nearby panels into a small device
// model (present panels, their latest record, a median RSSI, silence) and
// reports its changes to one listener. All state lives on the agent's own
// thread "DeviceDiscoveryAgent"; the operations run there synchronously.
#pragma once

#include <chrono>
#include <memory>

#include "ble_sdk/agent/discovery_listener.h"

namespace ble {

class DeviceDiscoveryAgentImpl;

class DeviceDiscoveryAgent {
 public:
  DeviceDiscoveryAgent();
  ~DeviceDiscoveryAgent();
  DeviceDiscoveryAgent(const DeviceDiscoveryAgent&) = delete;
  DeviceDiscoveryAgent& operator=(const DeviceDiscoveryAgent&) = delete;

  // Starts (or restarts) scanning: every panel is new again.
  void Scan(std::shared_ptr<IDiscoveryListener> listener);
  void StopScan();
  // For lost timers armed afterwards; 0 or less: panels are never lost.
  void SetLostTimeout(std::chrono::milliseconds timeout);

 private:
  std::unique_ptr<DeviceDiscoveryAgentImpl> impl_;
};

}  // namespace ble
