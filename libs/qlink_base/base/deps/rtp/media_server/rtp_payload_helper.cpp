// The frame-assembly helper, the plain unpacker and the unpackers built on
// the helper: VP8, VP9, MP4V-ES, MP4A-LATM, mpeg4-generic, MPEG-1/2 ES, PS
// and TS.
#include "rtp_payload_helper.h"

#include <stdlib.h>
#include <string.h>

namespace rtp_unpack_simple {

using Helper = rtp_payload_helper_t;

int Deliver(Helper* h) { return h->handler.packet(h->cbparam, h->ptr, h->size, h->timestamp, h->flags); }

// Decodes the packet and runs the loss and timestamp bookkeeping; -22 for
// a null unpacker or an undecodable packet.
int Begin(void* unpacker, const void* packet, int bytes, rtp_packet_t* pkt) {
  if (!unpacker || !packet || rtp_packet_deserialize(pkt, packet, bytes) != 0) return -22;
  return 0;
}

int Result(const Helper* h) { return h->lost ? 0 : 1; }

// Appends len bytes at data unless the frame is already lost.
int Append(Helper* h, const rtp_packet_t* pkt, const uint8_t* data, int len) {
  if (h->lost || len <= 0) return 0;
  rtp_packet_t part = *pkt;
  part.payload = data;
  part.payloadlen = len;
  return rtp_payload_write(h, &part);
}

// Appends, and ends the frame at the marker bit.
int AppendAndEnd(Helper* h, const rtp_packet_t* pkt, const uint8_t* data, int len) {
  const int w = Append(h, pkt, data, len);
  if (w != 0) return w;
  if (pkt->rtp.m) {
    const int r = rtp_payload_onframe(h);
    if (r != 0) return r;
  }
  return Result(h);
}

int Vp8Input(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0 || pkt.payloadlen < 1) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  int off = 1;
  if (p[0] & 0x80) {  // X
    if (off >= len) goto bad;
    const uint8_t x = p[off++];
    if (x & 0x80) {  // I: 7- or 15-bit picture ID
      if (off >= len) goto bad;
      off += (p[off] & 0x80) ? 2 : 1;
    }
    if (x & 0x40) off++;           // L
    if (x & (0x20 | 0x10)) off++;  // T or K
  }
  if (off >= len) goto bad;
  // S with partition 0 starts a frame.
  if ((p[0] & 0x10) && (p[0] & 0x07) == 0) {
    const int r = rtp_payload_onframe(h);
    if (r != 0) return r;
  }
  return AppendAndEnd(h, &pkt, p + off, len - off);
bad:
  h->lost = 1;
  return -1;
}

int Vp9Input(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0 || pkt.payloadlen < 1) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  const uint8_t d = p[0];
  int off = 1;
  if (d & 0x80) {  // I
    if (off >= len) goto bad;
    off += (p[off] & 0x80) ? 2 : 1;
  }
  if (d & 0x20) off += (d & 0x10) ? 1 : 2;  // L, TL0PICIDX without F
  if ((d & 0x10) && (d & 0x40)) {           // F and P: P_DIFF bytes
    for (int i = 0; i < 3; i++) {
      if (off >= len) goto bad;
      const uint8_t diff = p[off++];
      if (!(diff & 0x01)) break;
    }
  }
  if (d & 0x02) {  // V: scalability structure
    if (off >= len) goto bad;
    const uint8_t ss = p[off++];
    const int layers = (ss >> 5) + 1;
    if (ss & 0x10) off += 4 * layers;
    if (ss & 0x08) {
      if (off >= len) goto bad;
      const int groups = p[off++];
      for (int g = 0; g < groups; g++) {
        if (off >= len) goto bad;
        off += 1 + ((p[off] >> 2) & 0x03);
      }
    }
  }
  if (off >= len) goto bad;
  if (d & 0x08) {  // B: a frame begins
    const int r = rtp_payload_onframe(h);
    if (r != 0) return r;
  }
  return AppendAndEnd(h, &pkt, p + off, len - off);
bad:
  h->lost = 1;
  return -1;
}

int Mp4vInput(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  return AppendAndEnd(h, &pkt, static_cast<const uint8_t*>(pkt.payload), pkt.payloadlen);
}

