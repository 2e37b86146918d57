// 300 frames of 1080p H.264 from one RTP transport to another on loopback,
// each on an io worker of its own, delivered to the receiver's data callback;
// beside GStreamer's "rtph264pay ! udpsink" to "udpsrc ! rtph264depay !
// fakesink" on the same frames, in two gst-launch-1.0 processes. Both are
// timed from the first frame out of the receiver to the last one (the
// anchor's frames are seen as fakesink's lines appear in its output), and
// give microseconds per frame; ours also packets per second.
//
// Streaming: the same frames handed to ms::rtpSendStream at 30 and 60 per
// second, to a transport of the same process on another io worker; CPU
// seconds of the whole process (sender and receiver) per frame, and the p99
// of each frame's arrival at the receiver's data callback less its
// hand-over. Anchor: the same frames, pre-split (one file each, no parser), paced by identity's
// sleep-time into "rtph264pay ! udpsink", received by "udpsrc !
// rtph264depay ! fakesink" without a line per frame; the two processes'
// CPU per frame beyond that of a run of one frame (their start-up).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/app/src/api.h"
#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/rtp/rtp_transport.h"
#include "bench_ratio.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

const int kFrames = 300;
const uint32_t kSsrc = 1234;
// Worker 1 carries the receiver, worker 2 the sender.
const unsigned kReceiverKey = 0, kSenderKey = 1;

struct Fixture {
  testsupport::TempDir dir{"rtpbench"};
  std::vector<Bytes> frames;
  fs::path stream;
  std::string error;
};

