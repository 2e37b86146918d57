#include "vexa/data/packet/vexa_packet.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/base/version.h"
#include "vexa/log_tag.h"

namespace vexa {

namespace {


void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void PutU64(uint8_t* p, uint64_t v) {
  PutU32(p, static_cast<uint32_t>(v >> 32));
  PutU32(p + 4, static_cast<uint32_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint64_t GetU64(const uint8_t* p) { return (static_cast<uint64_t>(GetU32(p)) << 32) | GetU32(p + 4); }

bool KnownVersion(uint32_t version) { return version == GetMajorVersion() || (version >= 503 && version <= 505); }

VexaV1Packet::Header ReadV1Header(const uint8_t* p) {
  VexaV1Packet::Header h;
  h.seq = GetU32(p);
  h.size = GetU32(p + 4);
  h.timestamp = GetU64(p + 8);
  h.version = GetU32(p + 16);
  h.invert_seq = GetU32(p + 20);
  std::memcpy(h.reserved.data(), p + 24, h.reserved.size());
  return h;
}

VexaV2Packet::Header ReadV2Header(const uint8_t* p) {
  return VexaV2Packet::Header{GetU32(p), GetU32(p + 4), GetU32(p + 8)};
}

// Room reserved ahead for a packet announced by its header; larger ones grow
// as their bytes arrive, so a header alone cannot claim much memory.
constexpr size_t kMaxReserve = 1 << 20;

// Marks a cut result as "incomplete, the packet needs this many bytes".
constexpr size_t kWaitFor = size_t(1) << 62;

// Runs cut over the buffered bytes followed by the chunk, from a read offset,
// and keeps the rest once per call. cut(data, available) returns the size of
// the packet it took, 0 to stop, or kWaitFor + the size the packet needs.
// With nothing buffered the chunk is read in place and only its rest copied.
template <typename Cut>
void CutPackets(std::vector<uint8_t>& buffer, const uint8_t* chunk, size_t chunk_size, Cut cut) {
  const bool in_place = buffer.empty();
  if (!in_place) buffer.insert(buffer.end(), chunk, chunk + chunk_size);
  const uint8_t* data = in_place ? chunk : buffer.data();
  const size_t size = in_place ? chunk_size : buffer.size();
  size_t offset = 0;
  size_t need = 0;
  while (offset < size) {
    const size_t taken = cut(data + offset, size - offset);
    if (taken == 0) break;
    if (taken >= kWaitFor) {
      need = taken - kWaitFor;
      break;
    }
    offset += taken;
  }
  if (in_place) {
    buffer.reserve(std::min(need, kMaxReserve));
    buffer.insert(buffer.end(), chunk + offset, chunk + chunk_size);
    return;
  }
  if (offset > 0) buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
  if (need > buffer.capacity()) buffer.reserve(std::min(need, kMaxReserve));
}

}  // namespace

std::vector<uint8_t> VexaV1PacketHelper::Pack(const std::vector<uint8_t>& body) {
  ++counter_;
  // One allocation; only the header is zero-filled before the body is copied.
  std::vector<uint8_t> out;
  out.reserve(VexaV1Packet::kHeaderSize + body.size());
  out.resize(VexaV1Packet::kHeaderSize, 0);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  uint8_t* p = out.data();
  PutU32(p, counter_);
  PutU32(p + 4, static_cast<uint32_t>(body.size()));
  PutU64(p + 8, static_cast<uint64_t>(static_cast<uint32_t>(ms)));
  PutU32(p + 16, GetMajorVersion());
  PutU32(p + 20, ~counter_);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool VexaV1PacketHelper::IsValid(const VexaV1Packet::Header& h) const {
  if (h.size > kMaxPacketBodySize) {
    KVLOGE(kLogTag, "Abnormal body size: {}", h.size);
    return false;
  }
  if (KnownVersion(h.version)) return h.seq == static_cast<uint32_t>(~h.invert_seq);
  return h.timestamp != 0 && h.seq != 0 && h.size != 0;
}

std::vector<VexaV1Packet> VexaV1PacketHelper::Unpack(const std::vector<uint8_t>& chunk, std::error_code& ec) {
  ec.clear();
  std::vector<VexaV1Packet> result;
  CutPackets(buffer_, chunk.data(), chunk.size(), [&](const uint8_t* p, size_t available) -> size_t {
    if (available < VexaV1Packet::kHeaderSize) return 0;
    VexaV1Packet::Header h = ReadV1Header(p);
    if (!IsValid(h)) {
      KVLOGE(kLogTag, "Received a illegal message packet header: {}",
             fmt::format("seq = {}, size = {}, timestamp = {}, version = {}, invert_seq = {}", h.seq, h.size,
                         h.timestamp, h.version, h.invert_seq));
      ec = make_error_code(Errc::kIllegalMessage);
      return 0;
    }
    const size_t total = VexaV1Packet::kHeaderSize + h.size;
    if (available < total) return kWaitFor + total;
    VexaV1Packet packet;
    packet.header = h;
    packet.body.assign(p + VexaV1Packet::kHeaderSize, p + total);
    result.push_back(std::move(packet));
    return total;
  });
  return result;
}

void VexaV1PacketHelper::Discard() { buffer_.clear(); }

VexaV2Packet::VexaV2Packet(uint32_t pid, std::vector<uint8_t> data)
    : header{static_cast<uint32_t>(data.size()), pid, kMagic}, body(std::move(data)) {}

VexaV2PacketHelper::VexaV2PacketHelper() = default;

std::vector<uint8_t> VexaV2PacketHelper::Pack(uint32_t pid, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  out.reserve(VexaV2Packet::kHeaderSize + body.size());
  PackTo(pid, body.data(), body.size(), out);
  return out;
}

void VexaV2PacketHelper::PackTo(uint32_t pid, const uint8_t* body, size_t size, std::vector<uint8_t>& out) {
  const size_t start = out.size();
  out.resize(start + VexaV2Packet::kHeaderSize);
  PutHeader(pid, size, out.data() + start);
  if (size != 0) out.insert(out.end(), body, body + size);
}

void VexaV2PacketHelper::PutHeader(uint32_t pid, size_t size, uint8_t* out) {
  PutU32(out, static_cast<uint32_t>(size));
  PutU32(out + 4, pid);
  PutU32(out + 8, VexaV2Packet::kMagic);
}

bool VexaV2PacketHelper::IsValid(const VexaV2Packet::Header& h) const {
  if (h.magic != VexaV2Packet::kMagic) {
    KVLOGE(kLogTag, "Invalid VexaV2Packet header, {}",
           fmt::format("VexaV2Packet Header: size = {}, pid = {}, magic = {:x}", h.size, h.pid, h.magic));
    return false;
  }
  if (h.size > kMaxPacketBodySize) {
    KVLOGE(kLogTag, "Abnormal body size, {}",
           fmt::format("VexaV2Packet Header: size = {}, pid = {}, magic = {:x}", h.size, h.pid, h.magic));
    return false;
  }
  return true;
}

std::vector<VexaV2Packet> VexaV2PacketHelper::Unpack(uint8_t index, const std::vector<uint8_t>& chunk,
                                                     std::error_code& ec) {
  if (streams_.size() < static_cast<size_t>(index) + 1) streams_.resize(static_cast<size_t>(index) + 1);
  ec.clear();
  Stream& stream = streams_[index];
  std::vector<VexaV2Packet> result;
  size_t from = 0;
  if (stream.body_open) {
    std::vector<uint8_t>& body = stream.packet.body;
    from = std::min(chunk.size(), stream.packet.header.size - body.size());
    body.insert(body.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(from));
    if (body.size() < stream.packet.header.size) return result;
    result.push_back(std::move(stream.packet));
    stream.packet = VexaV2Packet();
    stream.body_open = false;
    if (from == chunk.size()) return result;
  }
  CutPackets(stream.bytes, chunk.data() + from, chunk.size() - from, [&](const uint8_t* p, size_t available) -> size_t {
    if (available < VexaV2Packet::kHeaderSize) return 0;
    const VexaV2Packet::Header h = ReadV2Header(p);
    if (!IsValid(h)) {
      ec = make_error_code(Errc::kIllegalMessage);
      return 0;
    }
    const size_t total = VexaV2Packet::kHeaderSize + h.size;
    VexaV2Packet packet;
    packet.header = h;
    if (available < total) {
      // The rest of the body goes straight into the packet as it comes.
      packet.body.reserve(std::min<size_t>(h.size, kMaxReserve));
      packet.body.assign(p + VexaV2Packet::kHeaderSize, p + available);
      stream.packet = std::move(packet);
      stream.body_open = true;
      return available;
    }
    packet.body.assign(p + VexaV2Packet::kHeaderSize, p + total);
    result.push_back(std::move(packet));
    return total;
  });
  return result;
}

size_t VexaV2PacketHelper::Buffered(uint8_t index) const {
  if (index >= streams_.size()) return 0;
  const Stream& stream = streams_[index];
  return stream.bytes.size() + (stream.body_open ? VexaV2Packet::kHeaderSize + stream.packet.body.size() : 0);
}

void VexaV2PacketHelper::Discard(uint8_t index) {
  if (index >= streams_.size()) return;
  streams_[index] = Stream();
}

}  // namespace vexa
