// Packers that split a frame into equal parts: VP8, VP9, MP4V-ES,
// MP4A-LATM, mpeg4-generic, MPEG audio, transport stream and plain audio.
#include <string.h>

#include "rtp_packer.h"

namespace {

struct SimplePacker {
  rtp_pack::Packer base;
};

void* SimpleCreate(int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler,
                   void* cbparam) {
  return rtp_pack::Create(sizeof(SimplePacker), size, payload, seq, ssrc, handler, cbparam);
}

rtp_pack::Packer* SimpleBegin(void* packer, uint32_t timestamp) {
  rtp_pack::Packer* p = &static_cast<SimplePacker*>(packer)->base;
  p->pkt.timestamp = timestamp;
  return p;
}

// VP8 (RFC 7741): a one-byte descriptor, S with partition 0 on the first packet.
int Vp8Input(void* packer, const void* data, int bytes, uint32_t timestamp) {
  rtp_pack::Packer* p = SimpleBegin(packer, timestamp);
  const uint8_t* frame = static_cast<const uint8_t*>(data);
  const int chunk = p->size - 13;
  for (int offset = 0; offset < bytes;) {
    const int n = bytes - offset < chunk ? bytes - offset : chunk;
    const uint8_t descriptor = offset == 0 ? 0x10 : 0x00;
    const int r = rtp_pack::Send(p, &descriptor, 1, frame + offset, n, offset + n == bytes);
    if (r != 0) return r;
    offset += n;
  }
  return 0;
}

// VP9: a one-byte descriptor with B on the first and E on the last packet.
int Vp9Input(void* packer, const void* data, int bytes, uint32_t timestamp) {
  rtp_pack::Packer* p = SimpleBegin(packer, timestamp);
  const uint8_t* frame = static_cast<const uint8_t*>(data);
  const int chunk = p->size - 13;
  for (int offset = 0; offset < bytes;) {
    const int n = bytes - offset < chunk ? bytes - offset : chunk;
    const bool end = offset + n == bytes;
    const uint8_t descriptor = static_cast<uint8_t>((offset == 0 ? 0x08 : 0) | (end ? 0x04 : 0));
    const int r = rtp_pack::Send(p, &descriptor, 1, frame + offset, n, end);
    if (r != 0) return r;
    offset += n;
  }
  return 0;
}

// MP4V-ES (RFC 3016): no payload header.
int Mp4vInput(void* packer, const void* data, int bytes, uint32_t timestamp) {
  rtp_pack::Packer* p = SimpleBegin(packer, timestamp);
  return rtp_pack::Split(p, static_cast<const uint8_t*>(data), bytes, p->size - RTP_FIXED_HEADER, 1);
}

// MP4A-LATM (RFC 3016): the first packet starts with PayloadLengthInfo.
int LatmInput(void* packer, const void* data, int bytes, uint32_t timestamp) {
  rtp_pack::Packer* p = SimpleBegin(packer, timestamp);
  if (bytes <= 0) return 0;
  const int header = bytes / 255 + 1;
  if (header > 400) return -7;
  uint8_t info[400];
  memset(info, 255, header - 1);
  info[header - 1] = static_cast<uint8_t>(bytes % 255);

  const uint8_t* frame = static_cast<const uint8_t*>(data);
  const int first = p->size - RTP_FIXED_HEADER - header;
  if (first <= 0) return -1;
  const int n = bytes < first ? bytes : first;
  int r = rtp_pack::Send(p, info, header, frame, n, n == bytes);
  if (r != 0) return r;
  return rtp_pack::Split(p, frame + n, bytes - n, p->size - RTP_FIXED_HEADER, 1);
}

// mpeg4-generic (RFC 3640, AAC-hbr): AU-headers-length 16 and one AU header
// of a 13-bit size and a 3-bit index on every packet.
int GenericInput(void* packer, const void* data, int bytes, uint32_t timestamp) {
  rtp_pack::Packer* p = SimpleBegin(packer, timestamp);
  // A size that needs more than 13 bits would reach the receiver cut short.
  if (bytes >= (1 << 13)) return -1;
  const uint8_t head[4] = {0x00, 0x10, static_cast<uint8_t>(bytes >> 5), static_cast<uint8_t>((bytes & 0x1F) << 3)};
  const uint8_t* frame = static_cast<const uint8_t*>(data);
  const int chunk = p->size - 16;
  for (int offset = 0; offset < bytes;) {
    const int n = bytes - offset < chunk ? bytes - offset : chunk;
    const int r = rtp_pack::Send(p, head, 4, frame + offset, n, offset + n == bytes);
    if (r != 0) return r;
    offset += n;
  }
  return 0;
}

// Transport or program stream: no payload header, no marker.
int TsInput(void* packer, const void* data, int bytes, uint32_t timestamp) {
  rtp_pack::Packer* p = SimpleBegin(packer, timestamp);
  return rtp_pack::Split(p, static_cast<const uint8_t*>(data), bytes, p->size - RTP_FIXED_HEADER, 0);
}

void* TsCreate(int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler, void* cbparam) {
  if (payload == 33) {
    // Whole 188-byte transport packets only.
    const int packets = (size - RTP_FIXED_HEADER) / 188;
    if (packets < 1) return nullptr;
    size = RTP_FIXED_HEADER + packets * 188;
  }
  return SimpleCreate(size, payload, seq, ssrc, handler, cbparam);
}

const rtp_payload_encoder_t kVp8 = {SimpleCreate, rtp_pack::Destroy, rtp_pack::GetInfo, Vp8Input};
const rtp_payload_encoder_t kVp9 = {SimpleCreate, rtp_pack::Destroy, rtp_pack::GetInfo, Vp9Input};
const rtp_payload_encoder_t kMp4v = {SimpleCreate, rtp_pack::Destroy, rtp_pack::GetInfo, Mp4vInput};
const rtp_payload_encoder_t kLatm = {SimpleCreate, rtp_pack::Destroy, rtp_pack::GetInfo, LatmInput};
const rtp_payload_encoder_t kGeneric = {SimpleCreate, rtp_pack::Destroy, rtp_pack::GetInfo, GenericInput};
const rtp_payload_encoder_t kTs = {TsCreate, rtp_pack::Destroy, rtp_pack::GetInfo, TsInput};
const rtp_payload_encoder_t kCommon = {SimpleCreate, rtp_pack::Destroy, rtp_pack::GetInfo, TsInput};

}  // namespace

extern "C" {
const rtp_payload_encoder_t* rtp_vp8_encode(void) { return &kVp8; }
const rtp_payload_encoder_t* rtp_vp9_encode(void) { return &kVp9; }
const rtp_payload_encoder_t* rtp_mp4v_es_encode(void) { return &kMp4v; }
const rtp_payload_encoder_t* rtp_mp4a_latm_encode(void) { return &kLatm; }
const rtp_payload_encoder_t* rtp_mpeg4_generic_encode(void) { return &kGeneric; }
const rtp_payload_encoder_t* rtp_ts_encode(void) { return &kTs; }
const rtp_payload_encoder_t* rtp_common_encode(void) { return &kCommon; }
}
