// Builds DNS answer datagrams by hand for tests: plain or compressed names,
// any counts, any record data (also malformed).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mdns_peer {

using Bytes = std::vector<uint8_t>;

// "a.b" as labels with the terminating zero.
Bytes Name(const std::string& dotted);
// A compression pointer to the offset.
Bytes Pointer(uint16_t offset);
Bytes Concat(std::initializer_list<Bytes> parts);

Bytes AData(const std::string& dotted_ip);
Bytes SrvData(uint16_t port, const Bytes& target);
// TXT strings "key=value" in the given order.
Bytes TxtData(const std::vector<std::pair<std::string, std::string>>& pairs);
Bytes TxtStrings(const std::vector<std::string>& strings);

class PacketBuilder {
 public:
  explicit PacketBuilder(uint16_t flags = 0x8400) : flags_(flags) {}
  // Counts default to the numbers of questions and records added.
  PacketBuilder& Counts(uint16_t qd, uint16_t an, uint16_t ns, uint16_t ar);
  PacketBuilder& Question(const Bytes& name, uint16_t type = 12, uint16_t klass = 1);
  PacketBuilder& Record(const Bytes& name, uint16_t type, const Bytes& data);
  // Raw bytes appended as they are.
  PacketBuilder& Raw(const Bytes& bytes);
  // Offset where the next part will start.
  size_t Offset() const { return 12 + body_.size(); }
  Bytes Build() const;

 private:
  uint16_t flags_;
  bool explicit_counts_ = false;
  uint16_t counts_[4] = {0, 0, 0, 0};
  Bytes body_;
};

struct ReceiverAnswer {
  std::string instance = "Panel-A";
  std::string host = "panel-a";
  uint16_t port = 7382;
  std::string ip = "192.0.2.10";
  // TXT pairs as published; the value of "pin_code" is given in clear and
  // complemented when the packet is built.
  std::vector<std::pair<std::string, std::string>> txt = {
      {"pin_code", "AB12CD"},         {"hotspot_ssid", "Meeting-Room"}, {"receiver_app_version", "5.2.1"},
      {"bssid", "a4:5e:60:01:02:0c"}, {"support_multiple", "true"},     {"receiver_mgnt_metadata", "c2NyYW1ibGVk"},
      {"device_type", "box"},         {"brand_type", "zentor"},         {"uuid", "0f3c-11"}};
  bool compressed = false;
};

// Flags 0x8400, a PTR answer, then SRV, TXT and A records for
// "_zentormobile._tcp.local".
Bytes BuildReceiverAnswer(const ReceiverAnswer& answer);

// The 7-bit complement applied to connect codes.
std::string Complement(const std::string& text);

}  // namespace mdns_peer
