// What the RTP transport's network tests share: a loopback address of this
// process's own, the facade's callbacks recorded, facade calls run on the RTP
// worker, a plain UDP peer, H.264 frames made by ffmpeg, and byte builders.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/deps/net/net_framework.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/rtp/rtp_client.h"
#include "base/deps/rtp/rtp_transport_manager.h"
#include "buffer_support.h"
#include "testsupport/child_process.h"
#include "testsupport/wait.h"

namespace rtptransport {

using Bytes = std::vector<uint8_t>;

// 127.x.y.z from the process id: sockets bound to it meet no other test
// process's sockets, even where both bound the same port number.
inline std::string LocalIp() {
  const unsigned pid = static_cast<unsigned>(::getpid());
  return "127." + std::to_string(1 + (pid >> 16) % 250) + "." + std::to_string((pid >> 8) & 0xFF) + "." +
         std::to_string(1 + (pid & 0xFF) % 254);
}

struct Frame {
  int channel = 0;
  ms::RtpMediaInfo info;
  Bytes data;
  uint32_t ts = 0;
  std::string context;
};

struct Event {
  int channel = 0;
  int code = 0;
  std::string text;
};

// Everything the two callbacks were given, process-wide.
struct Recorded {
  std::mutex m;
  std::vector<Frame> frames;
  std::vector<Event> events;

  static Recorded& get() {
    static Recorded r;
    return r;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m);
    frames.clear();
    events.clear();
  }
  std::vector<Frame> Frames(int channel = 0) {
    std::lock_guard<std::mutex> lock(m);
    std::vector<Frame> out;
    for (const Frame& f : frames)
      if (!channel || f.channel == channel) out.push_back(f);
    return out;
  }
  std::vector<Event> Events(int channel, int code) {
    std::lock_guard<std::mutex> lock(m);
    std::vector<Event> out;
    for (const Event& e : events)
      if ((!channel || e.channel == channel) && e.code == code) out.push_back(e);
    return out;
  }
};

inline void OnData(int channel, ms::RtpMediaInfo* info, const char* data, int size, uint32_t ts,
                   const std::string* context) {
  Frame f;
  f.channel = channel;
  f.info = *info;
  f.data.assign(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + size);
  f.ts = ts;
  f.context = context ? *context : "";
  auto& r = Recorded::get();
  std::lock_guard<std::mutex> lock(r.m);
  r.frames.push_back(std::move(f));
}

inline void OnEvent(int channel, int code, const ms::RtpEvent& event) {
  auto& r = Recorded::get();
  std::lock_guard<std::mutex> lock(r.m);
  r.events.push_back({channel, code, event.text});
}

inline ms::RtpCallback Callbacks() {
  ms::RtpCallback cb;
  cb.dataCallback = &OnData;
  cb.eventCallback = &OnEvent;
  return cb;
}

// Starts the io workers and waits until each thread runs: a stop that comes
// before a worker's thread began would not wait for it.
inline void StartWorkers(int n) {
  net::Framework::start(n);
  testsupport::WaitFor([] {
    std::vector<std::pair<unsigned int, unsigned int>> q;
    net::Scheduler::instance().getQueueSize(q);
    if (q.empty()) return false;
    for (const auto& w : q)
      if (w.first == 0) return false;
    return true;
  });
}

inline void RunFunction(const std::function<void()>& f, int&) { f(); }

// Runs f as a synchronous task of the RTP routing key.
inline bool OnRtp(const std::function<void()>& f) {
  int unused = 0;
  return net::Scheduler::instance().schedule(rtp::kRtpScheduleKey, &RunFunction, f, unused, "rtp test");
}

template <typename F>
auto Call(F f) -> decltype(f()) {
  decltype(f()) result{};
  OnRtp([&] { result = f(); });
  return result;
}

inline ms::RtpTransportInfo Info(unsigned short localRtp = 0, unsigned short localRtcp = 0, bool mux = false,
                                 const std::string& remoteIp = "", unsigned short remoteRtp = 0,
                                 unsigned short remoteRtcp = 0) {
  ms::RtpTransportInfo info;
  info.rtcpMux = mux;
  info.localIp = LocalIp();
  info.localRtpPort = localRtp;
  info.localRtcpPort = localRtcp;
  info.remoteIp = remoteIp;
  info.remoteRtpPort = remoteRtp;
  info.remoteRtcpPort = remoteRtcp;
  return info;
}

inline ms::MediaDescription Stream(int direction, uint32_t ssrc, int pt = 96, const std::string& mime = "H264",
                                   const std::string& remoteIp = "0.0.0.0", unsigned short rtpPort = 0,
                                   unsigned short rtcpPort = 0) {
  ms::MediaDescription d;
  d.direction = direction;
  d.ssrc = ssrc;
  d.pt = pt;
  d.mime = mime;
  d.remoteIp = remoteIp;
  d.remoteRtpPort = rtpPort;
  d.remoteRtcpPort = rtcpPort;
  return d;
}

// The transport of a channel, looked up on the RTP worker.
inline nub::RcVar<rtp::RtpTransport> Transport(int channel) {
  nub::RcVar<rtp::RtpTransport> t;
  OnRtp([&] { t = rtp::RtpTransportManager::instance()->find(channel); });
  return t;
}

