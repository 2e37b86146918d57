// H.264 (RFC 6184, every packet type), H.265 (RFC 7798) and H.266 (RFC 9328)
// unpackers: each NAL unit is delivered on its own.
#include <stdlib.h>
#include <string.h>

#include "../../log/nub_log_c.h"
#include "rtp_payload_helper.h"

namespace rtp_unpack_nal {

constexpr int kNalLogWarn = 2;
enum NalCodec { kCodecH264, kCodecH265, kCodecH266 };

struct NalUnpacker {
  rtp_payload_t handler;
  void* cbparam;
  uint16_t seq;
  uint32_t timestamp;
  uint8_t* ptr;
  int size;
  int capacity;
  int flags;  // -1 until the first packet
  int codec;
};

uint32_t Be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

int Deliver(NalUnpacker* u, const uint8_t* nalu, int bytes, uint32_t timestamp, int flags) {
  return u->handler.packet(u->cbparam, nalu, bytes, timestamp, flags);
}

void* Create(const rtp_payload_t* handler, void* cbparam, int codec) {
  if (!handler || !handler->packet) return nullptr;
  NalUnpacker* u = static_cast<NalUnpacker*>(calloc(1, sizeof(NalUnpacker)));
  if (!u) return nullptr;
  u->handler = *handler;
  u->cbparam = cbparam;
  u->flags = -1;
  u->codec = codec;
  return u;
}
void* H264Create(const rtp_payload_t* handler, void* cbparam) { return Create(handler, cbparam, kCodecH264); }
void* H265Create(const rtp_payload_t* handler, void* cbparam) { return Create(handler, cbparam, kCodecH265); }
void* H266Create(const rtp_payload_t* handler, void* cbparam) { return Create(handler, cbparam, kCodecH266); }

void Destroy(void* unpacker) {
  NalUnpacker* u = static_cast<NalUnpacker*>(unpacker);
  if (!u) return;
  free(u->ptr);
  free(u);
}

void DropFragment(NalUnpacker* u) {
  u->flags = RTP_PAYLOAD_FLAG_PACKET_LOST;
  u->size = 0;
}

// Aggregated units: a 16-bit size before each, at least min_size bytes.
int Aggregate(NalUnpacker* u, const uint8_t* p, int n, uint32_t timestamp, int min_size) {
  bool first = true;
  while (n > 2) {
    const int size = static_cast<int>(Be16(p));
    if (size < min_size || size > n - 2) {
      DropFragment(u);
      return -22;
    }
    const int r = Deliver(u, p + 2, size, timestamp, first ? u->flags : 0);
    u->flags = 0;
    first = false;
    if (r != 0) return r;
    p += 2 + size;
    n -= 2 + size;
  }
  return 1;
}

// MTAP16 / MTAP24: DOND and a timestamp offset before each unit.
int Mtap(NalUnpacker* u, const uint8_t* p, int len, uint32_t timestamp, int offset_bytes) {
  if (len < 3) return -22;
  if (len < 7 + offset_bytes) return 1;
  p += 3;
  int n = len - 3;
  const int min_size = 1 + offset_bytes + 1;
  bool first = true;
  while (n >= 4 + offset_bytes) {
    const int size = static_cast<int>(Be16(p));
    if (size < min_size || size > n - 2) {
      DropFragment(u);
      return -22;
    }
    uint32_t ts_offset = 0;
    for (int i = 0; i < offset_bytes; i++) ts_offset = (ts_offset << 8) | p[3 + i];
    const int head = 1 + offset_bytes;
    const int r = Deliver(u, p + 2 + head, size - head, timestamp + ts_offset, first ? u->flags : 0);
    u->flags = 0;
    first = false;
    if (r != 0) return r;
    p += 2 + size;
    n -= 2 + size;
  }
  return 1;
}

// Fragment assembly. header/header_len: the rebuilt NAL header of a start
// fragment; data/n: the fragment's data.
int Fragment(NalUnpacker* u, bool start, bool end, const uint8_t* header, int header_len, const uint8_t* data, int n,
             uint32_t timestamp) {
  if (static_cast<int64_t>(u->size) + header_len + n > RTP_PAYLOAD_MAX_SIZE) return -22;
  if (!start && u->size == 0) {
    u->flags = RTP_PAYLOAD_FLAG_PACKET_LOST;
    return 0;
  }
  if (start) u->size = 0;
  const int64_t need = static_cast<int64_t>(u->size) + header_len + n;
  if (need + 1 > u->capacity) {
    const int64_t capacity = need + 1 + (need >= 512003 ? (need + 1) / 4 : 128000);
    void* grown = realloc(u->ptr, static_cast<size_t>(capacity));
    if (!grown) {
      DropFragment(u);
      return -12;
    }
    u->ptr = static_cast<uint8_t*>(grown);
    u->capacity = static_cast<int>(capacity);
  }
  if (start) {
    memcpy(u->ptr, header, static_cast<size_t>(header_len));
    u->size = header_len;
  }
  if (n > 0) memcpy(u->ptr + u->size, data, static_cast<size_t>(n));
  u->size += n;
  u->timestamp = timestamp;
  if (!end) return 1;
  const int r = Deliver(u, u->ptr, u->size, u->timestamp, u->flags);
  u->flags = 0;
  u->size = 0;
  return r != 0 ? r : 1;
}

int Single(NalUnpacker* u, const uint8_t* p, int len, uint32_t timestamp) {
  const int r = Deliver(u, p, len, timestamp, u->flags);
  u->flags = 0;
  return r != 0 ? r : 1;
}

int H264Packet(NalUnpacker* u, const rtp_packet_t& pkt) {
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  const int type = p[0] & 0x1F;
  switch (type) {
    case 0:
    case 31:
      msPrint(kNalLogWarn, __FILE__, __FUNCTION__, __LINE__, "reserved nalu 0 or 31");
      return 0;
    case 24:    // STAP-A
    case 25: {  // STAP-B
      const int head = type == 24 ? 1 : 3;
      if (len < head) return -22;
      if (len < head + 3) return 1;
      return Aggregate(u, p + head, len - head, pkt.timestamp, 2);
    }
    case 26:
      return Mtap(u, p, len, pkt.timestamp, 2);
    case 27:
      return Mtap(u, p, len, pkt.timestamp, 3);
    case 28:
    case 29: {
      const int head = type == 28 ? 2 : 4;
      if (len < head) return -22;
      const uint8_t fu = p[1];
      const uint8_t header = static_cast<uint8_t>((p[0] & 0xE0) | (fu & 0x1F));
      return Fragment(u, fu & 0x80, fu & 0x40, &header, 1, p + head, len - head, pkt.timestamp);
    }
    default:
      return Single(u, p, len, pkt.timestamp);
  }
}

int H265Packet(NalUnpacker* u, const rtp_packet_t& pkt) {
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  const int type = (p[0] >> 1) & 0x3F;
  if (type >= 50) return 0;
  if (type == 48) return Aggregate(u, p + 2, len - 2, pkt.timestamp, 3);
  if (type == 49) {
    const uint8_t fu = p[2];
    const uint8_t header[2] = {static_cast<uint8_t>((p[0] & 0x81) | ((fu & 0x3F) << 1)), p[1]};
    return Fragment(u, fu & 0x80, fu & 0x40, header, 2, p + 3, len - 3, pkt.timestamp);
  }
  return Single(u, p, len, pkt.timestamp);
}

int H266Packet(NalUnpacker* u, const rtp_packet_t& pkt) {
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  const int type = p[1] >> 3;
  if (type == 28) return Aggregate(u, p + 2, len - 2, pkt.timestamp, 3);
  if (type == 29) {
    const uint8_t fu = p[2];
    const uint8_t header[2] = {p[0], static_cast<uint8_t>(((fu & 0x1F) << 3) | (p[1] & 0x07))};
    return Fragment(u, fu & 0x80, fu & 0x40, header, 2, p + 3, len - 3, pkt.timestamp);
  }
  return Single(u, p, len, pkt.timestamp);
}

int Input(void* unpacker, const void* packet, int bytes) {
  NalUnpacker* u = static_cast<NalUnpacker*>(unpacker);
  rtp_packet_t pkt;
  if (!u || !packet || rtp_packet_deserialize(&pkt, packet, bytes) != 0) return -22;
  if (pkt.payloadlen < (u->codec == kCodecH264 ? 1 : 3)) return -22;
  const uint16_t seq = static_cast<uint16_t>(pkt.rtp.seq);
  if (u->flags == -1) {
    u->flags = 0;
    u->seq = static_cast<uint16_t>(seq - 1);
  } else if (seq != static_cast<uint16_t>(u->seq + 1)) {
    if (u->codec == kCodecH264)
      msPrint(kNalLogWarn, __FILE__, __FUNCTION__, __LINE__, "packet loss. recv seq:%d need_seq(cur+1):%d",
              static_cast<int>(seq), static_cast<int>(static_cast<uint16_t>(u->seq + 1)));
    DropFragment(u);
  }
  u->seq = seq;
  switch (u->codec) {
    case kCodecH264:
      return H264Packet(u, pkt);
    case kCodecH265:
      return H265Packet(u, pkt);
    default:
      return H266Packet(u, pkt);
  }
}

const rtp_payload_decoder_t kH264 = {H264Create, Destroy, Input};
const rtp_payload_decoder_t kH265 = {H265Create, Destroy, Input};
const rtp_payload_decoder_t kH266 = {H266Create, Destroy, Input};

}  // namespace rtp_unpack_nal

extern "C" {
const rtp_payload_decoder_t* rtp_h264_decode(void) { return &rtp_unpack_nal::kH264; }
const rtp_payload_decoder_t* rtp_h265_decode(void) { return &rtp_unpack_nal::kH265; }
const rtp_payload_decoder_t* rtp_h266_decode(void) { return &rtp_unpack_nal::kH266; }
}
