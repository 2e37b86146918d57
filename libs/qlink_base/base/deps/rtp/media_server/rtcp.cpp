// Compound RTCP parsing, the report, SDES, BYE and APP packets, and the
// report interval.
#include <stdlib.h>
#include <string.h>

#include "../../log/nub_log_c.h"
#include "rtcp_internal.h"
#include "rtp_rtcp.h"

using namespace rtcp_internal;

namespace {

constexpr int kRtcpLogDebug = 0;
constexpr int kMaxReportBlocks = 31;

void ParseReportBlocks(rtp_session_t* session, uint32_t sender, int count, const uint8_t* p) {
  for (int i = 0; i < count; i++, p += 24) {
    rtcp_msg_t msg;
    memset(&msg, 0, sizeof(msg));
    msg.type = RTCP_RR;
    msg.ssrc = sender;
    msg.u.rr.ssrc = Be32(p);
    msg.u.rr.fraction = p[4];
    msg.u.rr.cumulative = Be24(p + 5);
    msg.u.rr.exthsn = Be32(p + 8);
    msg.u.rr.jitter = Be32(p + 12);
    msg.u.rr.lsr = Be32(p + 16);
    msg.u.rr.dlsr = Be32(p + 20);
    Deliver(session, &msg);
  }
}

// Senders that get a report block: counted packets, not ourselves, at most 31.
int SelectReportees(rtp_session_t* session, rtp_member_t** out) {
  int n = 0;
  const int count = rtp_member_list_count(session->senders);
  for (int i = 0; i < count && n < kMaxReportBlocks; i++) {
    rtp_member_t* member = rtp_member_list_get(session->senders, i);
    if (member->rtp_packets == 0 || member->ssrc == session->self->ssrc) continue;
    out[n++] = member;
  }
  return n;
}

}  // namespace

extern "C" {

void rtcp_sr_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  const int count = header->rc;
  if (bytes < 24 + 24 * count) return;
  const uint32_t ssrc = Be32(ptr);
  rtp_member_t* sender = rtp_sender_fetch(session, ssrc);
  if (!sender) return;
  sender->rtcp_clock = rtpclock();
  sender->rtcp_sr.ntpmsw = Be32(ptr + 4);
  sender->rtcp_sr.ntplsw = Be32(ptr + 8);
  sender->rtcp_sr.rtpts = Be32(ptr + 12);
  sender->rtcp_sr.spc = Be32(ptr + 16);
  sender->rtcp_sr.soc = Be32(ptr + 20);
  ParseReportBlocks(session, ssrc, count, ptr + 24);
}

void rtcp_rr_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  const int count = header->rc;
  if (bytes < 4 + 24 * count) return;
  const uint32_t ssrc = Be32(ptr);
  rtp_member_t* member = rtp_member_fetch(session, ssrc);
  if (!member) return;
  member->rtcp_clock = rtpclock();
  ParseReportBlocks(session, ssrc, count, ptr + 4);
}

void rtcp_sdes_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  if (header->rc == 0 || bytes < 8) return;
  const uint8_t* end = ptr + bytes;
  const uint8_t* chunk = ptr;
  for (int i = 0; i < static_cast<int>(header->rc) && end - chunk >= 8; i++) {
    const uint32_t ssrc = Be32(chunk);
    rtp_member_t* member = rtp_member_fetch(session, ssrc);
    const uint8_t* p = chunk + 4;
    while (end - p >= 2 && p[0] != RTCP_SDES_END) {
      const uint8_t type = p[0];
      const uint8_t len = p[1];
      if (end - p - 2 < len) return;
      rtcp_msg_t msg;
      memset(&msg, 0, sizeof(msg));
      msg.type = RTCP_SDES;
      msg.ssrc = ssrc;
      msg.u.sdes.pt = type;
      msg.u.sdes.len = len;
      msg.u.sdes.data = const_cast<uint8_t*>(p + 2);
      if (member && type >= RTCP_SDES_CNAME && type <= RTCP_SDES_NOTE) rtp_member_setvalue(member, type, p + 2, len);
      Deliver(session, &msg);
      p += 2 + len;
    }
    // The next chunk starts at the word boundary after the null octet.
    const long offset = (p - ptr) + 1;
    const long next = (offset + 3) & ~3L;
    if (next >= bytes) return;
    chunk = ptr + next;
  }
}

