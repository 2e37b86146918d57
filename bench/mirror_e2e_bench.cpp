// Screen mirroring end to end, video only, glass to glass, on a 1920x1080
// Xvfb screen; 2 s warm-up, then 10 s measured.
// The scene: the moving picture (quadrants and a moving square, 16 ms steps)
// and beside it a pixel code repainted every 16 ms with the next frame
// number: 2 rows of 16 black or white 48 px blocks, a 16-bit number and its
// CRC-16 (a half-updated code fails the check; a smeared block, neither
// clearly black nor white, is refused). After each paint XSync returns and
// the steady clock is read: the paint time of that number.
// Latency of a change = the time its first decoded picture is read (the code
// read out of it) - its paint time. Printed for each: p50, p95 and decoded
// frames per second, and ours / anchor.
//   Ours: kvs::Orrin (x264, default options) to the test receiver over
//   loopback. The receiver end hands each frame as it is unpacked to a
//   decoding thread here, which decodes it as the whole access unit it
//   arrived as, copies out the full picture and reads the code from its luma.
//   Run three times: the receiver offering TCP only, then UDC, then UDP
//   (the mirror-video client picks its pipeline from the offer); UDC and UDP
//   are also compared with ours over TCP.
//   Anchor: ffmpeg's x11grab + libx264 (wall-clock input stamps) streamed
//   over loopback TCP to a second ffmpeg that decodes the whole picture, crops
//   it to the code, writes it as grey raw pictures to a pipe read here live,
//   and prints each picture's stamp (showinfo). Its crop saves it the copy of
//   the full picture that ours makes; nothing is saved on ours' side.
// Stages (p50): paint to capture stamp (the capture wait; the first frame
// showing each number; stamps are whole milliseconds), capture stamp to
// decoded picture read (the old figure, every picture), and for ours
// capture stamp to arrival at the receiver and decode time per frame. With
// MIRROR_E2E_TRACE=<file> the profiler also runs over the TCP run and records
// its trace there, and the median colour-conversion and encode zones are
// printed.
// Runs its own Xvfb (the test rig's) and ends it by its pid; ends the ffmpeg
// processes it started by theirs.
#include "x11rig/xvfb_environment.h"
// clang-format off
#include <X11/Xlib.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "bench_xvfb.h"
#include "moving_scene.h"
#include "orrin/listener/screen_share_listener.h"
#include "orrin/manager/screen_share_manager.h"
#include "orrin/orrin.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/test_receiver.h"
#include "test_video_decoder.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"
#include "vexa/base/config.h"
#include "x11rig/test_client.h"
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWarmUp = std::chrono::seconds(2);
constexpr auto kMeasure = std::chrono::seconds(10);
constexpr auto kPaintPeriod = std::chrono::milliseconds(16);

struct Result {
  double fps = 0;
  double p50_ms = 0;
  double p95_ms = 0;
  size_t changes = 0;     // numbers seen
  size_t unreadable = 0;  // pictures whose code failed
  double capture_wait_p50_ms = 0;
  double stamp_p50_ms = 0;
  double stamp_p95_ms = 0;
  // Ours only.
  double arrival_p50_ms = 0;
  double decode_p50_ms = 0;
  std::map<std::string, double> zone_p50_ms;
};
enum class Transport { kTcp, kUdc, kUdp };
std::map<Transport, Result> g_ours;
Result g_ffmpeg;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Median duration of each named zone of a trace file (begin/end pairs per thread).
std::map<std::string, double> ZoneMedians(const std::string& path) {
  std::map<std::string, double> out;
  std::ifstream in(path);
  const nlohmann::json trace = nlohmann::json::parse(in, nullptr, false);
  if (!trace.is_object() || !trace.contains("traceEvents")) return out;
  std::map<int64_t, std::vector<std::pair<std::string, double>>> open;
  std::map<std::string, std::vector<double>> spans;
  for (const auto& e : trace["traceEvents"]) {
    if (!e.is_object() || !e.contains("ph") || !e.contains("ts")) continue;
    const std::string ph = e["ph"].get<std::string>();
    const int64_t tid = e.value("tid", int64_t{0});
    const double ts = e["ts"].get<double>();
    if (ph == "B") {
      open[tid].emplace_back(e.value("name", std::string()), ts);
    } else if (ph == "E" && !open[tid].empty()) {
      spans[open[tid].back().first].push_back((ts - open[tid].back().second) / 1000.0);
      open[tid].pop_back();
    }
  }
  for (const auto& [name, v] : spans) out[name] = Percentile(v, 0.5);
  return out;
}

