// Shared pieces of the BLE tests: a fixture that puts the radio back to its
// start state around every test, sample records, advertisements as a panel
// sends them, and a listener that records what the agent reports.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <mutex>
#include <string>
#include <vector>

#include "ble_sdk/agent/discovery_listener.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "platform/bluetooth/ble_radio.h"

namespace ble {
void PrintTo(const KvDiscoveryInfo& info, std::ostream* os);
}  // namespace ble

namespace ble_test {

// The record as a receiver reads it back (an AP that is off reads channel 255).
ble::KvDiscoveryInfo AsReceived(const ble::KvDiscoveryInfo& info);

class BleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// 0A:1B:<last>, code "1", 192.168.1.5, port 7383, AP off, P2P supported.
ble::KvDiscoveryInfo SampleInfo(uint8_t last = 0x2C);

// Service data 0x03 plus the encrypted payload under 0x7382, as a panel sends.
platform::ble::Advertisement PanelAdvertisement(const ble::KvDiscoveryInfo& info, int rssi);
platform::ble::Advertisement ServiceDataAdvertisement(const std::vector<uint8_t>& data, int rssi);

bool LogHas(const std::string& text);

// Events as text: "D <bssid> port=<p> ch=<c>", "R <bssid> <rssi>", "L <bssid>", "E <code>".
class RecordingListener : public ble::IDiscoveryListener {
 public:
  void OnDiscovered(const ble::KvDiscoveryInfo& info) override;
  void OnRssiUpdated(const std::array<uint8_t, 3>& bssid, int rssi) override;
  void OnLost(const std::array<uint8_t, 3>& bssid) override;
  void OnError(ble::ErrorCode code) override;

  std::vector<std::string> Events() const;
  size_t Count() const;
  bool Has(const std::string& event) const;
  // Waits until the event has been recorded.
  bool WaitFor(const std::string& event) const;

 private:
  void Add(std::string event);
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

std::string Discovered(const ble::KvDiscoveryInfo& info);

}  // namespace ble_test
