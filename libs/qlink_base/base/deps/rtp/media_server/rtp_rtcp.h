/* RTCP packets of a session: compound parsing into messages, the packets the
   session builds, and the report interval (RFC 3550 A.7). */
#pragma once

#include <stdint.h>

#include "rtp_member.h"
#include "rtp_session.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  RTCP_SR = 200,
  RTCP_RR = 201,
  RTCP_SDES = 202,
  RTCP_BYE = 203,
  RTCP_APP = 204,
  RTCP_RTPFB = 205,
  RTCP_PSFB = 206,
  RTCP_XR = 207,
};

/* Transport-layer feedback formats. */
enum {
  RTCP_RTPFB_NACK = 1,
  RTCP_RTPFB_TMMBR = 3,
  RTCP_RTPFB_TMMBN = 4,
  RTCP_RTPFB_TLLEI = 7,
  RTCP_RTPFB_ECN = 8,
  RTCP_RTPFB_PS = 9,
  RTCP_RTPFB_DBI = 10,
  RTCP_RTPFB_CCFB = 11,
  RTCP_RTPFB_TCC01 = 15,
};

/* Payload-specific feedback formats. */
enum {
  RTCP_PSFB_PLI = 1,
  RTCP_PSFB_SLI = 2,
  RTCP_PSFB_RPSI = 3,
  RTCP_PSFB_FIR = 4,
  RTCP_PSFB_TSTR = 5,
  RTCP_PSFB_TSTN = 6,
  RTCP_PSFB_VBCM = 7,
  RTCP_PSFB_PSLEI = 8,
  RTCP_PSFB_LRR = 10,
  RTCP_PSFB_REMB = 15,
};

/* Extended report block types. */
enum {
  RTCP_XR_LRLE = 1,
  RTCP_XR_DRLE = 2,
  RTCP_XR_PRT = 3,
  RTCP_XR_RRT = 4,
  RTCP_XR_DLRR = 5,
  RTCP_XR_ECN = 13,
};

/* First word of an RTCP packet, low bits first. */
typedef struct rtcp_header_t {
  uint32_t v : 2;
  uint32_t p : 1;
  uint32_t rc : 5; /* count or format */
  uint32_t pt : 8;
  uint32_t length : 16; /* 32-bit words minus one */
} rtcp_header_t;

typedef struct rtcp_rb_t {
  uint32_t ssrc;
  uint32_t fraction : 8;
  uint32_t cumulative : 24;
  uint32_t exthsn;
  uint32_t jitter;
  uint32_t lsr;
  uint32_t dlsr;
} rtcp_rb_t;

typedef struct rtcp_bye_t {
  const void* bye; /* reason, null when absent */
  int bytes;
} rtcp_bye_t;

typedef struct rtcp_app_t {
  uint8_t subtype;
  char name[4];
  const void* data;
  int bytes;
} rtcp_app_t;

typedef struct rtcp_nack_t {
  uint16_t pid;
  uint16_t blp;
} rtcp_nack_t;

typedef struct rtcp_tmmbr_t {
  uint32_t ssrc;
  uint32_t exp : 6;
  uint32_t mantissa : 17;
  uint32_t overhead : 9;
} rtcp_tmmbr_t;

typedef struct rtcp_ecn_t {
  uint32_t ext_highest_seq;
  uint32_t ect[2];
  uint16_t ect_ce_counter;
  uint16_t not_ect_counter;
  uint16_t lost_packets_counter;
  uint16_t duplication_counter;
} rtcp_ecn_t;

/* PAUSE/RESUME entry. */
typedef struct rtcp_ps_t {
  uint32_t target;
  uint32_t type : 4;
  uint32_t res : 4;
  uint32_t len : 8; /* parameter words */
  uint32_t pauseid : 16;
  const void* payload;
} rtcp_ps_t;

/* Delay budget information. */
typedef struct rtcp_dbi_t {
  uint32_t delay : 16;
  uint32_t s : 1;
  uint32_t q : 1;
} rtcp_dbi_t;

