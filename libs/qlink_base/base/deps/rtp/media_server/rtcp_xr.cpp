// Extended reports (RTCP packet type 207): block parsing and building.
#include <string.h>

#include "rtcp_internal.h"
#include "rtp_rtcp.h"

using namespace rtcp_internal;

namespace {

void DeliverXr(rtp_session_t* session, int block, uint32_t sender, rtcp_msg_t* msg) {
  msg->type = RTCP_XR | (static_cast<uint32_t>(block) << 8);
  msg->ssrc = sender;
  Deliver(session, msg);
}

// Loss or duplicate run-length block: chunks expanded into a bitmap.
void ParseRle(rtp_session_t* session, int block, uint32_t sender, const uint8_t* p, int n) {
  if (n < 8) return;
  const uint16_t begin = Be16(p + 4);
  const uint16_t end = Be16(p + 6);
  const int count = static_cast<uint16_t>(end - begin);
  Items<uint8_t, 32> bitmap((count + 7) / 8);
  if (!bitmap.Ok()) return;
  int at = 0;
  for (int off = 8; off + 2 <= n && at < count; off += 2) {
    const uint16_t chunk = Be16(p + off);
    if (chunk == 0) continue;  // null chunk
    if ((chunk & 0x8000) == 0) {
      const int run = chunk & 0x3FFF;
      if (chunk & 0x4000)
        for (int i = 0; i < run && at + i < count; i++)
          bitmap[(at + i) / 8] |= static_cast<uint8_t>(0x80 >> ((at + i) % 8));
      at += run;
    } else {
      for (int i = 0; i < 15 && at + i < count; i++)
        if (chunk & (0x4000 >> i)) bitmap[(at + i) / 8] |= static_cast<uint8_t>(0x80 >> ((at + i) % 8));
      at += 15;
    }
  }
  rtcp_msg_t msg;
  memset(&msg, 0, sizeof(msg));
  msg.u.xr.u.rle.source = Be32(p);
  msg.u.xr.u.rle.begin = begin;
  msg.u.xr.u.rle.end = end;
  msg.u.xr.u.rle.bitmap = bitmap.get();
  msg.u.xr.u.rle.count = count;
  DeliverXr(session, block, sender, &msg);
}

void ParsePrt(rtp_session_t* session, uint32_t sender, const uint8_t* p, int n) {
  if (n < 8) return;
  const uint16_t begin = Be16(p + 4);
  const uint16_t end = Be16(p + 6);
  int count = static_cast<uint16_t>(end - begin);
  if (count > (n - 8) / 4) count = (n - 8) / 4;  // only the times the block holds
  Items<uint32_t, 32> times(count);
  if (!times.Ok()) return;
  for (int i = 0; i < count; i++) times[i] = Be32(p + 8 + 4 * i);
  rtcp_msg_t msg;
  memset(&msg, 0, sizeof(msg));
  msg.u.xr.u.prt.source = Be32(p);
  msg.u.xr.u.prt.begin = begin;
  msg.u.xr.u.prt.end = end;
  msg.u.xr.u.prt.timestamp = times.get();
  msg.u.xr.u.prt.count = count;
  DeliverXr(session, RTCP_XR_PRT, sender, &msg);
}

}  // namespace