using benchratio::LoadAverage;

// ---- The pixel code ----

constexpr int kBlock = 48;
constexpr int kCols = 16;
constexpr int kRows = 2;
constexpr int kCodeX = 64;  // in the bottom-left quadrant, clear of the square
constexpr int kCodeY = 880;
constexpr int kCodeWidth = kCols * kBlock;
constexpr int kCodeHeight = kRows * kBlock;

// CRC-16/CCITT-FALSE of the number's two bytes.
uint16_t CodeCheck(uint16_t n) {
  uint16_t crc = 0xffff;
  for (const uint8_t byte : {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// Bit 31 first, row by row: the number, then its check.
uint32_t CodeWord(uint16_t n) { return static_cast<uint32_t>(n) << 16 | CodeCheck(n); }

// The number in a luma plane where the code's top-left corner is at (left,
// top) and a screen pixel spans scale plane pixels; nullopt when a block is
// neither clearly black nor white or the check fails. Each block is judged by
// the mean of its middle quarter.
std::optional<uint16_t> ReadCode(const uint8_t* plane, int stride, int width, int height, double left, double top,
                                 double scale) {
  const int half = std::max(1, static_cast<int>(kBlock * scale / 4));
  uint32_t word = 0;
  for (int i = 0; i < kRows * kCols; ++i) {
    const int cx = static_cast<int>(left + ((i % kCols) + 0.5) * kBlock * scale);
    const int cy = static_cast<int>(top + ((i / kCols) + 0.5) * kBlock * scale);
    if (cx - half < 0 || cy - half < 0 || cx + half > width || cy + half > height) return std::nullopt;
    uint32_t sum = 0;
    for (int y = cy - half; y < cy + half; ++y) {
      for (int x = cx - half; x < cx + half; ++x) sum += plane[static_cast<size_t>(y) * stride + x];
    }
    const uint32_t mean = sum / static_cast<uint32_t>(4 * half * half);
    if (mean > 80 && mean < 176) return std::nullopt;
    word = word << 1 | (mean >= 176 ? 1u : 0u);
  }
  const auto n = static_cast<uint16_t>(word >> 16);
  if (static_cast<uint16_t>(word) != CodeCheck(n)) return std::nullopt;
  return n;
}

// Paints the next number into the code every period on its own X
// connection and thread, over the moving scene's windows.
class CodePainter {
 public:
  explicit CodePainter(uint16_t first) : first_(first) {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return !times_.empty(); });
  }
  ~CodePainter() {
    stop_ = true;
    thread_.join();
  }
  // When the X server had taken the paint of n.
  std::optional<Clock::time_point> PaintTime(uint16_t n) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint16_t i = static_cast<uint16_t>(n - first_);
    if (i >= times_.size()) return std::nullopt;
    return times_[i];
  }

 private:
  void Run() {
    x11rig::TestClient client;
    Display* display = client.display();
    const Window window =
        client.MakeWindow(x11rig::WindowSpec::Filled("scene code", kCodeX, kCodeY, kCodeWidth, kCodeHeight, 0));
    GC black = XCreateGC(display, window, 0, nullptr);
    GC white = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, black, BlackPixel(display, DefaultScreen(display)));
    XSetForeground(display, white, WhitePixel(display, DefaultScreen(display)));
    client.Sync();
    uint16_t n = first_;
    auto next = Clock::now();
    while (!stop_) {
      const uint32_t word = CodeWord(n);
      std::vector<XRectangle> ones, zeros;
      for (int i = 0; i < kRows * kCols; ++i) {
        const XRectangle r{static_cast<short>((i % kCols) * kBlock), static_cast<short>((i / kCols) * kBlock),
                           kBlock, kBlock};
        (word >> (31 - i) & 1 ? ones : zeros).push_back(r);
      }
      XFillRectangles(display, window, white, ones.data(), static_cast<int>(ones.size()));
      XFillRectangles(display, window, black, zeros.data(), static_cast<int>(zeros.size()));
      XSync(display, False);
      const auto painted = Clock::now();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        times_.push_back(painted);
      }
      cv_.notify_all();
      ++n;
      next += kPaintPeriod;
      std::this_thread::sleep_until(next);
    }
    XFreeGC(display, black);
    XFreeGC(display, white);
    client.Destroy(window);
  }

  const uint16_t first_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Clock::time_point> times_;  // of first_ + i
  std::thread thread_;
};

