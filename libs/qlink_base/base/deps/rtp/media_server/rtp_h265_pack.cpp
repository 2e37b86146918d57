// H.265 (RFC 7798) and H.266 (RFC 9328): single NAL unit packets and
// fragmentation units, no aggregation.
#include "rtp_packer.h"

namespace {

struct HevcPacker {
  rtp_pack::Packer base;
};

// Fragments the unit after its 2-byte header behind a 3-byte FU head;
// fu_header(start, end) gives the FU header byte.
template <typename FuHeader>
int HevcFragment(rtp_pack::Packer* p, const uint8_t* nalu, int bytes, uint8_t ph0, uint8_t ph1, int last,
             FuHeader fu_header) {
  const int chunk = p->size - 15;
  if (chunk <= 0) return -1;
  uint8_t head[3] = {ph0, ph1, 0};
  for (int offset = 2; offset < bytes;) {
    const int n = bytes - offset < chunk ? bytes - offset : chunk;
    const bool start = offset == 2;
    const bool end = offset + n == bytes;
    head[2] = fu_header(start, end);
    const int r = rtp_pack::Send(p, head, 3, nalu + offset, n, last && end);
    if (r != 0) return r;
    offset += n;
  }
  return 0;
}

int H265Nalu(void* param, const uint8_t* nalu, int bytes, int last) {
  rtp_pack::Packer* p = &static_cast<HevcPacker*>(param)->base;
  if (bytes < 3) return -1;
  const uint8_t type = (nalu[0] >> 1) & 0x3F;
  if (RTP_FIXED_HEADER + bytes <= p->size) return rtp_pack::Send(p, nullptr, 0, nalu, bytes, last && type < 32);
  const uint8_t ph0 = static_cast<uint8_t>((nalu[0] & 0x81) | (49 << 1));
  return HevcFragment(p, nalu, bytes, ph0, nalu[1], last, [type](bool start, bool end) {
    return static_cast<uint8_t>((start ? 0x80 : 0) | (end ? 0x40 : 0) | type);
  });
}

int H266Nalu(void* param, const uint8_t* nalu, int bytes, int last) {
  rtp_pack::Packer* p = &static_cast<HevcPacker*>(param)->base;
  // The type sits in the second header byte: a 1-byte unit has none.
  if (bytes < 2) return -1;
  const uint8_t type = nalu[1] >> 3;
  if (RTP_FIXED_HEADER + bytes <= p->size) return rtp_pack::Send(p, nullptr, 0, nalu, bytes, last && type < 12);
  if (bytes < 3) return -1;
  const uint8_t ph1 = static_cast<uint8_t>((nalu[1] & 0x07) | (29 << 3));
  return HevcFragment(p, nalu, bytes, nalu[0], ph1, last, [type, last](bool start, bool end) {
    return static_cast<uint8_t>((start ? 0x80 : 0) | (end ? 0x40 : 0) | (end && last ? 0x20 : 0) | type);
  });
}

void* HevcCreate(int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler,
                 void* cbparam) {
  return rtp_pack::Create(sizeof(HevcPacker), size, payload, seq, ssrc, handler, cbparam);
}

int H265Input(void* packer, const void* data, int bytes, uint32_t timestamp) {
  static_cast<HevcPacker*>(packer)->base.pkt.timestamp = timestamp;
  return rtp_h264_annexb_nalu(data, bytes, H265Nalu, packer);
}

int H266Input(void* packer, const void* data, int bytes, uint32_t timestamp) {
  static_cast<HevcPacker*>(packer)->base.pkt.timestamp = timestamp;
  return rtp_h264_annexb_nalu(data, bytes, H266Nalu, packer);
}

const rtp_payload_encoder_t kH265 = {HevcCreate, rtp_pack::Destroy, rtp_pack::GetInfo, H265Input};
const rtp_payload_encoder_t kH266 = {HevcCreate, rtp_pack::Destroy, rtp_pack::GetInfo, H266Input};

}  // namespace

extern "C" {
const rtp_payload_encoder_t* rtp_h265_encode(void) { return &kH265; }
const rtp_payload_encoder_t* rtp_h266_encode(void) { return &kH266; }
}
