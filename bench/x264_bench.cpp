// Software H.264 at 1080p and 720p from NV12 frames: frames per second and
// bytes per frame through X264Encoder, against libx264 driven directly with
// the same parameter record on the same frames (no copy into the picture),
// and against the x264 command on a raw file of those frames.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
// x264.h needs the fixed-width types first.
#include <x264.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VideoSource/encoder/x264/x264_encoder.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/sample.h"
#include "bench_ratio.h"

extern char** environ;

namespace {

using namespace videosource;

constexpr int kFrames = 30;

// Screen-like frames: a sliding gradient with a moving noisy window.
std::vector<std::shared_ptr<VectorPixmap>> MakeFrames(uint16_t w, uint16_t h) {
  std::vector<std::shared_ptr<VectorPixmap>> frames;
  std::mt19937 rng(3);
  for (int i = 0; i < kFrames; ++i) {
    auto f = std::make_shared<VectorPixmap>(nullptr, w, h, video_common::kFourCCNV12, 1);
    uint8_t* y = f->GetContiguousData();
    uint8_t* uv = y + static_cast<size_t>(w) * h;
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) y[r * w + c] = static_cast<uint8_t>((c + r + 4 * i) & 0xff);
    }
    for (int r = 0; r < h / 2; ++r) {
      for (int c = 0; c < w; ++c) uv[r * w + c] = static_cast<uint8_t>(96 + ((c / 2 + r + i) & 63));
    }
    const int bx = (i * 16) % (w / 2);
    for (int r = h / 4; r < h / 2; ++r) {
      for (int c = bx; c < bx + w / 4; ++c) y[r * w + c] = static_cast<uint8_t>(rng());
    }
    frames.push_back(f);
  }
  return frames;
}

EncodeOption OptionFor(uint16_t w, uint16_t h) {
  EncodeOption option;
  option.max_resolution = {w, h};
  return option;
}

