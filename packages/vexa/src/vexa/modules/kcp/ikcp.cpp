#include "vexa/modules/kcp/ikcp.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr IUINT32 kRtoNoDelay = 30;
constexpr IUINT32 kRtoMin = 100;
constexpr IUINT32 kRtoDef = 200;
constexpr IUINT32 kRtoMax = 60000;
constexpr IUINT32 kWndSnd = 32;
constexpr IUINT32 kWndRcv = 128;
constexpr IUINT32 kMtuDef = 1400;
constexpr IUINT32 kInterval = 100;
constexpr IUINT32 kDeadLink = 20;
constexpr IUINT32 kThreshInit = 2;
constexpr IUINT32 kThreshMin = 2;
constexpr IUINT32 kProbeInit = 7000;
constexpr IUINT32 kProbeLimit = 120000;
constexpr int kFastAckLimit = 5;
constexpr IUINT32 kMaxFragments = 127;

// Intrusive circular list.
void QueueInit(IQUEUEHEAD* h) { h->next = h->prev = h; }
bool QueueEmpty(const IQUEUEHEAD* h) { return h->next == h; }
void QueueAddTail(IQUEUEHEAD* node, IQUEUEHEAD* head) {
  node->prev = head->prev;
  node->next = head;
  head->prev->next = node;
  head->prev = node;
}
void QueueAddBefore(IQUEUEHEAD* node, IQUEUEHEAD* pos) { QueueAddTail(node, pos); }
void QueueDel(IQUEUEHEAD* node) {
  node->next->prev = node->prev;
  node->prev->next = node->next;
  node->next = node->prev = node;
}
IKCPSEG* Entry(IQUEUEHEAD* p) { return reinterpret_cast<IKCPSEG*>(reinterpret_cast<char*>(p) - offsetof(IKCPSEG, node)); }
const IKCPSEG* Entry(const IQUEUEHEAD* p) {
  return reinterpret_cast<const IKCPSEG*>(reinterpret_cast<const char*>(p) - offsetof(IKCPSEG, node));
}

IINT32 TimeDiff(IUINT32 later, IUINT32 earlier) { return static_cast<IINT32>(later - earlier); }
IUINT32 Min(IUINT32 a, IUINT32 b) { return a <= b ? a : b; }
IUINT32 Max(IUINT32 a, IUINT32 b) { return a >= b ? a : b; }
IUINT32 Bound(IUINT32 lower, IUINT32 middle, IUINT32 upper) { return Min(Max(lower, middle), upper); }

char* Encode8(char* p, uint8_t v) {
  *p = static_cast<char>(v);
  return p + 1;
}
char* Encode16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xff);
  p[1] = static_cast<char>(v >> 8);
  return p + 2;
}
char* Encode32(char* p, IUINT32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return p + 4;
}
const char* Decode8(const char* p, uint8_t* v) {
  *v = static_cast<uint8_t>(*p);
  return p + 1;
}
const char* Decode16(const char* p, uint16_t* v) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  *v = static_cast<uint16_t>(u[0] | (u[1] << 8));
  return p + 2;
}
const char* Decode32(const char* p, IUINT32* v) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  *v = static_cast<IUINT32>(u[0]) | (static_cast<IUINT32>(u[1]) << 8) | (static_cast<IUINT32>(u[2]) << 16) |
       (static_cast<IUINT32>(u[3]) << 24);
  return p + 4;
}

IKCPSEG* SegmentNew(size_t size) {
  void* mem = std::malloc(sizeof(IKCPSEG) + size);
  if (mem == nullptr) return nullptr;
  auto* seg = static_cast<IKCPSEG*>(mem);
  std::memset(seg, 0, sizeof(IKCPSEG));
  QueueInit(&seg->node);
  seg->data = reinterpret_cast<char*>(seg + 1);
  return seg;
}
void SegmentDelete(IKCPSEG* seg) { std::free(seg); }

bool CanLog(const ikcpcb* kcp, int mask) { return (mask & kcp->logmask) != 0 && kcp->writelog != nullptr; }

