// Records the notify packets the client advertises: scans for 0x7382 and
// reads the packet from the Base64 local name, on the air of this process's
// radio back end.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ble_sdk/protocol/cipher.h"
#include "platform/bluetooth/ble_radio.h"

namespace ble_peer {

class NotifyObserver : public platform::ble::CentralDelegate {
 public:
  NotifyObserver();
  ~NotifyObserver() override;

  // Scans as soon as the radio is powered on.
  void Start();
  void Stop();

  // Notify values heard, one per advertisement, in order.
  std::vector<uint8_t> Values() const;
  // Local names of every advertisement heard under 0x7382.
  std::vector<std::string> LocalNames() const;

  void CentralStateUpdated(platform::ble::ManagerState state) override;
  void DiscoveredAdvertisement(const platform::ble::Advertisement& advertisement, int rssi) override;

 private:
  mutable std::mutex mutex_;
  bool wanted_ = false;
  std::unique_ptr<platform::ble::CentralManager> manager_;
  ble::Decryptor decryptor_;
  std::vector<uint8_t> values_;
  std::vector<std::string> names_;
};

}  // namespace ble_peer
