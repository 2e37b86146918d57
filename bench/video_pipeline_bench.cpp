// The whole video source (capture, x264 encode, output) on a 1920x1080 Xvfb
// screen repainted at 60 Hz, against ffmpeg's x11grab + libx264 with the
// same settings on the same screen, one after the other. For each: encoded
// frames per second over 10 s after a 2 s warm-up, and capture-to-encoded
// latency (median, p99).
//   Ours: the profiler's "Capture frame" mark (the capture thread queues the
//   picture it took at its tick) to the next "Encode frame" mark (the encoder
//   hands the sample on); also the picture's grab stamp to the frame callback.
//   ffmpeg: its wall-clock input stamp to the packet's arrival on a pipe.
// Runs its own Xvfb (the test rig's) and ends it by its pid.
#include "x11rig/xvfb_environment.h"
// clang-format off
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/video_source.h"
#include "bench_ratio.h"
#include "bench_xvfb.h"
#include "moving_scene.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWarmUp = std::chrono::seconds(2);
constexpr auto kMeasure = std::chrono::seconds(10);

struct Result {
  double fps = 0;
  double median_ms = 0;
  double p99_ms = 0;
  double grab_median_ms = 0;
  double grab_p99_ms = 0;
};
Result g_ours;
Result g_ffmpeg;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

int64_t SteadyUs(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

void BM_VideoSourceX264(benchmark::State& state) {
  setenv("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1", 1);
  scenetest::MovingScene scene(std::chrono::milliseconds(16), true);
  tracyplus::StartupTracy();
  const auto origin = Clock::now();  // the profiler's time origin, within microseconds
  for (auto _ : state) {
    std::mutex mutex;
    std::vector<std::pair<Clock::time_point, uint32_t>> frames;  // arrival, grab stamp (ms)
    auto source =
        videosource::IVideoSource::Create({{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60}});
    source->ChangeContent(videosource::ScreenContentManager::GetDefaultScreenContent());
    source->SetOutput(
        [&](const videosource::VideoFrame& f) {
          const auto now = Clock::now();
          std::lock_guard<std::mutex> lock(mutex);
          frames.emplace_back(now, f.timestamp);
          return true;
        },
        nullptr);
    const auto t0 = Clock::now();
    if (!source->Start()) {
      state.SkipWithError("video source did not start");
      return;
    }
    std::this_thread::sleep_for(kWarmUp + kMeasure);
    source->Stop();
    const std::string trace = "/tmp/video_pipeline_bench_" + std::to_string(getpid()) + ".json";
    tracyplus::profiler::WriteTrace(trace);

    const auto from = t0 + kWarmUp;
    const auto to = from + kMeasure;
    size_t count = 0;
    std::vector<double> grab;
    for (const auto& [at, stamp] : frames) {
      if (at < from || at >= to) continue;
      ++count;
      grab.push_back(static_cast<double>(SteadyUs(at) / 1000 % (int64_t{1} << 32) - stamp));
    }
    // Marks in the measured window: each capture to the first encode after it.
    std::ifstream in(trace);
    std::string line;
    std::regex re("\"name\":\"(Capture frame|Encode frame)\".*\"ts\":([0-9]+)");
    const int64_t lo = std::chrono::duration_cast<std::chrono::microseconds>(from - origin).count();
    const int64_t hi = std::chrono::duration_cast<std::chrono::microseconds>(to - origin).count();
    int64_t pending = -1;
    size_t captures = 0;
    std::vector<double> latency;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, re)) continue;
      const int64_t ts = std::stoll(m[2]);
      if (m[1] == "Capture frame") {
        if (ts >= lo && ts < hi) ++captures;
        pending = ts;
      } else if (pending >= 0) {
        if (pending >= lo && ts < hi) latency.push_back(static_cast<double>(ts - pending) / 1000.0);
        pending = -1;
      }
    }
    unlink(trace.c_str());
    g_ours.fps = static_cast<double>(count) / std::chrono::duration<double>(kMeasure).count();
    g_ours.median_ms = Percentile(latency, 0.5);
    g_ours.p99_ms = Percentile(latency, 0.99);
    g_ours.grab_median_ms = Percentile(grab, 0.5);
    g_ours.grab_p99_ms = Percentile(grab, 0.99);
    state.counters["fps"] = g_ours.fps;
    state.counters["lat_med_ms"] = g_ours.median_ms;
    state.counters["lat_p99_ms"] = g_ours.p99_ms;
    state.counters["capture_fps"] = static_cast<double>(captures) / std::chrono::duration<double>(kMeasure).count();
    state.counters["grab_med_ms"] = g_ours.grab_median_ms;
    state.counters["grab_p99_ms"] = g_ours.grab_p99_ms;
    state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    state.SetItemsProcessed(static_cast<int64_t>(count));
  }
  unsetenv("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER");
}

