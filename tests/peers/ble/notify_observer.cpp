#include "ble_peer/notify_observer.h"

#include "ble_peer/ble_panel.h"

#include "ble_sdk/protocol/base64.h"
#include "ble_sdk/protocol/notify_packet.h"
#include "ble_sdk/protocol/protocol_header.h"

namespace ble_peer {

NotifyObserver::NotifyObserver() = default;

NotifyObserver::~NotifyObserver() {
  std::unique_ptr<platform::ble::CentralManager> manager;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    manager = std::move(manager_);
  }
  if (manager) manager->ClearDelegate();
}

void NotifyObserver::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  wanted_ = true;
  if (!manager_) manager_ = platform::ble::CreateCentralManager(this);
  if (manager_->State() == platform::ble::ManagerState::kPoweredOn) manager_->ScanForServices({ble_peer::kServiceUuid});
}

void NotifyObserver::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  wanted_ = false;
  if (manager_) manager_->StopScan();
}

std::vector<uint8_t> NotifyObserver::Values() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_;
}

std::vector<std::string> NotifyObserver::LocalNames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return names_;
}

void NotifyObserver::CentralStateUpdated(platform::ble::ManagerState state) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (wanted_ && manager_ && state == platform::ble::ManagerState::kPoweredOn && !manager_->IsScanning()) {
    manager_->ScanForServices({ble_peer::kServiceUuid});
  }
}

void NotifyObserver::DiscoveredAdvertisement(const platform::ble::Advertisement& advertisement, int) {
  if (advertisement.local_name.empty()) return;
  // The UUID's two bytes, then the packet id and the ciphertext.
  std::vector<uint8_t> data{static_cast<uint8_t>(ble_peer::kServiceUuid & 0xFF), static_cast<uint8_t>(ble_peer::kServiceUuid >> 8)};
  const auto decoded = ble::Base64Decode(advertisement.local_name);
  data.insert(data.end(), decoded.begin(), decoded.end());
  std::lock_guard<std::mutex> lock(mutex_);
  names_.push_back(advertisement.local_name);
  const auto header = ble::ProtocolHeader::Deserialize(data);
  if (!header || header->id() != ble::NotifyPacket::kId) return;
  const auto payload =
      decryptor_.Decrypt(std::vector<uint8_t>(data.begin() + ble::ProtocolHeader::kSize, data.end()));
  values_.push_back(ble::NotifyPacket::Deserialize(payload).value());
}

}  // namespace ble_peer