int LatmInput(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  // A short frame or the short end of a long one is still a payload.
  if (Begin(unpacker, packet, bytes, &pkt) != 0 || pkt.payloadlen < 1) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  if (h->lost) {
    // Without the frame's first packet nothing marks where sub-frames
    // begin: the packets up to the marker are skipped.
    if (pkt.rtp.m) rtp_payload_onframe(h);
    return 0;
  }
  if (h->size > 0) {
    // The rest of a frame begun in an earlier packet.
    const int w = Append(h, &pkt, p, len);
    if (w != 0) return w;
  } else {
    for (int off = 0; off < len;) {
      int sub = 0;
      while (off < len && p[off] == 255) sub += p[off++];
      if (off >= len) {
        h->lost = 1;
        return -1;
      }
      sub += p[off++];
      if (sub > len - off) {
        // A frame longer than this packet goes on in the next ones.
        const int w = Append(h, &pkt, p + off, len - off);
        if (w != 0) return w;
        break;
      }
      const int w = Append(h, &pkt, p + off, sub);
      if (w != 0) return w;
      off += sub;
      if (off < len) {
        const int r = rtp_payload_onframe(h);
        if (r != 0) return r;
      }
    }
  }
  if (pkt.rtp.m) {
    const int r = rtp_payload_onframe(h);
    if (r != 0) return r;
  }
  return Result(h);
}

int GenericInput(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0 || pkt.payloadlen < 4) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int len = pkt.payloadlen;
  const int bits = (p[0] << 8) | p[1];
  const int header_bytes = (bits + 7) / 8;
  if (bits < 9 || 2 + header_bytes > len) {
    h->lost = 1;
    return -1;
  }
  const uint8_t* data = p + 2 + header_bytes;
  const int rest = len - 2 - header_bytes;
  if (bits <= 24) {
    const int au = ((p[2] << 8) | p[3]) >> 3;
    // An AU larger than the packet is a fragment; the marker ends it.
    const int w = Append(h, &pkt, data, au < rest ? au : rest);
    if (w != 0) return w;
    if (pkt.rtp.m) {
      const int r = rtp_payload_onframe(h);
      if (r != 0) return r;
    }
    return Result(h);
  }
  const int count = (bits + 7) / 16;
  int off = 0;
  for (int i = 0; i < count; i++) {
    const int au = ((p[2 + 2 * i] << 8) | p[3 + 2 * i]) >> 3;
    if (au > rest - off) {
      h->lost = 1;
      return -1;
    }
    const int w = Append(h, &pkt, data + off, au);
    if (w != 0) return w;
    off += au;
    const int r = rtp_payload_onframe(h);
    if (r != 0) return r;
  }
  return Result(h);
}

int MpegEsInput(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0 || pkt.payloadlen < 4) return -22;
  if (pkt.rtp.pt != 14 && pkt.rtp.pt != 32) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  const int skip = (pkt.rtp.pt == 32 && (p[0] & 0x04)) ? 8 : 4;
  if (skip < pkt.payloadlen) {
    const int w = Append(h, &pkt, p + skip, pkt.payloadlen - skip);
    if (w != 0) return w;
  }
  if (pkt.rtp.pt == 32 && pkt.rtp.m) {
    const int r = rtp_payload_onframe(h);
    if (r != 0) return r;
  }
  return Result(h);
}

int PsInput(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  const uint8_t* p = static_cast<const uint8_t*>(pkt.payload);
  if (pkt.payloadlen >= 5 && p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBA) {
    const int r = rtp_payload_onframe(h);
    if (r != 0) return r;
  }
  const int w = Append(h, &pkt, p, pkt.payloadlen);
  if (w != 0) return w;
  return Result(h);
}

int TsInput(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0) return -22;
  Helper* h = static_cast<Helper*>(unpacker);
  rtp_payload_check(h, &pkt);
  if (pkt.rtp.m) {
    // A timestamp discontinuity: what was gathered is dropped.
    h->size = 0;
    h->flags |= RTP_PAYLOAD_FLAG_PACKET_LOST;
  }
  const int w = Append(h, &pkt, static_cast<const uint8_t*>(pkt.payload), pkt.payloadlen);
  if (w != 0) return w;
  return Result(h);
}

int CommonInput(void* unpacker, const void* packet, int bytes) {
  rtp_packet_t pkt;
  if (Begin(unpacker, packet, bytes, &pkt) != 0) return -22;
  if (pkt.payloadlen <= 0) return 1;
  Helper* h = static_cast<Helper*>(unpacker);
  const int r = h->handler.packet(h->cbparam, pkt.payload, pkt.payloadlen, pkt.timestamp, 0);
  return r != 0 ? r : 1;
}

const rtp_payload_decoder_t kVp8 = {rtp_payload_helper_create, rtp_payload_helper_destroy, Vp8Input};
const rtp_payload_decoder_t kVp9 = {rtp_payload_helper_create, rtp_payload_helper_destroy, Vp9Input};
const rtp_payload_decoder_t kMp4v = {rtp_payload_helper_create, rtp_payload_helper_destroy, Mp4vInput};
const rtp_payload_decoder_t kLatm = {rtp_payload_helper_create, rtp_payload_helper_destroy, LatmInput};
const rtp_payload_decoder_t kGeneric = {rtp_payload_helper_create, rtp_payload_helper_destroy, GenericInput};
const rtp_payload_decoder_t kMpegEs = {rtp_payload_helper_create, rtp_payload_helper_destroy, MpegEsInput};
const rtp_payload_decoder_t kPs = {rtp_payload_helper_create, rtp_payload_helper_destroy, PsInput};
const rtp_payload_decoder_t kTs = {rtp_payload_helper_create, rtp_payload_helper_destroy, TsInput};
const rtp_payload_decoder_t kCommon = {rtp_payload_helper_create, rtp_payload_helper_destroy, CommonInput};

}  // namespace rtp_unpack_simple

