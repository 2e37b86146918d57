// Datagrams of any length and content, from alternating RTP and RTCP source
// ports, through the receive path of a transport with one send stream and
// one stream whose SSRC is learnt; write readiness, time-outs and frame
// input between them. The sockets are a recording double. The transport
// must keep its invariants: a send stream keeps its own description, only
// one SSRC is ever learnt, and nothing reads past a datagram.
#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_selector.h"
#include "base/deps/rtp/rtp_transport.h"
#include "fuzz/quiet_log.h"

namespace {

const uint32_t kSendSsrc = 1111;

struct Reader {
  const uint8_t* p;
  size_t n;
  bool more() const { return n > 0; }
  uint8_t u8() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  uint16_t u16() { return static_cast<uint16_t>((u8() << 8) | u8()); }
};

using qlink_fuzz::Quiet;

// Records what would have left through the sockets.
class RecordingTransport : public rtp::RtpTransport {
 public:
  size_t sent = 0;

 protected:
  rtp::RtpNetException sendTo(int, const char* data, unsigned int size, unsigned int, unsigned short) override {
    if (size && (!data || size > 65535)) std::abort();
    ++sent;
    rtp::RtpNetException e;
    e.code = static_cast<int>(size);
    return e;
  }
  void clearBusy(int) override {}
};

void Check(const RecordingTransport& t) {
  for (const auto& s : t.sendBuffers) {
    auto it = t.streams.find(s.first);
    if (it == t.streams.end() || it->second.direction != 1) std::abort();
    if (t.recvBuffers.count(s.first)) std::abort();
  }
  if (t.recvBuffers.size() > 1) std::abort();
  if (t.noSsrcState == 2 && !t.recvBuffers.count(t.learnedSsrc)) std::abort();
  if (t.noSsrcState != 1 && t.noSsrcState != 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nub::Log::setLogCallback(Quiet, "");
  nub::Log::setLevel(nub::LOG_FATAL);
  // Handlers freed in the last run must not shadow this run's buffers.
  net::Selector::me()->loop_once(0);
  {
    nub::RcVar<RecordingTransport> t(new RecordingTransport());
    t->channel = 1;
    t->rtcpConnid = 2;
    t->remoteIp = "127.0.0.1";
    t->remoteRtpPort = 5004;
    t->remoteRtcpPort = 5005;
    ms::MediaDescription send;
    send.direction = 1;
    send.ssrc = kSendSsrc;
    send.pt = 96;
    send.mime = "H264";
    send.remoteIp = "127.0.0.1";
    send.remoteRtpPort = 5004;
    ms::MediaDescription learn = send;
    learn.direction = 3;
    learn.ssrc = 42;
    learn.pt = 96;
    if (t->addStream(send) != 0 || t->addStream(learn) != 0) std::abort();
    Reader in{data, size};
    unsigned turn = 0;
    while (in.more()) {
      const uint8_t op = in.u8();
      if (op < 0xF0) {
        // A datagram of op bytes (more with the long form), copied so that
        // a read past it is caught.
        size_t len = op < 0xE0 ? op : in.u16() % 2100;
        if (len > in.n) len = in.n;
        std::vector<char> datagram(in.p, in.p + len);
        in.p += len;
        in.n -= len;
        // Network order, as the socket reports it.
        const unsigned short port = htons((turn++ % 2) ? 5005 : 5004);
        t->onData(nullptr, datagram.empty() ? nullptr : datagram.data(), static_cast<unsigned int>(len),
                  0x0100007F, port);
      } else if (op < 0xF4) {
        t->onWrite(nullptr);
      } else if (op < 0xF8) {
        t->onTimeout(nullptr);
      } else {
        static const char frame[] = {0, 0, 0, 1, 0x65, 1, 2, 3, 4, 5};
        t->inputStream(kSendSsrc, in.u16(), frame, sizeof frame);
      }
      Check(*t);
    }
  }
  nub::Log::setLogCallback(nullptr, "");
  return 0;
}
