// AV1: OBUs aggregated into packets behind a one-byte aggregation header,
// each element preceded by its LEB128 length.
#include <string.h>

#include <vector>

#include "rtp_packer.h"

namespace {

constexpr uint8_t kAv1Z = 0x80;  // first element continues an OBU
constexpr uint8_t kAv1Y = 0x40;  // last element continues in the next packet
constexpr uint8_t kAv1N = 0x08;  // a coded video sequence begins
constexpr int kAv1ObuSequenceHeader = 1;
constexpr int kAv1ObuTemporalDelimiter = 2;
constexpr int kAv1MinRoom = 8;

struct Av1Packer {
  rtp_pack::Packer base;
  uint8_t* packet;  // being filled, null when none is open
  int offset;       // fill level
  uint8_t aggregation;
};

struct Av1Obu {
  const uint8_t* data;
  int bytes;
  int type;
};

// The OBUs of a temporal unit, temporal delimiters left out; -1 when a size
// field runs past the input.
int Av1Parse(const uint8_t* p, int bytes, std::vector<Av1Obu>* obus) {
  for (int offset = 0; offset < bytes;) {
    const uint8_t header = p[offset];
    const int type = (header >> 3) & 0x0F;
    const bool extension = (header & 0x04) != 0;
    const bool has_size = (header & 0x02) != 0;
    int n = 1 + (extension ? 1 : 0);
    int total = bytes - offset;  // without a size field the OBU runs to the end
    if (has_size) {
      uint64_t size = 0;
      int i = 0;
      for (;; i++) {
        if (i >= 8 || offset + n + i >= bytes) return -1;
        const uint8_t byte = p[offset + n + i];
        size |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) break;
      }
      n += i + 1;
      if (size > static_cast<uint64_t>(bytes - offset - n)) return -1;
      total = n + static_cast<int>(size);
    } else if (n > total) {
      return -1;
    }
    if (type != kAv1ObuTemporalDelimiter) obus->push_back(Av1Obu{p + offset, total, type});
    offset += total;
  }
  return 0;
}

int Av1Open(Av1Packer* a) {
  a->packet = static_cast<uint8_t*>(a->base.handler.alloc(a->base.cbparam, a->base.size));
  if (!a->packet) return -12;
  a->offset = RTP_FIXED_HEADER + 1;
  a->aggregation = 0;
  return 0;
}

void Av1Drop(Av1Packer* a) {
  if (a->packet && a->base.handler.free) a->base.handler.free(a->base.cbparam, a->packet);
  a->packet = nullptr;
}

int Av1Flush(Av1Packer* a, int marker) {
  rtp_pack::Packer* p = &a->base;
  p->pkt.rtp.m = marker ? 1 : 0;
  if (rtp_packet_serialize_header(&p->pkt, a->packet, RTP_FIXED_HEADER) != RTP_FIXED_HEADER) {
    Av1Drop(a);
    return -1;
  }
  a->packet[RTP_FIXED_HEADER] = a->aggregation;
  const int r = p->handler.packet(p->cbparam, a->packet, a->offset, p->pkt.timestamp, 0);
  Av1Drop(a);
  p->pkt.rtp.seq = (p->pkt.rtp.seq + 1) & 0xFFFF;
  return r;
}

int Av1Input(void* packer, const void* data, int bytes, uint32_t timestamp) {
  Av1Packer* a = static_cast<Av1Packer*>(packer);
  a->base.pkt.timestamp = timestamp;
  if (!data || bytes <= 0) return 0;
  std::vector<Av1Obu> obus;
  if (Av1Parse(static_cast<const uint8_t*>(data), bytes, &obus) != 0) return -1;

  const int size = a->base.size;
  bool continues = false;  // the next packet opens with the rest of an OBU
  for (size_t i = 0; i < obus.size(); i++) {
    const uint8_t* rest = obus[i].data;
    int left = obus[i].bytes;
    const bool last_obu = i + 1 == obus.size();
    bool begins = true;
    while (left > 0) {
      if (!a->packet) {
        const int r = Av1Open(a);
        if (r != 0) return r;
        if (continues) a->aggregation |= kAv1Z;
        continues = false;
      }
      if (begins && obus[i].type == kAv1ObuSequenceHeader) a->aggregation |= kAv1N;
      begins = false;
      const int room = size - a->offset;
      if (rtp_pack::LebSize(left) + left <= room) {
        a->offset += rtp_pack::LebWrite(a->packet + a->offset, left);
        memcpy(a->packet + a->offset, rest, left);
        a->offset += left;
        left = 0;
        if (size - a->offset < kAv1MinRoom) {
          // A full last packet still ends the temporal unit with the marker.
          const int r = Av1Flush(a, last_obu);
          if (r != 0) return r;
        }
      } else {
        // The rest of the room minus two bytes, less where the length
        // itself would need more than two bytes.
        int part = room - 2;
        while (rtp_pack::LebSize(part) + part > room) --part;
        a->offset += rtp_pack::LebWrite(a->packet + a->offset, part);
        memcpy(a->packet + a->offset, rest, part);
        a->offset += part;
        rest += part;
        left -= part;
        a->aggregation |= kAv1Y;
        continues = true;
        const int r = Av1Flush(a, 0);
        if (r != 0) return r;
      }
    }
  }
  return a->packet ? Av1Flush(a, 1) : 0;
}

void* Av1Create(int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler, void* cbparam) {
  // Room for the header, the aggregation byte and one element of 8 bytes.
  if (size < RTP_FIXED_HEADER + 1 + kAv1MinRoom) return nullptr;
  return rtp_pack::Create(sizeof(Av1Packer), size, payload, seq, ssrc, handler, cbparam);
}

void Av1Destroy(void* packer) {
  if (!packer) return;
  Av1Drop(static_cast<Av1Packer*>(packer));
  rtp_pack::Destroy(packer);
}

const rtp_payload_encoder_t kAv1 = {Av1Create, Av1Destroy, rtp_pack::GetInfo, Av1Input};

}  // namespace

extern "C" const rtp_payload_encoder_t* rtp_av1_encode(void) { return &kAv1; }
