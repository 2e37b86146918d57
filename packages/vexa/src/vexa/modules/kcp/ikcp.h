// KCP: ordered, acknowledged and retransmitted segments over a datagram path.
// Plain functions over a control block; the owner supplies the clock
// (milliseconds), the received datagrams and an output callback.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint32_t IUINT32;
typedef int32_t IINT32;

struct IQUEUEHEAD {
  IQUEUEHEAD* next;
  IQUEUEHEAD* prev;
};

struct IKCPSEG {
  IQUEUEHEAD node;
  IUINT32 conv;
  IUINT32 cmd;
  IUINT32 frg;
  IUINT32 wnd;
  IUINT32 ts;
  IUINT32 sn;
  IUINT32 una;
  IUINT32 len;
  IUINT32 resendts;
  IUINT32 rto;
  IUINT32 fastack;
  IUINT32 xmit;
  char* data;  // len bytes, allocated with the segment
};

struct IKCPCB {
  IUINT32 conv, mtu, mss, state;
  IUINT32 snd_una, snd_nxt, rcv_nxt;
  IUINT32 ssthresh;
  IINT32 rx_rttval, rx_srtt, rx_rto, rx_minrto;
  IUINT32 snd_wnd, rcv_wnd, rmt_wnd, cwnd, probe;
  IUINT32 current, interval, ts_flush, xmit;
  IUINT32 nrcv_buf, nsnd_buf;
  IUINT32 nrcv_que, nsnd_que;
  IUINT32 nodelay, updated;
  IUINT32 ts_probe, probe_wait;
  IUINT32 dead_link, incr;
  IQUEUEHEAD snd_queue;
  IQUEUEHEAD rcv_queue;
  IQUEUEHEAD snd_buf;
  IQUEUEHEAD rcv_buf;
  IUINT32* acklist;
  IUINT32 ackcount;
  IUINT32 ackblock;
  void* user;
  char* buffer;
  int fastresend;
  int fastlimit;
  int nocwnd, stream;
  int logmask;
  int (*output)(const char* buf, int len, IKCPCB* kcp, void* user);
  void (*writelog)(const char* log, IKCPCB* kcp, void* user);
};

typedef IKCPCB ikcpcb;

enum : int {
  IKCP_LOG_OUTPUT = 1,
  IKCP_LOG_INPUT = 2,
  IKCP_LOG_SEND = 4,
  IKCP_LOG_RECV = 8,
  IKCP_LOG_IN_DATA = 16,
  IKCP_LOG_IN_ACK = 32,
  IKCP_LOG_IN_PROBE = 64,
  IKCP_LOG_IN_WINS = 128,
};

enum : IUINT32 {
  IKCP_CMD_PUSH = 81,
  IKCP_CMD_ACK = 82,
  IKCP_CMD_WASK = 83,
  IKCP_CMD_WINS = 84,
  IKCP_ASK_SEND = 1,
  IKCP_ASK_TELL = 2,
  IKCP_OVERHEAD = 24,
};

// Null when memory runs out.
ikcpcb* ikcp_create(IUINT32 conv, void* user);
void ikcp_release(ikcpcb* kcp);
void ikcp_setoutput(ikcpcb* kcp, int (*output)(const char* buf, int len, ikcpcb* kcp, void* user));

// Size of the copied message; -1 nothing, -2 incomplete, -3 buffer too
// small. A negative len peeks.
int ikcp_recv(ikcpcb* kcp, char* buffer, int len);
// 0; -1 negative length; -2 too many fragments or no memory.
int ikcp_send(ikcpcb* kcp, const char* buffer, int len);
void ikcp_update(ikcpcb* kcp, IUINT32 current);
IUINT32 ikcp_check(const ikcpcb* kcp, IUINT32 current);
// 0; -1 null, short or another conversation; -2 bad length; -3 unknown command.
int ikcp_input(ikcpcb* kcp, const char* data, long size);
void ikcp_flush(ikcpcb* kcp);
int ikcp_peeksize(const ikcpcb* kcp);
int ikcp_setmtu(ikcpcb* kcp, int mtu);
int ikcp_waitsnd(const ikcpcb* kcp);
int ikcp_nodelay(ikcpcb* kcp, int nodelay, int interval, int resend, int nc);
void ikcp_log(ikcpcb* kcp, int mask, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
IUINT32 ikcp_getconv(const void* ptr);