int Output(ikcpcb* kcp, const char* data, int size) {
  if (size == 0 || kcp->output == nullptr) return 0;
  if (CanLog(kcp, IKCP_LOG_OUTPUT)) ikcp_log(kcp, IKCP_LOG_OUTPUT, "[RO] %ld bytes", static_cast<long>(size));
  return kcp->output(data, size, kcp, kcp->user);
}

char* EncodeSeg(char* ptr, const IKCPSEG* seg) {
  ptr = Encode32(ptr, seg->conv);
  ptr = Encode8(ptr, static_cast<uint8_t>(seg->cmd));
  ptr = Encode8(ptr, static_cast<uint8_t>(seg->frg));
  ptr = Encode16(ptr, static_cast<uint16_t>(seg->wnd));
  ptr = Encode32(ptr, seg->ts);
  ptr = Encode32(ptr, seg->sn);
  ptr = Encode32(ptr, seg->una);
  ptr = Encode32(ptr, seg->len);
  return ptr;
}

IUINT32 WndUnused(const ikcpcb* kcp) { return kcp->nrcv_que < kcp->rcv_wnd ? kcp->rcv_wnd - kcp->nrcv_que : 0; }

void UpdateAck(ikcpcb* kcp, IINT32 rtt) {
  if (kcp->rx_srtt == 0) {
    kcp->rx_srtt = rtt;
    kcp->rx_rttval = rtt / 2;
  } else {
    long delta = static_cast<long>(rtt) - kcp->rx_srtt;
    if (delta < 0) delta = -delta;
    kcp->rx_rttval = static_cast<IINT32>((3L * kcp->rx_rttval + delta) / 4);
    kcp->rx_srtt = static_cast<IINT32>((7L * kcp->rx_srtt + rtt) / 8);
    if (kcp->rx_srtt < 1) kcp->rx_srtt = 1;
  }
  const IUINT32 rto = static_cast<IUINT32>(kcp->rx_srtt) + Max(kcp->interval, 4u * static_cast<IUINT32>(kcp->rx_rttval));
  kcp->rx_rto = static_cast<IINT32>(Bound(static_cast<IUINT32>(kcp->rx_minrto), rto, kRtoMax));
}

void ShrinkBuf(ikcpcb* kcp) {
  if (!QueueEmpty(&kcp->snd_buf)) {
    kcp->snd_una = Entry(kcp->snd_buf.next)->sn;
  } else {
    kcp->snd_una = kcp->snd_nxt;
  }
}

void ParseAck(ikcpcb* kcp, IUINT32 sn) {
  if (TimeDiff(sn, kcp->snd_una) < 0 || TimeDiff(sn, kcp->snd_nxt) >= 0) return;
  for (IQUEUEHEAD* p = kcp->snd_buf.next; p != &kcp->snd_buf; p = p->next) {
    IKCPSEG* seg = Entry(p);
    if (sn == seg->sn) {
      QueueDel(p);
      SegmentDelete(seg);
      kcp->nsnd_buf--;
      break;
    }
    if (TimeDiff(sn, seg->sn) < 0) break;
  }
}

void ParseUna(ikcpcb* kcp, IUINT32 una) {
  IQUEUEHEAD* p = kcp->snd_buf.next;
  while (p != &kcp->snd_buf) {
    IKCPSEG* seg = Entry(p);
    IQUEUEHEAD* next = p->next;
    if (TimeDiff(una, seg->sn) <= 0) break;
    QueueDel(p);
    SegmentDelete(seg);
    kcp->nsnd_buf--;
    p = next;
  }
}

void ParseFastAck(ikcpcb* kcp, IUINT32 sn) {
  if (TimeDiff(sn, kcp->snd_una) < 0 || TimeDiff(sn, kcp->snd_nxt) >= 0) return;
  for (IQUEUEHEAD* p = kcp->snd_buf.next; p != &kcp->snd_buf; p = p->next) {
    IKCPSEG* seg = Entry(p);
    if (TimeDiff(sn, seg->sn) <= 0) break;
    seg->fastack++;
  }
}

