#include "ble_test_support.h"

#include <fmt/format.h>

#include "ble_sdk/protocol/ble_config.h"
#include "ble_sdk/protocol/cipher.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace ble {
void PrintTo(const KvDiscoveryInfo& info, std::ostream* os) { *os << info.Dump(); }
}  // namespace ble

namespace ble_test {

ble::KvDiscoveryInfo AsReceived(const ble::KvDiscoveryInfo& info) {
  return ble::KvDiscoveryPacket::Deserialize(ble::KvDiscoveryPacket(info).Serialize()).GetInfo();
}

namespace {
void ResetRadio() {
  platform::ble::SimulatedAir::Reset();
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  ble::Config::SetPassword(ble::kDefaultBlePassword);
  platform::ble::SimulatedAir::WaitIdle();
}
}  // namespace

void BleTest::SetUp() { ResetRadio(); }
void BleTest::TearDown() { ResetRadio(); }

ble::KvDiscoveryInfo SampleInfo(uint8_t last) {
  ble::KvDiscoveryInfo info;
  info.bssid = {0x0A, 0x1B, last};
  info.code = "1";
  info.connect_ip = "192.168.1.5";
  info.vexa_port = 7383;
  info.ap_enable = false;
  info.brand_type = ble::kZentor;
  info.support_p2p = ble::kSupport;
  return info;
}

platform::ble::Advertisement ServiceDataAdvertisement(const std::vector<uint8_t>& data, int rssi) {
  platform::ble::Advertisement adv;
  adv.service_uuids = {0x7382};
  adv.service_data[0x7382] = data;
  adv.rssi = rssi;
  return adv;
}

platform::ble::Advertisement PanelAdvertisement(const ble::KvDiscoveryInfo& info, int rssi) {
  ble::Encryptor encryptor;
  std::vector<uint8_t> data{ble::KvDiscoveryPacket::kId};
  const auto cipher_text = encryptor.Encrypt(ble::KvDiscoveryPacket(info).Serialize());
  data.insert(data.end(), cipher_text.begin(), cipher_text.end());
  return ServiceDataAdvertisement(data, rssi);
}

bool LogHas(const std::string& text) { return !testsupport::GrepOwnLog(text).empty(); }

std::string Discovered(const ble::KvDiscoveryInfo& sent) {
  const ble::KvDiscoveryInfo info = AsReceived(sent);
  return fmt::format("D {} port={} ch={}", ble::Bssd3ToString(info.bssid), info.vexa_port,
                     static_cast<int>(info.ap_channel));
}

void RecordingListener::OnDiscovered(const ble::KvDiscoveryInfo& info) { Add(Discovered(info)); }
void RecordingListener::OnRssiUpdated(const std::array<uint8_t, 3>& bssid, int rssi) {
  Add(fmt::format("R {} {}", ble::Bssd3ToString(bssid), rssi));
}
void RecordingListener::OnLost(const std::array<uint8_t, 3>& bssid) {
  Add(fmt::format("L {}", ble::Bssd3ToString(bssid)));
}
void RecordingListener::OnError(ble::ErrorCode code) { Add(fmt::format("E {}", static_cast<int>(code))); }

void RecordingListener::Add(std::string event) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
}

std::vector<std::string> RecordingListener::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

size_t RecordingListener::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_.size();
}

bool RecordingListener::Has(const std::string& event) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(events_.begin(), events_.end(), event) != events_.end();
}

bool RecordingListener::WaitFor(const std::string& event) const {
  return testsupport::WaitFor([&] { return Has(event); });
}

}  // namespace ble_test
