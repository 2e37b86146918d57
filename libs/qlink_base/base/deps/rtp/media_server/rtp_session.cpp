#include "rtp_session.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <time.h>

#include "rtp_packet.h"

namespace {

// Dropout and misorder windows; two sequential packets validate a source.
constexpr uint16_t kMaxDropout = 500;
constexpr uint16_t kMaxMisorder = 100;
constexpr uint16_t kMinSequential = 2;

void RtpInitSeq(rtp_member_t* sender, uint16_t seq) {
  sender->rtp_seq = seq;
  sender->rtp_seq_bad = 65537;
  sender->rtp_seq_cycles = 0;
  sender->rtp_seq_base = seq;
  sender->rtp_packets = 0;
  sender->rtp_bytes = 0;
  sender->jitter = 0.0;
  sender->rtp_packets0 = 0;
  sender->rtp_expected0 = 0;
  sender->rtp_probation = 0;
}

int RtpCount(rtp_session_t* session, rtp_member_t* sender, const rtp_packet_t* pkt, uint64_t now) {
  if (sender->rtp_packets > 0) {
    const uint64_t elapsed = static_cast<uint64_t>(session->frequency) * (now - sender->rtp_clock) / 1000000;
    const int32_t d = static_cast<int32_t>(sender->rtp_timestamp - pkt->timestamp + static_cast<uint32_t>(elapsed));
    sender->jitter += (fabs(static_cast<double>(d)) - sender->jitter) / 16.0;
  } else {
    sender->jitter = 0.0;
  }
  sender->rtp_clock = now;
  sender->rtp_timestamp = pkt->timestamp;
  sender->rtp_bytes += pkt->payloadlen;
  sender->rtp_packets += 1;
  return 1;
}

const rtcp_sdes_item_t* SessionItem(rtp_session_t* session, uint32_t ssrc, int item) {
  rtp_member_t* member = rtp_member_list_find(session->members, ssrc);
  if (!member || member->sdes[item].len == 0) return nullptr;
  return &member->sdes[item];
}

}  // namespace

