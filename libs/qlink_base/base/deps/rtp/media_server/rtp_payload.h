/* Payload packers: the callback record, the operation tables, the choice of
   packer by payload type and encoding name, and the coder that binds them. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct rtp_payload_t {
  /* A buffer for one RTP packet (packers only). */
  void* (*alloc)(void* param, int bytes);
  void (*free)(void* param, void* packet);
  /* Packers: one complete RTP packet, flags 0. A non-zero result stops the
     packer and is returned by it. */
  int (*packet)(void* param, const void* packet, int bytes, uint32_t timestamp, int flags);
} rtp_payload_t;

typedef struct rtp_payload_encoder_t {
  void* (*create)(int size, uint8_t payload, uint16_t seq, uint32_t ssrc, const rtp_payload_t* handler,
                  void* cbparam);
  void (*destroy)(void* packer);
  /* Inside the packet callback: that packet's sequence number. */
  void (*get_info)(void* packer, uint16_t* seq, uint32_t* timestamp);
  int (*input)(void* packer, const void* data, int bytes, uint32_t timestamp);
} rtp_payload_encoder_t;

typedef struct rtp_payload_decoder_t {
  void* (*create)(const rtp_payload_t* handler, void* cbparam);
  void (*destroy)(void* unpacker);
  int (*input)(void* unpacker, const void* packet, int bytes);
} rtp_payload_decoder_t;

typedef struct rtp_payload_coder_t {
  const rtp_payload_encoder_t* encoder;
  const rtp_payload_decoder_t* decoder;
  void* packer;
} rtp_payload_coder_t;

const rtp_payload_encoder_t* rtp_h264_encode(void);
const rtp_payload_encoder_t* rtp_h265_encode(void);
const rtp_payload_encoder_t* rtp_h266_encode(void);
const rtp_payload_encoder_t* rtp_av1_encode(void);
const rtp_payload_encoder_t* rtp_vp8_encode(void);
const rtp_payload_encoder_t* rtp_vp9_encode(void);
const rtp_payload_encoder_t* rtp_mp4v_es_encode(void);
const rtp_payload_encoder_t* rtp_mp4a_latm_encode(void);
const rtp_payload_encoder_t* rtp_mpeg4_generic_encode(void);
const rtp_payload_encoder_t* rtp_mpeg1or2es_encode(void);
const rtp_payload_encoder_t* rtp_ts_encode(void);
const rtp_payload_encoder_t* rtp_common_encode(void);

const rtp_payload_decoder_t* rtp_h264_decode(void);
const rtp_payload_decoder_t* rtp_h265_decode(void);
const rtp_payload_decoder_t* rtp_h266_decode(void);
const rtp_payload_decoder_t* rtp_av1_decode(void);
const rtp_payload_decoder_t* rtp_vp8_decode(void);
const rtp_payload_decoder_t* rtp_vp9_decode(void);
const rtp_payload_decoder_t* rtp_mp4v_es_decode(void);
const rtp_payload_decoder_t* rtp_mp4a_latm_decode(void);
const rtp_payload_decoder_t* rtp_mpeg4_generic_decode(void);
const rtp_payload_decoder_t* rtp_mpeg1or2es_decode(void);
const rtp_payload_decoder_t* rtp_ps_decode(void);
const rtp_payload_decoder_t* rtp_ts_decode(void);
const rtp_payload_decoder_t* rtp_common_decode(void);

/* 0 with the tables set, or -1. Dynamic payload types (96 and up) with a name
   choose by name; otherwise the payload type decides. */
int rtp_payload_find(int payload, const char* encoding, rtp_payload_coder_t* coder);

/* The packer reads the process-wide packet size once, here. */
rtp_payload_coder_t* rtp_payload_encode_create(int payload, const char* encoding, uint16_t seq, uint32_t ssrc,
                                               const rtp_payload_t* handler, void* cbparam);
void rtp_payload_encode_destroy(rtp_payload_coder_t* coder);
void rtp_payload_encode_getinfo(rtp_payload_coder_t* coder, uint16_t* seq, uint32_t* timestamp);

/* Unpackers deliver whole frames (NAL units for H.264/H.265/H.266) through
   the packet callback, flags 0 or 0x0100 after a loss; alloc and free may be
   null. */
rtp_payload_coder_t* rtp_payload_decode_create(int payload, const char* encoding, const rtp_payload_t* handler,
                                               void* cbparam);
void rtp_payload_decode_destroy(rtp_payload_coder_t* coder);
/* 1 used, 0 discarded or the frame is lost, -22 invalid, -12 memory, -1 a
   malformed payload, or the packet callback's non-zero result. */
int rtp_payload_decode_input(rtp_payload_coder_t* coder, const void* packet, int bytes);
/* 0 all packets delivered; -12 no buffer; -1 a header failed or the frame
   cannot be carried; -7 an over-long LATM frame; else the packet result. */
int rtp_payload_encode_input(rtp_payload_coder_t* coder, const void* data, int bytes, uint32_t timestamp);

/* Calls handler for each NAL unit of an H.264/H.265/H.266 access unit given
   with 4-byte or 3-byte length prefixes or as an Annex B byte stream. */
int rtp_h264_annexb_nalu(const void* h264, int bytes, int (*handler)(void* param, const uint8_t* nalu, int bytes, int last),
                         void* param);

enum { RTP_TYPE_UNKNOWN = 0, RTP_TYPE_AUDIO = 1, RTP_TYPE_VIDEO = 2, RTP_TYPE_SYSTEM = 3 };

typedef struct rtp_profile_t {
  int payload;
  int avtype;
  int channels;
  int frequency;
  char name[32];
} rtp_profile_t;

/* The static entry of payload types 0..34, or null. */
const rtp_profile_t* rtp_profile_find(int payload);

#ifdef __cplusplus
}
#endif
