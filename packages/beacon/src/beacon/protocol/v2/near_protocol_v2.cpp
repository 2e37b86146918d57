#include "beacon/protocol/v2/near_protocol_v2.h"

#include <arpa/inet.h>

#include <cctype>

#include "beacon/config.h"
#include "beacon/utils/tlv/tlv_box.h"
#include "kvlog/log_fmt.h"

namespace beacon {

namespace {

enum Type : unsigned char {
  kIp = 1,
  kIpLocal = 2,
  kVexaPort = 3,
  kBssid = 4,
  kSsid = 5,
  kPasswd = 6,
  kPinCode = 7,
  kDevName = 8,
  kBrandType = 9,
  kSupportP2p = 10,
};

constexpr size_t kIpSize = 4;
constexpr size_t kPortSize = 2;
constexpr size_t kBssidSize = 6;
constexpr size_t kBssidTextSize = 17;

bool PutIp(TlvBox& box, unsigned char type, const std::string& ip) {
  if (ip.empty()) return true;
  in_addr addr{};
  if (::inet_pton(AF_INET, ip.c_str(), &addr) != 1) return true;  // not IPv4: left out
  const auto* p = reinterpret_cast<const unsigned char*>(&addr.s_addr);
  return box.Put(Tlv(type, p, kIpSize));
}

void GetIP(const TlvBox& box, unsigned char type, std::string& ip) {
  ip.clear();
  if (!box.Contains(type)) return;
  const Tlv tlv = box.Get(type);
  if (tlv.Size() < kIpSize) {
    KVLOGD(kBeaconTag, "GetIP: TLV type {} data size {} is less than required {}", type, tlv.Size(), kIpSize);
    return;
  }
  const unsigned int v = tlv.GetUint32();
  ip = fmt::format("{}.{}.{}.{}", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six hexadecimal numbers, each but the last followed by one separator
// character; each gives its low 8 bits.
bool ParseBssid(const std::string& text, unsigned char (&out)[kBssidSize]) {
  size_t pos = 0;
  for (size_t i = 0; i < kBssidSize; ++i) {
    unsigned int value = 0;
    size_t digits = 0;
    while (pos < text.size() && HexDigit(text[pos]) >= 0) {
      value = ((value << 4) | static_cast<unsigned int>(HexDigit(text[pos]))) & 0xFF;
      ++pos;
      ++digits;
    }
    if (digits == 0) return false;
    out[i] = static_cast<unsigned char>(value);
    if (i + 1 < kBssidSize) {
      if (pos >= text.size()) return false;
      ++pos;  // the separator
    }
  }
  return true;
}

}  // namespace

NearProtocolV2::NearProtocolV2(unsigned char oui_type)
    : oui_type_(oui_type), encryptor_(Config::GetV2Password()), decryptor_(Config::GetV2Password()) {}

NearProtocolV2::~NearProtocolV2() = default;

bytes NearProtocolV2::Encrypt(const bytes& plaintext) { return encryptor_.Encrypt(plaintext); }

bytes NearProtocolV2::Decrypt(const bytes& payload) { return decryptor_.Decrypt(payload); }

bool NearProtocolV2::Serialize(const NearInfo& info, bytes& out) {
  TlvBox box;
  bool ok = PutIp(box, kIp, info.ip) && PutIp(box, kIpLocal, info.ip_local);
  ok = box.Put(Tlv(kVexaPort, static_cast<unsigned short>(info.port), false)) && ok;
  unsigned char mac[kBssidSize];
  if (info.bssid.size() == kBssidTextSize && ParseBssid(info.bssid, mac)) {
    ok = box.Put(Tlv(kBssid, mac, kBssidSize)) && ok;
  }
  // Empty texts are left out; a text too long for one item fails the record.
  const std::pair<unsigned char, const std::string*> texts[] = {
      {kSsid, &info.ssid}, {kPasswd, &info.passwd}, {kPinCode, &info.pin_code}, {kDevName, &info.dev_name}};
  for (const auto& t : texts) {
    if (!t.second->empty()) ok = box.PutString(t.first, *t.second) && ok;
  }
  box.Put(Tlv(kBrandType, static_cast<unsigned char>(info.brand_type)));
  box.Put(Tlv(kSupportP2p, static_cast<unsigned char>(info.support_p2p)));
  if (!ok) {
    KVLOGE(kBeaconTag, "NearProtocolV2::Serialize: a value does not fit one item");
    return false;
  }
  out = box.Serialize();
  return true;
}

bool NearProtocolV2::Deserialize(const bytes& plaintext, NearInfo& info) {
  if (plaintext.empty()) return false;
  const TlvBox box = TlvBox::Parse(plaintext);
  GetIP(box, kIp, info.ip);
  GetIP(box, kIpLocal, info.ip_local);

  if (box.Contains(kVexaPort)) {
    const Tlv port = box.Get(kVexaPort);
    if (port.Size() < kPortSize) {
      KVLOGD(kBeaconTag, "Deserialize: kVexaPort data size {} is less than required {}", port.Size(), kPortSize);
    } else {
      info.port = port.GetUint16();
    }
  }

  info.bssid.clear();
  if (box.Contains(kBssid)) {
    const bytes mac = box.Get(kBssid).GetBytes();
    if (mac.size() == kBssidSize) {
      info.bssid =
          fmt::format("{:02X}:{:02X}:{:02X}:{:02X}:{:02X}:{:02X}", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    } else {
      KVLOGD(kBeaconTag, "GetBssid: TLV type {} data size {} is not 6 bytes", static_cast<int>(kBssid), mac.size());
    }
  }

  box.GetString(kSsid, info.ssid);
  box.GetString(kPasswd, info.passwd);
  box.GetString(kPinCode, info.pin_code);
  box.GetString(kDevName, info.dev_name);

  if (box.Contains(kBrandType)) {
    const Tlv brand = box.Get(kBrandType);
    if (brand.Size() == 0) {
      KVLOGD(kBeaconTag, "Deserialize: kBrandType data is empty");
    } else {
      info.brand_type = brand.GetUint8();
    }
  }
  info.support_p2p = box.Contains(kSupportP2p) ? box.Get(kSupportP2p).GetUint8() : 0;
  return true;
}

}  // namespace beacon