extern "C" {

void* rtp_payload_helper_create(const rtp_payload_t* handler, void* cbparam) {
  if (!handler || !handler->packet) return nullptr;
  rtp_payload_helper_t* h = static_cast<rtp_payload_helper_t*>(calloc(1, sizeof(rtp_payload_helper_t)));
  if (!h) return nullptr;
  h->handler = *handler;
  h->cbparam = cbparam;
  h->maxsize = RTP_PAYLOAD_MAX_SIZE;
  h->flags = -1;
  return h;
}

void rtp_payload_helper_destroy(void* helper) {
  rtp_payload_helper_t* h = static_cast<rtp_payload_helper_t*>(helper);
  if (!h) return;
  free(h->ptr);
  free(h);
}

int rtp_payload_check(rtp_payload_helper_t* h, const rtp_packet_t* pkt) {
  const uint16_t seq = static_cast<uint16_t>(pkt->rtp.seq);
  if (h->flags == -1) {
    h->flags = 0;
    h->seq = static_cast<uint16_t>(seq - 1);
    h->timestamp = pkt->timestamp + 1;  // the first packet opens a frame
  }
  const bool gap = seq != static_cast<uint16_t>(h->seq + 1);
  if (gap) h->lost = 1;
  h->seq = seq;
  if (pkt->timestamp != h->timestamp) {
    if (h->size > 0 && !h->lost) {
      rtp_unpack_simple::Deliver(h);
      h->flags &= ~RTP_PAYLOAD_FLAG_PACKET_LOST;
    } else if (h->lost) {
      h->flags |= RTP_PAYLOAD_FLAG_PACKET_LOST;
    }
    h->lost = gap ? 1 : 0;
    h->size = 0;
  }
  h->timestamp = pkt->timestamp;
  return 0;
}

int rtp_payload_write(rtp_payload_helper_t* h, const rtp_packet_t* pkt) {
  const int64_t size = static_cast<int64_t>(h->size) + pkt->payloadlen;
  if (pkt->payloadlen < 0 || size > h->maxsize) return -22;
  if (size > h->capacity) {
    const int64_t capacity = size + (size > 64003 ? size / 4 : 16000);
    void* grown = realloc(h->ptr, static_cast<size_t>(capacity));
    if (!grown) {
      h->lost = 1;
      return -12;
    }
    h->ptr = static_cast<uint8_t*>(grown);
    h->capacity = static_cast<int>(capacity);
  }
  if (pkt->payloadlen > 0) memcpy(h->ptr + h->size, pkt->payload, static_cast<size_t>(pkt->payloadlen));
  h->size = static_cast<int>(size);
  return 0;
}

int rtp_payload_onframe(rtp_payload_helper_t* h) {
  int r = 0;
  if (h->size > 0 && !h->lost) {
    r = rtp_unpack_simple::Deliver(h);
    h->flags &= ~RTP_PAYLOAD_FLAG_PACKET_LOST;
  } else if (h->lost) {
    h->flags |= RTP_PAYLOAD_FLAG_PACKET_LOST;
  }
  h->lost = 0;
  h->size = 0;
  return r;
}

const rtp_payload_decoder_t* rtp_vp8_decode(void) { return &rtp_unpack_simple::kVp8; }
const rtp_payload_decoder_t* rtp_vp9_decode(void) { return &rtp_unpack_simple::kVp9; }
const rtp_payload_decoder_t* rtp_mp4v_es_decode(void) { return &rtp_unpack_simple::kMp4v; }
const rtp_payload_decoder_t* rtp_mp4a_latm_decode(void) { return &rtp_unpack_simple::kLatm; }
const rtp_payload_decoder_t* rtp_mpeg4_generic_decode(void) { return &rtp_unpack_simple::kGeneric; }
const rtp_payload_decoder_t* rtp_mpeg1or2es_decode(void) { return &rtp_unpack_simple::kMpegEs; }
const rtp_payload_decoder_t* rtp_ps_decode(void) { return &rtp_unpack_simple::kPs; }
const rtp_payload_decoder_t* rtp_ts_decode(void) { return &rtp_unpack_simple::kTs; }
const rtp_payload_decoder_t* rtp_common_decode(void) { return &rtp_unpack_simple::kCommon; }

}  // extern "C"
