// Display-stream capture at 1080p with 60 frames per second requested while
// a window repaints every 5 ms, in BGRA and in '420v', against ffmpeg's
// x11grab on the same server; and the cost of one capture of the exclusion
// path with 1, 5 and 20 windows beside the whole-display path. Runs its own
// Xvfb (the test rig's) and ends it by its pid.
// gtest (through the rig) before X11: its macros clash with gtest's names.
#include "x11rig/xvfb_environment.h"
// clang-format off
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

#include "VideoSource/capturer/coregraphicsscreen/core_graphics_screen_capturer.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "bench_ratio.h"
#include "bench_xvfb.h"
#include "platform/capture/screen_capture.h"
#include "platform/serial_queue.h"
#include "x11rig/test_client.h"
// clang-format on

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStreamRun = std::chrono::seconds(5);
constexpr int kFfmpegFrames = 300;

// Repaints one window every 5 ms until stopped.
class Repainter {
 public:
  Repainter() {
    thread_ = std::thread([this] {
      x11rig::TestClient client;
      x11rig::WindowSpec spec;
      spec.title = "repainter";
      spec.x = 200;
      spec.y = 200;
      spec.width = 400;
      spec.height = 300;
      Window w = client.MakeWindow(spec);
      uint32_t colour = 0;
      while (!stop_.load()) {
        colour = (colour + 0x0a0b0c) & 0xffffff;
        client.Repaint(w, colour);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      client.Destroy(w);
    });
  }
  ~Repainter() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void StreamRate(benchmark::State& state, platform::PixelFormatType format) {
  Repainter repainter;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (auto _ : state) {
    auto queue = std::make_shared<platform::SerialQueue>("CaptureBench");
    std::atomic<int64_t> frames{0};
    platform::DisplayStreamProperties props;
    props.queue_depth = 4;
    props.minimum_frame_time = 1.0 / 60;
    props.preserve_aspect_ratio = false;
    auto stream = platform::ScreenCapture::Get()->CreateDisplayStream(
        0, 1920, 1080, format, props, queue,
        [&frames](platform::FrameStatus s, uint64_t, platform::PixelBuffer* b, platform::DisplayStreamUpdate*) {
          if (s == platform::FrameStatus::Complete && b) frames.fetch_add(1);
        });
    if (!stream || stream->Start() != platform::kCaptureSuccess) {
      state.SkipWithError("display stream did not start");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // warm-up
    const int64_t begin = frames.load();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(kStreamRun);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const int64_t delivered = frames.load() - begin;
    stream->Stop();
    queue->Sync([] {});
    state.SetIterationTime(seconds);
    state.counters["fps"] = static_cast<double>(delivered) / seconds;
    state.SetItemsProcessed(delivered);
  }
}

void BM_DisplayStreamBGRA(benchmark::State& state) { StreamRate(state, platform::kPixelFormat32BGRA); }
void BM_DisplayStream420v(benchmark::State& state) { StreamRate(state, platform::kPixelFormat420YpCbCr8BiPlanar); }

// ffmpeg's x11grab of the same 1920x1080 area; its own fps report when it
// gives one, else frames over the wall time.
void BM_FfmpegX11grab(benchmark::State& state) {
  Repainter repainter;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string display = x11rig::XvfbEnvironment::Instance()->display();
  const std::string log = "/tmp/capture_bench_ffmpeg_" + std::to_string(getpid()) + ".log";
  for (auto _ : state) {
    std::string frames = std::to_string(kFfmpegFrames);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-nostdin", "-y", "-f", "x11grab", "-framerate", "60",
                                     "-video_size", "1920x1080", "-i", display, "-frames:v", frames, "-f", "null",
                                     "-"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto t0 = Clock::now();
    int rc = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      state.SkipWithError("ffmpeg did not start");
      return;
    }
    int status = 0;
    const auto deadline = t0 + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        state.SkipWithError("ffmpeg timed out");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("ffmpeg failed");
      return;
    }
    double fps = kFfmpegFrames / seconds;
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    std::regex re("fps=\\s*([0-9.]+)");
    double reported = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
      reported = std::stod((*it)[1]);
    }
    if (reported > 0) fps = reported;
    state.counters["fps"] = fps;
    state.counters["wall_fps"] = kFfmpegFrames / seconds;
    state.SetIterationTime(kFfmpegFrames / fps);
    state.SetItemsProcessed(kFfmpegFrames);
  }
  unlink(log.c_str());
}

// One Capture of the exclusion path over N windows (none excluded), or of
// the whole display (N = 0).
void BM_PrivateCapture(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  x11rig::TestClient client;
  std::vector<Window> made;
  for (int i = 0; i < windows; ++i) {
    x11rig::WindowSpec spec;
    spec.title = "w" + std::to_string(i);
    spec.x = 40 * i;
    spec.y = 30 * i;
    spec.width = 600;
    spec.height = 400;
    spec.fill = 0x101010u * static_cast<uint32_t>(i + 1);
    spec.pid = 1000 + static_cast<uint32_t>(i);
    made.push_back(client.MakeWindow(spec));
  }
  auto content = videosource::ScreenContentManager::GetDefaultScreenContent();
  auto resource = std::make_shared<videosource::MacosResource>();
  videosource::CaptureOption option;
  option.capture_cursor = true;
  content->exclude_pids.clear();
  if (windows > 0) content->exclude_pids = {99999};  // matches nothing: the window-list path
  auto capturer = videosource::CoreGraphicsScreenInPrivateCapturer::Builder().Build(resource, content, option);
  for (auto _ : state) {
    auto frame = capturer->Capture();
    if (!frame) {
      state.SkipWithError("no frame");
      break;
    }
    benchmark::DoNotOptimize(frame.get());
  }
  state.SetItemsProcessed(state.iterations());
  content->exclude_pids.clear();
  for (Window w : made) client.Destroy(w);
}

BENCHMARK(BM_DisplayStreamBGRA)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayStream420v)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegX11grab)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrivateCapture)->Arg(0)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  x11rig::XvfbEnvironment xvfb;
  if (!benchutil::StartXvfb(xvfb)) return 1;
  int rc = benchratio::RunWithRatios(
      argc, argv,
      {{"BM_DisplayStreamBGRA/iterations:1/manual_time", "BM_FfmpegX11grab/iterations:1/manual_time"},
       {"BM_DisplayStream420v/iterations:1/manual_time", "BM_FfmpegX11grab/iterations:1/manual_time"}});
  xvfb.TearDown();
  return rc;
}
