#include "ble_peer/ble_panel.h"

#include "ble_sdk/protocol/protocol_header.h"

namespace ble_peer {

BlePanel::BlePanel(const ble::KvDiscoveryInfo& info, int rssi)
    : info_(info), rssi_(rssi), air_(platform::ble::CurrentAir()) {}

BlePanel::~BlePanel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  if (live_.joinable()) live_.join();
  Stop();
}

void BlePanel::SetLiveSignal(std::chrono::milliseconds period) {
  std::lock_guard<std::mutex> lock(mutex_);
  live_period_ = period;
  if (!live_.joinable() && period.count() > 0) live_ = std::thread([this] { Fluctuate(); });
  cv_.notify_all();
}

void BlePanel::Fluctuate() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (live_period_.count() <= 0) {
      cv_.wait(lock, [this] { return stop_ || live_period_.count() > 0; });
      continue;
    }
    cv_.wait_for(lock, live_period_, [this] { return stop_; });
    if (stop_ || !beacon_) continue;
    low_ = !low_;
    lock.unlock();
    const auto adv = Advertisement();
    lock.lock();
    if (beacon_) beacon_->Update(adv);
  }
}

platform::ble::Advertisement BlePanel::Advertisement() {
  std::lock_guard<std::mutex> lock(mutex_);
  platform::ble::Advertisement adv;
  adv.service_uuids = {ble_peer::kServiceUuid};
  std::vector<uint8_t> data{ble::KvDiscoveryPacket::kId};
  const auto cipher_text = encryptor_.Encrypt(ble::KvDiscoveryPacket(info_).Serialize());
  data.insert(data.end(), cipher_text.begin(), cipher_text.end());
  adv.service_data[ble_peer::kServiceUuid] = data;
  adv.rssi = live_period_.count() > 0 && low_ ? rssi_ - 1 : rssi_;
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