void AckPush(ikcpcb* kcp, IUINT32 sn, IUINT32 ts) {
  const IUINT32 newsize = kcp->ackcount + 1;
  if (newsize > kcp->ackblock) {
    IUINT32 newblock = 8;
    while (newblock < newsize) newblock <<= 1;
    auto* acklist = static_cast<IUINT32*>(std::malloc(sizeof(IUINT32) * 2 * newblock));
    if (acklist == nullptr) std::abort();
    if (kcp->acklist != nullptr) {
      std::memcpy(acklist, kcp->acklist, sizeof(IUINT32) * 2 * kcp->ackcount);
      std::free(kcp->acklist);
    }
    kcp->acklist = acklist;
    kcp->ackblock = newblock;
  }
  kcp->acklist[kcp->ackcount * 2 + 0] = sn;
  kcp->acklist[kcp->ackcount * 2 + 1] = ts;
  kcp->ackcount++;
}

// Moves in-order segments from the receive buffer to the receive queue.
void MoveToQueue(ikcpcb* kcp) {
  while (!QueueEmpty(&kcp->rcv_buf)) {
    IKCPSEG* seg = Entry(kcp->rcv_buf.next);
    if (seg->sn != kcp->rcv_nxt || kcp->nrcv_que >= kcp->rcv_wnd) break;
    QueueDel(&seg->node);
    kcp->nrcv_buf--;
    QueueAddTail(&seg->node, &kcp->rcv_queue);
    kcp->nrcv_que++;
    kcp->rcv_nxt++;
  }
}

// Takes ownership of newseg.
void ParseData(ikcpcb* kcp, IKCPSEG* newseg) {
  const IUINT32 sn = newseg->sn;
  if (TimeDiff(sn, kcp->rcv_nxt + kcp->rcv_wnd) >= 0 || TimeDiff(sn, kcp->rcv_nxt) < 0) {
    SegmentDelete(newseg);
    return;
  }
  bool repeat = false;
  IQUEUEHEAD* p = kcp->rcv_buf.prev;
  for (; p != &kcp->rcv_buf; p = p->prev) {
    IKCPSEG* seg = Entry(p);
    if (seg->sn == sn) {
      repeat = true;
      break;
    }
    if (TimeDiff(sn, seg->sn) > 0) break;
  }
  if (repeat) {
    SegmentDelete(newseg);
  } else {
    // Insert after p.
    QueueAddBefore(&newseg->node, p->next);
    kcp->nrcv_buf++;
  }
  MoveToQueue(kcp);
}

}  // namespace

ikcpcb* ikcp_create(IUINT32 conv, void* user) {
  auto* kcp = static_cast<ikcpcb*>(std::malloc(sizeof(ikcpcb)));
  if (kcp == nullptr) return nullptr;
  std::memset(kcp, 0, sizeof(ikcpcb));
  kcp->conv = conv;
  kcp->user = user;
  kcp->snd_wnd = kWndSnd;
  kcp->rcv_wnd = kWndRcv;
  kcp->rmt_wnd = kWndRcv;
  kcp->mtu = kMtuDef;
  kcp->mss = kcp->mtu - IKCP_OVERHEAD;
  kcp->buffer = static_cast<char*>(std::malloc((kcp->mtu + IKCP_OVERHEAD) * 3));
  if (kcp->buffer == nullptr) {
    std::free(kcp);
    return nullptr;
  }
  QueueInit(&kcp->snd_queue);
  QueueInit(&kcp->rcv_queue);
  QueueInit(&kcp->snd_buf);
  QueueInit(&kcp->rcv_buf);
  kcp->rx_rto = kRtoDef;
  kcp->rx_minrto = kRtoMin;
  kcp->interval = kInterval;
  kcp->ts_flush = kInterval;
  kcp->ssthresh = kThreshInit;
  kcp->fastlimit = kFastAckLimit;
  kcp->dead_link = kDeadLink;
  return kcp;
}

