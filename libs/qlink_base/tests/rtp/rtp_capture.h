// Collects what a packer delivers and checks, inside every packet callback,
// that get_info reports that packet's sequence number.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/deps/rtp/media_server/rtp_packet.h"
#include "base/deps/rtp/media_server/rtp_payload.h"

namespace rtp_capture {

struct Capture {
  std::vector<std::vector<uint8_t>> packets;
  rtp_payload_coder_t* coder = nullptr;  // for get_info inside the callback
  int info_mismatches = 0;
  int fail_alloc_at = -1;   // alloc returns null for this packet index
  int fail_packet_at = -1;  // packet returns 5 for this packet index
  int allocs = 0;
  int frees = 0;

  static void* Alloc(void* param, int bytes) {
    Capture* c = static_cast<Capture*>(param);
    if (c->fail_alloc_at == static_cast<int>(c->packets.size())) return nullptr;
    ++c->allocs;
    return malloc(bytes);
  }
  static void Free(void* param, void* packet) {
    ++static_cast<Capture*>(param)->frees;
    free(packet);
  }
  static int Packet(void* param, const void* packet, int bytes, uint32_t timestamp, int flags) {
    Capture* c = static_cast<Capture*>(param);
    const uint8_t* p = static_cast<const uint8_t*>(packet);
    if (c->coder) {
      uint16_t seq = 0;
      uint32_t ts = 0;
      rtp_payload_encode_getinfo(c->coder, &seq, &ts);
      if (bytes < 12 || seq != ((p[2] << 8) | p[3]) || ts != timestamp) ++c->info_mismatches;
    }
    c->packets.emplace_back(p, p + bytes);
    if (c->fail_packet_at == static_cast<int>(c->packets.size()) - 1) return 5;
    return 0;
  }

  rtp_payload_t Handler() { return rtp_payload_t{Alloc, Free, Packet}; }

  // The decoded packet of index i; its views point into packets[i].
  rtp_packet_t Decoded(size_t i) const {
    rtp_packet_t pkt{};
    if (rtp_packet_deserialize(&pkt, packets[i].data(), static_cast<int>(packets[i].size())) != 0) pkt.rtp.v = 0;
    return pkt;
  }
  const uint8_t* Payload(size_t i) const { return packets[i].data() + 12; }
  int PayloadSize(size_t i) const { return static_cast<int>(packets[i].size()) - 12; }
  bool Marker(size_t i) const { return (packets[i][1] & 0x80) != 0; }
  uint16_t Seq(size_t i) const { return static_cast<uint16_t>((packets[i][2] << 8) | packets[i][3]); }
};

// Creates a coder through the public lookup, delivering into c.
inline rtp_payload_coder_t* Make(Capture* c, int payload, const char* name, uint16_t seq = 1000,
                                 uint32_t ssrc = 0x11223344) {
  rtp_payload_t handler = c->Handler();
  c->coder = rtp_payload_encode_create(payload, name, seq, ssrc, &handler, c);
  return c->coder;
}

}  // namespace rtp_capture
