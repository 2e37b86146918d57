// Arbitrary bytes as a compound RTCP packet of a session, then as the body
// of an extended report and of both feedback kinds. Every view a message
// hands out must lie inside the input; every item array is read whole.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/deps/rtp/media_server/rtp_rtcp.h"
#include "base/deps/rtp/media_server/rtp_session.h"

namespace {

const uint8_t* g_begin = nullptr;
size_t g_size = 0;
uint64_t g_rtcp_sum = 0;

void Inside(const void* p, long n) {
  if (n == 0) return;
  const uint8_t* b = static_cast<const uint8_t*>(p);
  if (n < 0 || !p || b < g_begin || b + n > g_begin + g_size) std::abort();
}

template <typename T>
void Touch(const T* items, int count) {
  if (count < 0 || (count > 0 && !items)) std::abort();
  const uint8_t* b = reinterpret_cast<const uint8_t*>(items);
  for (size_t i = 0; i < sizeof(T) * static_cast<size_t>(count); i++) g_rtcp_sum += b[i];
}

void OnRtcp(void*, const rtcp_msg_t* m) {
  const int kind = m->type & 0xFF, sub = (m->type >> 8) & 0xFF;
  switch (kind) {
    case RTCP_SDES:
      Inside(m->u.sdes.data, m->u.sdes.len);
      break;
    case RTCP_BYE:
      Inside(m->u.bye.bye, m->u.bye.bytes);
      break;
    case RTCP_APP:
      Inside(m->u.app.data, m->u.app.bytes);
      break;
    case RTCP_RTPFB:
      switch (sub) {
        case RTCP_RTPFB_NACK:
        case RTCP_RTPFB_TLLEI:
          Touch(m->u.rtpfb.u.nack.nack, m->u.rtpfb.u.nack.count);
          break;
        case RTCP_RTPFB_TMMBR:
        case RTCP_RTPFB_TMMBN:
          Touch(m->u.rtpfb.u.tmmbr.tmmbr, m->u.rtpfb.u.tmmbr.count);
          break;
        case RTCP_RTPFB_PS:
          Inside(m->u.rtpfb.u.ps.payload, 4L * m->u.rtpfb.u.ps.len);
          break;
        case RTCP_RTPFB_CCFB:
          Touch(m->u.rtpfb.u.ccfb.ccfb, m->u.rtpfb.u.ccfb.count);
          break;
        case RTCP_RTPFB_TCC01:
          Touch(m->u.rtpfb.u.tcc01.ccfb, m->u.rtpfb.u.tcc01.count);
          break;
        default:
          break;
      }
      break;
    case RTCP_PSFB:
      switch (sub) {
        case RTCP_PSFB_SLI:
          Touch(m->u.psfb.u.sli.sli, m->u.psfb.u.sli.count);
          break;
        case RTCP_PSFB_RPSI:
          Inside(m->u.psfb.u.rpsi.payload, (m->u.psfb.u.rpsi.len + 7) / 8);
          break;
        case RTCP_PSFB_FIR:
          Touch(m->u.psfb.u.fir.fir, m->u.psfb.u.fir.count);
          break;
        case RTCP_PSFB_TSTR:
        case RTCP_PSFB_TSTN:
          Touch(m->u.psfb.u.tstr.tstr, m->u.psfb.u.tstr.count);
          break;
        case RTCP_PSFB_VBCM:
          Inside(m->u.psfb.u.vbcm.payload, m->u.psfb.u.vbcm.len);
          break;
        case RTCP_PSFB_PSLEI:
          Touch(m->u.psfb.u.pslei.ssrc, m->u.psfb.u.pslei.count);
          break;
        case RTCP_PSFB_LRR:
          Touch(m->u.psfb.u.lrr.lrr, m->u.psfb.u.lrr.count);
          break;
        case RTCP_PSFB_REMB:
          Touch(m->u.psfb.u.remb.remb, m->u.psfb.u.remb.count);
          break;
        default:
          break;
      }
      break;
    case RTCP_XR:
      switch (sub) {
        case RTCP_XR_LRLE:
        case RTCP_XR_DRLE:
          Touch(m->u.xr.u.rle.bitmap, (m->u.xr.u.rle.count + 7) / 8);
          break;
        case RTCP_XR_PRT:
          Touch(m->u.xr.u.prt.timestamp, m->u.xr.u.prt.count);
          break;
        case RTCP_XR_DLRR:
          Touch(m->u.xr.u.dlrr.dlrr, m->u.xr.u.dlrr.count);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // A copy of exactly the input's size, so a read past it leaves its block.
  std::vector<uint8_t> copy(data, data + size);
  g_begin = copy.data();
  g_size = size;
  const int n = static_cast<int>(size);

  rtp_event_t handler = {OnRtcp};
  rtp_session_t* session = rtp_create(&handler, nullptr, 0x01020304, 0, 90000, 1000000, 0);
  if (!session) return 0;
  rtp_onreceived_rtcp(session, copy.data(), n);
  if (size >= 1) {
    rtcp_header_t header = {};
    header.v = 2;
    header.rc = copy[0] & 0x1F;
    rtcp_xr_unpack(session, &header, copy.data() + 1, n - 1);
    rtcp_rtpfb_unpack(session, &header, copy.data() + 1, n - 1);
    rtcp_psfb_unpack(session, &header, copy.data() + 1, n - 1);
  }
  // The own source stays first; every sender is also a member.
  if (rtp_member_list_get(session->members, 0) != session->self) std::abort();
  for (int i = 0; i < rtp_member_list_count(session->senders); i++) {
    rtp_member_t* s = rtp_member_list_get(session->senders, i);
    if (rtp_member_list_find(session->members, s->ssrc) != s) std::abort();
  }
  // Building after any input stays inside the buffer it is given.
  uint8_t out[1500];
  const int report = rtp_rtcp_report(session, out, sizeof(out));
  if (report < 8 || report > static_cast<int>(sizeof(out))) std::abort();
  rtp_destroy(session);
  return 0;
}
