// Payload-specific feedback (RTCP packet type 206): parsing and building.
#include <string.h>

#include "rtcp_internal.h"
#include "rtp_rtcp.h"

using namespace rtcp_internal;

namespace {

constexpr int kPsfbStackItems = 32;

void DeliverPsfb(rtp_session_t* session, int format, uint32_t sender, rtcp_msg_t* msg) {
  msg->type = RTCP_PSFB | (static_cast<uint32_t>(format) << 8);
  msg->ssrc = sender;
  Deliver(session, msg);
}

// Item lists of fixed-size entries: count from the FCI length.
template <typename T, int N, typename Fill, typename Set>
void ParseList(rtp_session_t* session, int format, uint32_t sender, rtcp_msg_t* msg, const uint8_t* p, int n, int size,
               Fill fill, Set set) {
  const int count = n / size;
  Items<T, N> items(count);
  if (!items.Ok()) return;
  for (int i = 0; i < count; i++) fill(&items[i], p + size * i);
  set(msg, items.get(), count);
  DeliverPsfb(session, format, sender, msg);
}

int PutPsfbCommon(rtp_session_t* session, uint8_t* ptr, int format, uint32_t media, int fci) {
  PutHeader(ptr, format, RTCP_PSFB, (fci + 11) / 4);
  Put32(ptr + 4, session->self->ssrc);
  Put32(ptr + 8, media);
  return 12 + fci;
}

uint64_t LrrWord(const rtcp_lrr_t& l) {
  return (static_cast<uint64_t>(l.sn) << 56) | (static_cast<uint64_t>(l.c) << 55) |
         (static_cast<uint64_t>(l.payload) << 48) | (static_cast<uint64_t>(l.ttid) << 24) |
         (static_cast<uint64_t>(l.tlid) << 16) | (static_cast<uint64_t>(l.ctid) << 8) | l.clid;
}

}  // namespace

