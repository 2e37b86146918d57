// Channel packet formats: the V1 message packet (64-byte header) and the V2
// packet (12-byte header carrying the pid), with the helpers that write and
// cut them. Multi-byte fields are big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <vector>

namespace vexa {

// Largest body a V1 or V2 header may announce (20 MiB).
inline constexpr uint32_t kMaxPacketBodySize = 20971520;

struct VexaV1Packet {
  static constexpr size_t kHeaderSize = 64;
  struct Header {
    uint32_t seq = 0;
    uint32_t size = 0;
    uint64_t timestamp = 0;
    uint32_t version = 0;
    uint32_t invert_seq = 0;
    std::array<uint8_t, 40> reserved{};
  };
  Header header;
  std::vector<uint8_t> body;
};

class VexaV1PacketHelper {
 public:
  // Advances the packet counter; header plus body.
  std::vector<uint8_t> Pack(const std::vector<uint8_t>& body);
  // Appends a chunk of the stream and cuts every complete packet. An invalid
  // header sets ec to -9 and stays at the front of the buffer.
  std::vector<VexaV1Packet> Unpack(const std::vector<uint8_t>& chunk, std::error_code& ec);
  bool IsValid(const VexaV1Packet::Header& header) const;
  // Drops every buffered byte.
  void Discard();
  size_t Buffered() const { return buffer_.size(); }

 private:
  uint32_t counter_ = 0;
  std::vector<uint8_t> buffer_;
};

struct VexaV2Packet {
  static constexpr size_t kHeaderSize = 12;
  // "VEXA" read big-endian.
  static constexpr uint32_t kMagic = 0x56455841;
  struct Header {
    uint32_t size = 0;
    uint32_t pid = 0;
    uint32_t magic = 0;
  };
  VexaV2Packet() = default;
  VexaV2Packet(uint32_t pid, std::vector<uint8_t> data);
  Header header;
  std::vector<uint8_t> body;
};

class VexaV2PacketHelper {
 public:
  VexaV2PacketHelper();
  std::vector<uint8_t> Pack(uint32_t pid, const std::vector<uint8_t>& body);
  // The same packet appended to out.
  void PackTo(uint32_t pid, const uint8_t* body, size_t size, std::vector<uint8_t>& out);
  // The header of a packet of `size` body bytes, written to out[0, kHeaderSize).
  static void PutHeader(uint32_t pid, size_t size, uint8_t* out);
  // As the V1 Unpack, on the buffer of index; buffers of different indexes
  // never mix.
  std::vector<VexaV2Packet> Unpack(uint8_t index, const std::vector<uint8_t>& chunk, std::error_code& ec);
  bool IsValid(const VexaV2Packet::Header& header) const;
  // Drops the buffered bytes of one stream.
  void Discard(uint8_t index);
  size_t BufferCount() const { return streams_.size(); }
  size_t Buffered(uint8_t index) const;

 private:
  // The bytes of one stream not yet returned: a packet whose header has come
  // gets its body read straight into it, so a long body is copied once.
  struct Stream {
    std::vector<uint8_t> bytes;
    bool body_open = false;
    VexaV2Packet packet;
  };
  std::vector<Stream> streams_;
};

}  // namespace vexa
