#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "kvlog/log_fmt.h"
#include "mdns_discovery/mdns_record.h"
#include "mdns_interface/zeroconf/zeroconf.h"

namespace Zeroconf {
namespace Detail {

namespace {
// Compression pointers followed before a name counts as looping.
constexpr int kMaxJumps = 32;
}  // namespace

bool ReadU16(const std::vector<uint8_t>& data, size_t offset, uint16_t& value) {
  if (offset >= data.size() || data.size() - offset < 2) return false;
  value = static_cast<uint16_t>((data[offset] << 8) | data[offset + 1]);
  return true;
}

size_t ReadFqdn(const std::vector<uint8_t>& data, size_t offset, std::string* out) {
  out->clear();
  const size_t n = data.size();
  if (offset >= n) return offset;
  std::string name;
  size_t pos = offset;
  size_t end = 0;
  bool jumped = false;
  int jumps = 0;
  for (;;) {
    if (pos >= n) return n;
    const uint8_t len = data[pos];
    if (len == 0) {
      if (!jumped) end = pos + 1;
      break;
    }
    if (len >= 0xC0) {
      if (pos + 1 >= n || ++jumps > kMaxJumps) return n;
      if (!jumped) end = pos + 2;
      jumped = true;
      pos = (static_cast<size_t>(len & 0x3F) << 8) | data[pos + 1];
      continue;
    }
    if (n - pos - 1 < len) return n;
    name.append(reinterpret_cast<const char*>(&data[pos + 1]), len);
    name += '.';
    pos += 1 + len;
  }
  if (!name.empty() && name.back() == '.') name.pop_back();
  *out = std::move(name);
  return end;
}

bool Parse(const raw_responce& raw, mdns_responce* out) {
  if (raw.data.empty()) return false;
  out->peer = raw.peer;
  out->data = raw.data;
  out->name.clear();
  out->records.clear();
  out->qtype = 0;
  const std::vector<uint8_t>& data = out->data;
  const size_t n = data.size();
  if (n < 12) return false;
  uint16_t header[6];
  for (int i = 0; i < 6; ++i) ReadU16(data, static_cast<size_t>(i) * 2, header[i]);
  const uint16_t flags = header[1];
  const uint16_t questions = header[2];
  const uint16_t answers = header[3];
  if (flags != 0x8400) {
    Log::Warning("Found unexpected Flags value while parsing responce");
    return false;
  }
  if (answers == 0) {
    Log::Warning("Answers count is 0");
    return false;
  }
  size_t pos = 12;
  for (uint16_t q = 0; q < questions && pos < n; ++q) {
    if (data[pos] >= 0xC0) {
      pos += 6;
      continue;
    }
    size_t zero = pos + 1;
    while (zero < n && data[zero] != 0) ++zero;
    if (zero >= n) {
      pos = n;
      break;
    }
    pos = zero + 5;
  }
  const uint32_t total = static_cast<uint32_t>(answers) + header[4] + header[5];
  for (uint32_t r = 0; r < total; ++r) {
    std::string name;
    size_t after = ReadFqdn(data, pos, &name);
    if (out->name.empty() && !name.empty()) out->name = name;
    uint16_t type = 0;
    if (!ReadU16(data, after, type)) {
      Log::Warning("read QTYPE fail");
      break;
    }
    if (r == 0) out->qtype = type;
    uint16_t rdlen = 0;
    if (!ReadU16(data, after + 8, rdlen)) {
      Log::Warning("read rdlen fail");
      break;
    }
    if (rdlen == 0) {
      pos = after + 10;
      continue;
    }
    if (type == 1 || type == 12 || type == 16 || type == 28 || type == 33) {
      mdns_record record;
      record.type = type;
      record.pos = after + 10;
      record.len = rdlen;
      record.name = name;
      out->records.push_back(std::move(record));
    }
    pos = after + 10 + rdlen;
  }
  return true;
}

}  // namespace Detail
}  // namespace Zeroconf

namespace mdns_discovery {

using Zeroconf::Detail::mdns_record;
using Zeroconf::Detail::ReadFqdn;
using Zeroconf::Detail::ReadU16;

namespace {
const char kParseTag[] = "mdns_discovery::MdnsZeroconfParse";

// True when the record's data lies wholly inside the packet.
bool DataInside(const mdns_record& record, const std::vector<uint8_t>& data) {
  return record.pos <= data.size() && data.size() - record.pos >= record.len;
}
}  // namespace

MdnsRecord AFieldParse(mdns_record& record, const std::vector<uint8_t>& data) {
  MdnsRecord result;
  if (record.len != 4 || !DataInside(record, data)) return result;
  const uint8_t* p = &data[record.pos];
  result.name = record.name;
  result.type = kA;
  result.ip = fmt::format("{}.{}.{}.{}", p[0], p[1], p[2], p[3]);
  return result;
}

MdnsRecord SrvFieldParse(mdns_record& record, const std::vector<uint8_t>& data) {
  MdnsRecord result;
  uint16_t port = 0;
  if (!ReadU16(data, record.pos + 4, port)) return result;
  result.name = record.name;
  result.type = kSrv;
  result.port = port;
  std::string target;
  ReadFqdn(data, record.pos + 6, &target);
  const size_t local = target.find(".local");
  result.host = local == std::string::npos ? target : target.substr(0, local);
  return result;
}

MdnsRecord PtrFieldParse(mdns_record& record, const std::vector<uint8_t>& data) {
  MdnsRecord result;
  result.name = record.name;
  result.type = kPtr;
  std::string target;
  ReadFqdn(data, record.pos, &target);
  const size_t dot = target.find('.');
  if (dot != std::string::npos && dot != 0) result.instance = target.substr(0, dot);
  return result;
}

MdnsRecord TxtFieldParse(mdns_record& record, const std::vector<uint8_t>& data) {
  MdnsRecord result;
  result.name = record.name;
  result.type = kTxt;
  if (!DataInside(record, data)) {
    KVLOGT(kParseTag, "Array access out of bounds");
    return result;
  }
  const size_t end = record.pos + record.len;
  size_t i = record.pos;
  while (i < end) {
    const size_t len = data[i];
    if (end - i - 1 < len) {
      KVLOGT(kParseTag, "Array access out of bounds");
      return result;
    }
    std::string entry(reinterpret_cast<const char*>(data.data() + i + 1), len);
    i += 1 + len;
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    result.txt.emplace(entry.substr(0, eq), entry.substr(eq + 1));
  }
  return result;
}

}  // namespace mdns_discovery