/* Congestion-control report; transport-wide feedback reuses it with ecn =
   status symbol (0 not received, 1 small, 2 large delta) and ato = receive
   delta in milliseconds (a signed 16-bit value). */
typedef struct rtcp_ccfb_t {
  uint32_t seq : 16;
  uint32_t received : 1;
  uint32_t ecn : 2;
  uint16_t ato;
} rtcp_ccfb_t;

typedef struct rtcp_sli_t {
  uint32_t first : 13;
  uint32_t number : 13;
  uint32_t picture_id : 6;
} rtcp_sli_t;

typedef struct rtcp_rpsi_t {
  uint8_t pt;
  uint32_t len; /* bits */
  const void* payload;
} rtcp_rpsi_t;

typedef struct rtcp_fir_t {
  uint32_t ssrc;
  uint8_t sn;
} rtcp_fir_t;

typedef struct rtcp_tstr_t {
  uint32_t ssrc;
  uint32_t sn : 8;
  uint32_t reserved : 19;
  uint32_t index : 5;
} rtcp_tstr_t;

typedef struct rtcp_vbcm_t {
  uint32_t ssrc;
  uint32_t sn : 8;
  uint32_t zero : 1;
  uint32_t pt : 7;
  uint32_t len : 16; /* bytes */
  const void* payload;
} rtcp_vbcm_t;

typedef struct rtcp_lrr_t {
  uint32_t ssrc;
  uint64_t sn : 8;
  uint64_t c : 1;
  uint64_t payload : 7;
  uint64_t reserved : 16;
  uint64_t reserved2 : 5;
  uint64_t ttid : 3;
  uint64_t tlid : 8;
  uint64_t reserved3 : 5;
  uint64_t ctid : 3;
  uint64_t clid : 8;
} rtcp_lrr_t;

typedef struct rtcp_remb_t {
  uint32_t ssrc;
  uint32_t exp : 6;
  uint32_t mantissa : 18;
} rtcp_remb_t;

typedef struct rtcp_dlrr_t {
  uint32_t ssrc;
  uint32_t lrr;
  uint32_t dlrr;
} rtcp_dlrr_t;

typedef struct rtcp_xr_ecn_t {
  uint32_t ssrc;
  uint32_t ect[2];
  uint16_t ect_ce_counter;
  uint16_t not_ect_counter;
  uint16_t lost_packets_counter;
  uint16_t duplication_counter;
} rtcp_xr_ecn_t;

/* Item arrays belong to the parser and live only during the callback. */
typedef struct rtcp_rtpfb_t {
  uint32_t media;
  union {
    struct {
      rtcp_nack_t* nack;
      int count;
    } nack; /* NACK, TLLEI */
    struct {
      rtcp_tmmbr_t* tmmbr;
      int count;
    } tmmbr; /* TMMBR, TMMBN */
    rtcp_ecn_t ecn;
    rtcp_ps_t ps;
    rtcp_dbi_t dbi;
    struct {
      rtcp_ccfb_t* ccfb;
      int count;
      uint32_t timestamp;
      uint16_t begin;
      uint32_t ssrc;
    } ccfb;
    struct {
      rtcp_ccfb_t* ccfb;
      int count;
      int32_t ref_time; /* 24-bit signed */
      uint32_t seq : 16;
      uint32_t fb_count : 8;
    } tcc01;
  } u;
} rtcp_rtpfb_t;

typedef struct rtcp_psfb_t {
  uint32_t media;
  union {
    struct {
      rtcp_sli_t* sli;
      int count;
    } sli;
    rtcp_rpsi_t rpsi;
    struct {
      rtcp_fir_t* fir;
      int count;
    } fir;
    struct {
      rtcp_tstr_t* tstr;
      int count;
    } tstr; /* TSTR, TSTN */
    rtcp_vbcm_t vbcm;
    struct {
      uint32_t* ssrc;
      int count;
    } pslei;
    struct {
      rtcp_lrr_t* lrr;
      int count;
    } lrr;
    struct {
      rtcp_remb_t* remb;
      int count;
    } remb;
  } u;
} rtcp_psfb_t;