extern "C" {

void rtcp_xr_unpack(rtp_session_t* session, const rtcp_header_t* header, const uint8_t* ptr, int bytes) {
  (void)header;
  if (bytes < 8) return;
  const uint32_t sender = Be32(ptr);
  if (!rtp_sender_fetch(session, sender)) return;
  const uint8_t* p = ptr + 4;
  int left = bytes - 4;
  while (left >= 4) {
    const int type = p[0];
    const int size = 4 + 4 * Be16(p + 2);
    if (size > left) return;
    const uint8_t* body = p + 4;
    const int n = size - 4;
    rtcp_msg_t msg;
    memset(&msg, 0, sizeof(msg));
    switch (type) {
      case RTCP_XR_LRLE:
      case RTCP_XR_DRLE:
        if (Be16(p + 2) >= 2) ParseRle(session, type, sender, body, n);
        break;
      case RTCP_XR_PRT:
        ParsePrt(session, sender, body, n);
        break;
      case RTCP_XR_RRT:
        if (n < 8) break;
        msg.u.xr.u.rrt = (static_cast<uint64_t>(Be32(body)) << 32) | Be32(body + 4);
        DeliverXr(session, type, sender, &msg);
        break;
      case RTCP_XR_DLRR: {
        const int count = n / 12;
        Items<rtcp_dlrr_t, 32> items(count);
        if (!items.Ok()) break;
        for (int i = 0; i < count; i++) {
          items[i].ssrc = Be32(body + 12 * i);
          items[i].lrr = Be32(body + 12 * i + 4);
          items[i].dlrr = Be32(body + 12 * i + 8);
        }
        msg.u.xr.u.dlrr.dlrr = items.get();
        msg.u.xr.u.dlrr.count = count;
        DeliverXr(session, type, sender, &msg);
        break;
      }
      case RTCP_XR_ECN:
        if (n < 20) break;
        msg.u.xr.u.ecn.ssrc = Be32(body);
        msg.u.xr.u.ecn.ect[0] = Be32(body + 4);
        msg.u.xr.u.ecn.ect[1] = Be32(body + 8);
        msg.u.xr.u.ecn.ect_ce_counter = Be16(body + 12);
        msg.u.xr.u.ecn.not_ect_counter = Be16(body + 14);
        msg.u.xr.u.ecn.lost_packets_counter = Be16(body + 16);
        msg.u.xr.u.ecn.duplication_counter = Be16(body + 18);
        DeliverXr(session, type, sender, &msg);
        break;
      default:
        break;
    }
    p += size;
    left -= size;
  }
}

int rtcp_xr_pack(rtp_session_t* session, uint8_t* ptr, int bytes, int block, const rtcp_xr_t* xr) {
  if (bytes < 8) return 8;
  if (!xr || (block != RTCP_XR_RRT && block != RTCP_XR_DLRR && block != RTCP_XR_ECN)) return -1;
  int size = 8;
  uint8_t* p = ptr + 8;
  switch (block) {
    case RTCP_XR_RRT:
      if (bytes >= 20) {
        p[0] = RTCP_XR_RRT;
        p[1] = 0;
        Put16(p + 2, 2);
        Put32(p + 4, static_cast<uint32_t>(xr->u.rrt >> 32));
        Put32(p + 8, static_cast<uint32_t>(xr->u.rrt));
        size = 20;
      }
      break;
    case RTCP_XR_DLRR: {
      const int count = xr->u.dlrr.count;
      const int need = 12 + 12 * count;
      if (count >= 0 && count <= 21845 && need <= bytes && (count == 0 || xr->u.dlrr.dlrr)) {
        p[0] = RTCP_XR_DLRR;
        p[1] = 0;
        Put16(p + 2, static_cast<uint32_t>(3 * count));
        for (int i = 0; i < count; i++) {
          Put32(p + 4 + 12 * i, xr->u.dlrr.dlrr[i].ssrc);
          Put32(p + 8 + 12 * i, xr->u.dlrr.dlrr[i].lrr);
          Put32(p + 12 + 12 * i, xr->u.dlrr.dlrr[i].dlrr);
        }
        size = need;
      }
      break;
    }
    case RTCP_XR_ECN:
      if (bytes >= 32) {
        const rtcp_xr_ecn_t& e = xr->u.ecn;
        p[0] = RTCP_XR_ECN;
        p[1] = 0;
        Put16(p + 2, 5);
        Put32(p + 4, e.ssrc);
        Put32(p + 8, e.ect[0]);
        Put32(p + 12, e.ect[1]);
        Put16(p + 16, e.ect_ce_counter);
        Put16(p + 18, e.not_ect_counter);
        Put16(p + 20, e.lost_packets_counter);
        Put16(p + 22, e.duplication_counter);
        size = 32;
      }
      break;
  }
  // The five bits after version and padding carry the block type.
  PutHeader(ptr, block, RTCP_XR, size / 4 - 1);
  Put32(ptr + 4, session->self->ssrc);
  return size;
}

}  // extern "C"
