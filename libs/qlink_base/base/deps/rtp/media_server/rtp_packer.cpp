#include "rtp_packer.h"

#include <stdlib.h>
#include <string.h>

namespace rtp_pack {

void* Create(size_t record, int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler,
             void* cbparam) {
  if (!handler || !handler->alloc || !handler->packet || size <= RTP_FIXED_HEADER) return nullptr;
  Packer* p = static_cast<Packer*>(calloc(1, record));
  if (!p) return nullptr;
  p->handler = *handler;
  p->cbparam = cbparam;
  p->size = size;
  p->pkt.rtp.v = RTP_VERSION;
  p->pkt.rtp.pt = payload & 0x7F;
  p->pkt.rtp.seq = seq;
  p->pkt.ssrc = ssrc;
  p->pkt.rtp.m = 0;
  return p;
}

void Destroy(void* packer) { free(packer); }

void GetInfo(void* packer, uint16_t* seq, uint32_t* timestamp) {
  const Packer* p = static_cast<const Packer*>(packer);
  if (seq) *seq = static_cast<uint16_t>(p->pkt.rtp.seq);
  if (timestamp) *timestamp = p->pkt.timestamp;
}

int Send(Packer* p, const uint8_t* head, int headlen, const uint8_t* body, int bodylen, int marker) {
  const int bytes = RTP_FIXED_HEADER + headlen + bodylen;
  uint8_t* buffer = static_cast<uint8_t*>(p->handler.alloc(p->cbparam, bytes));
  if (!buffer) return -12;
  p->pkt.rtp.m = marker ? 1 : 0;
  if (rtp_packet_serialize_header(&p->pkt, buffer, bytes) != RTP_FIXED_HEADER) {
    if (p->handler.free) p->handler.free(p->cbparam, buffer);
    return -1;
  }
  if (headlen > 0) memcpy(buffer + RTP_FIXED_HEADER, head, headlen);
  if (bodylen > 0) memcpy(buffer + RTP_FIXED_HEADER + headlen, body, bodylen);
  const int r = p->handler.packet(p->cbparam, buffer, bytes, p->pkt.timestamp, 0);
  if (p->handler.free) p->handler.free(p->cbparam, buffer);
  p->pkt.rtp.seq = (p->pkt.rtp.seq + 1) & 0xFFFF;
  return r;
}

int Split(Packer* p, const uint8_t* data, int bytes, int chunk, int last_marker) {
  if (chunk <= 0) return -1;
  for (int offset = 0; offset < bytes;) {
    const int n = bytes - offset < chunk ? bytes - offset : chunk;
    const int r = Send(p, nullptr, 0, data + offset, n, last_marker && offset + n == bytes);
    if (r != 0) return r;
    offset += n;
  }
  return 0;
}

}  // namespace rtp_pack