typedef struct rtcp_xr_t {
  union {
    struct {
      uint32_t source;
      uint16_t begin;
      uint16_t end;
      const uint8_t* bitmap; /* most significant bit first, from begin */
      int count;             /* end - begin */
    } rle;
    struct {
      uint32_t source;
      uint16_t begin;
      uint16_t end;
      const uint32_t* timestamp;
      int count;
    } prt;
    uint64_t rrt; /* NTP timestamp */
    struct {
      rtcp_dlrr_t* dlrr;
      int count;
    } dlrr;
    rtcp_xr_ecn_t ecn;
  } u;
} rtcp_xr_t;

typedef struct rtcp_msg_t {
  uint32_t type; /* packet type, feedback format or XR block type in bits 8..15 */
  uint32_t ssrc;
  union {
    rtcp_rb_t rr;
    rtcp_sdes_item_t sdes;
    rtcp_bye_t bye;
    rtcp_app_t app;
    rtcp_rtpfb_t rtpfb;
    rtcp_psfb_t psfb;
    rtcp_xr_t xr;
  } u;
} rtcp_msg_t;

/* Session entry points. */
int rtp_onreceived_rtcp(rtp_session_t* session, const void* data, int bytes);
int rtp_rtcp_report(rtp_session_t* session, void* data, int bytes);
int rtp_rtcp_bye(rtp_session_t* session, void* data, int bytes);
int rtp_rtcp_app(rtp_session_t* session, void* data, int bytes, const char name[4], const void* app, int len);
int rtp_rtcp_rtpfb(rtp_session_t* session, void* data, int bytes, int format, const rtcp_rtpfb_t* fb);
int rtp_rtcp_psfb(rtp_session_t* session, void* data, int bytes, int format, const rtcp_psfb_t* fb);
int rtp_rtcp_xr(rtp_session_t* session, void* data, int bytes, int block, const rtcp_xr_t* xr);
/* Milliseconds until the next report. */
uint32_t rtp_rtcp_interval(rtp_session_t* session);

/* Walks a compound packet; messages go to the session's on_rtcp. 0. */
int rtcp_input_rtcp(rtp_session_t* session, const void* data, int bytes);

/* Parsers: the decoded header and the packet body after its first word. */
void rtcp_sr_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);
void rtcp_rr_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);
void rtcp_sdes_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);
void rtcp_bye_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);
void rtcp_app_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);
void rtcp_rtpfb_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);
void rtcp_psfb_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);
void rtcp_xr_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes);

/* Builders return the packet size; a buffer below the packet's minimum gets
   nothing written and the size needed is returned. */
int rtcp_sr_pack(rtp_session_t* session, uint8_t* ptr, int bytes);
int rtcp_rr_pack(rtp_session_t* session, uint8_t* ptr, int bytes);
/* 24, or 0 when bytes < 24. Moves the member's report priors. */
int rtcp_report_block(rtp_member_t* member, uint8_t* ptr, int bytes);
/* 0 when the own member has no CNAME. */
int rtcp_sdes_pack(rtp_session_t* session, uint8_t* ptr, int bytes);
int rtcp_bye_pack(rtp_session_t* session, uint8_t* ptr, int bytes);
int rtcp_app_pack(rtp_session_t* session, uint8_t* ptr, int bytes, const char name[4], const void* app, int len);
/* -1 for a format outside 1..15 or one not built. */
int rtcp_rtpfb_pack(rtp_session_t* session, uint8_t* ptr, int bytes, int format, const rtcp_rtpfb_t* fb);
int rtcp_psfb_pack(rtp_session_t* session, uint8_t* ptr, int bytes, int format, const rtcp_psfb_t* fb);
/* -1 for block types other than RRT, DLRR and ECN summary. */
int rtcp_xr_pack(rtp_session_t* session, uint8_t* ptr, int bytes, int block, const rtcp_xr_t* xr);

/* Seconds until the next report, randomised (RFC 3550 A.7). */
double rtcp_interval(int members, int senders, int we_sent, int initial, double rtcp_bw, double avg_rtcp_size);

#ifdef __cplusplus
}
#endif
