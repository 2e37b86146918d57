#include "rtp_payload.h"

#include <stdlib.h>
#include <strings.h>

#include "rtp_packet.h"

namespace {

struct NamedEncoder {
  const char* name;
  const rtp_payload_encoder_t* (*encoder)();
  const rtp_payload_decoder_t* (*decoder)();
};

const NamedEncoder kByName[] = {
    {"H264", rtp_h264_encode, rtp_h264_decode},
    {"H265", rtp_h265_encode, rtp_h265_decode},
    {"HEVC", rtp_h265_encode, rtp_h265_decode},
    {"H266", rtp_h266_encode, rtp_h266_decode},
    {"MP4V-ES", rtp_mp4v_es_encode, rtp_mp4v_es_decode},
    {"MPEG4", rtp_mp4v_es_encode, rtp_mp4v_es_decode},
    {"MP4A-LATM", rtp_mp4a_latm_encode, rtp_mp4a_latm_decode},
    {"mpeg4-generic", rtp_mpeg4_generic_encode, rtp_mpeg4_generic_decode},
    {"VP8", rtp_vp8_encode, rtp_vp8_decode},
    {"VP9", rtp_vp9_encode, rtp_vp9_decode},
    {"AV1", rtp_av1_encode, rtp_av1_decode},
    {"MP2P", rtp_ts_encode, rtp_ps_decode},
    {"PS", rtp_ts_encode, rtp_ps_decode},
    {"MP1S", rtp_ts_encode, rtp_ts_decode},
    {"opus", rtp_common_encode, rtp_common_decode},
    {"G726-16", rtp_common_encode, rtp_common_decode},
    {"G726-24", rtp_common_encode, rtp_common_decode},
    {"G726-32", rtp_common_encode, rtp_common_decode},
    {"G726-40", rtp_common_encode, rtp_common_decode},
    {"G7221", rtp_common_encode, rtp_common_decode},
};

const rtp_payload_encoder_t* EncoderByPayloadType(int payload) {
  switch (payload) {
    case 0:
    case 8:
    case 9:
    case 18:
      return rtp_common_encode();
    case 14:
    case 32:
      return rtp_mpeg1or2es_encode();
    case 33:
      return rtp_ts_encode();
    case 35:
      return rtp_av1_encode();
    default:
      return nullptr;
  }
}

const rtp_payload_decoder_t* DecoderByPayloadType(int payload) {
  switch (payload) {
    case 0:
    case 8:
    case 9:
    case 18:
      return rtp_common_decode();
    case 14:
    case 32:
      return rtp_mpeg1or2es_decode();
    case 33:
      return rtp_ts_decode();
    case 35:
      return rtp_av1_decode();
    default:
      return nullptr;
  }
}

}  // namespace

extern "C" {

int rtp_payload_find(int payload, const char* encoding, rtp_payload_coder_t* coder) {
  const rtp_payload_encoder_t* encoder = nullptr;
  const rtp_payload_decoder_t* decoder = nullptr;
  if (payload >= 96 && encoding) {
    for (const NamedEncoder& entry : kByName)
      if (strcasecmp(encoding, entry.name) == 0) {
        encoder = entry.encoder();
        decoder = entry.decoder();
        break;
      }
  } else {
    encoder = EncoderByPayloadType(payload);
    decoder = DecoderByPayloadType(payload);
  }
  if (!encoder) return -1;
  coder->encoder = encoder;
  coder->decoder = decoder;
  return 0;
}

rtp_payload_coder_t* rtp_payload_encode_create(int payload, const char* encoding, uint16_t seq, uint32_t ssrc,
                                               const rtp_payload_t* handler, void* cbparam) {
  const int size = rtp_packet_getsize();
  rtp_payload_coder_t* coder = static_cast<rtp_payload_coder_t*>(calloc(1, sizeof(rtp_payload_coder_t)));
  if (!coder) return nullptr;
  if (rtp_payload_find(payload, encoding, coder) != 0 ||
      !(coder->packer = coder->encoder->create(size, static_cast<uint8_t>(payload), seq, ssrc, handler, cbparam))) {
    free(coder);
    return nullptr;
  }
  return coder;
}

void rtp_payload_encode_destroy(rtp_payload_coder_t* coder) {
  if (!coder) return;
  if (coder->packer) coder->encoder->destroy(coder->packer);
  free(coder);
}

void rtp_payload_encode_getinfo(rtp_payload_coder_t* coder, uint16_t* seq, uint32_t* timestamp) {
  coder->encoder->get_info(coder->packer, seq, timestamp);
}

int rtp_payload_encode_input(rtp_payload_coder_t* coder, const void* data, int bytes, uint32_t timestamp) {
  return coder->encoder->input(coder->packer, data, bytes, timestamp);
}

rtp_payload_coder_t* rtp_payload_decode_create(int payload, const char* encoding, const rtp_payload_t* handler,
                                               void* cbparam) {
  rtp_payload_coder_t* coder = static_cast<rtp_payload_coder_t*>(calloc(1, sizeof(rtp_payload_coder_t)));
  if (!coder) return nullptr;
  if (rtp_payload_find(payload, encoding, coder) != 0 || !coder->decoder ||
      !(coder->packer = coder->decoder->create(handler, cbparam))) {
    free(coder);
    return nullptr;
  }
  return coder;
}

void rtp_payload_decode_destroy(rtp_payload_coder_t* coder) {
  if (!coder) return;
  if (coder->packer) coder->decoder->destroy(coder->packer);
  free(coder);
}

int rtp_payload_decode_input(rtp_payload_coder_t* coder, const void* packet, int bytes) {
  if (!coder) return -22;
  return coder->decoder->input(coder->packer, packet, bytes);
}

}  // extern "C"