extern "C" {

void rtcp_psfb_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  if (bytes < 8) return;
  const uint32_t sender = Be32(ptr);
  if (!rtp_sender_fetch(session, sender)) return;
  rtcp_msg_t msg;
  memset(&msg, 0, sizeof(msg));
  msg.u.psfb.media = Be32(ptr + 4);
  const uint8_t* fci = ptr + 8;
  const int n = bytes - 8;
  const int format = header->rc;
  switch (format) {
    case RTCP_PSFB_PLI:
      DeliverPsfb(session, format, sender, &msg);
      break;
    case RTCP_PSFB_SLI:
      ParseList<rtcp_sli_t, kPsfbStackItems>(
          session, format, sender, &msg, fci, n, 4,
          [](rtcp_sli_t* s, const uint8_t* p) {
            const uint32_t w = Be32(p);
            s->first = w >> 19;
            s->number = (w >> 6) & 0x1FFF;
            s->picture_id = w & 0x3F;
          },
          [](rtcp_msg_t* m, rtcp_sli_t* items, int count) {
            m->u.psfb.u.sli.sli = items;
            m->u.psfb.u.sli.count = count;
          });
      break;
    case RTCP_PSFB_RPSI: {
      if (n < 4) return;
      const int bits = 8 * n - 16 - fci[0];
      if (bits < 0) return;
      msg.u.psfb.u.rpsi.pt = fci[1] & 0x7F;
      msg.u.psfb.u.rpsi.len = static_cast<uint32_t>(bits);
      msg.u.psfb.u.rpsi.payload = fci + 2;
      DeliverPsfb(session, format, sender, &msg);
      break;
    }
    case RTCP_PSFB_FIR:
      ParseList<rtcp_fir_t, kPsfbStackItems>(
          session, format, sender, &msg, fci, n, 8,
          [](rtcp_fir_t* f, const uint8_t* p) {
            f->ssrc = Be32(p);
            f->sn = p[4];
          },
          [](rtcp_msg_t* m, rtcp_fir_t* items, int count) {
            m->u.psfb.u.fir.fir = items;
            m->u.psfb.u.fir.count = count;
          });
      break;
    case RTCP_PSFB_TSTR:
    case RTCP_PSFB_TSTN:
      ParseList<rtcp_tstr_t, kPsfbStackItems>(
          session, format, sender, &msg, fci, n, 8,
          [](rtcp_tstr_t* t, const uint8_t* p) {
            const uint32_t w = Be32(p + 4);
            t->ssrc = Be32(p);
            t->sn = w >> 24;
            t->reserved = (w >> 5) & 0x7FFFF;
            t->index = w & 0x1F;
          },
          [](rtcp_msg_t* m, rtcp_tstr_t* items, int count) {
            m->u.psfb.u.tstr.tstr = items;
            m->u.psfb.u.tstr.count = count;
          });
      break;
    case RTCP_PSFB_VBCM: {
      const uint8_t* p = fci;
      int left = n;
      while (left >= 8) {
        const int len = Be16(p + 6);
        const int entry = 8 + ((len + 3) & ~3);
        if (entry > left) return;
        msg.u.psfb.u.vbcm.ssrc = Be32(p);
        msg.u.psfb.u.vbcm.sn = p[4];
        msg.u.psfb.u.vbcm.zero = p[5] >> 7;
        msg.u.psfb.u.vbcm.pt = p[5] & 0x7F;
        msg.u.psfb.u.vbcm.len = static_cast<uint32_t>(len);
        msg.u.psfb.u.vbcm.payload = p + 8;
        DeliverPsfb(session, format, sender, &msg);
        p += entry;
        left -= entry;
      }
      break;
    }
    case RTCP_PSFB_PSLEI:
      ParseList<uint32_t, kPsfbStackItems>(
          session, format, sender, &msg, fci, n, 4, [](uint32_t* s, const uint8_t* p) { *s = Be32(p); },
          [](rtcp_msg_t* m, uint32_t* items, int count) {
            m->u.psfb.u.pslei.ssrc = items;
            m->u.psfb.u.pslei.count = count;
          });
      break;
    case RTCP_PSFB_LRR:
      ParseList<rtcp_lrr_t, kPsfbStackItems>(
          session, format, sender, &msg, fci, n, 12,
          [](rtcp_lrr_t* l, const uint8_t* p) {
            const uint64_t w = (static_cast<uint64_t>(Be32(p + 4)) << 32) | Be32(p + 8);
            l->ssrc = Be32(p);
            l->sn = w >> 56;
            l->c = (w >> 55) & 1;
            l->payload = (w >> 48) & 0x7F;
            l->reserved = (w >> 32) & 0xFFFF;
            l->reserved2 = (w >> 27) & 0x1F;
            l->ttid = (w >> 24) & 7;
            l->tlid = (w >> 16) & 0xFF;
            l->reserved3 = (w >> 11) & 0x1F;
            l->ctid = (w >> 8) & 7;
            l->clid = w & 0xFF;
          },
          [](rtcp_msg_t* m, rtcp_lrr_t* items, int count) {
            m->u.psfb.u.lrr.lrr = items;
            m->u.psfb.u.lrr.count = count;
          });
      break;
    case RTCP_PSFB_REMB: {
      if (n < 8 || memcmp(fci, "REMB", 4) != 0) return;
      const int count = fci[4];
      if (n < 8 + 4 * count) return;
      const uint32_t exp = fci[5] >> 2;
      const uint32_t mantissa = ((fci[5] & 3u) << 16) | Be16(fci + 6);
      Items<rtcp_remb_t, 4> items(count);
      if (!items.Ok()) return;
      for (int i = 0; i < count; i++) {
        items[i].ssrc = Be32(fci + 8 + 4 * i);
        items[i].exp = exp;
        items[i].mantissa = mantissa;
      }
      msg.u.psfb.u.remb.remb = items.get();
      msg.u.psfb.u.remb.count = count;
      DeliverPsfb(session, format, sender, &msg);
      break;
    }
    default:
      break;
  }
}