void BM_X264Encoder(benchmark::State& state) {
  const auto w = static_cast<uint16_t>(state.range(0));
  const auto h = static_cast<uint16_t>(state.range(1));
  const auto frames = MakeFrames(w, h);
  X264Encoder encoder(std::make_shared<MacosResource>());
  if (!encoder.Init({video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 30}, OptionFor(w, h))) {
    state.SkipWithError("init failed");
    return;
  }
  size_t bytes = 0;
  encoder.SetOutput([&bytes](std::shared_ptr<ISample> s) { bytes += s->GetSize(); });
  int64_t i = 0;
  for (auto _ : state) {
    if (!encoder.Encode(frames[i % kFrames], i == 0)) {
      state.SkipWithError("encode failed");
      return;
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void BM_X264Direct(benchmark::State& state) {
  const auto w = static_cast<uint16_t>(state.range(0));
  const auto h = static_cast<uint16_t>(state.range(1));
  const auto frames = MakeFrames(w, h);
  // The same record the encoder builds.
  X264Encoder reference(std::make_shared<MacosResource>());
  reference.Init({video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 30}, OptionFor(w, h));
  const int rate = static_cast<int>(reference.GetBitrate());
  x264_param_t param;
  x264_param_default_preset(&param, "ultrafast", "zerolatency");
  param.i_width = w;
  param.i_height = h;
  param.i_fps_num = 30;
  param.i_csp = X264_CSP_NV12;
  param.i_threads = 1;
  param.i_keyint_max = X264_KEYINT_MAX_INFINITE;
  param.i_log_level = X264_LOG_WARNING;
  param.rc.i_rc_method = X264_RC_CRF;
  param.rc.f_rf_constant = 18.0f;
  param.rc.b_filler = 0;
  param.rc.i_vbv_max_bitrate = rate;
  param.rc.i_vbv_buffer_size = 2 * rate;
  param.b_opencl = 0;
  x264_t* x264 = x264_encoder_open(&param);
  if (x264 == nullptr) {
    state.SkipWithError("open failed");
    return;
  }
  size_t bytes = 0;
  int64_t i = 0;
  for (auto _ : state) {
    const auto& f = frames[i % kFrames];
    x264_picture_t in;
    x264_picture_init(&in);
    in.img.i_csp = X264_CSP_NV12;
    in.img.i_plane = 2;
    in.img.plane[0] = f->GetContiguousData();
    in.img.plane[1] = f->GetContiguousData() + static_cast<size_t>(w) * h;
    in.img.i_stride[0] = w;
    in.img.i_stride[1] = w;
    in.i_type = i == 0 ? X264_TYPE_IDR : X264_TYPE_AUTO;
    x264_picture_t out;
    x264_nal_t* nals = nullptr;
    int count = 0;
    const int size = x264_encoder_encode(x264, &nals, &count, &in, &out);
    if (size > 0) bytes += static_cast<size_t>(size);
    ++i;
  }
  x264_encoder_close(x264);
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

// The x264 command on a raw file of the frames; manual time is its wall time.
void BM_X264Command(benchmark::State& state) {
  const auto w = static_cast<uint16_t>(state.range(0));
  const auto h = static_cast<uint16_t>(state.range(1));
  const std::string dir = "/tmp/x264_bench_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0700);
  const std::string raw = dir + "/frames.nv12";
  const std::string out = dir + "/out.264";
  {
    const auto frames = MakeFrames(w, h);
    std::ofstream file(raw, std::ios::binary);
    for (const auto& f : frames) {
      file.write(reinterpret_cast<const char*>(f->GetContiguousData()),
                 static_cast<std::streamsize>(f->GetTotalLength()));
    }
  }
  X264Encoder reference(std::make_shared<MacosResource>());
  reference.Init({video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 30}, OptionFor(w, h));
  const std::string rate = std::to_string(reference.GetBitrate());
  const std::string buffer = std::to_string(2 * reference.GetBitrate());
  const std::string res = std::to_string(w) + "x" + std::to_string(h);
  const std::vector<std::string> common = {"--preset",
                                           "ultrafast",
                                           "--tune",
                                           "zerolatency",
                                           "--threads",
                                           "1",
                                           "--crf",
                                           "18",
                                           "--vbv-maxrate",
                                           rate,
                                           "--vbv-bufsize",
                                           buffer,
                                           "--keyint",
                                           "infinite",
                                           "--input-csp",
                                           "nv12",
                                           "--input-res",
                                           res,
                                           "--fps",
                                           "30",
                                           "--quiet",
                                           "--no-progress",
                                           "-o",
                                           out,
                                           raw};
  // Wall time of one run over `frames` frames; negative on failure.
  auto run = [&](int frames) {
    std::vector<std::string> args = {"x264", "--frames", std::to_string(frames)};
    args.insert(args.end(), common.begin(), common.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Its closing summary goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, "x264", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  size_t bytes = 0;
  for (auto _ : state) {
    // The command's start-up (about 0.3 s here) is taken out: the time of a
    // one-frame run is subtracted, leaving kFrames - 1 frames.
    const double one = run(1);
    const double all = run(kFrames);
    if (one < 0 || all < 0) {
      state.SkipWithError("x264 command failed or missing");
      break;
    }
    state.SetIterationTime(std::max(1e-6, all - one));
    struct stat st {};
    stat(out.c_str(), &st);
    bytes += static_cast<size_t>(st.st_size);
  }
  unlink(raw.c_str());
  unlink(out.c_str());
  rmdir(dir.c_str());
  state.SetItemsProcessed(state.iterations() * (kFrames - 1));
  state.counters["bytes_per_frame"] =
      static_cast<double>(bytes) / static_cast<double>(std::max<int64_t>(1, state.iterations() * kFrames));
}

}  // namespace

BENCHMARK(BM_X264Encoder)->Args({1920, 1080})->Args({1280, 720})->UseRealTime();
BENCHMARK(BM_X264Direct)->Args({1920, 1080})->Args({1280, 720})->UseRealTime();
BENCHMARK(BM_X264Command)->Args({1920, 1080})->Args({1280, 720})->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
  return benchratio::RunWithRatios(
      argc, argv,
      {{"BM_X264Encoder/1920/1080/real_time", "BM_X264Direct/1920/1080/real_time"},
       {"BM_X264Encoder/1280/720/real_time", "BM_X264Direct/1280/720/real_time"},
       {"BM_X264Encoder/1920/1080/real_time", "BM_X264Command/1920/1080/iterations:3/manual_time"},
       {"BM_X264Encoder/1280/720/real_time", "BM_X264Command/1280/720/iterations:3/manual_time"}});
}
