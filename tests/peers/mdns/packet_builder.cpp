#include "mdns_peer/packet_builder.h"

#include <arpa/inet.h>

#include <stdexcept>

namespace mdns_peer {

Bytes Name(const std::string& dotted) {
  Bytes out;
  size_t start = 0;
  while (start <= dotted.size()) {
    size_t dot = dotted.find('.', start);
    if (dot == std::string::npos) dot = dotted.size();
    if (dot > start) {
      out.push_back(static_cast<uint8_t>(dot - start));
      out.insert(out.end(), dotted.begin() + start, dotted.begin() + dot);
    }
    start = dot + 1;
  }
  out.push_back(0);
  return out;
}

Bytes Pointer(uint16_t offset) {
  return {static_cast<uint8_t>(0xC0 | (offset >> 8)), static_cast<uint8_t>(offset & 0xFF)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes AData(const std::string& dotted_ip) {
  Bytes out(4);
  inet_pton(AF_INET, dotted_ip.c_str(), out.data());
  return out;
}

Bytes SrvData(uint16_t port, const Bytes& target) {
  Bytes out = {0, 0, 0, 0, static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port & 0xFF)};
  out.insert(out.end(), target.begin(), target.end());
  return out;
}

Bytes TxtStrings(const std::vector<std::string>& strings) {
  Bytes out;
  for (const auto& s : strings) {
    if (s.size() > 255) throw std::length_error("TXT string longer than 255 bytes");
    out.push_back(static_cast<uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

Bytes TxtData(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> strings;
  for (const auto& kv : pairs) strings.push_back(kv.first + "=" + kv.second);
  return TxtStrings(strings);
}

PacketBuilder& PacketBuilder::Counts(uint16_t qd, uint16_t an, uint16_t ns, uint16_t ar) {
  explicit_counts_ = true;
  counts_[0] = qd;
  counts_[1] = an;
  counts_[2] = ns;
  counts_[3] = ar;
  return *this;
}

PacketBuilder& PacketBuilder::Question(const Bytes& name, uint16_t type, uint16_t klass) {
  body_.insert(body_.end(), name.begin(), name.end());
  body_.insert(body_.end(), {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), static_cast<uint8_t>(klass >> 8),
                             static_cast<uint8_t>(klass)});
  if (!explicit_counts_) ++counts_[0];
  return *this;
}

PacketBuilder& PacketBuilder::Record(const Bytes& name, uint16_t type, const Bytes& data) {
  body_.insert(body_.end(), name.begin(), name.end());
  body_.insert(body_.end(), {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), 0x80, 0x01, 0, 0, 0x11, 0x94,
                             static_cast<uint8_t>(data.size() >> 8), static_cast<uint8_t>(data.size())});
  body_.insert(body_.end(), data.begin(), data.end());
  if (!explicit_counts_) ++counts_[1];
  return *this;
}

PacketBuilder& PacketBuilder::Raw(const Bytes& bytes) {
  body_.insert(body_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes PacketBuilder::Build() const {
  Bytes out = {0, 0, static_cast<uint8_t>(flags_ >> 8), static_cast<uint8_t>(flags_)};
  for (uint16_t c : counts_) {
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c));
  }
  out.insert(out.end(), body_.begin(), body_.end());
  return out;
}

std::string Complement(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(~static_cast<uint8_t>(c) & 0x7F);
  return out;
}

Bytes BuildReceiverAnswer(const ReceiverAnswer& a) {
  const std::string service = "_zentormobile._tcp.local";
  std::vector<std::pair<std::string, std::string>> txt = a.txt;
  for (auto& kv : txt) {
    if (kv.first == "pin_code") kv.second = Complement(kv.second);
  }
  PacketBuilder b;
  if (!a.compressed) {
    const std::string full = a.instance + "." + service;
    const std::string host = a.host + ".local";
    b.Record(Name(service), 12, Name(full));
    b.Record(Name(full), 33, SrvData(a.port, Name(host)));
    b.Record(Name(full), 16, TxtData(txt));
    b.Record(Name(host), 1, AData(a.ip));
    return b.Build();
  }
  // The service name sits at offset 12; the instance name inside the PTR
  // data; the host name inside the SRV data.
  const uint16_t service_at = 12;
  const Bytes service_name = Name(service);
  const uint16_t instance_at = static_cast<uint16_t>(service_at + service_name.size() + 10);
  const Bytes instance = Concat({Bytes{static_cast<uint8_t>(a.instance.size())},
                                 Bytes(a.instance.begin(), a.instance.end()), Pointer(service_at)});
  b.Record(service_name, 12, instance);
  // "local" is the last label of the service name.
  const uint16_t local_at = static_cast<uint16_t>(service_at + 1 + 13 + 1 + 4);
  const Bytes host = Concat({Bytes{static_cast<uint8_t>(a.host.size())}, Bytes(a.host.begin(), a.host.end()),
                             Pointer(local_at)});
  const uint16_t host_at = static_cast<uint16_t>(b.Offset() + 2 + 10 + 6);
  b.Record(Pointer(instance_at), 33, SrvData(a.port, host));
  b.Record(Pointer(instance_at), 16, TxtData(txt));
  b.Record(Pointer(host_at), 1, AData(a.ip));
  return b.Build();
}

}  // namespace mdns_peer
