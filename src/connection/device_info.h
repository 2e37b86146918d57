// One receiver as discovery, the device lists, the connectors and the
// controller see it: plain values, copied into every list and signal.
#pragma once

#include <QMetaType>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace connection {

// A bit set: the ways that reported a receiver.
enum DiscoverWay : uint32_t {
  kMdns = 1,
  kWifiBeacon = 2,
  kBle = 4,
  kUltrasound = 8,
  kP2p = 16,
};

struct IpInfo {
  std::string ip;
  uint16_t port = 0;
};

// The hotspot the receiver offers.
struct WifiInfo {
  std::string ssid;
  std::string password;
  std::string bssid;  // 17 characters (beacon) or the last three octets (BLE)
  std::string extra;
  int32_t channel = 0;
  int32_t channel_flags = 0;

  void reset();
};

struct P2pInfo {
  std::string bssid;
  std::string ip;
  uint16_t port = 0;
  bool enable = false;
};

struct DeviceInfo {
  DeviceInfo();
  DeviceInfo(const DeviceInfo&) = default;
  DeviceInfo& operator=(const DeviceInfo&) = default;
  // The source is left an empty record.
  DeviceInfo(DeviceInfo&& other) noexcept;
  DeviceInfo& operator=(DeviceInfo&& other) noexcept;

  void reset();
  // "<name or UNKNOWN DEVICE> <ways, each followed by a blank>"
  std::string Dump() const;

  WifiInfo wifi_info;
  std::vector<IpInfo> ip_infos;  // always two entries
  std::string pin_code;
  std::weak_ptr<void> attached;  // whatever a holder attaches; not kept alive
  P2pInfo p2p_info;
  std::string dev_name;
  std::string extra;
  uint32_t discover_way = 0;
  std::map<DiscoverWay, int32_t> rssi;
};

using DeviceList = std::vector<DeviceInfo>;

// Registers "DiscoverWay", "DeviceInfo" and "DeviceList" for queued signals.
void RegisterDeviceMetaTypes();

}  // namespace connection

Q_DECLARE_METATYPE(connection::DiscoverWay)
Q_DECLARE_METATYPE(connection::DeviceInfo)
Q_DECLARE_METATYPE(connection::DeviceList)