// The moving picture with the code in front; numbers from first on.
struct CodedScene {
  explicit CodedScene(uint16_t first) : painter(first) {}
  scenetest::MovingScene moving{kPaintPeriod, true};
  CodePainter painter;  // made after the scene's windows, so above them
};

// One decoded picture (or a frame that gave none) as read live.
struct Reading {
  Clock::time_point read;          // when the code was read (or the decode ended)
  double stamp_ms = 0;             // the capture stamp, on the steady clock
  bool picture = false;
  std::optional<uint16_t> code;
  // Ours only.
  Clock::time_point arrival;
  double decode_ms = 0;
};

// Milliseconds of the steady clock cut to 32 bits, as the capture stamp.
double StampMs(Clock::time_point t) {
  const double ms = std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
  return std::fmod(ms, 4294967296.0);
}

// later - earlier for 32-bit millisecond stamps, across the wrap.
double StampDiff(double later, double earlier) {
  double d = later - earlier;
  if (d < -2147483648.0) d += 4294967296.0;
  if (d > 2147483648.0) d -= 4294967296.0;
  return d;
}

// The figures of one run from its readings, in the measured window.
Result Evaluate(const std::vector<Reading>& readings, const CodePainter& painter, Clock::time_point from,
                Clock::time_point to) {
  Result r;
  std::vector<double> latency, capture_wait, stamp, arrival, decode;
  std::vector<bool> seen(65536, false);
  size_t count = 0;
  for (const auto& reading : readings) {
    const bool inside = reading.read >= from && reading.read < to;
    if (inside && reading.arrival != Clock::time_point()) {
      arrival.push_back(StampDiff(StampMs(reading.arrival), reading.stamp_ms));
      decode.push_back(reading.decode_ms);
    }
    if (!reading.picture) continue;
    if (inside) {
      ++count;
      stamp.push_back(StampDiff(StampMs(reading.read), reading.stamp_ms));
      if (!reading.code) ++r.unreadable;
    }
    if (!reading.code || seen[*reading.code]) continue;
    seen[*reading.code] = true;
    const auto painted = painter.PaintTime(*reading.code);
    if (!inside || !painted) continue;
    latency.push_back(Ms(reading.read - *painted));
    capture_wait.push_back(StampDiff(reading.stamp_ms, StampMs(*painted)));
  }
  r.fps = static_cast<double>(count) / std::chrono::duration<double>(kMeasure).count();
  r.changes = latency.size();
  r.p50_ms = Percentile(latency, 0.5);
  r.p95_ms = Percentile(latency, 0.95);
  r.capture_wait_p50_ms = Percentile(capture_wait, 0.5);
  r.stamp_p50_ms = Percentile(stamp, 0.5);
  r.stamp_p95_ms = Percentile(stamp, 0.95);
  r.arrival_p50_ms = Percentile(arrival, 0.5);
  r.decode_p50_ms = Percentile(decode, 0.5);
  return r;
}

