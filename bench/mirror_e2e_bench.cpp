// Screen mirroring end to end, video only, on a 1920x1080 Xvfb screen
// repainted at 60 Hz; 2 s warm-up, then 10 s measured. For each: p50 and p95
// latency from a frame's capture stamp to its decoded picture, and decoded
// frames per second.
//   Ours: kvs::Orrin (x264, default options) to the test receiver over
//   loopback; the capture stamp travels in the video header, the receiver
//   stamps each frame on arrival and the H.264 decoder's time for it is added.
//   Anchor: ffmpeg's x11grab + libx264 (wall-clock input stamps) streamed over
//   loopback TCP to a second ffmpeg that decodes with -copyts and prints each
//   frame's stamp (showinfo), timed here when the line arrives.
// Stages of ours: capture stamp to arrival at the receiver and decode time,
// per frame; with MIRROR_E2E_TRACE=<file> the profiler also runs and records
// its trace there, and the median colour-conversion and encode zones are
// printed.
// Runs its own Xvfb (the test rig's) and ends it by its pid.
#include "x11rig/xvfb_environment.h"
// clang-format off
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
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
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWarmUp = std::chrono::seconds(2);
constexpr auto kMeasure = std::chrono::seconds(10);

struct Result {
  double fps = 0;
  double p50_ms = 0;
  double p95_ms = 0;
  // Ours only: medians of the stages.
  double arrival_p50_ms = 0;
  double decode_p50_ms = 0;
  std::map<std::string, double> zone_p50_ms;
};
Result g_ours;
Result g_ffmpeg;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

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

// Milliseconds of the steady clock cut to 32 bits, as the capture stamp.
double StampMs(Clock::time_point t) {
  const double ms = std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
  return std::fmod(ms, 4294967296.0);
}

void BM_OrrinMirrorToReceiver(benchmark::State& state) {
  setenv("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1", 1);
  vexa::v1::Config::SetBindIp("127.0.0.1");
  scenetest::MovingScene scene(std::chrono::milliseconds(16), true);
  const char* trace_path = std::getenv("MIRROR_E2E_TRACE");
  if (trace_path) {
    setenv("TRACYPLUS_OUTPUT", trace_path, 1);
    tracyplus::StartupTracy();
  }
  for (auto _ : state) {
    auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>();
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
    const auto frames = video_end->Data().Frames();
    orrin.reset();

    // Decode in order, each frame as the whole access unit it arrived as (as
    // the anchor's decoder gets its packets); pictures belong to the oldest
    // frames not yet decoded.
    auto decoder = testpeer::TestVideoDecoder::Create("h264");
    if (!decoder) return state.SkipWithError("no H.264 decoder");
    const auto from = t0 + kWarmUp;
    const auto to = from + kMeasure;
    size_t next = 0;
    size_t count = 0;
    std::vector<double> latency;
    std::vector<double> arrival;
    std::vector<double> decode;
    for (const auto& frame : frames) {
      size_t pictures = 0;
      const auto begin = Clock::now();
      decoder->DecodeUnit(frame.bytes.data(), frame.bytes.size(), &pictures);
      const auto decoded = frame.arrival + (Clock::now() - begin);
      if (frame.arrival >= from && frame.arrival < to) {
        double ms = StampMs(frame.arrival) - static_cast<double>(static_cast<uint32_t>(frame.timestamp));
        if (ms < 0) ms += 4294967296.0;
        arrival.push_back(ms);
        decode.push_back(std::chrono::duration<double, std::milli>(decoded - frame.arrival).count());
      }
      for (size_t i = 0; i < pictures && next < frames.size(); ++i, ++next) {
        if (decoded < from || decoded >= to) continue;
        ++count;
        double ms = StampMs(decoded) - static_cast<double>(static_cast<uint32_t>(frames[next].timestamp));
        if (ms < 0) ms += 4294967296.0;
        latency.push_back(ms);
      }
    }
    g_ours.fps = static_cast<double>(count) / std::chrono::duration<double>(kMeasure).count();
    g_ours.p50_ms = Percentile(latency, 0.5);
    g_ours.p95_ms = Percentile(latency, 0.95);
    g_ours.arrival_p50_ms = Percentile(arrival, 0.5);
    g_ours.decode_p50_ms = Percentile(decode, 0.5);
    if (trace_path && tracyplus::profiler::WriteTrace(trace_path)) g_ours.zone_p50_ms = ZoneMedians(trace_path);
    state.counters["fps"] = g_ours.fps;
    state.counters["p50_ms"] = g_ours.p50_ms;
    state.counters["p95_ms"] = g_ours.p95_ms;
    state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    state.SetItemsProcessed(static_cast<int64_t>(count));
  }
  unsetenv("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER");
}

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