void ikcp_release(ikcpcb* kcp) {
  if (kcp == nullptr) return;
  for (IQUEUEHEAD* q : {&kcp->snd_buf, &kcp->rcv_buf, &kcp->snd_queue, &kcp->rcv_queue}) {
    while (!QueueEmpty(q)) {
      IKCPSEG* seg = Entry(q->next);
      QueueDel(&seg->node);
      SegmentDelete(seg);
    }
  }
  std::free(kcp->buffer);
  std::free(kcp->acklist);
  std::free(kcp);
}

void ikcp_setoutput(ikcpcb* kcp, int (*output)(const char* buf, int len, ikcpcb* kcp, void* user)) {
  kcp->output = output;
}

void ikcp_log(ikcpcb* kcp, int mask, const char* fmt, ...) {
  if ((mask & kcp->logmask) == 0 || kcp->writelog == nullptr) return;
  char buffer[1024];
  va_list argptr;
  va_start(argptr, fmt);
  std::vsnprintf(buffer, sizeof(buffer), fmt, argptr);
  va_end(argptr);
  kcp->writelog(buffer, kcp, kcp->user);
}

int ikcp_peeksize(const ikcpcb* kcp) {
  if (QueueEmpty(&kcp->rcv_queue)) return -1;
  const IKCPSEG* seg = Entry(kcp->rcv_queue.next);
  if (seg->frg == 0) return static_cast<int>(seg->len);
  if (kcp->nrcv_que < seg->frg + 1) return -1;
  long long length = 0;
  for (const IQUEUEHEAD* p = kcp->rcv_queue.next; p != &kcp->rcv_queue; p = p->next) {
    seg = Entry(p);
    length += seg->len;
    if (seg->frg == 0) break;
  }
  // Lengths come from the peer; a message beyond int is never deliverable.
  if (length > 0x7fffffff) return -1;
  return static_cast<int>(length);
}

int ikcp_recv(ikcpcb* kcp, char* buffer, int len) {
  const bool ispeek = len < 0;
  if (QueueEmpty(&kcp->rcv_queue)) return -1;
  long long capacity = len < 0 ? -static_cast<long long>(len) : len;
  const int peeksize = ikcp_peeksize(kcp);
  if (peeksize < 0) return -2;
  if (peeksize > capacity) return -3;
  const bool recover = kcp->nrcv_que >= kcp->rcv_wnd;

  int copied = 0;
  for (IQUEUEHEAD* p = kcp->rcv_queue.next; p != &kcp->rcv_queue;) {
    IKCPSEG* seg = Entry(p);
    p = p->next;
    if (buffer != nullptr) {
      std::memcpy(buffer, seg->data, seg->len);
      buffer += seg->len;
    }
    copied += static_cast<int>(seg->len);
    const IUINT32 fragment = seg->frg;
    if (CanLog(kcp, IKCP_LOG_RECV)) ikcp_log(kcp, IKCP_LOG_RECV, "recv sn=%lu", static_cast<unsigned long>(seg->sn));
    if (!ispeek) {
      QueueDel(&seg->node);
      SegmentDelete(seg);
      kcp->nrcv_que--;
    }
    if (fragment == 0) break;
  }

  MoveToQueue(kcp);
  if (kcp->nrcv_que < kcp->rcv_wnd && recover) kcp->probe |= IKCP_ASK_TELL;
  return copied;
}

int ikcp_send(ikcpcb* kcp, const char* buffer, int len) {
  if (len < 0) return -1;
  if (kcp->stream != 0) {
    if (!QueueEmpty(&kcp->snd_queue)) {
      IKCPSEG* old = Entry(kcp->snd_queue.prev);
      if (old->len < kcp->mss) {
        const int capacity = static_cast<int>(kcp->mss - old->len);
        const int extend = len < capacity ? len : capacity;
        IKCPSEG* seg = SegmentNew(old->len + extend);
        if (seg == nullptr) return -2;
        QueueAddTail(&seg->node, &kcp->snd_queue);
        std::memcpy(seg->data, old->data, old->len);
        if (buffer != nullptr && extend > 0) {
          std::memcpy(seg->data + old->len, buffer, extend);
          buffer += extend;
        }
        seg->len = old->len + extend;
        seg->frg = 0;
        len -= extend;
        QueueDel(&old->node);
        SegmentDelete(old);
      }
    }
    if (len <= 0) return 0;
  }

  IUINT32 count;
  if (len <= static_cast<int>(kcp->mss)) {
    count = 1;
  } else {
    count = (static_cast<IUINT32>(len) + kcp->mss - 1) / kcp->mss;
  }
  if (count > kMaxFragments) return -2;

  for (IUINT32 i = 0; i < count; i++) {
    const int size = len > static_cast<int>(kcp->mss) ? static_cast<int>(kcp->mss) : len;
    IKCPSEG* seg = SegmentNew(size);
    if (seg == nullptr) return -2;
    if (buffer != nullptr && size > 0) std::memcpy(seg->data, buffer, size);
    seg->len = size;
    seg->frg = kcp->stream == 0 ? (count - i - 1) : 0;
    QueueAddTail(&seg->node, &kcp->snd_queue);
    kcp->nsnd_que++;
    if (buffer != nullptr) buffer += size;
    len -= size;
  }
  return 0;
}

