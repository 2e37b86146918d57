/* Frame assembly shared by the unpackers that gather whole frames: loss
   tracking by sequence number, frame ends by timestamp, and the frame buffer. */
#pragma once

#include <stdint.h>

#include "rtp_packet.h"
#include "rtp_payload.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RTP_PAYLOAD_FLAG_PACKET_LOST 0x0100
#define RTP_PAYLOAD_MAX_SIZE (10 * 1024 * 1024)

typedef struct rtp_payload_helper_t {
  rtp_payload_t handler;
  void* cbparam;
  int lost; /* the frame being assembled is incomplete */
  uint16_t seq;
  uint32_t timestamp;
  uint8_t* ptr;
  int size;
  int capacity;
  int maxsize;
  int flags; /* -1 until the first packet */
} rtp_payload_helper_t;

void* rtp_payload_helper_create(const rtp_payload_t* handler, void* cbparam);
void rtp_payload_helper_destroy(void* helper);
/* Loss and timestamp bookkeeping; ends the previous frame on a new timestamp. 0. */
int rtp_payload_check(rtp_payload_helper_t* helper, const rtp_packet_t* pkt);
/* Appends the packet's payload: 0, -22 beyond the largest frame, -12. */
int rtp_payload_write(rtp_payload_helper_t* helper, const rtp_packet_t* pkt);
/* Ends the frame: the packet callback's result, or 0. */
int rtp_payload_onframe(rtp_payload_helper_t* helper);

#ifdef __cplusplus
}
#endif
