// A test panel: advertises a discovery record as a panel does, the packet id
// and the encrypted payload as service data under 0x7382, heard with a chosen
// RSSI, on the air of this process's radio back end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ble_sdk/protocol/cipher.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "platform/bluetooth/ble_radio.h"

namespace ble_peer {

// The package's 16-bit service UUID.
inline constexpr uint16_t kServiceUuid = 0x7382;

class BlePanel {
 public:
  BlePanel(const ble::KvDiscoveryInfo& info, int rssi);
  ~BlePanel();

  // Repeats the advertisement until Stop.
  void Start();
  void Stop();
  // Changes what is advertised (and repeated, when started).
  void Update(const ble::KvDiscoveryInfo& info, int rssi);
  // One advertisement now.
  void SendOnce();
  // As a real radio hears a panel: the RSSI moves between the chosen value
  // and one dB below it every period, while started. Off by default, so that
  // a steady value can be checked.
  void SetLiveSignal(std::chrono::milliseconds period);

  platform::ble::Advertisement Advertisement();

 private:
  std::mutex mutex_;
  ble::KvDiscoveryInfo info_;
  int rssi_;
  ble::Encryptor encryptor_;
  std::shared_ptr<platform::ble::Air> air_;
  std::unique_ptr<platform::ble::Beacon> beacon_;
  // The live signal.
  void Fluctuate();
  std::chrono::milliseconds live_period_{0};
  bool low_ = false;
  bool stop_ = false;
  std::condition_variable cv_;
  std::thread live_;
};

}  // namespace ble_peer