int ikcp_input(ikcpcb* kcp, const char* data, long size) {
  const IUINT32 prev_una = kcp->snd_una;
  IUINT32 maxack = 0;
  bool flag = false;

  if (CanLog(kcp, IKCP_LOG_INPUT)) ikcp_log(kcp, IKCP_LOG_INPUT, "[RI] %d bytes", static_cast<int>(size));
  if (data == nullptr || size < static_cast<long>(IKCP_OVERHEAD)) return -1;

  // Bytes left, always compared unsigned against the length fields.
  size_t left = static_cast<size_t>(size);
  int result = 0;
  while (left >= IKCP_OVERHEAD) {
    IUINT32 conv, ts, sn, una, len;
    uint16_t wnd;
    uint8_t cmd, frg;
    data = Decode32(data, &conv);
    if (conv != kcp->conv) {
      result = -1;
      break;
    }
    data = Decode8(data, &cmd);
    data = Decode8(data, &frg);
    data = Decode16(data, &wnd);
    data = Decode32(data, &ts);
    data = Decode32(data, &sn);
    data = Decode32(data, &una);
    data = Decode32(data, &len);
    left -= IKCP_OVERHEAD;
    if (static_cast<size_t>(len) > left) {
      result = -2;
      break;
    }
    if (cmd != IKCP_CMD_PUSH && cmd != IKCP_CMD_ACK && cmd != IKCP_CMD_WASK && cmd != IKCP_CMD_WINS) {
      result = -3;
      break;
    }

    kcp->rmt_wnd = wnd;
    ParseUna(kcp, una);
    ShrinkBuf(kcp);

    if (cmd == IKCP_CMD_ACK) {
      if (TimeDiff(kcp->current, ts) >= 0) UpdateAck(kcp, TimeDiff(kcp->current, ts));
      ParseAck(kcp, sn);
      ShrinkBuf(kcp);
      if (!flag) {
        flag = true;
        maxack = sn;
      } else if (TimeDiff(sn, maxack) > 0) {
        maxack = sn;
      }
      if (CanLog(kcp, IKCP_LOG_IN_ACK)) {
        ikcp_log(kcp, IKCP_LOG_IN_ACK, "input ack: sn=%lu rtt=%ld rto=%ld", static_cast<unsigned long>(sn),
                 static_cast<long>(TimeDiff(kcp->current, ts)), static_cast<long>(kcp->rx_rto));
      }
    } else if (cmd == IKCP_CMD_PUSH) {
      if (CanLog(kcp, IKCP_LOG_IN_DATA)) {
        ikcp_log(kcp, IKCP_LOG_IN_DATA, "input psh: sn=%lu ts=%lu", static_cast<unsigned long>(sn),
                 static_cast<unsigned long>(ts));
      }
      if (TimeDiff(sn, kcp->rcv_nxt + kcp->rcv_wnd) < 0) {
        AckPush(kcp, sn, ts);
        if (TimeDiff(sn, kcp->rcv_nxt) >= 0) {
          IKCPSEG* seg = SegmentNew(len);
          if (seg == nullptr) {
            result = -2;
            break;
          }
          seg->conv = conv;
          seg->cmd = cmd;
          seg->frg = frg;
          seg->wnd = wnd;
          seg->ts = ts;
          seg->sn = sn;
          seg->una = una;
          seg->len = len;
          if (len > 0) std::memcpy(seg->data, data, len);
          ParseData(kcp, seg);
        }
      }
    } else if (cmd == IKCP_CMD_WASK) {
      kcp->probe |= IKCP_ASK_TELL;
      if (CanLog(kcp, IKCP_LOG_IN_PROBE)) ikcp_log(kcp, IKCP_LOG_IN_PROBE, "input probe");
    } else {
      if (CanLog(kcp, IKCP_LOG_IN_WINS)) {
        ikcp_log(kcp, IKCP_LOG_IN_WINS, "input wins: %lu", static_cast<unsigned long>(wnd));
      }
    }
    data += len;
    left -= len;
  }

  // What the valid segments before a failing one taught still counts.
  if (flag) ParseFastAck(kcp, maxack);

  if (TimeDiff(kcp->snd_una, prev_una) > 0 && kcp->cwnd < kcp->rmt_wnd) {
    const IUINT32 mss = kcp->mss;
    if (kcp->cwnd < kcp->ssthresh) {
      kcp->cwnd++;
      kcp->incr += mss;
    } else {
      if (kcp->incr < mss) kcp->incr = mss;
      kcp->incr += (mss * mss) / kcp->incr + (mss / 16);
      if ((kcp->cwnd + 1) * mss <= kcp->incr) {
        kcp->cwnd = (kcp->incr + mss - 1) / (mss > 0 ? mss : 1);
      }
    }
    if (kcp->cwnd > kcp->rmt_wnd) {
      kcp->cwnd = kcp->rmt_wnd;
      kcp->incr = kcp->rmt_wnd * mss;
    }
  }
  return result;
}

