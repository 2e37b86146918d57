// H.264 (RFC 6184, non-interleaved, no aggregation) and the NAL unit
// splitter shared with H.265 and H.266.
#include <vector>

#include "rtp_packer.h"

namespace {

struct NaluUnit {
  const uint8_t* data;
  int bytes;
};

// True when big-endian lengths of width bytes cover the input exactly.
bool NaluLengthPrefixed(const uint8_t* p, int bytes, int width, std::vector<NaluUnit>* units) {
  std::vector<NaluUnit> found;
  int64_t offset = 0;
  while (offset + width <= bytes) {
    int64_t n = 0;
    for (int i = 0; i < width; i++) n = (n << 8) | p[offset + i];
    offset += width;
    if (n <= 0 || n > bytes - offset) return false;
    found.push_back(NaluUnit{p + offset, static_cast<int>(n)});
    offset += n;
  }
  if (offset != bytes || found.empty()) return false;
  units->swap(found);
  return true;
}

// Position of the next 00 00 01 at or after from, or -1.
int NaluStartCode(const uint8_t* p, int bytes, int from) {
  for (int i = from; i + 3 <= bytes; i++)
    if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) return i;
  return -1;
}

void NaluAnnexB(const uint8_t* p, int bytes, std::vector<NaluUnit>* units) {
  int start = NaluStartCode(p, bytes, 0);
  while (start >= 0) {
    const int begin = start + 3;
    const int next = NaluStartCode(p, bytes, begin);
    int end = next < 0 ? bytes : next;
    while (end > begin && p[end - 1] == 0) --end;  // trailing zeros, a 4-byte start code's first byte
    if (end > begin) units->push_back(NaluUnit{p + begin, end - begin});
    start = next;
  }
}

struct H264Packer {
  rtp_pack::Packer base;
};

int H264Nalu(void* param, const uint8_t* nalu, int bytes, int last) {
  rtp_pack::Packer* p = &static_cast<H264Packer*>(param)->base;
  const int header = rtp_packet_getsize_exclude_payload(&p->pkt);
  if (header + bytes <= p->size)
    return rtp_pack::Send(p, nullptr, 0, nalu, bytes, last && (nalu[0] & 0x1F) <= 5);

  if (bytes < 2) return 0;
  const uint8_t type = nalu[0] & 0x1F;
  const int chunk = p->size - header - 2;
  if (chunk <= 0) return -1;
  uint8_t fu[2] = {static_cast<uint8_t>((nalu[0] & 0xE0) | 28), 0};
  for (int offset = 1; offset < bytes;) {
    const int n = bytes - offset < chunk ? bytes - offset : chunk;
    const bool first = offset == 1;
    const bool end = offset + n == bytes;
    fu[1] = static_cast<uint8_t>(type | (first ? 0x80 : 0) | (end ? 0x40 : 0));
    const int r = rtp_pack::Send(p, fu, 2, nalu + offset, n, last && end);
    if (r != 0) return r;
    offset += n;
  }
  return 0;
}

void* H264Create(int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler,
                 void* cbparam) {
  return rtp_pack::Create(sizeof(H264Packer), size, payload, seq, ssrc, handler, cbparam);
}

int H264Input(void* packer, const void* data, int bytes, uint32_t timestamp) {
  static_cast<H264Packer*>(packer)->base.pkt.timestamp = timestamp;
  return rtp_h264_annexb_nalu(data, bytes, H264Nalu, packer);
}

const rtp_payload_encoder_t kH264 = {H264Create, rtp_pack::Destroy, rtp_pack::GetInfo, H264Input};

}  // namespace

extern "C" {

int rtp_h264_annexb_nalu(const void* h264, int bytes, int (*handler)(void* param, const uint8_t* nalu, int bytes, int last),
                         void* param) {
  if (!h264 || bytes < 4) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(h264);
  const bool zeros3 = p[0] == 0 && p[1] == 0 && p[2] == 0;
  const bool start3 = p[0] == 0 && p[1] == 0 && p[2] == 1;

  std::vector<NaluUnit> units;
  bool found = false;
  if (!(zeros3 && (p[3] == 0 || p[3] == 1))) found = NaluLengthPrefixed(p, bytes, 4, &units);
  if (!found && !start3 && !(zeros3 && (p[3] == 0 || p[3] == 1))) found = NaluLengthPrefixed(p, bytes, 3, &units);
  if (!found) NaluAnnexB(p, bytes, &units);

  for (size_t i = 0; i < units.size(); i++) {
    const int r = handler(param, units[i].data, units[i].bytes, i + 1 == units.size());
    if (r != 0) return r;
  }
  return 0;
}

const rtp_payload_encoder_t* rtp_h264_encode(void) { return &kH264; }

}  // extern "C"
