// Records RTCP messages a session delivers. Each message is flattened into
// numbers inside the callback, since its item arrays live only there; a
// record given to a builder flattens the same way, so a round trip compares
// two vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "base/deps/rtp/media_server/rtp_rtcp.h"
#include "base/deps/rtp/media_server/rtp_session.h"

namespace rtcp_recorder {

using Fields = std::vector<uint64_t>;

inline void Bytes(Fields* f, const void* data, int n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (int i = 0; i < n; i++) f->push_back(p[i]);
}

inline Fields FlattenRtpfb(int format, const rtcp_rtpfb_t& fb) {
  Fields f;
  switch (format) {
    case RTCP_RTPFB_NACK:
    case RTCP_RTPFB_TLLEI:
      f = {fb.media, static_cast<uint64_t>(fb.u.nack.count)};
      for (int i = 0; i < fb.u.nack.count; i++) f.insert(f.end(), {fb.u.nack.nack[i].pid, fb.u.nack.nack[i].blp});
      break;
    case RTCP_RTPFB_TMMBR:
    case RTCP_RTPFB_TMMBN:
      f = {fb.media, static_cast<uint64_t>(fb.u.tmmbr.count)};
      for (int i = 0; i < fb.u.tmmbr.count; i++) {
        const rtcp_tmmbr_t& t = fb.u.tmmbr.tmmbr[i];
        f.insert(f.end(), {t.ssrc, t.exp, t.mantissa, t.overhead});
      }
      break;
    case RTCP_RTPFB_ECN: {
      const rtcp_ecn_t& e = fb.u.ecn;
      f = {fb.media,
           e.ext_highest_seq,
           e.ect[0],
           e.ect[1],
           e.ect_ce_counter,
           e.not_ect_counter,
           e.lost_packets_counter,
           e.duplication_counter};
      break;
    }
    case RTCP_RTPFB_PS:
      f = {fb.media, fb.u.ps.target, fb.u.ps.type, fb.u.ps.len, fb.u.ps.pauseid};
      Bytes(&f, fb.u.ps.payload, 4 * static_cast<int>(fb.u.ps.len));
      break;
    case RTCP_RTPFB_DBI:
      f = {fb.media, fb.u.dbi.delay, fb.u.dbi.s, fb.u.dbi.q};
      break;
    case RTCP_RTPFB_CCFB:
      f = {fb.u.ccfb.timestamp, fb.u.ccfb.begin, fb.u.ccfb.ssrc, static_cast<uint64_t>(fb.u.ccfb.count)};
      for (int i = 0; i < fb.u.ccfb.count; i++) {
        const rtcp_ccfb_t& r = fb.u.ccfb.ccfb[i];
        f.insert(f.end(), {r.seq, r.received, r.ecn, r.ato});
      }
      break;
    case RTCP_RTPFB_TCC01:
      // The status symbol may widen inside a run; seq, received and delta stay.
      f = {fb.media, static_cast<uint64_t>(static_cast<int64_t>(fb.u.tcc01.ref_time)), fb.u.tcc01.seq,
           fb.u.tcc01.fb_count, static_cast<uint64_t>(fb.u.tcc01.count)};
      for (int i = 0; i < fb.u.tcc01.count; i++) {
        const rtcp_ccfb_t& r = fb.u.tcc01.ccfb[i];
        f.insert(f.end(), {r.seq, r.received, r.received ? r.ato : 0u});
      }
      break;
    default:
      break;
  }
  return f;
}

inline Fields FlattenPsfb(int format, const rtcp_psfb_t& fb) {
  Fields f = {fb.media};
  switch (format) {
    case RTCP_PSFB_SLI:
      f.push_back(static_cast<uint64_t>(fb.u.sli.count));
      for (int i = 0; i < fb.u.sli.count; i++)
        f.insert(f.end(), {fb.u.sli.sli[i].first, fb.u.sli.sli[i].number, fb.u.sli.sli[i].picture_id});
      break;
    case RTCP_PSFB_RPSI:
      f.insert(f.end(), {fb.u.rpsi.pt, fb.u.rpsi.len});
      Bytes(&f, fb.u.rpsi.payload, static_cast<int>((fb.u.rpsi.len + 7) / 8));
      break;
    case RTCP_PSFB_FIR:
      f.push_back(static_cast<uint64_t>(fb.u.fir.count));
      for (int i = 0; i < fb.u.fir.count; i++) f.insert(f.end(), {fb.u.fir.fir[i].ssrc, fb.u.fir.fir[i].sn});
      break;
    case RTCP_PSFB_TSTR:
    case RTCP_PSFB_TSTN:
      f.push_back(static_cast<uint64_t>(fb.u.tstr.count));
      for (int i = 0; i < fb.u.tstr.count; i++) {
        const rtcp_tstr_t& t = fb.u.tstr.tstr[i];
        f.insert(f.end(), {t.ssrc, t.sn, t.reserved, t.index});
      }
      break;
    case RTCP_PSFB_VBCM:
      f.insert(f.end(), {fb.u.vbcm.ssrc, fb.u.vbcm.sn, fb.u.vbcm.zero, fb.u.vbcm.pt, fb.u.vbcm.len});
      Bytes(&f, fb.u.vbcm.payload, static_cast<int>(fb.u.vbcm.len));
      break;
    case RTCP_PSFB_PSLEI:
      f.push_back(static_cast<uint64_t>(fb.u.pslei.count));
      for (int i = 0; i < fb.u.pslei.count; i++) f.push_back(fb.u.pslei.ssrc[i]);
      break;
    case RTCP_PSFB_LRR:
      f.push_back(static_cast<uint64_t>(fb.u.lrr.count));
      for (int i = 0; i < fb.u.lrr.count; i++) {
        const rtcp_lrr_t& l = fb.u.lrr.lrr[i];
        f.insert(f.end(), {l.ssrc, l.sn, l.c, l.payload, l.ttid, l.tlid, l.ctid, l.clid});
      }
      break;
    case RTCP_PSFB_REMB:
      f.push_back(static_cast<uint64_t>(fb.u.remb.count));
      for (int i = 0; i < fb.u.remb.count; i++)
        f.insert(f.end(), {fb.u.remb.remb[i].ssrc, fb.u.remb.remb[i].exp, fb.u.remb.remb[i].mantissa});
      break;
    default:
      break;
  }
  return f;
}

inline Fields FlattenXr(int block, const rtcp_xr_t& xr) {
  Fields f;
  switch (block) {
    case RTCP_XR_LRLE:
    case RTCP_XR_DRLE:
      f = {xr.u.rle.source, xr.u.rle.begin, xr.u.rle.end, static_cast<uint64_t>(xr.u.rle.count)};
      Bytes(&f, xr.u.rle.bitmap, (xr.u.rle.count + 7) / 8);
      break;
    case RTCP_XR_PRT:
      f = {xr.u.prt.source, xr.u.prt.begin, xr.u.prt.end, static_cast<uint64_t>(xr.u.prt.count)};
      for (int i = 0; i < xr.u.prt.count; i++) f.push_back(xr.u.prt.timestamp[i]);
      break;
    case RTCP_XR_RRT:
      f = {xr.u.rrt};
      break;
    case RTCP_XR_DLRR:
      f = {static_cast<uint64_t>(xr.u.dlrr.count)};
      for (int i = 0; i < xr.u.dlrr.count; i++)
        f.insert(f.end(), {xr.u.dlrr.dlrr[i].ssrc, xr.u.dlrr.dlrr[i].lrr, xr.u.dlrr.dlrr[i].dlrr});
      break;
    case RTCP_XR_ECN: {
      const rtcp_xr_ecn_t& e = xr.u.ecn;
      f = {e.ssrc,
           e.ect[0],
           e.ect[1],
           e.ect_ce_counter,
           e.not_ect_counter,
           e.lost_packets_counter,
           e.duplication_counter};
      break;
    }
    default:
      break;
  }
  return f;
}

inline Fields Flatten(const rtcp_msg_t& m) {
  const int kind = m.type & 0xFF;
  const int sub = (m.type >> 8) & 0xFF;
  Fields f;
  switch (kind) {
    case RTCP_RR: {
      const rtcp_rb_t& b = m.u.rr;
      f = {b.ssrc, b.fraction, b.cumulative, b.exthsn, b.jitter, b.lsr, b.dlsr};
      break;
    }
    case RTCP_SDES:
      f = {m.u.sdes.pt, m.u.sdes.len};
      Bytes(&f, m.u.sdes.data, m.u.sdes.len);
      break;
    case RTCP_BYE:
      f = {m.u.bye.bye ? 1u : 0u, static_cast<uint64_t>(m.u.bye.bytes)};
      Bytes(&f, m.u.bye.bye, m.u.bye.bytes);
      break;
    case RTCP_APP:
      f = {m.u.app.subtype};
      Bytes(&f, m.u.app.name, 4);
      Bytes(&f, m.u.app.data, m.u.app.bytes);
      break;
    case RTCP_RTPFB:
      f = FlattenRtpfb(sub, m.u.rtpfb);
      break;
    case RTCP_PSFB:
      f = FlattenPsfb(sub, m.u.psfb);
      break;
    case RTCP_XR:
      f = FlattenXr(sub, m.u.xr);
      break;
    default:
      break;
  }
  return f;
}

struct Message {
  uint32_t type;
  uint32_t ssrc;
  Fields fields;
};

struct Recorder {
  std::vector<Message> messages;
  static void OnRtcp(void* param, const rtcp_msg_t* msg) {
    static_cast<Recorder*>(param)->messages.push_back({msg->type, msg->ssrc, Flatten(*msg)});
  }
  rtp_event_t Handler() { return rtp_event_t{OnRtcp}; }
};

// A session whose messages land in a recorder.
struct RecordingSession {
  Recorder recorder;
  rtp_session_t* s;
  explicit RecordingSession(uint32_t ssrc, int sender = 0) {
    rtp_event_t handler = recorder.Handler();
    s = rtp_create(&handler, &recorder, ssrc, 1000, 90000, 1000000, sender);
  }
  ~RecordingSession() { rtp_destroy(s); }
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;
  void Input(const std::vector<uint8_t>& data) { rtp_onreceived_rtcp(s, data.data(), static_cast<int>(data.size())); }
};

}  // namespace rtcp_recorder
