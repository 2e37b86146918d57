// The discovery packet a panel advertises (id 3, 26 bytes) and the record it
// carries: everything needed to connect to that panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ble_sdk/protocol/packet.h"

namespace ble {

enum IpNetType : int32_t { kIntranet = 0, kHotspot = 1 };
enum BrandType : int32_t { kZentor = 0, kOther = 1 };
enum SupportFlag : int32_t { kUnknown = 0, kSupport = 1, kNotSupport = 2 };

std::string IpNetTypeToString(IpNetType type);
std::string BrandTypeToString(BrandType type);
std::string SupportFlagToString(SupportFlag flag);
// "0A:1B:FF"
std::string Bssd3ToString(const std::array<uint8_t, 3>& bssid);

struct KvDiscoveryInfo {
  std::array<uint8_t, 3> bssid{0, 0, 0};  // all zero: no record
  std::string code;
  std::string password;  // at most 10 bytes
  std::string connect_ip;
  IpNetType ip_net_type = kIntranet;
  uint16_t vexa_port = 7382;
  bool ap_enable = false;
  uint8_t ap_channel = 254;  // 254: unknown
  BrandType brand_type = kZentor;
  SupportFlag support_p2p = kUnknown;

  // For logs: the password and the code show as "***" (empty stays empty).
  std::string Dump() const;

  bool operator==(const KvDiscoveryInfo& o) const;
  bool operator!=(const KvDiscoveryInfo& o) const { return !(*this == o); }
};

class KvDiscoveryPacket : public IPacket {
 public:
  static constexpr uint8_t kId = 3;
  static constexpr size_t kPayloadSize = 26;
  static constexpr size_t kMaxPasswordSize = 10;
  static constexpr uint16_t kMinPort = 7382;
  static constexpr uint16_t kMaxPort = 7385;

  KvDiscoveryPacket() = default;
  explicit KvDiscoveryPacket(const KvDiscoveryInfo& info) : info_(info) {}

  uint8_t PacketId() const override { return kId; }
  // 26 bytes, or empty for a record without a BSSID.
  std::vector<uint8_t> Serialize() const override;
  // A payload of any other length than 26 bytes gives a default record.
  static KvDiscoveryPacket Deserialize(const std::vector<uint8_t>& payload);

  KvDiscoveryInfo GetInfo() const { return info_; }

 private:
  KvDiscoveryInfo info_;
};

}  // namespace ble
