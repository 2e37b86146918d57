// AV1 unpacker: aggregation elements back into the OBUs of a temporal unit,
// every OBU delivered with its size field.
#include <stdlib.h>
#include <string.h>

#include <new>
#include <vector>

#include "rtp_packer.h"
#include "rtp_payload_helper.h"

namespace rtp_unpack_av1 {

constexpr int kAv1MaxObus = 255;
constexpr int kAv1Headroom = 11;

struct Av1Obu {
  uint8_t header[2];
  int header_len;
  size_t offset;  // of its payload in the unit buffer
  size_t bytes;
};

struct Av1Unpacker {
  rtp_payload_t handler;
  void* cbparam;
  int lost;
  uint16_t seq;
  uint32_t timestamp;
  int flags;  // -1 until the first packet
  std::vector<Av1Obu> obus;
  std::vector<uint8_t> unit;  // OBU payloads, one after the other
  std::vector<uint8_t> out;   // the temporal unit as delivered
};

// LEB128 value at p within n bytes; its length, or -1.
int Leb(const uint8_t* p, int n, uint64_t* value) {
  *value = 0;
  for (int i = 0; i < 8 && i < n; i++) {
    *value |= static_cast<uint64_t>(p[i] & 0x7F) << (7 * i);
    if (!(p[i] & 0x80)) return i + 1;
  }
  return -1;
}

void Reset(Av1Unpacker* a) {
  a->obus.clear();
  a->unit.clear();
}

// Ends the temporal unit: delivered unless lost, the lost flag kept otherwise.
int Finish(Av1Unpacker* a) {
  int r = 0;
  if (a->lost) {
    a->flags |= RTP_PAYLOAD_FLAG_PACKET_LOST;
  } else if (!a->obus.empty()) {
    a->out.clear();
    for (const Av1Obu& o : a->obus) {
      uint8_t leb[10];
      const int n = rtp_pack::LebWrite(leb, o.bytes);
      a->out.push_back(static_cast<uint8_t>(o.header[0] | 0x02));
      if (o.header_len > 1) a->out.push_back(o.header[1]);
      a->out.insert(a->out.end(), leb, leb + n);
      a->out.insert(a->out.end(), a->unit.begin() + static_cast<long>(o.offset),
                    a->unit.begin() + static_cast<long>(o.offset + o.bytes));
    }
    r = a->handler.packet(a->cbparam, a->out.data(), static_cast<int>(a->out.size()), a->timestamp, a->flags);
    a->flags = 0;
  }
  a->lost = 0;
  Reset(a);
  return r;
}

// One element: a new OBU, or the continuation of the last one.
void Element(Av1Unpacker* a, const uint8_t* e, int n, bool continuation) {
  if (n <= 0) return;
  if (a->unit.size() + static_cast<size_t>(n) + kAv1Headroom > RTP_PAYLOAD_MAX_SIZE) {
    a->lost = 1;
    return;
  }
  if (continuation) {
    if (a->obus.empty()) return;  // nothing to continue: dropped
    a->unit.insert(a->unit.end(), e, e + n);
    a->obus.back().bytes += static_cast<size_t>(n);
    return;
  }
  if (static_cast<int>(a->obus.size()) >= kAv1MaxObus) return;
  Av1Obu o = {};
  o.header[0] = e[0];
  o.header_len = (e[0] & 0x04) ? 2 : 1;
  if (n < o.header_len) return;
  if (o.header_len == 2) o.header[1] = e[1];
  int at = o.header_len;
  if (e[0] & 0x02) {
    // The size field is written again on delivery.
    uint64_t size = 0;
    const int len = Leb(e + at, n - at, &size);
    if (len < 0) return;
    at += len;
  }
  o.offset = a->unit.size();
  o.bytes = static_cast<size_t>(n - at);
  a->unit.insert(a->unit.end(), e + at, e + n);
  a->obus.push_back(o);
}

void* Av1Create(const rtp_payload_t* handler, void* cbparam) {
  if (!handler || !handler->packet) return nullptr;
  Av1Unpacker* a = new (std::nothrow) Av1Unpacker();
  if (!a) return nullptr;
  a->handler = *handler;
  a->cbparam = cbparam;
  a->flags = -1;
  return a;
}

void Av1Destroy(void* unpacker) { delete static_cast<Av1Unpacker*>(unpacker); }

int Av1InputUnsafe(Av1Unpacker* a, const rtp_packet_t& pkt) {
  const uint16_t seq = static_cast<uint16_t>(pkt.rtp.seq);
  if (a->flags == -1) {
    a->flags = 0;
    a->seq = static_cast<uint16_t>(seq - 1);
    a->timestamp = pkt.timestamp + 1;
  }
  const bool gap = seq != static_cast<uint16_t>(a->seq + 1);
  a->seq = seq;
  if (gap) {
    // What was gathered is incomplete: dropped, and what follows goes out
    // with the lost flag.
    a->flags |= RTP_PAYLOAD_FLAG_PACKET_LOST;
    a->lost = 0;
    Reset(a);
  }
  if (pkt.timestamp != a->timestamp) {
    const int r = Finish(a);
    a->timestamp = pkt.timestamp;
    if (r != 0) return r;
  }

  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  const uint8_t aggregation = p[0];
  const int w = (aggregation >> 4) & 0x03;
  int off = 1;
  for (int i = 0; off < len; i++) {
    int n = len - off;
    if (w == 0 || i < w - 1) {
      uint64_t size = 0;
      const int leb = Leb(p + off, len - off, &size);
      if (leb < 0 || size > static_cast<uint64_t>(len - off - leb)) {
        a->lost = 1;
        return -1;
      }
      off += leb;
      n = static_cast<int>(size);
    }
    Element(a, p + off, n, i == 0 && (aggregation & 0x80));
    off += n;
    if (w != 0 && i + 1 >= w) break;
  }
  if (pkt.rtp.m) {
    const int r = Finish(a);
    if (r != 0) return r;
  }
  return a->lost ? 0 : 1;
}

int Av1Input(void* unpacker, const void* packet, int bytes) {
  Av1Unpacker* a = static_cast<Av1Unpacker*>(unpacker);
  rtp_packet_t pkt;
  if (!a || !packet || rtp_packet_deserialize(&pkt, packet, bytes) != 0 || pkt.payloadlen < 1) return -22;
  try {
    return Av1InputUnsafe(a, pkt);
  } catch (const std::bad_alloc&) {
    a->lost = 1;
    Reset(a);
    return -12;
  }
}

const rtp_payload_decoder_t kAv1 = {Av1Create, Av1Destroy, Av1Input};

}  // namespace rtp_unpack_av1

extern "C" const rtp_payload_decoder_t* rtp_av1_decode(void) { return &rtp_unpack_av1::kAv1; }