// A plain UDP socket on an address of the test's choice.
class Peer {
 public:
  explicit Peer(const std::string& ip, unsigned short port = 0, bool reuse = false) : ip_(ip) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("udp socket");
    if (reuse) {
      const int on = 1;
      ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = ::inet_addr(ip.c_str());
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Peer() { ::close(fd_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool bound() const { return bound_; }
  unsigned short port() const { return port_; }
  void SendTo(const std::string& ip, unsigned short port, const Bytes& data) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = ::inet_addr(ip.c_str());
    ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  // The next datagram within the limit, or false.
  bool Recv(Bytes& out, int limitMs = 20000) const {
    unsigned short from = 0;
    return RecvFrom(out, from, limitMs);
  }
  // The same with the sender's port.
  bool RecvFrom(Bytes& out, unsigned short& from, int limitMs) const {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, limitMs) != 1) return false;
    uint8_t buf[65536];
    sockaddr_in a{};
    socklen_t len = sizeof a;
    const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&a), &len);
    if (n < 0) return false;
    out.assign(buf, buf + n);
    from = ntohs(a.sin_port);
    return true;
  }

 private:
  std::string ip_;
  int fd_ = -1;
  bool bound_ = false;
  unsigned short port_ = 0;
};

inline Bytes RtpPacket(uint16_t seq, uint32_t ts, uint32_t ssrc, int pt, const Bytes& payload, bool marker = true) {
  return rtpbuf::Packet(seq, ts, payload, pt, marker, ssrc);
}

inline void Put32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// A sender report without report blocks (28 bytes).
inline Bytes SenderReport(uint32_t sender) {
  Bytes b = {0x80, 200, 0, 6};
  Put32(b, sender);
  for (int i = 0; i < 5; ++i) Put32(b, 0x01020304u + i);
  return b;
}

// A receiver report with one block about media (32 bytes).
inline Bytes ReceiverReport(uint32_t sender, uint32_t media) {
  Bytes b = {0x81, 201, 0, 7};
  Put32(b, sender);
  Put32(b, media);
  for (int i = 0; i < 5; ++i) Put32(b, 0);
  return b;
}

// An SDES with one empty chunk (12 bytes), or a BYE of one source (8 bytes).
inline Bytes Sdes(uint32_t ssrc) {
  Bytes b = {0x81, 202, 0, 2};
  Put32(b, ssrc);
  Put32(b, 0);
  return b;
}
inline Bytes Bye(uint32_t ssrc) {
  Bytes b = {0x81, 203, 0, 1};
  Put32(b, ssrc);
  return b;
}

inline Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- ffmpeg

inline bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// One Annex B file per frame, encoded by ffmpeg from its test source into dir;
// empty when ffmpeg failed.
inline std::vector<Bytes> MakeH264Frames(const std::filesystem::path& dir, int frames, const std::string& size,
                                         std::string* error = nullptr) {
  auto p = testsupport::ChildProcess::Spawn({"ffmpeg",
                                             "-hide_banner",
                                             "-nostdin",
                                             "-loglevel",
                                             "error",
                                             "-y",
                                             "-f",
                                             "lavfi",
                                             "-i",
                                             "testsrc=size=" + size + ":rate=25",
                                             "-frames:v",
                                             std::to_string(frames),
                                             "-c:v",
                                             "libx264",
                                             "-bf",
                                             "0",
                                             "-g",
                                             "10",
                                             "-pix_fmt",
                                             "yuv420p",
                                             "-f",
                                             "image2",
                                             (dir / "f_%04d.h264").string()});
  const auto& r = p->Wait();
  if (!r.Ok()) {
    if (error) *error = r.err;
    return {};
  }
  std::vector<std::filesystem::path> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".h264") names.push_back(e.path());
  std::sort(names.begin(), names.end());
  std::vector<Bytes> out;
  for (const auto& n : names) out.push_back(ReadFile(n));
  return out;
}

// The NAL units of an Annex B stream, start codes removed.
inline std::vector<Bytes> NalUnits(const Bytes& s) {
  std::vector<Bytes> units;
  size_t i = 0, start = std::string::npos;
  while (i + 3 <= s.size()) {
    if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
      if (start != std::string::npos) {
        size_t end = i;
        while (end > start && s[end - 1] == 0) --end;
        units.emplace_back(s.begin() + start, s.begin() + end);
      }
      i += 3;
      start = i;
    } else {
      ++i;
    }
  }
  if (start != std::string::npos) units.emplace_back(s.begin() + start, s.end());
  return units;
}

// The hash column of ffmpeg's framemd5 output, one per decoded frame.
inline std::vector<std::string> FrameHashes(const std::string& framemd5) {
  std::vector<std::string> out;
  std::istringstream in(framemd5);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t at = line.rfind(',');
    if (at == std::string::npos) continue;
    std::string h = line.substr(at + 1);
    h.erase(0, h.find_first_not_of(' '));
    out.push_back(h);
  }
  return out;
}

// Decodes an H.264 file with ffmpeg; the frame hashes, empty on failure.
inline std::vector<std::string> DecodeHashes(const std::filesystem::path& file, std::string* err = nullptr) {
  auto p = testsupport::ChildProcess::Spawn({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "h264",
                                             "-i", file.string(), "-f", "framemd5", "-"});
  const auto& r = p->Wait();
  if (err) *err = r.err;
  return r.Ok() ? FrameHashes(r.out) : std::vector<std::string>();
}

}  // namespace rtptransport