// The receiver side of ours: decodes each frame as it comes, on its own
// thread, and reads the code from the picture.
class LiveDecoder {
 public:
  explicit LiveDecoder(std::unique_ptr<testpeer::TestVideoDecoder> decoder) : decoder_(std::move(decoder)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~LiveDecoder() { Finish(); }
  void Push(const testpeer::MirrorVideoDataEnd::Frame& frame) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(frame);
    }
    cv_.notify_one();
  }
  // Decodes what is queued, then ends the thread.
  std::vector<Reading> Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_one();
    if (thread_.joinable()) thread_.join();
    return readings_;
  }

 private:
  void Run() {
    testpeer::DecodedPicture picture;
    while (true) {
      testpeer::MirrorVideoDataEnd::Frame frame;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return done_ || !queue_.empty(); });
        if (queue_.empty()) return;
        frame = std::move(queue_.front());
        queue_.pop_front();
      }
      Reading reading;
      reading.arrival = frame.arrival;
      reading.stamp_ms = static_cast<double>(static_cast<uint32_t>(frame.timestamp));
      size_t pictures = 0;
      const auto begin = Clock::now();
      decoder_->DecodeUnit(frame.bytes.data(), frame.bytes.size(), &pictures, &picture);
      reading.decode_ms = Ms(Clock::now() - begin);
      if (pictures > 0 && picture.width > 0) {
        reading.picture = true;
        const double scale = static_cast<double>(picture.width) / scenetest::kWidth;
        reading.code = ReadCode(picture.y.data(), picture.width, picture.width, picture.height, kCodeX * scale,
                                kCodeY * scale, scale);
      }
      reading.read = Clock::now();
      readings_.push_back(reading);
    }
  }

  std::unique_ptr<testpeer::TestVideoDecoder> decoder_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<testpeer::MirrorVideoDataEnd::Frame> queue_;
  bool done_ = false;
  std::vector<Reading> readings_;  // decoding thread until joined
  std::thread thread_;
};

