/* One RTP packet as a record (RFC 3550 section 5.1) and the process-wide
   packet size. The record never owns memory: extension and payload point
   into the caller's buffer. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RTP_VERSION 2
#define RTP_FIXED_HEADER 12

/* First word of the header, low bits first. */
typedef struct rtp_header_t {
  uint32_t v : 2;
  uint32_t p : 1;
  uint32_t x : 1;
  uint32_t cc : 4;
  uint32_t m : 1;
  uint32_t pt : 7;
  uint32_t seq : 16;
} rtp_header_t;

typedef struct rtp_packet_t {
  rtp_header_t rtp;
  uint32_t timestamp;
  uint32_t ssrc;
  uint32_t csrc[16];
  const void* extension; /* after the 4-byte extension header */
  uint16_t extlen;       /* bytes, a multiple of 4 */
  uint16_t extprofile;
  const void* payload;
  int payloadlen; /* padding excluded */
} rtp_packet_t;

/* 0, or -1 without touching the record when the bytes are not a whole
   version-2 packet (every length is checked against bytes). */
int rtp_packet_deserialize(rtp_packet_t* pkt, const void* data, int bytes);

/* Header size written, or -1. */
int rtp_packet_serialize_header(const rtp_packet_t* pkt, void* data, int bytes);

/* Header plus payload written, or -1. */
int rtp_packet_serialize(const rtp_packet_t* pkt, void* data, int bytes);

int rtp_packet_getsize_exclude_payload(const rtp_packet_t* pkt);

/* Largest packet a packer may produce, header included (1434 unless set).
   Values below 565 become 564; the value set is returned. */
int rtp_packet_getsize(void);
int rtp_packet_setsize(int bytes);

#ifdef __cplusplus
}
#endif