Fixture& TheFixture() {
  static Fixture f;
  static bool made = false;
  if (made) return f;
  made = true;
  auto p = testsupport::ChildProcess::Spawn(
      {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
       "testsrc=size=1920x1080:rate=30", "-frames:v", std::to_string(kFrames), "-c:v", "libx264", "-preset",
       "ultrafast", "-bf", "0", "-g", "30", "-pix_fmt", "yuv420p", "-f", "image2",
       (fs::path(f.dir.path()) / "f_%04d.h264").string()});
  if (!p->Wait().Ok()) {
    f.error = "ffmpeg could not make the frames: " + p->Wait().err;
    return f;
  }
  std::vector<fs::path> names;
  for (const auto& e : fs::directory_iterator(f.dir.path()))
    if (e.path().extension() == ".h264") names.push_back(e.path());
  std::sort(names.begin(), names.end());
  f.stream = fs::path(f.dir.path()) / "all.h264";
  std::ofstream all(f.stream, std::ios::binary);
  for (const auto& n : names) {
    std::ifstream in(n, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    all.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    f.frames.push_back(std::move(b));
  }
  if (f.frames.size() != static_cast<size_t>(kFrames)) f.error = "ffmpeg made too few frames";
  return f;
}

void RunFunction(const std::function<void()>& fn, int&) { fn(); }
void On(unsigned key, const std::function<void()>& fn) {
  int unused = 0;
  net::Scheduler::instance().schedule(key, &RunFunction, fn, unused, "rtp bench");
}

struct Delivered {
  std::atomic<int> frames{0};
  Clock::time_point first, last;
};
Delivered g_delivered;

void OnData(int, ms::RtpMediaInfo*, const char*, int, uint32_t, const std::string*) {
  const auto now = Clock::now();
  if (g_delivered.frames.load() == 0) g_delivered.first = now;
  g_delivered.last = now;
  g_delivered.frames.fetch_add(1);
}

// The H.264 stream of the benchmark: direction 1 sends, 2 receives.
ms::MediaDescription H264Stream(int direction, const std::string& remoteIp) {
  ms::MediaDescription d;
  d.direction = direction;
  d.ssrc = kSsrc;
  d.pt = 96;
  d.mime = "H264";
  d.remoteIp = remoteIp;
  return d;
}

// A receiving transport on 127.0.0.1 for our stream; end gets its ports.
// Runs on the receiver's worker.
nub::RcVar<rtp::RtpTransport> Receiver(decltype(ms::RtpCallback::dataCallback) onData, ms::RtpSocketEnd& end) {
  nub::RcVar<rtp::RtpTransport> t(new rtp::RtpTransport());
  ms::RtpTransportInfo info;
  info.localIp = "127.0.0.1";
  ms::RtpCallback cb;
  cb.dataCallback = onData;
  t->init(info, cb, 0, "");
  t->addStream(H264Stream(2, "0.0.0.0"));
  t->getLocalEnd(end);
  return t;
}

struct Feed {
  rtp::RtpTransport* t;
  const Bytes* frame;
  int index;
};
void Input(const Feed& in) {
  in.t->inputStream(kSsrc, static_cast<unsigned>(in.index * 3000), reinterpret_cast<const char*>(in.frame->data()),
                    static_cast<int>(in.frame->size()));
}

double g_oursUs = 0, g_anchorUs = 0, g_oursPps = 0;

void BM_OursTransport(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  rtp::RtpNetSetPortRange(42000, 43000);
  for (auto _ : state) {
    g_delivered.frames = 0;
    nub::RcVar<rtp::RtpTransport> a, b;
    ms::RtpSocketEnd bEnd;
    On(kReceiverKey, [&] { b = Receiver(&OnData, bEnd); });
    On(kSenderKey, [&] {
      a = new rtp::RtpTransport();
      ms::RtpTransportInfo info;
      info.localIp = "127.0.0.1";
      info.remoteIp = "127.0.0.1";
      info.remoteRtpPort = bEnd.rtpPort;
      a->init(info, ms::RtpCallback(), 0, "");
      a->addStream(H264Stream(1, "0.0.0.0"));
    });
    unsigned short firstSeq = 0, lastSeq = 0;
    On(kSenderKey, [&] {
      nub::SmartPtr<rtp::RtpBuffer> s;
      if (a->getSendBuffer(kSsrc, s)) firstSeq = s->end_seq;
    });
    // Queued without waiting, as the public send function does.
    for (int i = 0; i < kFrames; ++i)
      net::Scheduler::instance().schedule(kSenderKey, &Input, Feed{a.get(), &f.frames[i], i}, "rtp bench input");
    On(kSenderKey, [&] {
      nub::SmartPtr<rtp::RtpBuffer> s;
      if (a->getSendBuffer(kSsrc, s)) lastSeq = s->end_seq;
    });
    // The last frame is handed on when a next one begins.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (g_delivered.frames.load() < kFrames - 1 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    const int got = g_delivered.frames.load();
    const double seconds = std::chrono::duration<double>(g_delivered.last - g_delivered.first).count();
    On(kSenderKey, [&] { a = nullptr; });
    On(kReceiverKey, [&] { b = nullptr; });
    if (got < kFrames - 1) {
      state.SkipWithError("frames were lost on loopback");
      return;
    }
    state.SetIterationTime(seconds);
    g_oursUs = seconds * 1e6 / (got - 1);
    g_oursPps = static_cast<unsigned short>(lastSeq - firstSeq) / seconds;
  }
  state.SetItemsProcessed(state.iterations() * (kFrames - 1));
  state.counters["us_per_frame"] = g_oursUs;
  state.counters["packets_per_s"] = g_oursPps;
}

// Lines of fakesink's "last-message" in the file so far.
int ChainLines(const fs::path& out, size_t& offset, int count) {
  std::ifstream in(out, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t cut = text.rfind('\n');
  if (cut == std::string::npos) return count;
  for (size_t at = text.find("chain"); at != std::string::npos && at < cut; at = text.find("chain", at + 1)) ++count;
  offset += cut + 1;
  return count;
}

void BM_GstreamerAnchor(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    const uint16_t port = testsupport::FreeUdpPort();
    const fs::path out = fs::path(f.dir.path()) / "gst.out";
    fs::remove(out);
    // gst-launch's -v output goes to a file the benchmark reads as it grows.
    auto receiver = testsupport::ChildProcess::Spawn(
        {"sh", "-c",
         "exec gst-launch-1.0 -v udpsrc address=127.0.0.1 port=" + std::to_string(port) +
             " buffer-size=8388608 caps=\"application/x-rtp,media=video,clock-rate=90000,encoding-name=H264,"
             "payload=96\" ! rtph264depay ! fakesink silent=false sync=false > " +
             out.string()});
    const auto bound = Clock::now() + std::chrono::seconds(30);
    while (!testsupport::UdpPortBound(port) && Clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto sender = testsupport::ChildProcess::Spawn(
        {"gst-launch-1.0", "-q", "filesrc", "location=" + f.stream.string(), "!", "h264parse", "!", "rtph264pay",
         "mtu=1434", "!", "udpsink", "host=127.0.0.1", "port=" + std::to_string(port), "sync=false"});
    size_t offset = 0;
    int count = 0;
    Clock::time_point first, last;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (count < kFrames && Clock::now() < deadline) {
      const int now = ChainLines(out, offset, count);
      if (now > count) {
        if (count == 0) first = Clock::now();
        last = Clock::now();
        count = now;
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    sender->Wait();
    receiver->Stop();
    if (count < kFrames - 1) {
      state.SkipWithError("the GStreamer receiver missed frames");
      return;
    }
    const double seconds = std::chrono::duration<double>(last - first).count();
    state.SetIterationTime(seconds);
    g_anchorUs = seconds * 1e6 / (count - 1);
  }
  state.SetItemsProcessed(state.iterations() * (kFrames - 1));
  state.counters["us_per_frame"] = g_anchorUs;
}

double CpuSeconds(int who) {
  rusage u{};
  ::getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// First arrival of each frame at the streaming receiver, by RTP timestamp.
struct Arrivals {
  std::mutex mutex;
  std::map<uint32_t, Clock::time_point> at;
};
Arrivals g_arrivals;

void OnStreamData(int, ms::RtpMediaInfo*, const char*, int, uint32_t timestamp, const std::string*) {
  const auto now = Clock::now();
  std::lock_guard<std::mutex> lock(g_arrivals.mutex);
  g_arrivals.at.emplace(timestamp, now);
}

unsigned Timestamp(int frame, int fps) { return static_cast<unsigned>(frame * 90000 / fps); }

std::map<int, double> g_streamUs, g_streamAnchorUs, g_streamP99Ms;

void BM_OursStreaming(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  const int fps = static_cast<int>(state.range(0));
  rtp::RtpNetSetPortRange(42000, 43000);
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> lock(g_arrivals.mutex);
      g_arrivals.at.clear();
    }
    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    // The receiver on worker 1, as another host would be; the sender on the
    // worker of the public RTP calls.
    nub::RcVar<rtp::RtpTransport> b;
    ms::RtpSocketEnd eb;
    On(kReceiverKey, [&] { b = Receiver(&OnStreamData, eb); });
    ms::RtpTransportInfo info;
    info.localIp = "127.0.0.1";
    const int a = ms::rtpCreateTransport(ms::RtpCallback(), info, 0, "send");
    if (a < 0 || eb.rtpPort == 0) {
      state.SkipWithError("no transports");
      return;
    }
    ms::MediaDescription send = H264Stream(1, "127.0.0.1");
    send.remoteRtpPort = eb.rtpPort;
    send.remoteRtcpPort = eb.rtcpPort;
    ms::rtpAddStream(a, send);
    std::vector<Clock::time_point> sent(kFrames);
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / fps));
      sent[i] = Clock::now();
      ms::rtpSendStream(a, kSsrc, Timestamp(i, fps),
                        reinterpret_cast<const char*>(f.frames[i].data()), static_cast<int>(f.frames[i].size()));
    }
    // The last frame is handed on when a next one begins.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    size_t got = 0;
    while (Clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lock(g_arrivals.mutex);
        got = g_arrivals.at.size();
      }
      if (got >= static_cast<size_t>(kFrames - 1)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ms::rtpDeleteTransport(a);
    On(kReceiverKey, [&] { b = nullptr; });
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpu0;
    if (got < static_cast<size_t>(kFrames - 1)) {
      state.SkipWithError("frames were lost on loopback");
      return;
    }
    std::vector<double> spread;
    {
      std::lock_guard<std::mutex> lock(g_arrivals.mutex);
      for (int i = 0; i < kFrames; ++i) {
        auto it = g_arrivals.at.find(Timestamp(i, fps));
        if (it != g_arrivals.at.end())
          spread.push_back(std::chrono::duration<double, std::milli>(it->second - sent[i]).count());
      }
    }
    std::sort(spread.begin(), spread.end());
    g_streamP99Ms[fps] = spread[spread.size() * 99 / 100];
    g_streamUs[fps] = cpu * 1e6 / kFrames;
    state.SetIterationTime(cpu);
  }
  state.counters["cpu_us_per_frame"] = g_streamUs[fps];
  state.counters["arrival_p99_ms"] = g_streamP99Ms[fps];
}

// CPU seconds of the two gst-launch processes sending the first frames
// frames at fps; negative when the sender failed (its error in err).
double GstreamerStreamCpu(const Fixture& f, int frames, int fps, std::string& err) {
  const uint16_t port = testsupport::FreeUdpPort();
  const double cpu0 = CpuSeconds(RUSAGE_CHILDREN);
  auto receiver = testsupport::ChildProcess::Spawn(
      {"gst-launch-1.0", "-q", "udpsrc", "address=127.0.0.1", "port=" + std::to_string(port), "buffer-size=8388608",
       "caps=application/x-rtp,media=video,clock-rate=90000,encoding-name=H264,payload=96", "!", "rtph264depay", "!",
       "fakesink", "sync=false"});
  const auto bound = Clock::now() + std::chrono::seconds(30);
  while (!testsupport::UdpPortBound(port) && Clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto sender = testsupport::ChildProcess::Spawn(
      {"gst-launch-1.0", "-q", "multifilesrc", "location=" + (fs::path(f.dir.path()) / "f_%04d.h264").string(),
       "start-index=1", "stop-index=" + std::to_string(frames),
       "caps=video/x-h264,stream-format=byte-stream,alignment=au", "!", "identity",
       "sleep-time=" + std::to_string(1000000 / fps), "!", "rtph264pay", "mtu=1434", "!", "udpsink",
       "host=127.0.0.1", "port=" + std::to_string(port), "sync=false"});
  const auto& sent = sender->Wait();
  // The receiver has nothing left to read once its socket queue is empty.
  const auto drained = Clock::now() + std::chrono::seconds(5);
  while (testsupport::UdpQueued(port) > 0 && Clock::now() < drained)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  receiver->Stop();
  const double cpu = CpuSeconds(RUSAGE_CHILDREN) - cpu0;
  if (!sent.Ok()) {
    err = "the GStreamer sender failed: " + sent.err;
    return -1;
  }
  return cpu;
}

std::map<int, double> g_streamAnchorStartMs;

// The processes' start-up and ending (a run of one frame) is taken off, so
// that the anchor's figure is its cost per frame once it streams.
void BM_GstreamerStreamingAnchor(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  const int fps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string err;
    const double once = GstreamerStreamCpu(f, 1, fps, err);
    const double all = once < 0 ? -1 : GstreamerStreamCpu(f, kFrames, fps, err);
    if (all < 0) {
      state.SkipWithError(err.c_str());
      return;
    }
    g_streamAnchorStartMs[fps] = once * 1e3;
    g_streamAnchorUs[fps] = std::max(0.0, all - once) * 1e6 / (kFrames - 1);
    state.SetIterationTime(all);
  }
  state.counters["cpu_us_per_frame"] = g_streamAnchorUs[fps];
  state.counters["start_cpu_ms"] = g_streamAnchorStartMs[fps];
}

BENCHMARK(BM_OursTransport)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GstreamerAnchor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursStreaming)->Arg(30)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GstreamerStreamingAnchor)->Arg(30)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  nub::Log::setLevel(nub::LOG_ERROR);
  // Two io workers, as the transport case's keys expect.
  ms::init("rtp-bench", static_cast<ms::PLATFORM_TYPE>(3), 1, 2);
  benchratio::RunWithRatios(argc, argv, {{"BM_OursTransport/iterations:1/manual_time", "BM_GstreamerAnchor/iterations:1/manual_time"}});
  if (g_oursUs > 0 && g_anchorUs > 0)
    std::printf("us per frame: ours %.1f, GStreamer %.1f; ratio ours / GStreamer = %.3f (target <= 1.5); ours %.0f packets/s\n",
                g_oursUs, g_anchorUs, g_oursUs / g_anchorUs, g_oursPps);
  for (int fps : {30, 60}) {
    if (g_streamUs.count(fps) && g_streamAnchorUs.count(fps))
      std::printf("streaming %d fps: CPU us per frame ours %.1f, GStreamer %.1f (its start-up %.0f ms left out); ratio ours / "
                  "GStreamer = %.3f (target <= 1.5); arrival - send p99 %.2f ms\n",
                  fps, g_streamUs[fps], g_streamAnchorUs[fps], g_streamAnchorStartMs[fps],
                  g_streamUs[fps] / g_streamAnchorUs[fps], g_streamP99Ms[fps]);
  }
  std::printf("load average: %s\n", benchratio::LoadAverage().c_str());
  ms::destroy();
  return 0;
}
