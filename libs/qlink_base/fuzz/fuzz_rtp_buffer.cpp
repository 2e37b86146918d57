// Commands cut from the input, played into one receive and one send stream
// buffer: packets with any sequence number, timestamp and size, NACK, PLI
// and FIR feedback, clock steps and timer runs. The buffers must keep their
// counters within the ring and never crash.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_selector.h"
#include "base/deps/rtp/rtp_buffer.h"
#include "fuzz/quiet_log.h"

namespace {

const unsigned int kIp = 0x7F000001;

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
  uint32_t u32() { return (static_cast<uint32_t>(u16()) << 16) | u16(); }
};

using qlink_fuzz::Quiet;

std::vector<uint8_t> RtpPacket(uint16_t seq, uint32_t ts, int size, bool marker, uint8_t first) {
  std::vector<uint8_t> p = {0x80, static_cast<uint8_t>((marker ? 0x80 : 0) | 96), static_cast<uint8_t>(seq >> 8),
                            static_cast<uint8_t>(seq), static_cast<uint8_t>(ts >> 24), static_cast<uint8_t>(ts >> 16),
                            static_cast<uint8_t>(ts >> 8), static_cast<uint8_t>(ts), 0, 0, 0x12, 0x34};
  for (int i = 0; i < size; ++i) p.push_back(i == 0 ? first : static_cast<uint8_t>(i * 7));
  return p;
}

std::vector<uint8_t> Feedback(int pt, int format, uint32_t media, const std::vector<uint8_t>& fci) {
  const int words = 2 + static_cast<int>(fci.size() / 4);
  std::vector<uint8_t> p = {static_cast<uint8_t>(0x80 | format), static_cast<uint8_t>(pt),
                            static_cast<uint8_t>(words >> 8), static_cast<uint8_t>(words), 0, 0, 0x56, 0x78,
                            static_cast<uint8_t>(media >> 24), static_cast<uint8_t>(media >> 16),
                            static_cast<uint8_t>(media >> 8), static_cast<uint8_t>(media)};
  p.insert(p.end(), fci.begin(), fci.end());
  return p;
}

void Check(const rtp::RtpBuffer& b) {
  if (b.pkg_size > 4096 && b.order == 1) std::abort();
  if (b.order == 1 && static_cast<uint16_t>(b.end_seq - b.snd_seq) > b.capacity) std::abort();
  if (b.querySet.size() > 65536 || b.nackSet.size() > 65536) std::abort();
  if (b.frameLen < 0 || b.frameLen > b.frameCap || b.frameCap > b.frameMax) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nub::Log::setLogCallback(Quiet, "");
  nub::Log::setLevel(nub::LOG_FATAL);
  uint64_t now = 1000000;
  std::unique_ptr<rtp::RtpBuffer> recv(new rtp::RtpBuffer(nullptr));
  std::unique_ptr<rtp::RtpBuffer> send(new rtp::RtpBuffer(nullptr));
  recv->setClock([&now] { return now; });
  send->setClock([&now] { return now; });
  int sendResult = -1;
  auto hook = [&sendResult](const void*, int n, rtp::RtpBufferCtx*) { return sendResult < 0 ? n : sendResult; };
  recv->sendCallback = hook;
  send->sendCallback = hook;
  uint64_t delivered = 0;
  recv->recvCallback = [&delivered](const void* d, int n, rtp::RtpBufferCtx&) {
    if (n > 0) delivered += static_cast<const uint8_t*>(d)[n - 1];
  };
  if (recv->initBuffer(0x1234, 96, size % 2 ? "H264" : "opus") != 0) std::abort();
  if (send->initBuffer(0x5678, 96, "H264", 0) != 0) std::abort();
  recv->remoteIp = kIp;
  send->remoteIp = kIp;
  uint32_t ts = 0;
  Reader in{data, size};
  while (in.more()) {
    const uint8_t op = in.u8();
    switch (op % 8) {
      case 0: {  // receive packet
        const uint16_t seq = in.u16();
        const int8_t step = static_cast<int8_t>(in.u8());
        ts += static_cast<uint32_t>(static_cast<int32_t>(step) * 1500);
        const int len = in.u8() % 64;
        const uint8_t nal = in.u8();
        const std::vector<uint8_t> p = RtpPacket(seq, ts, len, (op & 0x80) != 0, nal);
        recv->inputRtpPacket(seq, reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()), ts, kIp, 5004);
        break;
      }
      case 1: {  // NACK to the sender
        std::vector<uint8_t> fci;
        const int items = 1 + in.u8() % 4;
        for (int i = 0; i < items * 4; ++i) fci.push_back(in.u8());
        const std::vector<uint8_t> p = Feedback(205, 1, 0x5678, fci);
        send->inputRtcpPacket(reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()), kIp, 5005);
        break;
      }
      case 2: {  // PLI or FIR, either way
        const bool fir = (op & 0x10) != 0;
        std::vector<uint8_t> fci;
        if (fir) fci = {0, 0, 0x56, 0x78, in.u8(), 0, 0, 0};
        const std::vector<uint8_t> p = Feedback(206, fir ? 4 : 1, in.u32(), fci);
        rtp::RtpBuffer& b = (op & 0x20) ? *send : *recv;
        b.inputRtcpPacket(reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()),
                          (op & 0x40) ? kIp + 1 : kIp, in.u16());
        if (op & 0x80) fir ? b.outputFir() : b.outputPli();
        break;
      }
      case 3:  // clock step
        now += in.u16() % 301;
        break;
      case 4:  // timer run
        net::Selector::me()->timout_run(in.u8() % 50);
        break;
      case 5: {  // a frame to send
        const int len = 1 + in.u16() % 4000;
        std::vector<char> frame(static_cast<size_t>(len) + 4, 0x41);
        frame[0] = frame[1] = frame[2] = 0;
        frame[3] = 1;
        send->inputRawStream(0, frame.data(), static_cast<int>(frame.size()), ts);
        break;
      }
      case 6:  // socket busy or writable again
        sendResult = (op & 0x10) ? 0 : -1;
        if (sendResult < 0) send->outputRtpPacket(false);
        break;
      case 7: {  // raw bytes as RTCP to the receiver
        const int len = in.u8() % 48;
        std::vector<uint8_t> raw;
        for (int i = 0; i < len; ++i) raw.push_back(in.u8());
        recv->inputRtcpPacket(reinterpret_cast<const char*>(raw.data()), static_cast<int>(raw.size()), kIp, 5005);
        break;
      }
    }
    Check(*recv);
    Check(*send);
  }
  recv.reset();
  send.reset();
  nub::Log::setLogCallback(nullptr, "");
  return delivered == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