int rtcp_psfb_pack(rtp_session_t* session, uint8_t* ptr, int bytes, int format, const rtcp_psfb_t* fb) {
  if (bytes < 12) return 12;
  if (!fb) return -1;
  const int room = bytes - 12;
  uint8_t* p = ptr + 12;
  // Entries written for a list of count items of size bytes each.
  auto fit = [room](int count, const void* items, int size) {
    if (count < 0 || !items) return 0;
    return count < room / size ? count : room / size;
  };
  switch (format) {
    case RTCP_PSFB_PLI:
      return PutPsfbCommon(session, ptr, format, fb->media, 0);
    case RTCP_PSFB_SLI: {
      const int count = fit(fb->u.sli.count, fb->u.sli.sli, 4);
      for (int i = 0; i < count; i++) {
        const rtcp_sli_t& s = fb->u.sli.sli[i];
        Put32(p + 4 * i,
              (static_cast<uint32_t>(s.first) << 19) | (static_cast<uint32_t>(s.number) << 6) | s.picture_id);
      }
      return PutPsfbCommon(session, ptr, format, fb->media, 4 * count);
    }
    case RTCP_PSFB_RPSI: {
      const rtcp_rpsi_t& r = fb->u.rpsi;
      const int bytes_needed = static_cast<int>((r.len + 7) / 8);
      const int fci = (2 + bytes_needed + 3) & ~3;
      if (r.len > 8 * 65536 || fci > room || (r.len > 0 && !r.payload))
        return PutPsfbCommon(session, ptr, format, fb->media, 0);
      memset(p, 0, static_cast<size_t>(fci));
      p[0] = static_cast<uint8_t>(8 * fci - static_cast<int>(r.len) - 16);
      p[1] = r.pt & 0x7F;
      if (bytes_needed > 0) memcpy(p + 2, r.payload, static_cast<size_t>(bytes_needed));
      return PutPsfbCommon(session, ptr, format, fb->media, fci);
    }
    case RTCP_PSFB_FIR: {
      const int count = fit(fb->u.fir.count, fb->u.fir.fir, 8);
      for (int i = 0; i < count; i++) {
        Put32(p + 8 * i, fb->u.fir.fir[i].ssrc);
        Put32(p + 8 * i + 4, static_cast<uint32_t>(fb->u.fir.fir[i].sn) << 24);
      }
      return PutPsfbCommon(session, ptr, format, fb->media, 8 * count);
    }
    case RTCP_PSFB_TSTR:
    case RTCP_PSFB_TSTN: {
      const int count = fit(fb->u.tstr.count, fb->u.tstr.tstr, 8);
      for (int i = 0; i < count; i++) {
        const rtcp_tstr_t& t = fb->u.tstr.tstr[i];
        Put32(p + 8 * i, t.ssrc);
        Put32(p + 8 * i + 4, (static_cast<uint32_t>(t.sn) << 24) | t.index);
      }
      return PutPsfbCommon(session, ptr, format, fb->media, 8 * count);
    }
    case RTCP_PSFB_VBCM: {
      const rtcp_vbcm_t& v = fb->u.vbcm;
      const int fci = 8 + ((static_cast<int>(v.len) + 3) & ~3);
      if (fci > room || (v.len > 0 && !v.payload)) return PutPsfbCommon(session, ptr, format, fb->media, 0);
      memset(p, 0, static_cast<size_t>(fci));
      Put32(p, v.ssrc);
      p[4] = static_cast<uint8_t>(v.sn);
      p[5] = static_cast<uint8_t>(v.pt & 0x7F);
      Put16(p + 6, v.len);
      if (v.len > 0) memcpy(p + 8, v.payload, v.len);
      return PutPsfbCommon(session, ptr, format, fb->media, fci);
    }
    case RTCP_PSFB_PSLEI: {
      const int count = fit(fb->u.pslei.count, fb->u.pslei.ssrc, 4);
      for (int i = 0; i < count; i++) Put32(p + 4 * i, fb->u.pslei.ssrc[i]);
      return PutPsfbCommon(session, ptr, format, fb->media, 4 * count);
    }
    case RTCP_PSFB_LRR: {
      const int count = fit(fb->u.lrr.count, fb->u.lrr.lrr, 12);
      for (int i = 0; i < count; i++) {
        const uint64_t w = LrrWord(fb->u.lrr.lrr[i]);
        Put32(p + 12 * i, fb->u.lrr.lrr[i].ssrc);
        Put32(p + 12 * i + 4, static_cast<uint32_t>(w >> 32));
        Put32(p + 12 * i + 8, static_cast<uint32_t>(w));
      }
      return PutPsfbCommon(session, ptr, format, fb->media, 12 * count);
    }
    case RTCP_PSFB_REMB: {
      const int count = fb->u.remb.count;
      if (count < 1 || count > 255 || !fb->u.remb.remb || room < 8 + 4 * count)
        return PutPsfbCommon(session, ptr, format, fb->media, 0);
      const rtcp_remb_t& first = fb->u.remb.remb[0];
      memcpy(p, "REMB", 4);
      p[4] = static_cast<uint8_t>(count);
      p[5] = static_cast<uint8_t>((first.exp << 2) | (first.mantissa >> 16));
      Put16(p + 6, first.mantissa & 0xFFFF);
      for (int i = 0; i < count; i++) Put32(p + 8 + 4 * i, fb->u.remb.remb[i].ssrc);
      return PutPsfbCommon(session, ptr, format, fb->media, 8 + 4 * count);
    }
    default:
      return -1;
  }
}

}  // extern "C"