void ikcp_flush(ikcpcb* kcp) {
  if (kcp->updated == 0) return;
  const IUINT32 current = kcp->current;
  char* const buffer = kcp->buffer;
  char* ptr = buffer;
  bool change = false;
  bool lost = false;

  IKCPSEG seg;
  std::memset(&seg, 0, sizeof(seg));
  seg.conv = kcp->conv;
  seg.cmd = IKCP_CMD_ACK;
  seg.wnd = WndUnused(kcp);
  seg.una = kcp->rcv_nxt;

  // The output callback may send and flush again; the buffer has been handed
  // over by then, and everything walked below is a linked list or re-read.
  auto make_room = [&](IUINT32 need) {
    const int size = static_cast<int>(ptr - buffer);
    if (static_cast<IUINT32>(size) + need > kcp->mtu) {
      Output(kcp, buffer, size);
      ptr = buffer;
    }
  };

  // Acknowledgements.
  for (IUINT32 i = 0; i < kcp->ackcount; i++) {
    make_room(IKCP_OVERHEAD);
    seg.sn = kcp->acklist[i * 2 + 0];
    seg.ts = kcp->acklist[i * 2 + 1];
    ptr = EncodeSeg(ptr, &seg);
  }
  kcp->ackcount = 0;

  // Window probing while the peer's window is closed.
  if (kcp->rmt_wnd == 0) {
    if (kcp->probe_wait == 0) {
      kcp->probe_wait = kProbeInit;
      kcp->ts_probe = kcp->current + kcp->probe_wait;
    } else if (TimeDiff(kcp->current, kcp->ts_probe) >= 0) {
      if (kcp->probe_wait < kProbeInit) kcp->probe_wait = kProbeInit;
      kcp->probe_wait += kcp->probe_wait / 2;
      if (kcp->probe_wait > kProbeLimit) kcp->probe_wait = kProbeLimit;
      kcp->ts_probe = kcp->current + kcp->probe_wait;
      kcp->probe |= IKCP_ASK_SEND;
    }
  } else {
    kcp->ts_probe = 0;
    kcp->probe_wait = 0;
  }

  if (kcp->probe & IKCP_ASK_SEND) {
    seg.cmd = IKCP_CMD_WASK;
    make_room(IKCP_OVERHEAD);
    ptr = EncodeSeg(ptr, &seg);
  }
  if (kcp->probe & IKCP_ASK_TELL) {
    seg.cmd = IKCP_CMD_WINS;
    make_room(IKCP_OVERHEAD);
    ptr = EncodeSeg(ptr, &seg);
  }
  kcp->probe = 0;

  IUINT32 cwnd = Min(kcp->snd_wnd, kcp->rmt_wnd);
  if (kcp->nocwnd == 0) cwnd = Min(kcp->cwnd, cwnd);

  while (TimeDiff(kcp->snd_nxt, kcp->snd_una + cwnd) < 0) {
    if (QueueEmpty(&kcp->snd_queue)) break;
    IKCPSEG* newseg = Entry(kcp->snd_queue.next);
    QueueDel(&newseg->node);
    QueueAddTail(&newseg->node, &kcp->snd_buf);
    kcp->nsnd_que--;
    kcp->nsnd_buf++;
    newseg->conv = kcp->conv;
    newseg->cmd = IKCP_CMD_PUSH;
    newseg->wnd = seg.wnd;
    newseg->ts = current;
    newseg->sn = kcp->snd_nxt++;
    newseg->una = kcp->rcv_nxt;
    newseg->resendts = current;
    newseg->rto = static_cast<IUINT32>(kcp->rx_rto);
    newseg->fastack = 0;
    newseg->xmit = 0;
  }

  const IUINT32 resent = kcp->fastresend > 0 ? static_cast<IUINT32>(kcp->fastresend) : 0xffffffffu;
  const IUINT32 rtomin = kcp->nodelay == 0 ? (static_cast<IUINT32>(kcp->rx_rto) >> 3) : 0;

  for (IQUEUEHEAD* p = kcp->snd_buf.next; p != &kcp->snd_buf; p = p->next) {
    IKCPSEG* segment = Entry(p);
    bool needsend = false;
    if (segment->xmit == 0) {
      needsend = true;
      segment->xmit++;
      segment->rto = static_cast<IUINT32>(kcp->rx_rto);
      segment->resendts = current + segment->rto + rtomin;
    } else if (TimeDiff(current, segment->resendts) >= 0) {
      needsend = true;
      segment->xmit++;
      kcp->xmit++;
      if (kcp->nodelay == 0) {
        segment->rto += Max(segment->rto, static_cast<IUINT32>(kcp->rx_rto));
      } else {
        const IUINT32 step = kcp->nodelay < 2 ? segment->rto : static_cast<IUINT32>(kcp->rx_rto);
        segment->rto += step / 2;
      }
      segment->resendts = current + segment->rto;
      lost = true;
    } else if (segment->fastack >= resent) {
      if (static_cast<int>(segment->xmit) <= kcp->fastlimit || kcp->fastlimit <= 0) {
        needsend = true;
        segment->xmit++;
        segment->fastack = 0;
        segment->resendts = current + segment->rto;
        change = true;
      }
    }

    if (needsend) {
      segment->ts = current;
      segment->wnd = seg.wnd;
      segment->una = kcp->rcv_nxt;
      const size_t need = IKCP_OVERHEAD + static_cast<size_t>(segment->len);
      if (need > kcp->mtu) {
        // Queued before the mtu shrank: too big for the buffer, sent alone.
        Output(kcp, buffer, static_cast<int>(ptr - buffer));
        ptr = buffer;
        char* alone = static_cast<char*>(std::malloc(need));
        if (alone != nullptr) {
          char* end = EncodeSeg(alone, segment);
          if (segment->len > 0) std::memcpy(end, segment->data, segment->len);
          Output(kcp, alone, static_cast<int>(need));
          std::free(alone);
        }
      } else {
        make_room(static_cast<IUINT32>(need));
        ptr = EncodeSeg(ptr, segment);
        if (segment->len > 0) {
          std::memcpy(ptr, segment->data, segment->len);
          ptr += segment->len;
        }
      }
      if (segment->xmit >= kcp->dead_link) kcp->state = static_cast<IUINT32>(-1);
    }
  }

  Output(kcp, buffer, static_cast<int>(ptr - buffer));

  if (change) {
    const IUINT32 inflight = kcp->snd_nxt - kcp->snd_una;
    kcp->ssthresh = inflight / 2;
    if (kcp->ssthresh < kThreshMin) kcp->ssthresh = kThreshMin;
    kcp->cwnd = kcp->ssthresh + resent;
    kcp->incr = kcp->cwnd * kcp->mss;
  }
  if (lost) {
    kcp->ssthresh = cwnd / 2;
    if (kcp->ssthresh < kThreshMin) kcp->ssthresh = kThreshMin;
    kcp->cwnd = 1;
    kcp->incr = kcp->mss;
  }
  if (kcp->cwnd < 1) {
    kcp->cwnd = 1;
    kcp->incr = kcp->mss;
  }
}