void BM_FfmpegX11grabX264OverTcp(benchmark::State& state) {
  scenetest::MovingScene scene(std::chrono::milliseconds(16), true);
  const std::string display = x11rig::XvfbEnvironment::Instance()->display();
  const int total = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(kWarmUp + kMeasure).count());
  for (auto _ : state) {
    const int port = FreePort();
    if (port <= 0) return state.SkipWithError("no free port");
    const std::string url = "tcp://127.0.0.1:" + std::to_string(port);
    // The decoder listens; timeout ends it should the sender never come.
    const std::string decode =
        "timeout -s INT " + std::to_string(total + 20) +
        " ffmpeg -hide_banner -nostdin -loglevel info -threads 1 -copyts -f nut -i '" +
        url + "?listen=1' -vf showinfo -f null - 2>&1 >/dev/null";
    FILE* decoder = popen(decode.c_str(), "r");
    if (decoder == nullptr) return state.SkipWithError("decoding ffmpeg did not start");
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
    const auto t0 = std::chrono::system_clock::now();
    FILE* encoder = popen(encode.c_str(), "r");
    if (encoder == nullptr) {
      pclose(decoder);
      return state.SkipWithError("encoding ffmpeg did not start");
    }
    std::vector<std::pair<std::chrono::system_clock::time_point, double>> pictures;  // arrival, input stamp (s)
    // "pts_time" has six digits only: the whole "pts" in the filter's time base.
    double tb = 0;
    char buf[4096];
    while (fgets(buf, sizeof buf, decoder) != nullptr) {
      const auto now = std::chrono::system_clock::now();
      if (std::strstr(buf, "showinfo") == nullptr) continue;
      if (const char* base = std::strstr(buf, "config in time_base: ")) {
        int num = 0;
        int den = 0;
        if (std::sscanf(base, "config in time_base: %d/%d", &num, &den) == 2 && den != 0) tb = double(num) / den;
        continue;
      }
      const char* at = std::strstr(buf, " pts:");
      if (at == nullptr || tb == 0) continue;
      pictures.emplace_back(now, static_cast<double>(std::strtoll(at + 5, nullptr, 10)) * tb);
    }
    pclose(encoder);
    pclose(decoder);
    if (pictures.empty()) return state.SkipWithError("ffmpeg decoded nothing");
    const auto from = t0 + kWarmUp;
    const auto to = from + kMeasure;
    size_t count = 0;
    std::vector<double> latency;
    for (const auto& [at, stamp] : pictures) {
      if (at < from || at >= to) continue;
      ++count;
      latency.push_back((std::chrono::duration<double>(at.time_since_epoch()).count() - stamp) * 1000.0);
    }
    g_ffmpeg.fps = static_cast<double>(count) / std::chrono::duration<double>(kMeasure).count();
    g_ffmpeg.p50_ms = Percentile(latency, 0.5);
    g_ffmpeg.p95_ms = Percentile(latency, 0.95);
    state.counters["fps"] = g_ffmpeg.fps;
    state.counters["p50_ms"] = g_ffmpeg.p50_ms;
    state.counters["p95_ms"] = g_ffmpeg.p95_ms;
    state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    state.SetItemsProcessed(static_cast<int64_t>(count));
  }
}

BENCHMARK(BM_OrrinMirrorToReceiver)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegX11grabX264OverTcp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  x11rig::XvfbEnvironment xvfb;
  if (!benchutil::StartXvfb(xvfb)) return 1;
  const std::string load_before = LoadAverage();
  const int rc = benchratio::RunWithRatios(argc, argv,
                                           {{"BM_OrrinMirrorToReceiver/iterations:1/manual_time",
                                             "BM_FfmpegX11grabX264OverTcp/iterations:1/manual_time"}});
  if (g_ours.fps > 0 && g_ffmpeg.fps > 0) {
    std::printf("decoded frames per second: ours %.1f, ffmpeg %.1f, ratio %.3f (target >= 0.95)\n", g_ours.fps,
                g_ffmpeg.fps, g_ours.fps / g_ffmpeg.fps);
    std::printf("capture-to-decoded p50: ours %.2f ms, ffmpeg %.2f ms, ratio %.3f (target: ours <= 33 ms)\n",
                g_ours.p50_ms, g_ffmpeg.p50_ms, g_ffmpeg.p50_ms > 0 ? g_ours.p50_ms / g_ffmpeg.p50_ms : 0.0);
    std::printf("capture-to-decoded p95: ours %.2f ms, ffmpeg %.2f ms, ratio %.3f\n", g_ours.p95_ms, g_ffmpeg.p95_ms,
                g_ffmpeg.p95_ms > 0 ? g_ours.p95_ms / g_ffmpeg.p95_ms : 0.0);
  }
  if (g_ours.fps > 0) {
    std::printf("ours, stages (p50): capture stamp to arrival at the receiver %.2f ms, decode %.2f ms\n",
                g_ours.arrival_p50_ms, g_ours.decode_p50_ms);
    for (const auto& [name, ms] : g_ours.zone_p50_ms) std::printf("ours, zone \"%s\" p50 %.3f ms\n", name.c_str(), ms);
  }
  std::printf("load average: before %s, after %s\n", load_before.c_str(), LoadAverage().c_str());
  xvfb.TearDown();
  return rc;
}