// Waits for one kind of event from the SDK's threads.
class Events {
 public:
  void Set(int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.push_back(value);
    cv_.notify_all();
  }
  bool Wait(int value, std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [&] { return std::find(values_.begin(), values_.end(), value) != values_.end(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<int> values_;
};

class ConnectListener : public kvs::IConnectListener {
 public:
  void OnConnected(int error) override { events.Set(error == 0 ? 1 : -1); }
  void OnDisconnected() override {}
  void OnError(int) override {}
  void OnRequestSafeCode() override {}
  void OnHeartBeatLostDurationChanged(uint32_t) override {}
  void OnConnectCheckNetwork(uint32_t, uint32_t) override {}
  Events events;
};

class ShareListener : public kvs::IScreenShareListener {
 public:
  void OnStarted() override { events.Set(1); }
  void OnStopped() override { events.Set(2); }
  void OnError(int) override { events.Set(-1); }
  void OnInitSuccess(std::shared_ptr<kvs::ScreenShareManager> m) override { manager = std::move(m); }
  Events events;
  std::shared_ptr<kvs::ScreenShareManager> manager;
};

void RunOurs(benchmark::State& state, Transport transport) {
  setenv("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1", 1);
  vexa::v1::Config::SetBindIp("127.0.0.1");
  // Numbers of each run apart, so that no run reads another's.
  CodedScene scene(static_cast<uint16_t>(1000 + 10000 * static_cast<int>(transport)));
  const char* trace_path = transport == Transport::kTcp ? std::getenv("MIRROR_E2E_TRACE") : nullptr;
  if (trace_path) {
    setenv("TRACYPLUS_OUTPUT", trace_path, 1);
    tracyplus::StartupTracy();
  }
  for (auto _ : state) {
    testpeer::MirrorVideoServiceEnd::Options options;
    if (transport == Transport::kUdc) options.features.push_back("udc");
    if (transport == Transport::kUdp) options.features.push_back("udp");
    auto decoder = testpeer::TestVideoDecoder::Create("h264");
    if (!decoder) return state.SkipWithError("no H.264 decoder");
    LiveDecoder live(std::move(decoder));  // outlives the end that feeds it
    auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>(options);
    video_end->Data().SetKeepBytes(false);
    video_end->Data().SetFrameHook([&live](const testpeer::MirrorVideoDataEnd::Frame& f) { live.Push(f); });
    testpeer::ReceiverConfig config;
    config.default_launch_answer = "";
    config.services.push_back(video_end);
    testpeer::TestReceiver receiver(config);
    if (!receiver.Start()) return state.SkipWithError("test receiver did not start");
    auto connect = std::make_shared<ConnectListener>();
    auto share = std::make_shared<ShareListener>();
    auto orrin = std::make_unique<kvs::Orrin>("bench-uuid", uint64_t{0x10} << 32 | 2);
    orrin->SetListener(connect);
    orrin->EnableDriverAutoInstall(false);
    orrin->AddFunction(share);
    if (!share->manager) return state.SkipWithError("no screen-share manager");
    if (!orrin->Connect(receiver.Ip(), receiver.Port()) || !connect->events.Wait(1)) {
      return state.SkipWithError("connect failed");
    }
    const auto t0 = Clock::now();
    if (!share->manager->Start(0) || !share->events.Wait(1)) return state.SkipWithError("share did not start");
    std::this_thread::sleep_for(kWarmUp + kMeasure);
    share->manager->Stop();
    share->events.Wait(2, std::chrono::seconds(5));
    video_end->Data().SetFrameHook(nullptr);
    const auto kind = video_end->Data().GetKind();
    orrin.reset();
    const std::vector<Reading> readings = live.Finish();
    const auto expected = transport == Transport::kTcp   ? testpeer::MirrorVideoDataEnd::Kind::kTcp
                          : transport == Transport::kUdc ? testpeer::MirrorVideoDataEnd::Kind::kUdc
                                                         : testpeer::MirrorVideoDataEnd::Kind::kUdp;
    if (kind != expected) return state.SkipWithError("the client took another transport than the one offered");

    Result& result = g_ours[transport];
    result = Evaluate(readings, scene.painter, t0 + kWarmUp, t0 + kWarmUp + kMeasure);
    if (result.changes == 0) return state.SkipWithError("no code read from our pictures");
    if (trace_path && tracyplus::profiler::WriteTrace(trace_path)) result.zone_p50_ms = ZoneMedians(trace_path);
    state.counters["fps"] = result.fps;
    state.counters["p50_ms"] = result.p50_ms;
    state.counters["p95_ms"] = result.p95_ms;
    state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    state.SetItemsProcessed(static_cast<int64_t>(result.fps * std::chrono::duration<double>(kMeasure).count()));
  }
  unsetenv("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER");
}

void BM_OrrinMirrorToReceiver(benchmark::State& state) { RunOurs(state, Transport::kTcp); }
void BM_OrrinMirrorToReceiverOverUdc(benchmark::State& state) { RunOurs(state, Transport::kUdc); }
void BM_OrrinMirrorToReceiverOverUdp(benchmark::State& state) { RunOurs(state, Transport::kUdp); }

// A loopback port that was free a moment ago.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

// A shell command with its standard output and error on pipes.
struct Piped {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

Piped StartPiped(const std::string& command) {
  Piped p;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return p;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return p;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return p;
  }
  p.pid = pid;
  p.out = out[0];
  p.err = err[0];
  return p;
}

// Reads exactly size bytes; false at the end of the stream.
bool ReadFull(int fd, uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void BM_FfmpegX11grabX264OverTcp(benchmark::State& state) {
  CodedScene scene(50000);
  const std::string display = x11rig::XvfbEnvironment::Instance()->display();
  const int total = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(kWarmUp + kMeasure).count());
  for (auto _ : state) {
    const int port = FreePort();
    if (port <= 0) return state.SkipWithError("no free port");
    const std::string url = "tcp://127.0.0.1:" + std::to_string(port);
    // The decoder listens; timeout ends it should the sender never come. It
    // decodes whole pictures, then crops to the code and writes it as grey
    // (every picture, as it comes); showinfo gives each one's stamp. One
    // thread for the raw output too: frame threads would hold pictures back.
    const std::string decode =
        "exec timeout -s INT " + std::to_string(total + 20) +
        " ffmpeg -hide_banner -nostdin -loglevel info -threads 1 -copyts -f nut -i '" + url +
        "?listen=1' -vf crop=" + std::to_string(kCodeWidth) + ":" + std::to_string(kCodeHeight) + ":" +
        std::to_string(kCodeX) + ":" + std::to_string(kCodeY) +
        ",showinfo -pix_fmt gray -threads 1 -fps_mode passthrough -flush_packets 1 -f rawvideo pipe:1";
    Piped decoder = StartPiped(decode);
    if (decoder.pid < 0) return state.SkipWithError("decoding ffmpeg did not start");
    // "pts_time" has six digits only: the whole "pts" in the filter's time base.
    std::vector<double> stamps;  // input stamps (s, wall clock), one per picture
    std::thread info([&stamps, fd = decoder.err] {
      FILE* in = fdopen(fd, "r");
      if (in == nullptr) return;
      double tb = 0;
      char buf[4096];
      while (fgets(buf, sizeof buf, in) != nullptr) {
        if (std::strstr(buf, "showinfo") == nullptr) continue;
        if (const char* base = std::strstr(buf, "config in time_base: ")) {
          int num = 0;
          int den = 0;
          if (std::sscanf(base, "config in time_base: %d/%d", &num, &den) == 2 && den != 0) tb = double(num) / den;
          continue;
        }
        const char* at = std::strstr(buf, " pts:");
        if (at == nullptr || tb == 0) continue;
        stamps.push_back(static_cast<double>(std::strtoll(at + 5, nullptr, 10)) * tb);
      }
      fclose(in);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // timeout ends the sender with SIGINT, so it closes the stream in order.
    const std::string encode =
        "timeout -s INT " + std::to_string(total) +
        " ffmpeg -hide_banner -nostdin -loglevel error -f x11grab -framerate 30 -video_size 1920x1080 "
        "-use_wallclock_as_timestamps 1 -i " +
        display +
        " -c:v libx264 -preset ultrafast -tune zerolatency -threads 1 -crf 18 -maxrate 7800k -bufsize 15600k "
        "-x264-params keyint=infinite -pix_fmt nv12 -copyts -fps_mode passthrough -enc_time_base -1 "
        "-f nut '" +
        url + "' >/dev/null 2>&1";
    // The wall clock of the input stamps against the steady clock of the paints.
    const double wall_minus_steady_ms =
        std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count() -
        std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
    const auto t0 = Clock::now();
    FILE* encoder = popen(encode.c_str(), "r");
    std::vector<Reading> readings;
    if (encoder != nullptr) {
      std::vector<uint8_t> grey(static_cast<size_t>(kCodeWidth) * kCodeHeight);
      while (ReadFull(decoder.out, grey.data(), grey.size())) {
        Reading reading;
        reading.picture = true;
        reading.code = ReadCode(grey.data(), kCodeWidth, kCodeWidth, kCodeHeight, 0, 0, 1.0);
        reading.read = Clock::now();
        readings.push_back(reading);
      }
      pclose(encoder);
    } else {
      kill(decoder.pid, SIGTERM);
    }
    close(decoder.out);
    int status = 0;
    waitpid(decoder.pid, &status, 0);
    info.join();
    if (encoder == nullptr) return state.SkipWithError("encoding ffmpeg did not start");
    if (readings.empty()) return state.SkipWithError("ffmpeg decoded nothing");
    // Both come out once per picture, in order.
    for (size_t i = 0; i < readings.size(); ++i) {
      readings[i].stamp_ms = i < stamps.size() ? std::fmod(stamps[i] * 1000.0 - wall_minus_steady_ms, 4294967296.0)
                                               : StampMs(readings[i].read);
    }
    g_ffmpeg = Evaluate(readings, scene.painter, t0 + kWarmUp, t0 + kWarmUp + kMeasure);
    if (g_ffmpeg.changes == 0) return state.SkipWithError("no code read from ffmpeg's pictures");
    state.counters["fps"] = g_ffmpeg.fps;
    state.counters["p50_ms"] = g_ffmpeg.p50_ms;
    state.counters["p95_ms"] = g_ffmpeg.p95_ms;
    state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    state.SetItemsProcessed(static_cast<int64_t>(g_ffmpeg.fps * std::chrono::duration<double>(kMeasure).count()));
  }
}

BENCHMARK(BM_OrrinMirrorToReceiver)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_OrrinMirrorToReceiverOverUdc)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_OrrinMirrorToReceiverOverUdp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegX11grabX264OverTcp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

void PrintStages(const char* who, const Result& r) {
  std::printf("%s, stages (p50): paint to capture stamp %.2f ms; capture stamp to decoded p50 %.2f ms, p95 %.2f ms",
              who, r.capture_wait_p50_ms, r.stamp_p50_ms, r.stamp_p95_ms);
  if (r.decode_p50_ms > 0) {
    std::printf("; capture stamp to arrival at the receiver %.2f ms, decode %.2f ms", r.arrival_p50_ms,
                r.decode_p50_ms);
  }
  std::printf("; %zu changes seen, %zu pictures unreadable\n", r.changes, r.unreadable);
}

}  // namespace

int main(int argc, char** argv) {
  x11rig::XvfbEnvironment xvfb;
  if (!benchutil::StartXvfb(xvfb)) return 1;
  const std::string load_before = LoadAverage();
  const int rc = benchratio::RunWithRatios(argc, argv,
                                           {{"BM_OrrinMirrorToReceiver/iterations:1/manual_time",
                                             "BM_FfmpegX11grabX264OverTcp/iterations:1/manual_time"}});
  const auto tcp = g_ours.find(Transport::kTcp);
  if (tcp != g_ours.end() && g_ffmpeg.fps > 0) {
    const Result& o = tcp->second;
    std::printf("glass to glass p50: ours %.2f ms, ffmpeg %.2f ms, ratio %.3f (target <= 1.0)\n", o.p50_ms,
                g_ffmpeg.p50_ms, Ratio(o.p50_ms, g_ffmpeg.p50_ms));
    std::printf("glass to glass p95: ours %.2f ms, ffmpeg %.2f ms, ratio %.3f (target <= 1.0)\n", o.p95_ms,
                g_ffmpeg.p95_ms, Ratio(o.p95_ms, g_ffmpeg.p95_ms));
    std::printf("decoded frames per second: ours %.1f, ffmpeg %.1f, ratio %.3f (target >= 0.95)\n", o.fps,
                g_ffmpeg.fps, Ratio(o.fps, g_ffmpeg.fps));
  }
  if (tcp != g_ours.end()) {
    for (const auto& [transport, name] : {std::pair{Transport::kUdc, "UDC"}, std::pair{Transport::kUdp, "UDP"}}) {
      const auto it = g_ours.find(transport);
      if (it == g_ours.end()) continue;
      const Result& r = it->second;
      std::printf("ours over %s: glass to glass p50 %.2f ms, p95 %.2f ms, %.1f frames per second; "
                  "to ours over TCP: p50 %.3f (target <= 1.2), p95 %.3f (target <= 1.5), frames per second %.3f\n",
                  name, r.p50_ms, r.p95_ms, r.fps, Ratio(r.p50_ms, tcp->second.p50_ms),
                  Ratio(r.p95_ms, tcp->second.p95_ms), Ratio(r.fps, tcp->second.fps));
    }
  }
  for (const auto& [transport, name] :
       {std::pair{Transport::kTcp, "ours"}, std::pair{Transport::kUdc, "ours over UDC"},
        std::pair{Transport::kUdp, "ours over UDP"}}) {
    const auto it = g_ours.find(transport);
    if (it != g_ours.end()) PrintStages(name, it->second);
  }
  if (g_ffmpeg.fps > 0) PrintStages("ffmpeg", g_ffmpeg);
  if (tcp != g_ours.end()) {
    for (const auto& [name, ms] : tcp->second.zone_p50_ms) {
      std::printf("ours, zone \"%s\" p50 %.3f ms\n", name.c_str(), ms);
    }
  }
  std::printf("load average: before %s, after %s\n", load_before.c_str(), LoadAverage().c_str());
  xvfb.TearDown();
  return rc;
}