void ikcp_update(ikcpcb* kcp, IUINT32 current) {
  kcp->current = current;
  if (kcp->updated == 0) {
    kcp->updated = 1;
    kcp->ts_flush = kcp->current;
  }
  IINT32 slap = TimeDiff(kcp->current, kcp->ts_flush);
  if (slap >= 10000 || slap < -10000) {
    kcp->ts_flush = kcp->current;
    slap = 0;
  }
  if (slap >= 0) {
    kcp->ts_flush += kcp->interval;
    if (TimeDiff(kcp->current, kcp->ts_flush) >= 0) kcp->ts_flush = kcp->current + kcp->interval;
    ikcp_flush(kcp);
  }
}

IUINT32 ikcp_check(const ikcpcb* kcp, IUINT32 current) {
  if (kcp->updated == 0) return current;
  IUINT32 ts_flush = kcp->ts_flush;
  if (TimeDiff(current, ts_flush) >= 10000 || TimeDiff(current, ts_flush) < -10000) ts_flush = current;
  if (TimeDiff(current, ts_flush) >= 0) return current;

  const IINT32 tm_flush = TimeDiff(ts_flush, current);
  IINT32 tm_packet = 0x7fffffff;
  for (const IQUEUEHEAD* p = kcp->snd_buf.next; p != &kcp->snd_buf; p = p->next) {
    const IINT32 diff = TimeDiff(Entry(p)->resendts, current);
    if (diff <= 0) return current;
    if (diff < tm_packet) tm_packet = diff;
  }
  IUINT32 minimal = static_cast<IUINT32>(tm_packet < tm_flush ? tm_packet : tm_flush);
  if (minimal >= kcp->interval) minimal = kcp->interval;
  return current + minimal;
}

