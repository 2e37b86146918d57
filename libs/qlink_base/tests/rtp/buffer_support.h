// A stream buffer with its three hooks captured in memory, an injected
// clock, and helpers that build RTP packets and RTCP feedback.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/deps/net/net_selector.h"
#include "base/deps/rtp/media_server/rtp_rtcp.h"
#include "base/deps/rtp/media_server/rtp_session.h"
#include "base/deps/rtp/rtp_buffer.h"

namespace rtpbuf {

const unsigned int kIp = 0x7F000001;
const unsigned short kPort = 5004;

struct Sent {
  std::vector<uint8_t> bytes;
  bool rtcp = false;
  uint16_t Seq() const { return bytes.size() >= 4 ? static_cast<uint16_t>((bytes[2] << 8) | bytes[3]) : 0; }
  int RtcpType() const { return bytes.size() >= 2 ? bytes[1] : -1; }
};

struct Received {
  std::vector<uint8_t> bytes;
  rtp::RtpBufferCtx ctx;
};

struct Event {
  int code;
  nub::Json::Value data;
  std::string Message() const { return data.get("message", "").asString(); }
};

// Ends the thread's io round, so handlers freed earlier no longer shadow a
// new buffer that reuses their address.
inline bool EndRound() {
  net::Selector::me()->loop_once(0);
  return true;
}

struct Harness {
  bool roundEnded = EndRound();
  std::unique_ptr<rtp::RtpBuffer> buf;
  std::vector<Sent> sent;
  std::vector<Received> recv;
  std::vector<Event> events;
  // Bytes the send hook reports as taken; -1 takes everything.
  int sendResult = -1;
  uint64_t now = 1000000;

  Harness() : buf(new rtp::RtpBuffer(this)) {
    buf->setClock([this] { return now; });
    buf->sendCallback = [this](const void* d, int n, rtp::RtpBufferCtx* ctx) {
      const uint8_t* p = static_cast<const uint8_t*>(d);
      sent.push_back({std::vector<uint8_t>(p, p + n), ctx->isRtcp});
      return sendResult < 0 ? n : sendResult;
    };
    buf->recvCallback = [this](const void* d, int n, rtp::RtpBufferCtx& ctx) {
      const uint8_t* p = static_cast<const uint8_t*>(d);
      recv.push_back({std::vector<uint8_t>(p, p + n), ctx});
    };
    buf->eventCallback = [this](void* owner, int code, rtp::RtpEventData& data) {
      if (owner == this) events.push_back({code, data});
    };
  }

  std::vector<Event> EventsOf(int code) const {
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.code == code) out.push_back(e);
    return out;
  }
  std::vector<Sent> Rtcp() const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.rtcp) out.push_back(s);
    return out;
  }
};

// One RTP packet: 12-byte header then the payload.
inline std::vector<uint8_t> Packet(uint16_t seq, uint32_t ts, const std::vector<uint8_t>& payload, int pt = 111,
                                   bool marker = false, uint32_t ssrc = 0x1234) {
  std::vector<uint8_t> p = {0x80,
                            static_cast<uint8_t>((marker ? 0x80 : 0) | pt),
                            static_cast<uint8_t>(seq >> 8),
                            static_cast<uint8_t>(seq),
                            static_cast<uint8_t>(ts >> 24),
                            static_cast<uint8_t>(ts >> 16),
                            static_cast<uint8_t>(ts >> 8),
                            static_cast<uint8_t>(ts),
                            static_cast<uint8_t>(ssrc >> 24),
                            static_cast<uint8_t>(ssrc >> 16),
                            static_cast<uint8_t>(ssrc >> 8),
                            static_cast<uint8_t>(ssrc)};
  p.insert(p.end(), payload.begin(), payload.end());
  return p;
}

// A payload that names its sequence number, so deliveries can be told apart.
inline std::vector<uint8_t> Tag(uint16_t seq) {
  return {static_cast<uint8_t>(seq >> 8), static_cast<uint8_t>(seq), 0xAB};
}

inline int Feed(rtp::RtpBuffer& b, uint16_t seq, uint32_t ts, const std::vector<uint8_t>& payload, int pt = 111,
                bool marker = false) {
  const std::vector<uint8_t> p = Packet(seq, ts, payload, pt, marker);
  return b.inputRtpPacket(seq, reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()), ts, kIp, kPort);
}

