#include "connection/device_info.h"

#include <fmt/format.h>

#include <utility>

namespace connection {

void WifiInfo::reset() {
  ssid.clear();
  password.clear();
  bssid.clear();
  extra.clear();
  channel = 0;
  channel_flags = 0;
}

DeviceInfo::DeviceInfo() : ip_infos(2) {}

DeviceInfo::DeviceInfo(DeviceInfo&& other) noexcept
    : wifi_info(std::move(other.wifi_info)),
      ip_infos(std::move(other.ip_infos)),
      pin_code(std::move(other.pin_code)),
      attached(std::move(other.attached)),
      p2p_info(std::move(other.p2p_info)),
      dev_name(std::move(other.dev_name)),
      extra(std::move(other.extra)),
      discover_way(other.discover_way),
      rssi(std::move(other.rssi)) {
  other.reset();
}

DeviceInfo& DeviceInfo::operator=(DeviceInfo&& other) noexcept {
  if (this == &other) return *this;
  wifi_info = std::move(other.wifi_info);
  ip_infos = std::move(other.ip_infos);
  pin_code = std::move(other.pin_code);
  attached = std::move(other.attached);
  p2p_info = std::move(other.p2p_info);
  dev_name = std::move(other.dev_name);
  extra = std::move(other.extra);
  discover_way = other.discover_way;
  rssi = std::move(other.rssi);
  // Moved-from strings and vectors are unspecified: make it a clean record.
  other.reset();
  return *this;
}

void DeviceInfo::reset() {
  wifi_info.reset();
  ip_infos.assign(2, IpInfo{});
  pin_code.clear();
  attached.reset();
  p2p_info = P2pInfo{};
  dev_name.clear();
  extra.clear();
  discover_way = 0;
  rssi.clear();
}

std::string DeviceInfo::Dump() const {
  std::string ways;
  static const std::pair<DiscoverWay, const char*> kNames[] = {
      {kWifiBeacon, "wifibeacon "}, {kBle, "ble "}, {kUltrasound, "ultrasound "}, {kP2p, "p2p "}};
  for (const auto& [way, name] : kNames) {
    if (discover_way & way) ways += name;
  }
  return fmt::format("{} {}", dev_name.empty() ? std::string("UNKNOWN DEVICE") : dev_name, ways);
}

void RegisterDeviceMetaTypes() {
  qRegisterMetaType<DiscoverWay>("DiscoverWay");
  qRegisterMetaType<DeviceInfo>("DeviceInfo");
  qRegisterMetaType<DeviceList>("DeviceList");
}

}  // namespace connection