void rtcp_bye_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  const int count = header->rc;
  if (count == 0 || bytes < 4 * count) return;
  const uint8_t* reason = nullptr;
  int reason_len = 0;
  const int rest = bytes - 4 * count;
  if (rest >= 2 && 1 + ptr[4 * count] <= rest) {
    reason_len = ptr[4 * count];
    reason = ptr + 4 * count + 1;
  }
  for (int i = 0; i < count; i++) {
    const uint32_t ssrc = Be32(ptr + 4 * i);
    // A peer never removes our own source from the session.
    if (ssrc != session->self->ssrc) {
      rtp_member_list_delete(session->members, ssrc);
      rtp_member_list_delete(session->senders, ssrc);
    }
    rtcp_msg_t msg;
    memset(&msg, 0, sizeof(msg));
    msg.type = RTCP_BYE;
    msg.ssrc = ssrc;
    msg.u.bye.bye = reason;
    msg.u.bye.bytes = reason_len;
    Deliver(session, &msg);
  }
}

void rtcp_app_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  if (bytes < 8) return;
  rtcp_msg_t msg;
  memset(&msg, 0, sizeof(msg));
  msg.type = RTCP_APP;
  msg.ssrc = Be32(ptr);
  msg.u.app.subtype = static_cast<uint8_t>(header->rc);
  memcpy(msg.u.app.name, ptr + 4, 4);
  msg.u.app.data = ptr + 8;
  msg.u.app.bytes = bytes - 8;
  Deliver(session, &msg);
}

int rtcp_input_rtcp(rtp_session_t* session, const void* data, int bytes) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (bytes >= 5) {
    rtcp_header_t header;
    header.v = p[0] >> 6;
    header.p = (p[0] >> 5) & 1;
    header.rc = p[0] & 0x1F;
    header.pt = p[1];
    header.length = Be16(p + 2);
    const int size = 4 * static_cast<int>(header.length) + 4;
    msPrint(kRtcpLogDebug, __FILE__, __FUNCTION__, __LINE__, "pt:%d type:%d len:%d", static_cast<int>(header.pt),
            static_cast<int>(header.rc), static_cast<int>(header.length));
    if (size > bytes || header.v != 2) break;
    int body = size - 4;
    if (header.p) {
      const int padding = p[size - 1];
      if (header.length == 0 || padding > 4 * static_cast<int>(header.length)) break;
      body -= padding;
    }
    switch (header.pt) {
      case RTCP_SR:
        rtcp_sr_unpack(session, &header, p + 4, body);
        break;
      case RTCP_RR:
        rtcp_rr_unpack(session, &header, p + 4, body);
        break;
      case RTCP_SDES:
        rtcp_sdes_unpack(session, &header, p + 4, body);
        break;
      case RTCP_BYE:
        rtcp_bye_unpack(session, &header, p + 4, body);
        break;
      case RTCP_APP:
        rtcp_app_unpack(session, &header, p + 4, body);
        break;
      case RTCP_RTPFB:
        rtcp_rtpfb_unpack(session, &header, p + 4, body);
        break;
      case RTCP_PSFB:
        rtcp_psfb_unpack(session, &header, p + 4, body);
        break;
      default:
        break;
    }
    session->avg_rtcp_size = (size + 15 * session->avg_rtcp_size) / 16;
    p += size;
    bytes -= size;
  }
  return 0;
}

