/* An RTP session: the own source, every known source and the receive
   statistics of RFC 3550 (appendices A.1, A.3 and A.8). */
#pragma once

#include <stdint.h>

#include "rtp_member.h"

#ifdef __cplusplus
extern "C" {
#endif

struct rtcp_msg_t;

typedef struct rtp_event_t {
  void (*on_rtcp)(void* param, const struct rtcp_msg_t* msg);
} rtp_event_t;

enum { RTP_SENDER = 1, RTP_RECEIVER = 2 };

typedef struct rtp_session_t {
  rtp_event_t handler;
  void* cbparam;
  rtp_member_list_t* members; /* every known source, own member first */
  rtp_member_list_t* senders; /* sources from which RTP, SR or feedback arrived */
  rtp_member_t* self;
  int avg_rtcp_size;
  int rtcp_bw;
  int rtcp_cycle; /* 0..23, selects the optional SDES item */
  int frequency;
  int init;
  int role;
} rtp_session_t;

rtp_session_t* rtp_create(const rtp_event_t* handler, void* param, uint32_t ssrc, uint32_t timestamp, int frequency,
                          int bandwidth, int sender);
int rtp_destroy(rtp_session_t* session);

/* 0, or -1 for an undecodable packet (the role is sender either way). */
int rtp_onsend(rtp_session_t* session, const void* data, int bytes);
/* 1 counted, 0 not counted, -1 undecodable or no memory. */
int rtp_onreceived(rtp_session_t* session, const void* data, int bytes);

/* The CNAME / NAME item of a source in the member list, or null when the
   source is unknown or has no such item. */
const rtcp_sdes_item_t* rtp_get_cname(rtp_session_t* session, uint32_t ssrc);
const rtcp_sdes_item_t* rtp_get_name(rtp_session_t* session, uint32_t ssrc);
/* Stores the own CNAME and NAME; a text of 256 bytes or more is skipped. */
int rtp_set_info(rtp_session_t* session, const char* cname, const char* name);

rtp_member_t* rtp_member_fetch(rtp_session_t* session, uint32_t ssrc);
rtp_member_t* rtp_sender_fetch(rtp_session_t* session, uint32_t ssrc);

/* Microseconds of the monotonic clock. */
uint64_t rtpclock(void);
uint64_t clock2ntp(uint64_t clock);
uint64_t ntp2clock(uint64_t ntp);
uint32_t rtp_ssrc(void);

#ifdef __cplusplus
}
#endif
