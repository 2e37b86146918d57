/* Reorder queue for received RTP packets: orders them by sequence number,
   waits a bounded span of media time for a missing packet, and believes a
   large jump only after four consecutive packets. The queue owns accepted
   packets until they are read or handed to the free callback. */
#pragma once

#include <stdint.h>

#include "rtp_packet.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct rtp_queue_t rtp_queue_t;

/* Gives a packet the queue drops back to its owner. */
typedef void (*rtp_queue_free)(void* param, rtp_packet_t* pkt);

/* threshold: milliseconds of media to wait for a missing packet;
   frequency: the RTP clock rate (90000 when 0 or less). */
rtp_queue_t* rtp_queue_create(int threshold, int frequency, rtp_queue_free freepkt, void* param);
/* Every held and queued packet goes to the free callback. 0. */
int rtp_queue_destroy(rtp_queue_t* q);

/* 1 accepted (the queue owns the packet); -1 duplicate or too late and -7
   full (3000 packets) or -12 no memory: the caller keeps the packet. */
int rtp_queue_write(rtp_queue_t* q, rtp_packet_t* pkt);
/* The next packet in order, now the caller's, or null. */
rtp_packet_t* rtp_queue_read(rtp_queue_t* q);
/* Puts pkt at index (0 = oldest .. size) of the ring: 1, -7 or -12. */
int rtp_queue_insert(rtp_queue_t* q, int position, rtp_packet_t* pkt);

#ifdef __cplusplus
}
#endif
