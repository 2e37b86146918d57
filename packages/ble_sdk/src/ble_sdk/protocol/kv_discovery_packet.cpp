#include "ble_sdk/protocol/kv_discovery_packet.h"

#include <arpa/inet.h>

#include <cstring>

#include "ble_sdk/protocol/base_converter.h"
#include "ble_sdk/log_tag.h"
#include "kvlog/log_fmt.h"

namespace ble {

namespace {

constexpr size_t kMaxCodeSize = 8;

bool IsInvalidCode(const std::string& code) {
  return code.empty() || code.size() > kMaxCodeSize || code.find_first_of("_=") != std::string::npos;
}

uint8_t VexaPortToFlag(uint16_t port) {
  if (port >= KvDiscoveryPacket::kMinPort && port <= KvDiscoveryPacket::kMaxPort) {
    return static_cast<uint8_t>(port - KvDiscoveryPacket::kMinPort);
  }
  KVLOGE(kLogTag, "vexa port [{}] over range:[{},{}]", port, KvDiscoveryPacket::kMinPort, KvDiscoveryPacket::kMaxPort);
  return 0;
}

// Secrets stay out of logs; an empty one shows that there is none.
std::string Masked(const std::string& secret) { return secret.empty() ? std::string() : std::string("***"); }

}  // namespace

std::string IpNetTypeToString(IpNetType type) {
  switch (type) {
    case kIntranet:
      return "Intranet";
    case kHotspot:
      return "Hotspot";
  }
  return "";
}

std::string BrandTypeToString(BrandType type) {
  switch (type) {
    case kZentor:
      return "ZENTOR";
    case kOther:
      return "Other";
  }
  return "";
}

std::string SupportFlagToString(SupportFlag flag) {
  switch (flag) {
    case kUnknown:
      return "Unknown";
    case kSupport:
      return "Support";
    case kNotSupport:
      return "NotSupport";
  }
  return "";
}

std::string Bssd3ToString(const std::array<uint8_t, 3>& bssid) {
  return fmt::format("{:02X}:{:02X}:{:02X}", bssid[0], bssid[1], bssid[2]);
}

std::string KvDiscoveryInfo::Dump() const {
  return fmt::format(
      "bssid:{}, code:{}, password:{}, connect_ip:{}, ip_net_type:{}, vexa_port:{}, ap_enable:{}, ap_channel:{}, "
      "brand_type:{}, support_p2p:{}",
      Bssd3ToString(bssid), Masked(code), Masked(password), connect_ip, IpNetTypeToString(ip_net_type), vexa_port,
      ap_enable ? "true" : "false", static_cast<int>(ap_channel), BrandTypeToString(brand_type),
      SupportFlagToString(support_p2p));
}

bool KvDiscoveryInfo::operator==(const KvDiscoveryInfo& o) const {
  return bssid == o.bssid && code == o.code && password == o.password && connect_ip == o.connect_ip &&
         ip_net_type == o.ip_net_type && vexa_port == o.vexa_port && ap_enable == o.ap_enable &&
         ap_channel == o.ap_channel && brand_type == o.brand_type && support_p2p == o.support_p2p;
}

std::vector<uint8_t> KvDiscoveryPacket::Serialize() const {
  const KvDiscoveryInfo& info = info_;
  if (info.bssid[0] == 0 && info.bssid[1] == 0 && info.bssid[2] == 0) {
    KVLOGE(kLogTag, "info is invalid! info:{}", info.Dump());
    return {};
  }
  std::vector<uint8_t> out(kPayloadSize, 0);
  std::memcpy(&out[6], info.bssid.data(), 3);
  in_addr addr{};
  if (::inet_pton(AF_INET, info.connect_ip.c_str(), &addr) == 1) std::memcpy(&out[9], &addr, 4);
  out[0] |= static_cast<uint8_t>((static_cast<uint32_t>(info.ip_net_type) & 1u) << 4);
  out[0] |= static_cast<uint8_t>(VexaPortToFlag(info.vexa_port) << 2);
  out[0] |= static_cast<uint8_t>((static_cast<uint32_t>(info.brand_type) & 1u) << 5);
  if (!info.ap_enable) {
    out[13] = 255;
  } else {
    out[13] = info.ap_channel == 255 ? 254 : info.ap_channel;
  }
  unsigned long long value = 0;
  if (!IsInvalidCode(info.code) && CodeConverter().BaseToDec(info.code, value)) {
    out[0] |= static_cast<uint8_t>((value >> 40) & 0x3);
    for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<uint8_t>(value >> (8 * (4 - i)));
  }
  out[14] = static_cast<uint8_t>(static_cast<uint32_t>(info.support_p2p) & 3u);
  if (info.password.size() <= kMaxPasswordSize) {
    std::memcpy(&out[16], info.password.data(), info.password.size());
  } else {
    KVLOGE(kLogTag, "password over size[0, {}]!", kMaxPasswordSize);
  }
  return out;
}

KvDiscoveryPacket KvDiscoveryPacket::Deserialize(const std::vector<uint8_t>& payload) {
  KvDiscoveryInfo info;
  if (payload.size() != kPayloadSize) return KvDiscoveryPacket(info);
  std::memcpy(info.bssid.data(), &payload[6], 3);
  info.connect_ip = fmt::format("{}.{}.{}.{}", payload[9], payload[10], payload[11], payload[12]);
  info.ip_net_type = static_cast<IpNetType>((payload[0] >> 4) & 1);
  info.vexa_port = static_cast<uint16_t>(kMinPort + ((payload[0] >> 2) & 3));
  info.brand_type = static_cast<BrandType>((payload[0] >> 5) & 1);
  info.ap_channel = payload[13];
  info.ap_enable = payload[13] != 255;
  unsigned long long value = static_cast<unsigned long long>(payload[0] & 3) << 40;
  for (int i = 0; i < 5; ++i) value |= static_cast<unsigned long long>(payload[1 + i]) << (8 * (4 - i));
  std::string code;
  if (CodeConverter().DecToBase(value, code) && !IsInvalidCode(code)) info.code = code;
  info.support_p2p = static_cast<SupportFlag>(payload[14] & 3);
  size_t len = 0;
  while (len < kMaxPasswordSize && payload[16 + len] != 0) ++len;
  info.password.assign(reinterpret_cast<const char*>(&payload[16]), len);
  return KvDiscoveryPacket(info);
}

}  // namespace ble
