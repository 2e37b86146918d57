// A test panel's beacon: the information-element bytes a receiver puts into
// its hotspot beacon (SSID element, then a vendor element with a V1 or V2
// payload), and 5 GHz access points carrying them in the simulated Wi-Fi.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "beacon/near_defaults.h"
#include "beacon/near_info.h"
#include "platform/wifi/wifi_device.h"

namespace beacon_peer {

using Bytes = std::vector<uint8_t>;

// OUIs and types as a panel writes them.
inline constexpr std::array<uint8_t, 3> kOuiV1 = {0x11, 0x22, 0x33};
inline constexpr std::array<uint8_t, 3> kOuiV2 = {0xDE, 0xBD, 0x7A};
inline constexpr uint8_t kTypeV1 = 0x02;
inline constexpr uint8_t kTypeV2 = 0x01;

// V2 item types.
enum V2Type : uint8_t {
  kIp = 1,
  kIpLocal,
  kVexaPort,
  kBssid,
  kSsid,
  kPasswd,
  kPinCode,
  kDevName,
  kBrandType,
  kSupportP2p
};

// One element: id, length (size modulo 256), value.
Bytes Element(uint8_t id, const Bytes& value);
Bytes SsidElement(const std::string& ssid);
// Element 221: OUI, type, payload.
Bytes VendorElement(const std::array<uint8_t, 3>& oui, uint8_t type, const Bytes& payload);

// Plaintexts by the package's own Serialize.
Bytes V1Plaintext(const beacon::NearInfo& info);
Bytes V2Plaintext(const beacon::NearInfo& info);
// Payloads under a panel's key (the built-in defaults unless given).
Bytes EncryptV1(const Bytes& plaintext, const std::string& key = beacon::kDefaultV1Key);
Bytes EncryptV2(const Bytes& plaintext, const std::string& password = beacon::kDefaultV2Password);
Bytes V1Payload(const beacon::NearInfo& info, const std::string& key = beacon::kDefaultV1Key);
Bytes V2Payload(const beacon::NearInfo& info, const std::string& password = beacon::kDefaultV2Password);

// A panel's IE bytes: SSID element, then its V1 or V2 vendor element.
Bytes PanelIeV1(const std::string& ssid, const beacon::NearInfo& info);
Bytes PanelIeV2(const std::string& ssid, const beacon::NearInfo& info);

// A 5 GHz, 20 MHz access point (channel 36 unless given) with these elements.
platform::wifi::SimulatedAp PanelAp(const std::string& ssid, const std::string& bssid, const Bytes& ie_data,
                                    int channel = 36, int rssi = -50, int beacon_interval = 100);
// Adds the AP to the process's simulated Wi-Fi.
void AddPanelAp(const platform::wifi::SimulatedAp& ap);

// Resets the simulated Wi-Fi for its scope.
class SimulatedWifiScope {
 public:
  SimulatedWifiScope();
  ~SimulatedWifiScope();
  SimulatedWifiScope(const SimulatedWifiScope&) = delete;
  SimulatedWifiScope& operator=(const SimulatedWifiScope&) = delete;
  platform::wifi::SimulatedWifi& sim();
};

}  // namespace beacon_peer
