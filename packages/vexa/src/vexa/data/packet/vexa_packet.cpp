#include "vexa/data/packet/vexa_packet.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/base/version.h"

namespace vexa {

namespace {

constexpr const char* kTag = "VEXA";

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

bool KnownVersion(uint32_t version) {
  return version == GetMajorVersion() || (version >= 503 && version <= 505);
}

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

// Removes the first `used` bytes once per call.
void Compact(std::vector<uint8_t>& buffer, size_t used) {
  if (used == 0) return;
  if (used >= buffer.size()) {
    buffer.clear();
    return;
  }
  buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace

std::vector<uint8_t> VexaV1PacketHelper::Pack(const std::vector<uint8_t>& body) {
  ++counter_;
  std::vector<uint8_t> out(VexaV1Packet::kHeaderSize + body.size(), 0);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  uint8_t* p = out.data();
  PutU32(p, counter_);
  PutU32(p + 4, static_cast<uint32_t>(body.size()));
  PutU64(p + 8, static_cast<uint64_t>(static_cast<uint32_t>(ms)));
  PutU32(p + 16, GetMajorVersion());
  PutU32(p + 20, ~counter_);
  if (!body.empty()) std::memcpy(p + VexaV1Packet::kHeaderSize, body.data(), body.size());
  return out;
}

bool VexaV1PacketHelper::IsValid(const VexaV1Packet::Header& h) const {
  if (h.size > kMaxPacketBodySize) {
    KVLOGE(kTag, "Abnormal body size: {}", h.size);
    return false;
  }
  if (KnownVersion(h.version)) return h.seq == static_cast<uint32_t>(~h.invert_seq);
  return h.timestamp != 0 && h.seq != 0 && h.size != 0;
}

std::vector<VexaV1Packet> VexaV1PacketHelper::Unpack(const std::vector<uint8_t>& chunk, std::error_code& ec) {
  ec.clear();
  buffer_.insert(buffer_.end(), chunk.begin(), chunk.end());
  std::vector<VexaV1Packet> result;
  size_t offset = 0;
  while (buffer_.size() - offset >= VexaV1Packet::kHeaderSize) {
    const uint8_t* p = buffer_.data() + offset;
    VexaV1Packet::Header h = ReadV1Header(p);
    if (!IsValid(h)) {
      KVLOGE(kTag, "Received a illegal message packet header: {}",
             fmt::format("seq = {}, size = {}, timestamp = {}, version = {}, invert_seq = {}", h.seq, h.size,
                         h.timestamp, h.version, h.invert_seq));
      ec = make_error_code(Errc::kIllegalMessage);
      break;
    }
    const size_t total = VexaV1Packet::kHeaderSize + h.size;
    if (buffer_.size() - offset < total) break;
    VexaV1Packet packet;
    packet.header = h;
    packet.body.assign(p + VexaV1Packet::kHeaderSize, p + total);
    result.push_back(std::move(packet));
    offset += total;
  }
  Compact(buffer_, offset);
  return result;
}

void VexaV1PacketHelper::Discard() { buffer_.clear(); }

VexaV2Packet::VexaV2Packet(uint32_t pid, std::vector<uint8_t> data)
    : header{static_cast<uint32_t>(data.size()), pid, kMagic}, body(std::move(data)) {}

VexaV2PacketHelper::VexaV2PacketHelper() = default;

std::vector<uint8_t> VexaV2PacketHelper::Pack(uint32_t pid, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(VexaV2Packet::kHeaderSize + body.size());
  uint8_t* p = out.data();
  PutU32(p, static_cast<uint32_t>(body.size()));
  PutU32(p + 4, pid);
  PutU32(p + 8, VexaV2Packet::kMagic);
  if (!body.empty()) std::memcpy(p + VexaV2Packet::kHeaderSize, body.data(), body.size());
  return out;
}

bool VexaV2PacketHelper::IsValid(const VexaV2Packet::Header& h) const {
  if (h.magic != VexaV2Packet::kMagic) {
    KVLOGE(kTag, "Invalid VexaV2Packet header, {}",
           fmt::format("VexaV2Packet Header: size = {}, pid = {}, magic = {:x}", h.size, h.pid, h.magic));
    return false;
  }
  if (h.size > kMaxPacketBodySize) {
    KVLOGE(kTag, "Abnormal body size, {}",
           fmt::format("VexaV2Packet Header: size = {}, pid = {}, magic = {:x}", h.size, h.pid, h.magic));
    return false;
  }
  return true;
}

std::vector<VexaV2Packet> VexaV2PacketHelper::Unpack(uint8_t index, const std::vector<uint8_t>& chunk,
                                                     std::error_code& ec) {
  if (buffers_.size() < static_cast<size_t>(index) + 1) buffers_.resize(static_cast<size_t>(index) + 1);
  ec.clear();
  std::vector<uint8_t>& buffer = buffers_[index];
  buffer.insert(buffer.end(), chunk.begin(), chunk.end());
  std::vector<VexaV2Packet> result;
  size_t offset = 0;
  while (buffer.size() - offset >= VexaV2Packet::kHeaderSize) {
    const uint8_t* p = buffer.data() + offset;
    const VexaV2Packet::Header h = ReadV2Header(p);
    if (!IsValid(h)) {
      ec = make_error_code(Errc::kIllegalMessage);
      break;
    }
    const size_t total = VexaV2Packet::kHeaderSize + h.size;
    if (buffer.size() - offset < total) break;
    VexaV2Packet packet;
    packet.header = h;
    packet.body.assign(p + VexaV2Packet::kHeaderSize, p + total);
    result.push_back(std::move(packet));
    offset += total;
  }
  Compact(buffer, offset);
  return result;
}

void VexaV2PacketHelper::Discard(uint8_t index) {
  if (index < buffers_.size()) buffers_[index].clear();
}

}  // namespace vexa
