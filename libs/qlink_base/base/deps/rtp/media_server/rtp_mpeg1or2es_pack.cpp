// MPEG-1/2 elementary streams (RFC 2250): audio (payload type 14) and video.
#include <vector>

#include "rtp_packer.h"

namespace {

struct MpegEsPacker {
  rtp_pack::Packer base;
  // Video-specific header fields carried from group to group of a picture.
  int temporal_reference;
  int picture_type;
  int fbv, bfc, ffv, ffc;
};

void* MpegEsCreate(int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler,
                   void* cbparam) {
  void* packer = rtp_pack::Create(sizeof(MpegEsPacker), size, payload, seq, ssrc, handler, cbparam);
  // Audio marks the first packet the packer ever sends.
  if (packer && payload == 14) static_cast<MpegEsPacker*>(packer)->base.pkt.rtp.m = 1;
  return packer;
}

int MpegAudioInput(MpegEsPacker* m, const uint8_t* frame, int bytes) {
  rtp_pack::Packer* p = &m->base;
  const int chunk = p->size - 16;
  for (int offset = 0; offset < bytes;) {
    const int n = bytes - offset < chunk ? bytes - offset : chunk;
    const uint8_t head[4] = {0, 0, static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset)};
    const int r = rtp_pack::Send(p, head, 4, frame + offset, n, p->pkt.rtp.m);
    p->pkt.rtp.m = 0;
    if (r != 0) return r;
    offset += n;
  }
  return 0;
}

int MpegStartCode(const uint8_t* p, int bytes, int from) {
  for (int i = from; i + 3 <= bytes; i++)
    if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) return i;
  return -1;
}

struct MpegUnit {
  int offset;
  int bytes;
};

int MpegVideoInput(MpegEsPacker* m, const uint8_t* data, int bytes) {
  rtp_pack::Packer* p = &m->base;
  if (bytes < 5) return 0;
  std::vector<MpegUnit> units;
  for (int start = MpegStartCode(data, bytes, 0); start >= 0;) {
    const int next = MpegStartCode(data, bytes, start + 3);
    units.push_back(MpegUnit{start, (next < 0 ? bytes : next) - start});
    start = next;
  }
  if (units.empty()) return 0;
  m->temporal_reference = m->picture_type = 0;
  m->fbv = m->bfc = m->ffv = m->ffc = 0;

  const int chunk = p->size - 16;
  if (chunk <= 0) return -1;
  for (size_t i = 0; i < units.size();) {
    // Gather units while the group and 16 header bytes fit in a packet.
    size_t end = i + 1;
    int group = units[i].bytes;
    while (end < units.size() && group + units[end].bytes + 16 <= p->size) group += units[end++].bytes;

    bool sequence = false;
    for (size_t u = i; u < end; u++) {
      const uint8_t* unit = data + units[u].offset;
      const int left = bytes - units[u].offset;
      if (units[u].bytes < 4) continue;  // a start code cut off at the end
      if (unit[3] == 0xB3 || unit[3] == 0xB8) sequence = true;
      if (unit[3] == 0x00 && left >= 9) {
        const uint8_t* h = unit + 4;
        m->temporal_reference = (h[0] << 2) | (h[1] >> 6);
        m->picture_type = (h[1] >> 3) & 0x07;
        if (m->picture_type == 2 || m->picture_type == 3) {
          m->ffv = (h[3] >> 2) & 1;
          m->ffc = ((h[3] & 0x03) << 1) | (h[4] >> 7);
        }
        if (m->picture_type == 3) {
          m->fbv = (h[4] >> 6) & 1;
          m->bfc = (h[4] >> 3) & 0x07;
        }
      }
    }

    const bool last_group = end == units.size();
    const uint8_t* base = data + units[i].offset;
    for (int offset = 0; offset < group;) {
      const int n = group - offset < chunk ? group - offset : chunk;
      const bool first = offset == 0;
      const bool last = offset + n == group;
      const uint8_t head[4] = {
          static_cast<uint8_t>((m->temporal_reference >> 8) & 0x03),
          static_cast<uint8_t>(m->temporal_reference),
          static_cast<uint8_t>(((first && sequence) ? 0x20 : 0) | (first ? 0x10 : 0) | (last ? 0x08 : 0) |
                               (m->picture_type & 0x07)),
          static_cast<uint8_t>((m->fbv << 7) | ((m->bfc & 0x07) << 4) | (m->ffv << 3) | (m->ffc & 0x07)),
      };
      const int r = rtp_pack::Send(p, head, 4, base + offset, n, last_group && last);
      if (r != 0) return r;
      offset += n;
    }
    i = end;
  }
  return 0;
}

int MpegEsInput(void* packer, const void* data, int bytes, uint32_t timestamp) {
  MpegEsPacker* m = static_cast<MpegEsPacker*>(packer);
  m->base.pkt.timestamp = timestamp;
  if (!data || bytes <= 0) return 0;
  if (m->base.pkt.rtp.pt == 14) return MpegAudioInput(m, static_cast<const uint8_t*>(data), bytes);
  return MpegVideoInput(m, static_cast<const uint8_t*>(data), bytes);
}

const rtp_payload_encoder_t kMpegEs = {MpegEsCreate, rtp_pack::Destroy, rtp_pack::GetInfo, MpegEsInput};

}  // namespace

extern "C" const rtp_payload_encoder_t* rtp_mpeg1or2es_encode(void) { return &kMpegEs; }