int rtcp_report_block(rtp_member_t* member, uint8_t* ptr, int bytes) {
  if (bytes < 24) return 0;
  const uint32_t extended_max = member->rtp_seq_cycles + member->rtp_seq;
  const int64_t expected = static_cast<int64_t>(extended_max) - member->rtp_seq_base + 1;
  const int64_t expected_interval = expected - member->rtp_expected0;
  const int64_t received_interval = static_cast<int64_t>(member->rtp_packets) - member->rtp_packets0;
  const int64_t lost_interval = expected_interval - received_interval;
  int64_t fraction = 0;
  if (expected_interval > 0 && lost_interval > 0) fraction = (lost_interval << 8) / expected_interval;
  // A full loss gives 256; 8 bits must still say "everything lost".
  if (fraction > 255) fraction = 255;
  int64_t cumulative = expected - member->rtp_packets;
  if (cumulative < 0) cumulative = 0;
  if (cumulative > 0x7FFFFF) cumulative = 0x7FFFFF;

  const uint32_t lsr = (member->rtcp_sr.ntpmsw << 16) | (member->rtcp_sr.ntplsw >> 16);
  uint32_t dlsr = 0;
  if (lsr != 0) {
    const uint64_t now = rtpclock();
    const uint64_t elapsed = now > member->rtcp_clock ? now - member->rtcp_clock : 0;
    dlsr = static_cast<uint32_t>(elapsed * 65536 / 1000000);
  }

  Put32(ptr, member->ssrc);
  ptr[4] = static_cast<uint8_t>(fraction);
  Put24(ptr + 5, static_cast<uint32_t>(cumulative));
  Put32(ptr + 8, extended_max);
  Put32(ptr + 12, static_cast<uint32_t>(member->jitter));
  Put32(ptr + 16, lsr);
  Put32(ptr + 20, dlsr);
  member->rtp_expected0 = static_cast<uint32_t>(expected);
  member->rtp_packets0 = member->rtp_packets;
  return 24;
}

int rtcp_sr_pack(rtp_session_t* session, uint8_t* ptr, int bytes) {
  rtp_member_t* reportees[kMaxReportBlocks];
  const int count = SelectReportees(session, reportees);
  const int size = 28 + 24 * count;
  if (bytes < size) return size;

  rtp_member_t* self = session->self;
  const uint64_t now = rtpclock();
  if (self->rtp_packets == 0) self->rtp_clock = now;
  const uint64_t ntp = clock2ntp(now);
  const uint64_t since = now > self->rtp_clock ? now - self->rtp_clock : 0;
  const uint32_t timestamp =
      self->rtp_timestamp + static_cast<uint32_t>(static_cast<uint64_t>(session->frequency) * since / 1000000);

  PutHeader(ptr, count, RTCP_SR, size / 4 - 1);
  Put32(ptr + 4, self->ssrc);
  Put32(ptr + 8, static_cast<uint32_t>(ntp >> 32));
  Put32(ptr + 12, static_cast<uint32_t>(ntp));
  Put32(ptr + 16, timestamp);
  Put32(ptr + 20, self->rtp_packets);
  Put32(ptr + 24, static_cast<uint32_t>(self->rtp_bytes));
  for (int i = 0; i < count; i++) rtcp_report_block(reportees[i], ptr + 28 + 24 * i, 24);
  return size;
}

int rtcp_rr_pack(rtp_session_t* session, uint8_t* ptr, int bytes) {
  rtp_member_t* reportees[kMaxReportBlocks];
  const int count = SelectReportees(session, reportees);
  const int size = 8 + 24 * count;
  if (bytes < size) return size;
  PutHeader(ptr, count, RTCP_RR, size / 4 - 1);
  Put32(ptr + 4, session->self->ssrc);
  for (int i = 0; i < count; i++) rtcp_report_block(reportees[i], ptr + 8 + 24 * i, 24);
  return size;
}

int rtcp_sdes_pack(rtp_session_t* session, uint8_t* ptr, int bytes) {
  rtp_member_t* self = session->self;
  const rtcp_sdes_item_t* cname = &self->sdes[RTCP_SDES_CNAME];
  if (cname->len == 0) return 0;
  const rtcp_sdes_item_t* extra = nullptr;
  if (session->rtcp_cycle != 0 && session->rtcp_cycle % 3 == 0) {
    const rtcp_sdes_item_t* item = &self->sdes[session->rtcp_cycle / 3 + 1];
    if (item->len > 0) extra = item;
  }
  int items = 2 + cname->len + (extra ? 2 + extra->len : 0);
  const int padded = (items + 1 + 3) & ~3;  // at least one null octet
  const int size = 8 + padded;
  if (bytes < size) return size;

  PutHeader(ptr, 1, RTCP_SDES, size / 4 - 1);
  Put32(ptr + 4, self->ssrc);
  uint8_t* p = ptr + 8;
  p[0] = RTCP_SDES_CNAME;
  p[1] = cname->len;
  memcpy(p + 2, cname->data, cname->len);
  p += 2 + cname->len;
  if (extra) {
    p[0] = static_cast<uint8_t>(session->rtcp_cycle / 3 + 1);
    p[1] = extra->len;
    memcpy(p + 2, extra->data, extra->len);
    p += 2 + extra->len;
  }
  memset(p, 0, static_cast<size_t>(padded - items));
  session->rtcp_cycle = (session->rtcp_cycle + 1) % 24;
  return size;
}