int ikcp_setmtu(ikcpcb* kcp, int mtu) {
  if (mtu < 50 || mtu < static_cast<int>(IKCP_OVERHEAD)) return -1;
  auto* buffer = static_cast<char*>(std::malloc((static_cast<size_t>(mtu) + IKCP_OVERHEAD) * 3));
  if (buffer == nullptr) return -2;
  kcp->mtu = static_cast<IUINT32>(mtu);
  kcp->mss = kcp->mtu - IKCP_OVERHEAD;
  std::free(kcp->buffer);
  kcp->buffer = buffer;
  return 0;
}

int ikcp_waitsnd(const ikcpcb* kcp) { return static_cast<int>(kcp->nsnd_buf + kcp->nsnd_que); }

int ikcp_nodelay(ikcpcb* kcp, int nodelay, int interval, int resend, int nc) {
  if (nodelay >= 0) {
    kcp->nodelay = static_cast<IUINT32>(nodelay);
    kcp->rx_minrto = nodelay != 0 ? kRtoNoDelay : kRtoMin;
  }
  if (interval >= 0) {
    if (interval > 5000) interval = 5000;
    if (interval < 10) interval = 10;
    kcp->interval = static_cast<IUINT32>(interval);
  }
  if (resend >= 0) kcp->fastresend = resend;
  if (nc >= 0) kcp->nocwnd = nc;
  return 0;
}

IUINT32 ikcp_getconv(const void* ptr) {
  IUINT32 conv;
  Decode32(static_cast<const char*>(ptr), &conv);
  return conv;
}