extern "C" {

rtp_member_t* rtp_member_fetch(rtp_session_t* session, uint32_t ssrc) {
  rtp_member_t* member = rtp_member_list_find(session->members, ssrc);
  if (member) return member;
  member = rtp_member_create(ssrc);
  if (!member) return nullptr;
  const int r = rtp_member_list_add(session->members, member);
  rtp_member_release(member);  // the list holds it now, or nobody does
  return r == 0 ? member : nullptr;
}

rtp_member_t* rtp_sender_fetch(rtp_session_t* session, uint32_t ssrc) {
  rtp_member_t* sender = rtp_member_list_find(session->senders, ssrc);
  if (sender) return sender;
  sender = rtp_member_fetch(session, ssrc);
  if (!sender || rtp_member_list_add(session->senders, sender) != 0) return nullptr;
  return sender;
}

rtp_session_t* rtp_create(const rtp_event_t* handler, void* param, uint32_t ssrc, uint32_t timestamp, int frequency,
                          int bandwidth, int sender) {
  rtp_session_t* session = static_cast<rtp_session_t*>(calloc(1, sizeof(rtp_session_t)));
  if (!session) return nullptr;
  session->self = rtp_member_create(ssrc);
  session->members = rtp_member_list_create();
  session->senders = rtp_member_list_create();
  if (!session->self || !session->members || !session->senders ||
      rtp_member_list_add(session->members, session->self) != 0) {
    rtp_destroy(session);
    return nullptr;
  }
  session->self->rtp_clock = rtpclock();
  session->self->rtp_timestamp = timestamp;
  if (handler) session->handler = *handler;
  session->cbparam = param;
  session->rtcp_bw = static_cast<int>(bandwidth * 0.05);
  session->avg_rtcp_size = 0;
  session->frequency = frequency;
  session->role = sender ? RTP_SENDER : RTP_RECEIVER;
  session->init = 1;
  return session;
}

int rtp_destroy(rtp_session_t* session) {
  if (!session) return 0;
  rtp_member_list_destroy(session->members);
  rtp_member_list_destroy(session->senders);
  rtp_member_release(session->self);
  free(session);
  return 0;
}

int rtp_onsend(rtp_session_t* session, const void* data, int bytes) {
  session->role = RTP_SENDER;
  rtp_packet_t pkt;
  if (rtp_packet_deserialize(&pkt, data, bytes) != 0) return -1;
  rtp_member_t* self = session->self;
  self->rtp_clock = rtpclock();
  self->rtp_timestamp = pkt.timestamp;
  self->rtp_bytes += pkt.payloadlen;
  self->rtp_packets += 1;
  return 0;
}

int rtp_onreceived(rtp_session_t* session, const void* data, int bytes) {
  rtp_packet_t pkt;
  if (rtp_packet_deserialize(&pkt, data, bytes) != 0) return -1;
  rtp_member_t* sender = rtp_sender_fetch(session, pkt.ssrc);
  if (!sender) return -1;

  const uint64_t now = rtpclock();
  const uint16_t seq = static_cast<uint16_t>(pkt.rtp.seq);

  if (sender->rtp_probation > 0) {
    // m + 1 without wrapping: 0 after 65535 does not continue probation.
    if (static_cast<uint32_t>(seq) == static_cast<uint32_t>(sender->rtp_seq) + 1) {
      sender->rtp_seq = seq;
      if (--sender->rtp_probation > 0) return 0;
      RtpInitSeq(sender, seq);
      return RtpCount(session, sender, &pkt, now);
    }
    sender->rtp_probation = kMinSequential;
    sender->rtp_seq = seq;
    return 0;
  }

  const uint16_t delta = static_cast<uint16_t>(seq - sender->rtp_seq);
  if (delta < kMaxDropout) {
    if (seq < sender->rtp_seq) sender->rtp_seq_cycles += 65536;
    sender->rtp_seq = seq;
    return RtpCount(session, sender, &pkt, now);
  }
  if (delta > 65536 - kMaxMisorder) {
    // Duplicate or reordered: counted, the highest sequence stays.
    return RtpCount(session, sender, &pkt, now);
  }
  if (static_cast<uint32_t>(seq) == sender->rtp_seq_bad + 1) {
    // Two sequential packets after a jump: the source restarted.
    RtpInitSeq(sender, seq);
    return RtpCount(session, sender, &pkt, now);
  }
  sender->rtp_seq_bad = seq;
  return 0;
}

const rtcp_sdes_item_t* rtp_get_cname(rtp_session_t* session, uint32_t ssrc) {
  return SessionItem(session, ssrc, RTCP_SDES_CNAME);
}

const rtcp_sdes_item_t* rtp_get_name(rtp_session_t* session, uint32_t ssrc) {
  return SessionItem(session, ssrc, RTCP_SDES_NAME);
}

int rtp_set_info(rtp_session_t* session, const char* cname, const char* name) {
  // A text too long for an SDES item is left out; the call still succeeds.
  if (cname)
    rtp_member_setvalue(session->self, RTCP_SDES_CNAME, reinterpret_cast<const uint8_t*>(cname),
                        static_cast<int>(strnlen(cname, 256)));
  if (name)
    rtp_member_setvalue(session->self, RTCP_SDES_NAME, reinterpret_cast<const uint8_t*>(name),
                        static_cast<int>(strnlen(name, 256)));
  return 0;
}

uint64_t rtpclock(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

uint64_t clock2ntp(uint64_t clock) {
  const uint64_t seconds = clock / 1000000 + 2208988800ULL;
  const uint64_t fraction = (clock % 1000000) * (1ULL << 26) / 15625;
  return ((seconds & 0xFFFFFFFFULL) << 32) | (fraction & 0xFFFFFFFFULL);
}

uint64_t ntp2clock(uint64_t ntp) {
  const uint64_t seconds = static_cast<uint32_t>((ntp >> 32) - 2208988800ULL);
  const uint64_t fraction = ntp & 0xFFFFFFFFULL;
  return seconds * 1000000 + fraction * 15625 / (1ULL << 26);
}

uint32_t rtp_ssrc(void) {
  // getrandom stands in for the random devices: urandom's pool, then random's.
  uint32_t ssrc = 0;
  if (getrandom(&ssrc, sizeof(ssrc), 0) == static_cast<ssize_t>(sizeof(ssrc))) return ssrc;
  if (getrandom(&ssrc, sizeof(ssrc), GRND_RANDOM) == static_cast<ssize_t>(sizeof(ssrc))) return ssrc;
  return static_cast<uint32_t>(rand());
}

}  // extern "C"
