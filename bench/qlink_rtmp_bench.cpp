// Publishing one H.264 1080p30 + AAC stream into nginx-rtmp: the messaging
// library's RTMP client, fed frame by frame at the frames' own pace, beside
// "ffmpeg -re -c copy -f flv" of the same media in the same run, into the
// same nginx. Both are timed in CPU seconds per second of stream; ours is
// the whole process (the feeding thread, the RTMP io worker and the timer
// worker) from before it connects, ffmpeg's is its child's usage from its
// start, which also holds its own start-up and probing of the file (a
// process's usage cannot be split). The stream length is
// QLINK_RTMP_BENCH_SECONDS (default 30).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/rtmp/rtmp_connection.h"
#include "bench_ratio.h"
#include "rtmppeer/media_files.h"
#include "testsupport/temp_dir.h"

namespace {

double CpuSeconds(int who) {
  rusage u{};
  ::getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Seconds() {
  const char* v = std::getenv("QLINK_RTMP_BENCH_SECONDS");
  const int s = v ? std::atoi(v) : 30;
  return s > 0 ? s : 30;
}

struct Fixture {
  testsupport::TempDir dir{"rtmpbench"};
  std::vector<rtmppeer::MediaFrame> frames;
  std::unique_ptr<rtmppeer::NginxRtmp> nginx;
  std::string error;
  double streamSeconds = 0;
};

Fixture& TheFixture() {
  static Fixture f;
  static bool made = false;
  if (made) return f;
  made = true;
  if (!rtmppeer::OnPath("ffmpeg")) {
    f.error = "ffmpeg not found";
    return f;
  }
  if (!rtmppeer::NginxRtmp::Missing().empty()) {
    f.error = rtmppeer::NginxRtmp::Missing();
    return f;
  }
  const int seconds = Seconds();
  f.error = rtmppeer::MakeMedia(f.dir.path(), "1920x1080", 30, seconds);
  if (!f.error.empty()) return f;
  const auto mux = rtmppeer::Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-framerate", "30", "-i",
                                  f.dir.path() + "/in.h264", "-i", f.dir.path() + "/in.aac", "-c", "copy", "-f",
                                  "flv", f.dir.path() + "/in.flv"});
  if (!mux.Ok()) {
    f.error = mux.err;
    return f;
  }
  f.frames = rtmppeer::LoadFrames(f.dir.path(), 30);
  f.streamSeconds = f.frames.empty() ? 0 : f.frames.back().timestamp / 1000.0;
  f.nginx.reset(new rtmppeer::NginxRtmp(f.dir.path() + "/nginx"));
  if (!f.nginx->Start()) f.error = "nginx did not start: " + f.nginx->ErrorLog();
  return f;
}

double g_ours = 0;
double g_anchor = 0;

void RunFunction(const std::function<void()>& fn, int&) { fn(); }
int OnRtmp(const std::function<int()>& fn) {
  int result = 0, unused = 0;
  net::Scheduler::instance().schedule(rtmp::kRtmpScheduleKey, &RunFunction,
                                      std::function<void()>([&] { result = fn(); }), unused, "bench");
  return result;
}

// A frame copied into a task, as the library's public send does.
struct SendTask {
  int id = 0;
  std::shared_ptr<std::string> data;
  ms::RtmpCodecInfo info;
};
void SendFrame(const SendTask& t) {
  rtmp::RtmpClient::sendRawStream(t.id, t.data->data(), static_cast<unsigned>(t.data->size()), t.info);
}

std::atomic<int> g_events{0};
void OnEvent(int, int event, const char*) {
  if (event == rtmp::RTMP_EVENT_PUBLISH) ++g_events;
}

void BM_OursPublish(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    // Counted from before the connection, as ffmpeg's count begins before
    // its connect and publish.
    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    ms::RtmpCallback cb;
    cb.eventCallback = &OnEvent;
    const int id = OnRtmp([&] { return rtmp::RtmpClient::create(cb); });
    const int before = g_events.load();
    const std::string url = f.nginx->Url("ours");
    if (OnRtmp([&] { return rtmp::RtmpClient::publish(id, url, 5000); }) != 0) {
      state.SkipWithError("publish failed");
      return;
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_events.load() == before && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    for (const auto& frame : f.frames) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(frame.timestamp));
      SendTask task;
      task.id = id;
      task.data = std::make_shared<std::string>(frame.data);
      task.info.timestamp = frame.timestamp;
      if (frame.video) {
        task.info.codec = 7;
      } else {
        task.info.codec = 20;
        task.info.sampleRate = 44100;
        task.info.channels = 2;
        task.info.sampleBits = 16;
        task.info.aacObjectType = 2;
      }
      net::Scheduler::instance().schedule(rtmp::kRtmpScheduleKey, &SendFrame, task, "bench send");
    }
    OnRtmp([] { return 0; });  // every queued frame was sent
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpu0;
    OnRtmp([&] { return rtmp::RtmpClient::release(id); });
    state.SetIterationTime(cpu);
    g_ours = cpu / f.streamSeconds;
    state.counters["cpu_s_per_stream_s"] = g_ours;
  }
}

void BM_FfmpegPublish(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    const double cpu0 = CpuSeconds(RUSAGE_CHILDREN);
    auto ffmpeg = testsupport::ChildProcess::Spawn({"ffmpeg", "-nostdin", "-v", "error", "-re", "-i",
                                                    f.dir.path() + "/in.flv", "-c", "copy", "-f", "flv",
                                                    f.nginx->Url("anchor")});
    const auto& result = ffmpeg->Wait();
    const double cpu = CpuSeconds(RUSAGE_CHILDREN) - cpu0;
    if (!result.Ok()) {
      state.SkipWithError(("ffmpeg failed: " + result.err).c_str());
      return;
    }
    state.SetIterationTime(cpu);
    g_anchor = cpu / f.streamSeconds;
    state.counters["cpu_s_per_stream_s"] = g_anchor;
  }
}

BENCHMARK(BM_OursPublish)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegPublish)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  nub::Log::setLevel(nub::LOG_ERROR);
  net::Framework::start(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ours > 0 && g_anchor > 0) {
    std::printf("CPU seconds per stream second: ours %.4f, ffmpeg %.4f; ratio ours / ffmpeg = %.3f (target <= 1.5)\n",
                g_ours, g_anchor, g_ours / g_anchor);
  }
  std::printf("load average: %s\n", benchratio::LoadAverage().c_str());
  TheFixture().nginx.reset();
  net::Framework::stop();
  return 0;
}
