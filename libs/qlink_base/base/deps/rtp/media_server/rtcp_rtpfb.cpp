// Transport-layer feedback (RTCP packet type 205): parsing and building.
#include <string.h>

#include <vector>

#include "rtcp_internal.h"
#include "rtp_rtcp.h"

using namespace rtcp_internal;

namespace {

constexpr int kRtpfbStackItems = 32;

void DeliverRtpfb(rtp_session_t* session, int format, uint32_t sender, rtcp_msg_t* msg) {
  msg->type = RTCP_RTPFB | (static_cast<uint32_t>(format) << 8);
  msg->ssrc = sender;
  Deliver(session, msg);
}

void ParseNack(rtp_session_t* session, int format, uint32_t sender, rtcp_msg_t* msg, const uint8_t* p, int n) {
  const int count = n / 4;
  Items<rtcp_nack_t, kRtpfbStackItems> items(count);
  if (!items.Ok()) return;
  for (int i = 0; i < count; i++) {
    items[i].pid = Be16(p + 4 * i);
    items[i].blp = Be16(p + 4 * i + 2);
  }
  msg->u.rtpfb.u.nack.nack = items.get();
  msg->u.rtpfb.u.nack.count = count;
  DeliverRtpfb(session, format, sender, msg);
}

void ParseTmmbr(rtp_session_t* session, int format, uint32_t sender, rtcp_msg_t* msg, const uint8_t* p, int n) {
  const int count = n / 8;
  Items<rtcp_tmmbr_t, 4> items(count);
  if (!items.Ok()) return;
  for (int i = 0; i < count; i++) {
    const uint32_t word = Be32(p + 8 * i + 4);
    items[i].ssrc = Be32(p + 8 * i);
    items[i].exp = word >> 26;
    items[i].mantissa = (word >> 9) & 0x1FFFF;
    items[i].overhead = word & 0x1FF;
  }
  msg->u.rtpfb.u.tmmbr.tmmbr = items.get();
  msg->u.rtpfb.u.tmmbr.count = count;
  DeliverRtpfb(session, format, sender, msg);
}

void ParseEcn(const uint8_t* p, rtcp_ecn_t* ecn) {
  ecn->ext_highest_seq = Be32(p);
  ecn->ect[0] = Be32(p + 4);
  ecn->ect[1] = Be32(p + 8);
  ecn->ect_ce_counter = Be16(p + 12);
  ecn->not_ect_counter = Be16(p + 14);
  ecn->lost_packets_counter = Be16(p + 16);
  ecn->duplication_counter = Be16(p + 18);
}

void ParsePs(rtp_session_t* session, uint32_t sender, rtcp_msg_t* msg, const uint8_t* p, int n) {
  while (n >= 8) {
    const int len = p[5];
    const int entry = 8 + 4 * len;
    if (entry > n) return;
    rtcp_ps_t* ps = &msg->u.rtpfb.u.ps;
    ps->target = Be32(p);
    ps->type = p[4] >> 4;
    ps->res = p[4] & 0x0F;
    ps->len = static_cast<uint32_t>(len);
    ps->pauseid = Be16(p + 6);
    ps->payload = p + 8;
    DeliverRtpfb(session, RTCP_RTPFB_PS, sender, msg);
    p += entry;
    n -= entry;
  }
}

// Congestion-control feedback: report blocks, then the report timestamp.
// p starts at the first block (where other formats carry the media SSRC).
void ParseCcfb(rtp_session_t* session, uint32_t sender, rtcp_msg_t* msg, const uint8_t* p, int n) {
  if (n < 4) return;
  const uint32_t timestamp = Be32(p + n - 4);
  n -= 4;
  while (n >= 8) {
    const uint32_t ssrc = Be32(p);
    const uint16_t begin = Be16(p + 4);
    const int count = Be16(p + 6);
    const int block = 8 + 2 * count + (count & 1 ? 2 : 0);
    if (block > n) return;
    Items<rtcp_ccfb_t, kRtpfbStackItems> items(count);
    if (items.Ok()) {
      for (int i = 0; i < count; i++) {
        const uint16_t report = Be16(p + 8 + 2 * i);
        items[i].seq = static_cast<uint16_t>(begin + i);
        items[i].received = report >> 15;
        items[i].ecn = (report >> 13) & 3;
        items[i].ato = report & 0x1FFF;
      }
      msg->u.rtpfb.media = ssrc;
      msg->u.rtpfb.u.ccfb.ccfb = items.get();
      msg->u.rtpfb.u.ccfb.count = count;
      msg->u.rtpfb.u.ccfb.timestamp = timestamp;
      msg->u.rtpfb.u.ccfb.begin = begin;
      msg->u.rtpfb.u.ccfb.ssrc = ssrc;
      DeliverRtpfb(session, RTCP_RTPFB_CCFB, sender, msg);
    }
    p += block;
    n -= block;
  }
}

void ParseTcc(rtp_session_t* session, uint32_t sender, rtcp_msg_t* msg, const uint8_t* p, int n) {
  if (n < 8) return;
  const uint16_t base = Be16(p);
  const int status_count = Be16(p + 2);
  uint32_t ref = Be24(p + 4);
  const int32_t ref_time = (ref & 0x800000) ? static_cast<int32_t>(ref | 0xFF000000u) : static_cast<int32_t>(ref);
  const uint8_t fb_count = p[7];
  Items<rtcp_ccfb_t, kRtpfbStackItems> items(status_count);
  if (!items.Ok()) return;
  const uint8_t* end = p + n;
  const uint8_t* q = p + 8;
  int count = 0;
  while (count < status_count && end - q >= 2) {
    const uint16_t chunk = Be16(q);
    q += 2;
    if ((chunk & 0x8000) == 0) {
      const int symbol = (chunk >> 13) & 3;
      const int run = chunk & 0x1FFF;
      for (int i = 0; i < run && count < status_count; i++, count++) items[count].ecn = symbol;
    } else if ((chunk & 0x4000) == 0) {
      for (int i = 13; i >= 0 && count < status_count; i--, count++) items[count].ecn = (chunk >> i) & 1;
    } else {
      for (int i = 12; i >= 0 && count < status_count; i -= 2, count++) items[count].ecn = (chunk >> i) & 3;
    }
  }
  for (int i = 0; i < count; i++) {
    items[i].seq = static_cast<uint16_t>(base + i);
    items[i].received = items[i].ecn != 0;
    items[i].ato = 0;
    if (!items[i].received) continue;
    if (items[i].ecn == 1) {
      if (end - q < 1) break;
      items[i].ato = static_cast<uint16_t>(q[0] / 4);
      q += 1;
    } else {
      if (end - q < 2) break;
      items[i].ato = static_cast<uint16_t>(static_cast<int16_t>(Be16(q)) / 4);
      q += 2;
    }
  }
  msg->u.rtpfb.u.tcc01.ccfb = items.get();
  msg->u.rtpfb.u.tcc01.count = count;
  msg->u.rtpfb.u.tcc01.ref_time = ref_time;
  msg->u.rtpfb.u.tcc01.seq = base;
  msg->u.rtpfb.u.tcc01.fb_count = fb_count;
  DeliverRtpfb(session, RTCP_RTPFB_TCC01, sender, msg);
}

int16_t Delta(const rtcp_ccfb_t& item) { return static_cast<int16_t>(item.ato); }
// A delta that needs two bytes: 64 ms or more, or negative.
bool Large(const rtcp_ccfb_t& item) { return item.received && (item.ato & 0x3FC0) != 0; }

// Transport-wide feedback FCI after the media SSRC, padded to a word; the
// number of padding bytes (0..3) goes to *padding.
std::vector<uint8_t> BuildTcc(const rtcp_rtpfb_t* fb, int* padding) {
  const rtcp_ccfb_t* items = fb->u.tcc01.ccfb;
  const int n = fb->u.tcc01.count;
  std::vector<uint8_t> out(8);
  Put16(out.data(), fb->u.tcc01.seq);
  Put16(out.data() + 2, static_cast<uint32_t>(n));
  Put24(out.data() + 4, static_cast<uint32_t>(fb->u.tcc01.ref_time) & 0xFFFFFF);
  out[7] = static_cast<uint8_t>(fb->u.tcc01.fb_count);
  std::vector<uint8_t> symbols(static_cast<size_t>(n));
  auto chunk = [&out](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  int i = 0;
  while (i < n) {
    int run = 1;
    bool large = Large(items[i]);
    while (i + run < n && items[i + run].received == items[i].received) large |= Large(items[i + run++]);
    if (run > (large ? 7 : 14)) {
      if (run > 0x1FFF) run = 0x1FFF;
      const int status = !items[i].received ? 0 : (large ? 2 : 1);
      chunk(static_cast<uint16_t>((status << 13) | run));
      for (int k = 0; k < run; k++) symbols[i + k] = static_cast<uint8_t>(status);
      i += run;
      continue;
    }
    const int remain = n - i;
    bool two_bit = remain < 8;
    for (int k = 0; k < 14 && k < remain; k++) two_bit |= Large(items[i + k]);
    uint16_t v = 0x8000;
    if (two_bit) {
      v |= 0x4000;
      for (int k = 0; k < 7 && k < remain; k++) {
        const int s = !items[i + k].received ? 0 : (Large(items[i + k]) ? 2 : 1);
        symbols[i + k] = static_cast<uint8_t>(s);
        v |= static_cast<uint16_t>(s << (12 - 2 * k));
      }
      i += remain < 7 ? remain : 7;
    } else {
      for (int k = 0; k < 14 && k < remain; k++) {
        const int s = items[i + k].received ? 1 : 0;
        symbols[i + k] = static_cast<uint8_t>(s);
        v |= static_cast<uint16_t>(s << (13 - k));
      }
      i += remain < 14 ? remain : 14;
    }
    chunk(v);
  }
  // Deltas follow the symbol each item was given.
  for (int k = 0; k < n; k++) {
    const int value = Delta(items[k]) * 4;
    if (symbols[k] == 1) {
      out.push_back(static_cast<uint8_t>(value));
    } else if (symbols[k] == 2) {
      out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
      out.push_back(static_cast<uint8_t>(value));
    }
  }
  *padding = (4 - static_cast<int>(out.size() % 4)) % 4;
  for (int k = 0; k < *padding; k++) out.push_back(0);
  if (*padding > 0) out.back() = static_cast<uint8_t>(*padding);
  return out;
}

// Header, sender and media SSRC for an FCI of fci bytes.
int PutRtpfbCommon(rtp_session_t* session, uint8_t* ptr, int format, uint32_t media, int fci) {
  PutHeader(ptr, format, RTCP_RTPFB, (fci + 11) / 4);
  Put32(ptr + 4, session->self->ssrc);
  Put32(ptr + 8, media);
  return 12 + fci;
}

}  // namespace

extern "C" {

void rtcp_rtpfb_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  if (bytes < 8) return;
  const uint32_t sender = Be32(ptr);
  if (!rtp_sender_fetch(session, sender)) return;
  rtcp_msg_t msg;
  memset(&msg, 0, sizeof(msg));
  msg.u.rtpfb.media = Be32(ptr + 4);
  const uint8_t* fci = ptr + 8;
  const int n = bytes - 8;
  const int format = header->rc;
  switch (format) {
    case RTCP_RTPFB_NACK:
    case RTCP_RTPFB_TLLEI:
      ParseNack(session, format, sender, &msg, fci, n);
      break;
    case RTCP_RTPFB_TMMBR:
    case RTCP_RTPFB_TMMBN:
      ParseTmmbr(session, format, sender, &msg, fci, n);
      break;
    case RTCP_RTPFB_ECN:
      if (n < 20) return;
      ParseEcn(fci, &msg.u.rtpfb.u.ecn);
      DeliverRtpfb(session, format, sender, &msg);
      break;
    case RTCP_RTPFB_PS:
      ParsePs(session, sender, &msg, fci, n);
      break;
    case RTCP_RTPFB_DBI:
      if (n < 4) return;
      msg.u.rtpfb.u.dbi.delay = Be16(fci);
      msg.u.rtpfb.u.dbi.s = fci[2] >> 7;
      msg.u.rtpfb.u.dbi.q = (fci[2] >> 6) & 1;
      DeliverRtpfb(session, format, sender, &msg);
      break;
    case RTCP_RTPFB_CCFB:
      ParseCcfb(session, sender, &msg, ptr + 4, bytes - 4);
      break;
    case RTCP_RTPFB_TCC01:
      ParseTcc(session, sender, &msg, fci, n);
      break;
    default:
      break;
  }
}

int rtcp_rtpfb_pack(rtp_session_t* session, uint8_t* ptr, int bytes, int format, const rtcp_rtpfb_t* fb) {
  if (bytes < 12) return 12;
  if (!fb) return -1;
  const int room = bytes - 12;
  switch (format) {
    case RTCP_RTPFB_NACK:
    case RTCP_RTPFB_TLLEI: {
      int count = fb->u.nack.count < room / 4 ? fb->u.nack.count : room / 4;
      if (count < 0 || !fb->u.nack.nack) count = 0;
      for (int i = 0; i < count; i++) {
        Put16(ptr + 12 + 4 * i, fb->u.nack.nack[i].pid);
        Put16(ptr + 14 + 4 * i, fb->u.nack.nack[i].blp);
      }
      return PutRtpfbCommon(session, ptr, format, fb->media, 4 * count);
    }
    case RTCP_RTPFB_TMMBR:
    case RTCP_RTPFB_TMMBN: {
      int count = fb->u.tmmbr.count < room / 8 ? fb->u.tmmbr.count : room / 8;
      if (count < 0 || !fb->u.tmmbr.tmmbr) count = 0;
      for (int i = 0; i < count; i++) {
        const rtcp_tmmbr_t& t = fb->u.tmmbr.tmmbr[i];
        Put32(ptr + 12 + 8 * i, t.ssrc);
        Put32(ptr + 16 + 8 * i, (static_cast<uint32_t>(t.exp) << 26) | (t.mantissa << 9) | t.overhead);
      }
      return PutRtpfbCommon(session, ptr, format, fb->media, 8 * count);
    }
    case RTCP_RTPFB_ECN: {
      if (room < 20) return PutRtpfbCommon(session, ptr, format, fb->media, 0);
      const rtcp_ecn_t& e = fb->u.ecn;
      uint8_t* p = ptr + 12;
      Put32(p, e.ext_highest_seq);
      Put32(p + 4, e.ect[0]);
      Put32(p + 8, e.ect[1]);
      Put16(p + 12, e.ect_ce_counter);
      Put16(p + 14, e.not_ect_counter);
      Put16(p + 16, e.lost_packets_counter);
      Put16(p + 18, e.duplication_counter);
      return PutRtpfbCommon(session, ptr, format, fb->media, 20);
    }
    case RTCP_RTPFB_PS: {
      const rtcp_ps_t& ps = fb->u.ps;
      const int params = 4 * static_cast<int>(ps.len);
      if (room < 8 + params || (params > 0 && !ps.payload)) return PutRtpfbCommon(session, ptr, format, fb->media, 0);
      uint8_t* p = ptr + 12;
      Put32(p, ps.target);
      p[4] = static_cast<uint8_t>(ps.type << 4);
      p[5] = static_cast<uint8_t>(ps.len);
      Put16(p + 6, ps.pauseid);
      if (params > 0) memcpy(p + 8, ps.payload, static_cast<size_t>(params));
      return PutRtpfbCommon(session, ptr, format, fb->media, 8 + params);
    }
    case RTCP_RTPFB_CCFB: {
      const int count = fb->u.ccfb.count;
      // The report block takes the place of the media SSRC.
      const int size = 8 + 8 + 2 * count + (count & 1 ? 2 : 0) + 4;
      if (count < 0 || count > 65535 || size > bytes || (count > 0 && !fb->u.ccfb.ccfb))
        return PutRtpfbCommon(session, ptr, format, fb->media, 0);
      PutHeader(ptr, format, RTCP_RTPFB, size / 4 - 1);
      Put32(ptr + 4, session->self->ssrc);
      Put32(ptr + 8, fb->u.ccfb.ssrc);
      Put16(ptr + 12, fb->u.ccfb.begin);
      Put16(ptr + 14, static_cast<uint32_t>(count));
      uint8_t* p = ptr + 16;
      for (int i = 0; i < count; i++, p += 2) {
        const rtcp_ccfb_t& r = fb->u.ccfb.ccfb[i];
        Put16(p, (static_cast<uint32_t>(r.received) << 15) | (static_cast<uint32_t>(r.ecn) << 13) | (r.ato & 0x1FFF));
      }
      if (count & 1) {
        Put16(p, 0);
        p += 2;
      }
      Put32(p, fb->u.ccfb.timestamp);
      return size;
    }
    case RTCP_RTPFB_TCC01: {
      const int count = fb->u.tcc01.count;
      if (count < 0 || count > 65535 || (count > 0 && !fb->u.tcc01.ccfb))
        return PutRtpfbCommon(session, ptr, format, fb->media, 0);
      int padding = 0;
      const std::vector<uint8_t> fci = BuildTcc(fb, &padding);
      if (static_cast<int>(fci.size()) > room) return PutRtpfbCommon(session, ptr, format, fb->media, 0);
      memcpy(ptr + 12, fci.data(), fci.size());
      const int size = PutRtpfbCommon(session, ptr, format, fb->media, static_cast<int>(fci.size()));
      if (padding > 0) ptr[0] |= 0x20;  // the last byte counts the padding
      return size;
    }
    default:
      return -1;
  }
}

}  // extern "C"
