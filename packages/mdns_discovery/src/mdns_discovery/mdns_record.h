// Typed DNS-SD records, the receiver description built from them, and the
// field parsers and parser chain that get from one to the other.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mdns_interface/zeroconf/zeroconf.h"

namespace mdns_discovery {

enum DnsSdFieldType : uint16_t { kEmpty = 0, kA = 1, kPtr = 12, kTxt = 16, kSrv = 33 };

struct MdnsRecord {
  std::string name;
  DnsSdFieldType type = kEmpty;
  std::unordered_map<std::string, std::string> txt;
  std::string ip;
  int port = 0;
  std::string host;
  std::string instance;
};

struct MdnsResponce {
  std::string ip;
  std::vector<MdnsRecord> records;
};

struct MdnsDeviceInfo {
  std::string host;
  std::string pin_code;
  std::string name;
  std::string bssid;
  std::string ip;
  std::string local_ip;
  uint16_t port = 0;
  bool support_multiple = false;
  std::string receiver_app_version;
  std::string password;
  std::string device_type;
  std::string brand_type;
  std::string uuid;
};

extern const std::string kPinCode;
extern const std::string kHotspot;
extern const std::string kRecvAppVersion;
extern const std::string kBssid;
extern const std::string kIsSupportMultipleShare;
extern const std::string kPassword;
extern const std::string kDeviceType;
extern const std::string kBrandType;
extern const std::string kUuid;

using ParseFunc = std::function<MdnsRecord(Zeroconf::Detail::mdns_record&, const std::vector<uint8_t>&)>;
extern const std::map<DnsSdFieldType, ParseFunc> type2parse_func;

MdnsRecord TxtFieldParse(Zeroconf::Detail::mdns_record& record, const std::vector<uint8_t>& data);
MdnsRecord AFieldParse(Zeroconf::Detail::mdns_record& record, const std::vector<uint8_t>& data);
MdnsRecord SrvFieldParse(Zeroconf::Detail::mdns_record& record, const std::vector<uint8_t>& data);
MdnsRecord PtrFieldParse(Zeroconf::Detail::mdns_record& record, const std::vector<uint8_t>& data);

void ParseZeroconf2Mdnsrsp(const std::vector<Zeroconf::Detail::mdns_responce>& in, std::vector<MdnsResponce>& out);

// Reverses the 7-bit complement the receivers apply to their connect code.
std::string ComplementPinCode(const std::string& value);

class IParser {
 public:
  explicit IParser(std::unique_ptr<IParser> next = nullptr) : next_(std::move(next)) {}
  virtual ~IParser() = default;
  virtual void ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info);

 protected:
  std::unique_ptr<IParser> next_;
};

class MdnsTxtParser : public IParser {
 public:
  using IParser::IParser;
  void ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) override;
};

class MdnsPtrParser : public IParser {
 public:
  using IParser::IParser;
  void ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) override;
};

class MdnsAParser : public IParser {
 public:
  using IParser::IParser;
  void ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) override;
};

class MdnsSrvParser : public IParser {
 public:
  using IParser::IParser;
  void ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) override;
};

// The chain the engine uses: TXT, PTR, A, SRV.
std::unique_ptr<IParser> MakeParserChain();

}  // namespace mdns_discovery
