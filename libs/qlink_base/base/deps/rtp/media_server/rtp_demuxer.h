/* A self-contained receive path for one RTP stream: RTP and RTCP datagrams
   of one port in, reordered and rebuilt frames out, receiver reports on the
   RTCP interval. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct rtp_demuxer_t rtp_demuxer_t;

/* One rebuilt frame, as the unpacker's packet callback (flags 0x0100 after
   a loss). */
typedef int (*rtp_demuxer_onpacket)(void* param, const void* packet, int bytes, uint32_t timestamp, int flags);

/* jitter: milliseconds the reorder queue waits; frequency 0: 90000 Hz. */
rtp_demuxer_t* rtp_demuxer_create(int jitter, int frequency, int payload, const char* encoding,
                                  rtp_demuxer_onpacket onpacket, void* param);
int rtp_demuxer_destroy(rtp_demuxer_t* demuxer);

/* RTCP (second byte 192..223): its packet type. RTP: 0 after the released
   packets went through, the queue's refusal (-1, -7), the unpacker's
   negative result, -22 for a datagram under 12 or over 10 MiB bytes, -12
   for an undecodable packet or no memory. */
int rtp_demuxer_input(rtp_demuxer_t* demuxer, const void* data, int bytes);

/* Bytes of a receiver report written into data, or 0 before it is due. */
int rtp_demuxer_rtcp(rtp_demuxer_t* demuxer, void* data, int bytes);

#ifdef __cplusplus
}
#endif
