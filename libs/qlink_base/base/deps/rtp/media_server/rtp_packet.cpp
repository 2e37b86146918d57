#include "rtp_packet.h"

#include <string.h>

namespace {

int s_max_packet_size = 1434;

uint16_t RtpReadU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

uint32_t RtpReadU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void RtpWriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

void RtpWriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

}  // namespace

extern "C" {

int rtp_packet_deserialize(rtp_packet_t* pkt, const void* data, int bytes) {
  if (!pkt || !data || bytes < RTP_FIXED_HEADER) return -1;
  const uint8_t* p = static_cast<const uint8_t*>(data);

  // Decoded into a copy: a packet that fails leaves the caller's record alone.
  rtp_packet_t out;
  memset(&out, 0, sizeof(out));
  out.rtp.v = p[0] >> 6;
  out.rtp.p = (p[0] >> 5) & 1;
  out.rtp.x = (p[0] >> 4) & 1;
  out.rtp.cc = p[0] & 0x0F;
  out.rtp.m = p[1] >> 7;
  out.rtp.pt = p[1] & 0x7F;
  out.rtp.seq = RtpReadU16(p + 2);
  out.timestamp = RtpReadU32(p + 4);
  out.ssrc = RtpReadU32(p + 8);
  if (out.rtp.v != RTP_VERSION) return -1;

  const int fixed = RTP_FIXED_HEADER + 4 * out.rtp.cc + (out.rtp.x ? 4 : 0) + (out.rtp.p ? 1 : 0);
  if (fixed > bytes) return -1;

  int offset = RTP_FIXED_HEADER;
  for (unsigned i = 0; i < out.rtp.cc; i++, offset += 4) out.csrc[i] = RtpReadU32(p + offset);

  if (out.rtp.x) {
    out.extprofile = RtpReadU16(p + offset);
    const int extlen = 4 * RtpReadU16(p + offset + 2);
    offset += 4;
    // The padding byte, when flagged, must still follow the extension.
    if (extlen > bytes - offset - (out.rtp.p ? 1 : 0) || extlen > 0xFFFF) return -1;
    out.extlen = static_cast<uint16_t>(extlen);
    out.extension = p + offset;
    offset += extlen;
  }

  out.payload = p + offset;
  out.payloadlen = bytes - offset;
  if (out.rtp.p) {
    const int padding = p[bytes - 1];
    if (padding > out.payloadlen) return -1;
    out.payloadlen -= padding;
  }

  *pkt = out;
  return 0;
}

int rtp_packet_getsize_exclude_payload(const rtp_packet_t* pkt) {
  return RTP_FIXED_HEADER + 4 * pkt->rtp.cc + (pkt->rtp.x ? 4 + pkt->extlen : 0);
}

int rtp_packet_serialize_header(const rtp_packet_t* pkt, void* data, int bytes) {
  if (!pkt || !data || pkt->rtp.v != RTP_VERSION || (pkt->extlen % 4) != 0) return -1;
  if (pkt->rtp.x && pkt->extlen > 0 && !pkt->extension) return -1;
  const int size = rtp_packet_getsize_exclude_payload(pkt);
  if (size > bytes) return -1;

  uint8_t* p = static_cast<uint8_t*>(data);
  p[0] = static_cast<uint8_t>((pkt->rtp.v << 6) | (pkt->rtp.p << 5) | (pkt->rtp.x << 4) | pkt->rtp.cc);
  p[1] = static_cast<uint8_t>((pkt->rtp.m << 7) | pkt->rtp.pt);
  RtpWriteU16(p + 2, static_cast<uint16_t>(pkt->rtp.seq));
  RtpWriteU32(p + 4, pkt->timestamp);
  RtpWriteU32(p + 8, pkt->ssrc);
  int offset = RTP_FIXED_HEADER;
  for (unsigned i = 0; i < pkt->rtp.cc; i++, offset += 4) RtpWriteU32(p + offset, pkt->csrc[i]);

  if (pkt->rtp.x) {
    RtpWriteU16(p + offset, pkt->extprofile);
    RtpWriteU16(p + offset + 2, static_cast<uint16_t>(pkt->extlen / 4));
    offset += 4;
    if (pkt->extlen > 0) memcpy(p + offset, pkt->extension, pkt->extlen);
    offset += pkt->extlen;
  }
  return offset;
}

int rtp_packet_serialize(const rtp_packet_t* pkt, void* data, int bytes) {
  const int header = rtp_packet_serialize_header(pkt, data, bytes);
  if (header < 0 || pkt->payloadlen < 0 || header + pkt->payloadlen > bytes) return -1;
  if (pkt->payloadlen > 0) {
    if (!pkt->payload) return -1;
    memcpy(static_cast<uint8_t*>(data) + header, pkt->payload, pkt->payloadlen);
  }
  return header + pkt->payloadlen;
}

int rtp_packet_getsize(void) { return s_max_packet_size; }

int rtp_packet_setsize(int bytes) {
  s_max_packet_size = bytes < 565 ? 564 : bytes;
  return s_max_packet_size;
}

}  // extern "C"
