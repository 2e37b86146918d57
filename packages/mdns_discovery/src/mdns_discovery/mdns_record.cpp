#include "mdns_discovery/mdns_record.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace mdns_discovery {

const std::string kPinCode = "pin_code";
const std::string kHotspot = "hotspot_ssid";
const std::string kRecvAppVersion = "receiver_app_version";
const std::string kBssid = "bssid";
const std::string kIsSupportMultipleShare = "support_multiple";
const std::string kPassword = "receiver_mgnt_metadata";
const std::string kDeviceType = "device_type";
const std::string kBrandType = "brand_type";
const std::string kUuid = "uuid";

const std::map<DnsSdFieldType, ParseFunc> type2parse_func = {
    {kA, AFieldParse}, {kSrv, SrvFieldParse}, {kTxt, TxtFieldParse}, {kPtr, PtrFieldParse}};

namespace {
std::string PeerText(const sockaddr_storage& peer) {
  char buf[46] = {};
  if (peer.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, buf, sizeof(buf));
  } else if (peer.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, buf, sizeof(buf));
  }
  return buf;
}

std::string ValueOf(const MdnsRecord& record, const std::string& key) {
  auto it = record.txt.find(key);
  return it == record.txt.end() ? std::string() : it->second;
}
}  // namespace

void ParseZeroconf2Mdnsrsp(const std::vector<Zeroconf::Detail::mdns_responce>& in, std::vector<MdnsResponce>& out) {
  for (const auto& packet : in) {
    MdnsResponce responce;
    responce.ip = PeerText(packet.peer);
    for (const auto& raw : packet.records) {
      auto it = type2parse_func.find(static_cast<DnsSdFieldType>(raw.type));
      if (it == type2parse_func.end()) continue;
      Zeroconf::Detail::mdns_record copy = raw;
      responce.records.push_back(it->second(copy, packet.data));
    }
    out.push_back(std::move(responce));
  }
}

std::string ComplementPinCode(const std::string& value) {
  std::string out = value;
  for (char& c : out) c = static_cast<char>(~static_cast<uint8_t>(c) & 0x7F);
  return out;
}

void IParser::ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) {
  if (next_) next_->ParseData(responce, info);
}

void MdnsTxtParser::ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) {
  for (const auto& record : responce.records) {
    if (record.type != kTxt) continue;
    info.bssid = ValueOf(record, kBssid);
    info.receiver_app_version = ValueOf(record, kRecvAppVersion);
    info.password = ValueOf(record, kPassword);
    info.device_type = ValueOf(record, kDeviceType);
    info.brand_type = ValueOf(record, kBrandType);
    info.uuid = ValueOf(record, kUuid);
    auto hotspot = record.txt.find(kHotspot);
    if (hotspot != record.txt.end()) info.name = hotspot->second;
    info.pin_code = ComplementPinCode(ValueOf(record, kPinCode));
    auto multiple = record.txt.find(kIsSupportMultipleShare);
    info.support_multiple = multiple != record.txt.end() && multiple->second == "true";
  }
  IParser::ParseData(responce, info);
}

void MdnsPtrParser::ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) {
  for (const auto& record : responce.records) {
    if (record.type == kPtr && info.name.empty()) info.name = record.instance;
  }
  IParser::ParseData(responce, info);
}

void MdnsAParser::ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) {
  for (const auto& record : responce.records) {
    if (record.type == kA) info.ip = record.ip;
  }
  IParser::ParseData(responce, info);
}

void MdnsSrvParser::ParseData(const MdnsResponce& responce, MdnsDeviceInfo& info) {
  for (const auto& record : responce.records) {
    if (record.type != kSrv) continue;
    info.host = record.host;
    info.port = static_cast<uint16_t>(record.port);
  }
  IParser::ParseData(responce, info);
}

std::unique_ptr<IParser> MakeParserChain() {
  auto srv = std::make_unique<MdnsSrvParser>();
  auto a = std::make_unique<MdnsAParser>(std::move(srv));
  auto ptr = std::make_unique<MdnsPtrParser>(std::move(a));
  return std::make_unique<MdnsTxtParser>(std::move(ptr));
}

}  // namespace mdns_discovery
