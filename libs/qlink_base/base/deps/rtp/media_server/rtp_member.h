/* RTP sources (members) of a session and ordered lists of them. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  RTCP_SDES_END = 0,
  RTCP_SDES_CNAME = 1,
  RTCP_SDES_NAME = 2,
  RTCP_SDES_EMAIL = 3,
  RTCP_SDES_PHONE = 4,
  RTCP_SDES_LOC = 5,
  RTCP_SDES_TOOL = 6,
  RTCP_SDES_NOTE = 7,
  RTCP_SDES_PRIVATE = 8,
};

/* One SDES item; data is not NUL-terminated. */
typedef struct rtcp_sdes_item_t {
  uint8_t pt;
  uint8_t len;
  uint8_t* data;
} rtcp_sdes_item_t;

/* The sender information of a source's last sender report. */
typedef struct rtcp_sr_t {
  uint32_t ssrc;
  uint32_t ntpmsw;
  uint32_t ntplsw;
  uint32_t rtpts;
  uint32_t spc;
  uint32_t soc;
} rtcp_sr_t;

typedef struct rtp_member_t {
  int32_t ref;
  uint32_t ssrc;
  rtcp_sr_t rtcp_sr;
  rtcp_sdes_item_t sdes[9];
  uint64_t rtcp_clock;

  uint16_t rtp_seq;       /* highest sequence number seen */
  uint32_t rtp_timestamp; /* of the last packet sent or received */
  uint64_t rtp_clock;     /* rtpclock of that packet */
  uint32_t rtp_packets;
  uint64_t rtp_bytes;

  double jitter;
  uint32_t rtp_packets0; /* packets at the last report block */
  uint32_t rtp_expected0;

  uint16_t rtp_probation;
  uint16_t rtp_seq_base;
  uint32_t rtp_seq_bad;
  uint32_t rtp_seq_cycles; /* wraps, times 65536 */
} rtp_member_t;

rtp_member_t* rtp_member_create(uint32_t ssrc);
void rtp_member_addref(rtp_member_t* member);
void rtp_member_release(rtp_member_t* member);
/* 0, or -1 for an item number of 9 or more, 256 bytes or more, or no memory. */
int rtp_member_setvalue(rtp_member_t* member, int item, const uint8_t* data, int bytes);

typedef struct rtp_member_list_t {
  rtp_member_t* members[2];
  rtp_member_t** ptr; /* entries from the third on */
  int count;
  int capacity; /* of ptr */
} rtp_member_list_t;

rtp_member_list_t* rtp_member_list_create(void);
void rtp_member_list_destroy(rtp_member_list_t* list);
int rtp_member_list_count(rtp_member_list_t* list);
rtp_member_t* rtp_member_list_get(rtp_member_list_t* list, int index);
rtp_member_t* rtp_member_list_find(rtp_member_list_t* list, uint32_t ssrc);
/* 0, or -12 when the list cannot grow. */
int rtp_member_list_add(rtp_member_list_t* list, rtp_member_t* member);
/* 0, or -1 when no entry has the ssrc. */
int rtp_member_list_delete(rtp_member_list_t* list, uint32_t ssrc);

#ifdef __cplusplus
}
#endif
