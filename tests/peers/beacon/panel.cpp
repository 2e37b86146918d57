#include "beacon_peer/panel.h"

#include "beacon/aes_cryptor.h"
#include "beacon/chacha20_poly1305.h"
#include "beacon/protocol/v1/near_protocol_v1.h"
#include "beacon/protocol/v2/near_protocol_v2.h"

namespace beacon_peer {

Bytes Element(uint8_t id, const Bytes& value) {
  Bytes out{id, static_cast<uint8_t>(value.size() & 0xFF)};
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

Bytes SsidElement(const std::string& ssid) { return Element(0, Bytes(ssid.begin(), ssid.end())); }

Bytes VendorElement(const std::array<uint8_t, 3>& oui, uint8_t type, const Bytes& payload) {
  Bytes value(oui.begin(), oui.end());
  value.push_back(type);
  value.insert(value.end(), payload.begin(), payload.end());
  return Element(221, value);
}

Bytes V1Plaintext(const beacon::NearInfo& info) {
  beacon::NearProtocolV1 protocol;
  Bytes out;
  protocol.Serialize(info, out);
  return out;
}

Bytes V2Plaintext(const beacon::NearInfo& info) {
  beacon::NearProtocolV2 protocol(kTypeV2);
  Bytes out;
  protocol.Serialize(info, out);
  return out;
}

Bytes EncryptV1(const Bytes& plaintext, const std::string& key) {
  beacon::AesCryptor cryptor;
  cryptor.SetCryptoKey(Bytes(key.begin(), key.end()));
  Bytes out;
  cryptor.EncryptData(plaintext, out);
  return out;
}

Bytes EncryptV2(const Bytes& plaintext, const std::string& password) {
  return beacon::ChaCha20Poly1305Encryptor(password).Encrypt(plaintext);
}

Bytes V1Payload(const beacon::NearInfo& info, const std::string& key) { return EncryptV1(V1Plaintext(info), key); }

Bytes V2Payload(const beacon::NearInfo& info, const std::string& password) {
  return EncryptV2(V2Plaintext(info), password);
}

Bytes PanelIeV1(const std::string& ssid, const beacon::NearInfo& info) {
  Bytes out = SsidElement(ssid);
  const Bytes vendor = VendorElement(kOuiV1, kTypeV1, V1Payload(info));
  out.insert(out.end(), vendor.begin(), vendor.end());
  return out;
}

Bytes PanelIeV2(const std::string& ssid, const beacon::NearInfo& info) {
  Bytes out = SsidElement(ssid);
  const Bytes vendor = VendorElement(kOuiV2, kTypeV2, V2Payload(info));
  out.insert(out.end(), vendor.begin(), vendor.end());
  return out;
}

platform::wifi::SimulatedAp PanelAp(const std::string& ssid, const std::string& bssid, const Bytes& ie_data,
                                    int channel, int rssi, int beacon_interval) {
  platform::wifi::SimulatedAp ap;
  ap.ssid = ssid;
  ap.bssid = bssid;
  ap.channel = {channel, 2, 1};
  ap.rssi = rssi;
  ap.beacon_interval = beacon_interval;
  ap.ie_data = ie_data;
  return ap;
}

void AddPanelAp(const platform::wifi::SimulatedAp& ap) { platform::wifi::SimulatedWifiEnvironment().AddAp(ap); }

SimulatedWifiScope::SimulatedWifiScope() { sim().Reset(); }
SimulatedWifiScope::~SimulatedWifiScope() { sim().Reset(); }
platform::wifi::SimulatedWifi& SimulatedWifiScope::sim() { return platform::wifi::SimulatedWifiEnvironment(); }

}  // namespace beacon_peer
