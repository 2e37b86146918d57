#include "vexa/data/packet/heart_beat_packet.h"

#include "kvlog/log_fmt.h"
#include "vexa/base/hex_view.h"
#include "vexa/base/version.h"
#include "vexa/log_tag.h"

namespace vexa {

namespace {


void PutBe(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void PutLe(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetBe(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint32_t GetLe(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool IsLegal(const HeartBeatV1Packet& p) {
  if (p.version == GetMajorVersion() || (p.version >= 503 && p.version <= 505)) {
    return p.seq_num == static_cast<uint32_t>(~p.invert_seq_num);
  }
  return p.version != 0 && p.invert_seq_num == 0;
}

}  // namespace

HeartBeatV1Packet::HeartBeatV1Packet(uint32_t c, uint32_t seq)
    : conv(c), seq_num(seq), invert_seq_num(~seq), version(GetMajorVersion()) {}

std::string ToString(const HeartBeatV1Packet& p) {
  return fmt::format("conv = {}, seq_num = {}, invert_seq_num = {}, version = {}", p.conv, p.seq_num,
                     p.invert_seq_num, p.version);
}

std::vector<uint8_t> Serialize(const HeartBeatV1Packet& packet) {
  if (!IsLegal(packet)) {
    KVLOGE(kLogTag, "Cannot serialize a illegal heart beat packet {}", ToString(packet));
    return {};
  }
  std::vector<uint8_t> out(kHeartBeatV1PacketSize);
  PutBe(out.data(), packet.conv);
  PutBe(out.data() + 4, packet.seq_num);
  PutBe(out.data() + 8, packet.invert_seq_num);
  PutLe(out.data() + 12, packet.version);
  return out;
}

bool Deserialize(const uint8_t* data, size_t size, HeartBeatV1Packet& out) {
  if (data == nullptr || size < kHeartBeatV1PacketSize) {
    KVLOGE(kLogTag, "Cannot deserialize the buffer as a heart beat packet: {}", GetHexView(data, data ? size : 0));
    return false;
  }
  if (size > kHeartBeatV1PacketSize) {
    KVLOGW(kLogTag, "Received packet size is {}, expect size is {}: {}", size, kHeartBeatV1PacketSize,
           GetHexView(data, kHeartBeatV1PacketSize));
    return false;
  }
  out.conv = GetBe(data);
  out.seq_num = GetBe(data + 4);
  out.invert_seq_num = GetBe(data + 8);
  out.version = GetLe(data + 12);
  if (!IsLegal(out)) {
    KVLOGE(kLogTag, "Received illegal heart beat: {}", ToString(out));
    return false;
  }
  return true;
}

std::vector<uint8_t> Serialize(const HeartBeatV2Packet& packet) {
  if (packet.seq == 0) {
    KVLOGE(kLogTag, "Cannot serialize a illegal heart beat packet : `{}`", fmt::format("seq = {}", packet.seq));
    return {};
  }
  std::vector<uint8_t> out(kHeartBeatPacketV2Size);
  PutBe(out.data(), packet.seq);
  return out;
}

bool Deserialize(const uint8_t* data, size_t size, HeartBeatV2Packet& out) {
  if (data == nullptr || size < kHeartBeatPacketV2Size) {
    KVLOGE(kLogTag, "Cannot deserialize the buffer as a heart beat packet: {}", GetHexView(data, data ? size : 0));
    return false;
  }
  if (size > kHeartBeatPacketV2Size) {
    KVLOGW(kLogTag, "Received packet size is {}, expect size is {}: {}", size, kHeartBeatPacketV2Size,
           GetHexView(data, kHeartBeatPacketV2Size));
    return false;
  }
  out.seq = GetBe(data);
  if (out.seq == 0) {
    KVLOGT(kLogTag, "Received illegal heart beat: {}", fmt::format("seq = {}", out.seq));
    return false;
  }
  return true;
}

}  // namespace vexa
