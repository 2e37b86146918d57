#include "ble_peer/ble_panel.h"

#include "ble_sdk/protocol/protocol_header.h"

namespace ble_peer {

BlePanel::BlePanel(const ble::KvDiscoveryInfo& info, int rssi)
    : info_(info), rssi_(rssi), air_(platform::ble::CurrentAir()) {}

BlePanel::~BlePanel() { Stop(); }

platform::ble::Advertisement BlePanel::Advertisement() {
  std::lock_guard<std::mutex> lock(mutex_);
  platform::ble::Advertisement adv;
  adv.service_uuids = {ble_peer::kServiceUuid};
  std::vector<uint8_t> data{ble::KvDiscoveryPacket::kId};
  const auto cipher_text = encryptor_.Encrypt(ble::KvDiscoveryPacket(info_).Serialize());
  data.insert(data.end(), cipher_text.begin(), cipher_text.end());
  adv.service_data[ble_peer::kServiceUuid] = data;
  adv.rssi = rssi_;
  return adv;
}

void BlePanel::Start() {
  const auto adv = Advertisement();
  std::lock_guard<std::mutex> lock(mutex_);
  if (beacon_) {
    beacon_->Update(adv);
  } else {
    beacon_ = std::make_unique<platform::ble::Beacon>(air_, adv);
  }
}

void BlePanel::Stop() {
  std::unique_ptr<platform::ble::Beacon> beacon;
  std::lock_guard<std::mutex> lock(mutex_);
  beacon = std::move(beacon_);
}

void BlePanel::Update(const ble::KvDiscoveryInfo& info, int rssi) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    info_ = info;
    rssi_ = rssi;
  }
  const auto adv = Advertisement();
  std::lock_guard<std::mutex> lock(mutex_);
  if (beacon_) beacon_->Update(adv);
}

void BlePanel::SendOnce() { air_->Transmit(Advertisement()); }

}  // namespace ble_peer