void BM_FfmpegX11grabX264(benchmark::State& state) {
  scenetest::MovingScene scene(std::chrono::milliseconds(16), true);
  const std::string display = x11rig::XvfbEnvironment::Instance()->display();
  const int total = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(kWarmUp + kMeasure).count());
  for (auto _ : state) {
    // timeout ends ffmpeg with SIGINT, so it closes the stream in order.
    const std::string cmd =
        "timeout -s INT " + std::to_string(total) +
        " ffmpeg -hide_banner -nostdin -loglevel error -f x11grab -framerate 30 -video_size 1920x1080 "
        "-use_wallclock_as_timestamps 1 -i " +
        display +
        " -c:v libx264 -preset ultrafast -tune zerolatency -threads 1 -crf 18 -maxrate 7800k -bufsize 15600k "
        "-x264-params keyint=infinite -pix_fmt nv12 -copyts -fps_mode passthrough -enc_time_base -1 "
        "-f framecrc -flush_packets 1 pipe:1 2>/dev/null";
    const auto t0 = std::chrono::system_clock::now();
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
      state.SkipWithError("ffmpeg did not start");
      return;
    }
    double tb = 0;
    std::vector<std::pair<std::chrono::system_clock::time_point, double>> packets;  // arrival, input stamp (s)
    char buf[512];
    while (fgets(buf, sizeof buf, pipe) != nullptr) {
      const auto now = std::chrono::system_clock::now();
      int num = 0;
      int den = 0;
      if (std::sscanf(buf, "#tb 0: %d/%d", &num, &den) == 2 && den != 0) {
        tb = static_cast<double>(num) / den;
        continue;
      }
      if (buf[0] == '#') continue;
      long long idx = 0;
      long long dts = 0;
      long long pts = 0;
      if (std::sscanf(buf, "%lld, %lld, %lld", &idx, &dts, &pts) == 3) packets.emplace_back(now, pts * tb);
    }
    pclose(pipe);
    if (packets.empty()) {
      state.SkipWithError("ffmpeg failed");
      return;
    }
    const auto from = t0 + kWarmUp;
    const auto to = from + kMeasure;
    size_t count = 0;
    std::vector<double> latency;
    for (const auto& [at, stamp] : packets) {
      if (at < from || at >= to) continue;
      ++count;
      const double arrival = std::chrono::duration<double>(at.time_since_epoch()).count();
      latency.push_back((arrival - stamp) * 1000.0);
    }
    g_ffmpeg.fps = static_cast<double>(count) / std::chrono::duration<double>(kMeasure).count();
    g_ffmpeg.median_ms = Percentile(latency, 0.5);
    g_ffmpeg.p99_ms = Percentile(latency, 0.99);
    state.counters["fps"] = g_ffmpeg.fps;
    state.counters["lat_med_ms"] = g_ffmpeg.median_ms;
    state.counters["lat_p99_ms"] = g_ffmpeg.p99_ms;
    state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    state.SetItemsProcessed(static_cast<int64_t>(count));
  }
}

BENCHMARK(BM_VideoSourceX264)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegX11grabX264)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  x11rig::XvfbEnvironment xvfb;
  if (!benchutil::StartXvfb(xvfb)) return 1;
  const int rc = benchratio::RunWithRatios(
      argc, argv, {{"BM_VideoSourceX264/iterations:1/manual_time", "BM_FfmpegX11grabX264/iterations:1/manual_time"}});
  if (g_ours.fps > 0 && g_ffmpeg.fps > 0) {
    std::printf("frames per second: ours %.1f, ffmpeg %.1f, ratio %.3f (target >= 1.0)\n", g_ours.fps, g_ffmpeg.fps,
                g_ours.fps / g_ffmpeg.fps);
    std::printf("capture-to-encoded median: ours %.2f ms, ffmpeg %.2f ms, ratio %.3f (target: ours < 20 ms)\n",
                g_ours.median_ms, g_ffmpeg.median_ms,
                g_ffmpeg.median_ms > 0 ? g_ours.median_ms / g_ffmpeg.median_ms : 0.0);
    std::printf("capture-to-encoded p99: ours %.2f ms, ffmpeg %.2f ms, ratio %.3f\n", g_ours.p99_ms, g_ffmpeg.p99_ms,
                g_ffmpeg.p99_ms > 0 ? g_ours.p99_ms / g_ffmpeg.p99_ms : 0.0);
    std::printf("grab stamp to frame callback (ours): median %.2f ms, p99 %.2f ms\n", g_ours.grab_median_ms,
                g_ours.grab_p99_ms);
  }
  xvfb.TearDown();
  return rc;
}
