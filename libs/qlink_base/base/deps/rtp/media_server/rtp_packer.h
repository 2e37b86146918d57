// What the packers share: the running header and one packet's delivery.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "rtp_packet.h"
#include "rtp_payload.h"

namespace rtp_pack {

struct Packer {
  rtp_packet_t pkt;  // running header
  rtp_payload_t handler;
  void* cbparam;
  int size;  // largest packet, header included
};

// Allocates a zeroed record of T (which starts with a Packer) and sets the
// running header up; null when out of memory.
void* Create(size_t record, int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler,
             void* cbparam);
void Destroy(void* packer);
void GetInfo(void* packer, uint16_t* seq, uint32_t* timestamp);

// One packet: the 12-byte header, head, then body. Advances the sequence
// number after the callback. 0, -12, -1 or the callback's result.
int Send(Packer* p, const uint8_t* head, int headlen, const uint8_t* body, int bodylen, int marker);

// Splits data into packets of at most chunk bytes each after a per-packet
// head; marker on the last packet when last_marker is set.
int Split(Packer* p, const uint8_t* data, int bytes, int chunk, int last_marker);

inline int LebSize(uint64_t v) {
  int n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

inline int LebWrite(uint8_t* out, uint64_t v) {
  int n = 0;
  do {
    uint8_t byte = v & 0x7F;
    v >>= 7;
    if (v) byte |= 0x80;
    out[n++] = byte;
  } while (v);
  return n;
}

}  // namespace rtp_pack