int rtcp_bye_pack(rtp_session_t* session, uint8_t* ptr, int bytes) {
  if (bytes < 8) return 8;
  PutHeader(ptr, 1, RTCP_BYE, 1);
  Put32(ptr + 4, session->self->ssrc);
  return 8;
}

int rtcp_app_pack(rtp_session_t* session, uint8_t* ptr, int bytes, const char name[4], const void* app, int len) {
  if (len < 0 || (len > 0 && !app)) return -1;
  const int padded = (len + 3) & ~3;
  const int size = 12 + padded;
  if (bytes < size) return size;
  PutHeader(ptr, 0, RTCP_APP, size / 4 - 1);
  Put32(ptr + 4, session->self->ssrc);
  memcpy(ptr + 8, name, 4);
  if (len > 0) memcpy(ptr + 12, app, static_cast<size_t>(len));
  memset(ptr + 12 + len, 0, static_cast<size_t>(padded - len));
  return size;
}

double rtcp_interval(int members, int senders, int we_sent, int initial, double rtcp_bw, double avg_rtcp_size) {
  const double kMinTime = initial ? 2.5 : 5.0;
  const double kCompensation = 2.71828 - 1.5;  // e - 3/2
  double n = members;
  if (senders <= members * 0.25) {
    if (we_sent) {
      rtcp_bw *= 0.25;
      n = senders;
    } else {
      rtcp_bw *= 0.75;
      n = members - senders;
    }
  }
  double t = rtcp_bw > 0 ? n * avg_rtcp_size / rtcp_bw : 0;
  if (t < kMinTime) t = kMinTime;
  return t * (drand48() + 0.5) / kCompensation;
}

int rtp_onreceived_rtcp(rtp_session_t* session, const void* data, int bytes) {
  return rtcp_input_rtcp(session, data, bytes);
}

int rtp_rtcp_report(rtp_session_t* session, void* data, int bytes) {
  uint8_t* ptr = static_cast<uint8_t*>(data);
  int n = session->role == RTP_SENDER ? rtcp_sr_pack(session, ptr, bytes) : rtcp_rr_pack(session, ptr, bytes);
  session->init = 0;
  if (n >= bytes) return n;
  // SDES only goes in when it fits whole behind the report.
  const int sdes = rtcp_sdes_pack(session, ptr + n, bytes - n);
  if (sdes > 0 && sdes <= bytes - n) n += sdes;
  return n;
}

int rtp_rtcp_bye(rtp_session_t* session, void* data, int bytes) {
  return rtcp_bye_pack(session, static_cast<uint8_t*>(data), bytes);
}

int rtp_rtcp_app(rtp_session_t* session, void* data, int bytes, const char name[4], const void* app, int len) {
  return rtcp_app_pack(session, static_cast<uint8_t*>(data), bytes, name, app, len);
}

int rtp_rtcp_rtpfb(rtp_session_t* session, void* data, int bytes, int format, const rtcp_rtpfb_t* fb) {
  return rtcp_rtpfb_pack(session, static_cast<uint8_t*>(data), bytes, format, fb);
}

int rtp_rtcp_psfb(rtp_session_t* session, void* data, int bytes, int format, const rtcp_psfb_t* fb) {
  return rtcp_psfb_pack(session, static_cast<uint8_t*>(data), bytes, format, fb);
}

int rtp_rtcp_xr(rtp_session_t* session, void* data, int bytes, int block, const rtcp_xr_t* xr) {
  return rtcp_xr_pack(session, static_cast<uint8_t*>(data), bytes, block, xr);
}

uint32_t rtp_rtcp_interval(rtp_session_t* session) {
  const int members = rtp_member_list_count(session->members);
  const int senders = rtp_member_list_count(session->senders) + (session->role == RTP_SENDER ? 1 : 0);
  const int we_sent = session->self->rtp_clock + 10000000 > rtpclock() ? 1 : 0;
  const double seconds =
      rtcp_interval(members, senders, we_sent, session->init, session->rtcp_bw, session->avg_rtcp_size);
  return static_cast<uint32_t>(seconds * 1000);
}

}  // extern "C"