inline int FeedTagged(rtp::RtpBuffer& b, uint16_t seq, uint32_t ts) { return Feed(b, seq, ts, Tag(seq)); }

inline uint16_t TagOf(const Received& r) {
  return r.bytes.size() >= 2 ? static_cast<uint16_t>((r.bytes[0] << 8) | r.bytes[1]) : 0;
}

// Parses RTCP with a scratch session and keeps the generic NACK items.
struct RtcpReader {
  std::vector<std::pair<uint16_t, uint16_t>> nack;
  std::vector<uint32_t> types;
  std::vector<uint8_t> firSeqs;

  static void OnRtcp(void* param, const rtcp_msg_t* msg) {
    RtcpReader* r = static_cast<RtcpReader*>(param);
    r->types.push_back(msg->type);
    if ((msg->type & 0xFF) == RTCP_RTPFB && ((msg->type >> 8) & 0xFF) == RTCP_RTPFB_NACK)
      for (int i = 0; i < msg->u.rtpfb.u.nack.count; ++i)
        r->nack.emplace_back(msg->u.rtpfb.u.nack.nack[i].pid, msg->u.rtpfb.u.nack.nack[i].blp);
    if ((msg->type & 0xFF) == RTCP_PSFB && ((msg->type >> 8) & 0xFF) == RTCP_PSFB_FIR)
      for (int i = 0; i < msg->u.psfb.u.fir.count; ++i) r->firSeqs.push_back(msg->u.psfb.u.fir.fir[i].sn);
  }

  void Read(const std::vector<uint8_t>& bytes) {
    rtp_event_t ev{OnRtcp};
    rtp_session_t* s = rtp_create(&ev, this, 0x9999, 0, 90000, 0, 0);
    rtp_onreceived_rtcp(s, bytes.data(), static_cast<int>(bytes.size()));
    rtp_destroy(s);
  }
};

// A generic NACK with the given (packet ID, bitmask) items, as a remote sends it.
inline std::vector<uint8_t> NackPacket(uint32_t media, const std::vector<std::pair<uint16_t, uint16_t>>& items) {
  std::vector<rtcp_nack_t> list;
  for (const auto& i : items) list.push_back(rtcp_nack_t{i.first, i.second});
  rtcp_rtpfb_t fb;
  std::memset(&fb, 0, sizeof(fb));
  fb.media = media;
  fb.u.nack.nack = list.data();
  fb.u.nack.count = static_cast<int>(list.size());
  rtp_session_t* s = rtp_create(nullptr, nullptr, 0x7777, 0, 90000, 0, 0);
  std::vector<uint8_t> out(1500);
  const int n = rtp_rtcp_rtpfb(s, out.data(), static_cast<int>(out.size()), RTCP_RTPFB_NACK, &fb);
  rtp_destroy(s);
  out.resize(n > 0 ? n : 0);
  return out;
}

// A payload-specific feedback packet of any format with a raw FCI.
inline std::vector<uint8_t> PsfbPacket(int format, uint32_t media, const std::vector<uint8_t>& fci) {
  const int words = 2 + static_cast<int>(fci.size() / 4);
  std::vector<uint8_t> p = {static_cast<uint8_t>(0x80 | format), 206, static_cast<uint8_t>(words >> 8),
                            static_cast<uint8_t>(words), 0, 0, 0x77, 0x77,
                            static_cast<uint8_t>(media >> 24), static_cast<uint8_t>(media >> 16),
                            static_cast<uint8_t>(media >> 8), static_cast<uint8_t>(media)};
  p.insert(p.end(), fci.begin(), fci.end());
  return p;
}

inline bool InputRtcp(rtp::RtpBuffer& b, const std::vector<uint8_t>& p, unsigned int ip = kIp,
                      unsigned short port = 5005) {
  return b.inputRtcpPacket(reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()), ip, port);
}

// Runs the calling thread's time-outs as if ms had passed.
inline void RunTimers(int ms) { net::Selector::me()->timout_run(ms); }

}  // namespace rtpbuf
