// The hardware-encoder stand-in at 1080p: 300 NV12 frames of a moving test
// pattern through VideoToolboxEncoder::Encode with the default option
// (frames per second flat out; latency from Encode to sample output, paced
// at 60 frames per second, median and p99), against the ffmpeg command
// encoding the same frames from a raw file with the same encoder, preset,
// tune and rates (frames per second from its wall time, less a one-frame run).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../packages/VideoSource/tests/test_pattern.h"
#include "VideoSource/encoder/videotoolbox/video_toolbox_encoder.h"
#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/sample.h"
#include "bench_ratio.h"

extern char** environ;

namespace {

using namespace videosource;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 300;
constexpr int kDistinct = 60;  // distinct pattern frames, cycled
constexpr uint16_t kWidth = 1920;
constexpr uint16_t kHeight = 1080;

std::shared_ptr<MacosResource> Resource() {
  static auto resource = std::make_shared<MacosResource>();
  return resource;
}

const std::vector<std::shared_ptr<CVPixelPixmap>>& Frames() {
  static const auto frames = [] {
    std::vector<std::shared_ptr<CVPixelPixmap>> v;
    for (int i = 0; i < kDistinct; ++i) {
      auto p = std::make_shared<CVPixelPixmap>(Resource(), kWidth, kHeight, video_common::kFourCCNV12);
      testpattern::Fill(*p->GetCVImage(), i);
      v.push_back(p);
    }
    return v;
  }();
  return frames;
}

// A pixmap of its own per frame (timestamps differ), sharing nothing but pixels.
std::shared_ptr<CVPixelPixmap> FrameAt(int n) {
  const auto& src = Frames()[static_cast<size_t>(n % kDistinct)];
  auto p = std::make_shared<CVPixelPixmap>(Resource(), src->GetCVImage());
  p->SetTimestamp(Clock::now());
  return p;
}

std::unique_ptr<IVideoEncoder> MakeEncoder() {
  EncodeOption option = GetDefaultOption().encode;
  option.max_resolution = {kWidth, kHeight};
  const video_common::Capability cap{video_common::kFourCCH264, video_common::kFourCCNV12, 3840, 2160, 60};
  return VideoToolboxEncoder::Builder().Build(Resource(), cap, option);
}

struct LatencySink {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<double> ms;
  IVideoEncoder::Output Output() {
    return [this](std::shared_ptr<ISample> s) {
      const double d = std::chrono::duration<double, std::milli>(Clock::now() - s->GetTimestamp()).count();
      std::lock_guard<std::mutex> lock(mutex);
      ms.push_back(d);
      cv.notify_all();
    };
  }
};

void BM_VideoToolboxEncoder(benchmark::State& state) {
  Frames();
  for (auto _ : state) {
    LatencySink sink;
    auto encoder = MakeEncoder();
    if (!encoder) {
      state.SkipWithError("no encoder");
      return;
    }
    encoder->SetOutput(sink.Output());
    const auto start = Clock::now();
    for (int n = 0; n < kFrames; ++n) encoder->Encode(FrameAt(n), false);
    encoder.reset();  // completes the pending frames
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_VideoToolboxEncoderLatency60fps(benchmark::State& state) {
  Frames();
  for (auto _ : state) {
    LatencySink sink;
    auto encoder = MakeEncoder();
    if (!encoder) {
      state.SkipWithError("no encoder");
      return;
    }
    encoder->SetOutput(sink.Output());
    const auto start = Clock::now();
    for (int n = 0; n < kFrames; ++n) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * n));
      encoder->Encode(FrameAt(n), false);
    }
    encoder.reset();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    std::vector<double> ms = sink.ms;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
      state.counters["median_ms"] = ms[ms.size() / 2];
      state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
      state.counters["samples"] = static_cast<double>(ms.size());
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

std::string RawFile(int frames) {
  const std::string path =
      "/tmp/compression_session_bench_" + std::to_string(getpid()) + "_" + std::to_string(frames) + ".nv12";
  std::ofstream out(path, std::ios::binary);
  for (int n = 0; n < frames; ++n) {
    const platform::PixelBuffer& b = *Frames()[static_cast<size_t>(n % kDistinct)]->GetCVImage();
    for (uint32_t r = 0; r < kHeight; ++r) {
      out.write(reinterpret_cast<const char*>(b.BaseAddressOfPlane(0) + r * b.BytesPerRowOfPlane(0)), kWidth);
    }
    for (uint32_t r = 0; r < kHeight / 2; ++r) {
      out.write(reinterpret_cast<const char*>(b.BaseAddressOfPlane(1) + r * b.BytesPerRowOfPlane(1)), kWidth);
    }
  }
  return path;
}

// Wall seconds of one ffmpeg run; negative when it failed.
double RunFfmpeg(const std::string& input) {
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error",     "-f",      "rawvideo",    "-pix_fmt",
                                   "nv12",   "-s",       "1920x1080", "-r",        "30",      "-i",          input,
                                   "-c:v",   "libx264",  "-preset",   "superfast", "-tune",   "zerolatency", "-b:v",
                                   "4900k",  "-maxrate", "55000k",    "-bufsize",  "110000k", "-bf",         "0",
                                   "-g",     "9000",     "-f",        "null",      "-"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1.0;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FfmpegCommand(benchmark::State& state) {
  const std::string all_file = RawFile(kFrames);
  const std::string one_file = RawFile(1);
  for (auto _ : state) {
    const double one = RunFfmpeg(one_file);
    const double all = RunFfmpeg(all_file);
    if (one < 0 || all < 0) {
      state.SkipWithError("ffmpeg failed or missing");
      break;
    }
    // Start-up and the first frame are not part of the rate.
    state.SetIterationTime(std::max(1e-6, all - one));
  }
  state.SetItemsProcessed(state.iterations() * (kFrames - 1));
  unlink(all_file.c_str());
  unlink(one_file.c_str());
}

}  // namespace

BENCHMARK(BM_VideoToolboxEncoder)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoToolboxEncoderLatency60fps)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegCommand)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return benchratio::RunWithRatios(
      argc, argv, {{"BM_VideoToolboxEncoder/iterations:3/manual_time", "BM_FfmpegCommand/iterations:3/manual_time"}});
}
