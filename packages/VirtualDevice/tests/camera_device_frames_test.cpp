#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "camera_device_fixture.h"
#include "h264_fixture.h"
#include "platform/bundle/plist.h"
#include "platform/camera/v4l2_loopback_output.h"
#include "platform/capture/test_pattern.h"
#include "test_camera_extension.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device.h"

namespace {

using camtest::CameraComputer;
using camtest::RecordingListener;
using testpeer::TestCameraExtension;
using testsupport::GrepOwnLog;
using virtual_device::VirtualCameraDevice;

constexpr int kCanvasW = 1280;
constexpr int kCanvasH = 720;

size_t FramesLogCount(const std::string& text) { return GrepOwnLog(text).size(); }

struct Yuv {
  int y, u, v;
};

// The source's quadrant colours (0 top left, clockwise), read from a pattern
// picture of that size away from the square and the counter.
std::array<Yuv, 4> SourceColours(int w, int h) {
  platform::PixelBuffer* pb = nullptr;
  platform::PixelBuffer::Create(w, h, platform::kPixelFormat420YpCbCr8BiPlanar, &pb);
  platform::TestPattern::Fill(pb, 0);
  std::array<Yuv, 4> out{};
  const int xs[4] = {w / 4, 3 * w / 4, 3 * w / 4, w / 4};
  const int ys[4] = {h / 4, h / 4, 3 * h / 4, 3 * h / 4};
  for (int q = 0; q < 4; ++q) {
    const uint8_t* yp = pb->BaseAddressOfPlane(0) + ys[q] * pb->BytesPerRowOfPlane(0) + xs[q];
    const uint8_t* uv = pb->BaseAddressOfPlane(1) + (ys[q] / 2) * pb->BytesPerRowOfPlane(1) + (xs[q] / 2) * 2;
    out[q] = {yp[0], uv[0], uv[1]};
  }
  pb->Release();
  return out;
}

// Reads a canvas picture, whether the listener's I420 or the extension's NV12.
struct Canvas {
  std::function<int(int, int)> y;
  std::function<int(int, int)> u;  // chroma coordinates
  std::function<int(int, int)> v;
};

Canvas OfI420(const std::shared_ptr<virtual_device::IVideoFrame>& frame) {
  auto i420 = std::static_pointer_cast<virtual_device::I420VideoFrame>(frame);
  const auto y = i420->GetYChannel();
  const auto u = i420->GetUChannel();
  const auto v = i420->GetVChannel();
  return {[y](int x, int r) { return y.data[r * y.stride + x]; }, [u](int x, int r) { return u.data[r * u.stride + x]; },
          [v](int x, int r) { return v.data[r * v.stride + x]; }};
}

Canvas OfSample(const TestCameraExtension::Sample& s) {
  const auto* luma = &s.luma;
  const auto* chroma = &s.chroma;
  const int w = static_cast<int>(s.width);
  return {[luma, w](int x, int r) { return (*luma)[r * w + x]; },
          [chroma, w](int x, int r) { return (*chroma)[r * w + 2 * x]; },
          [chroma, w](int x, int r) { return (*chroma)[r * w + 2 * x + 1]; }};
}

struct Placement {
  int x0, y0, cw, ch;
};

// Quadrant colours of the placed picture within ±10 of the source's; with
// rotation the top-left colour appears bottom right.
void ExpectQuadrants(const Canvas& c, const Placement& p, const std::array<Yuv, 4>& src, bool rotated) {
  const int xs[4] = {p.x0 + p.cw / 4, p.x0 + 3 * p.cw / 4, p.x0 + 3 * p.cw / 4, p.x0 + p.cw / 4};
  const int ys[4] = {p.y0 + p.ch / 4, p.y0 + p.ch / 4, p.y0 + 3 * p.ch / 4, p.y0 + 3 * p.ch / 4};
  for (int q = 0; q < 4; ++q) {
    const Yuv& want = src[rotated ? (q + 2) % 4 : q];
    SCOPED_TRACE(::testing::Message() << "quadrant " << q << (rotated ? " rotated" : ""));
    EXPECT_NEAR(c.y(xs[q], ys[q]), want.y, 10);
    EXPECT_NEAR(c.u(xs[q] / 2, ys[q] / 2), want.u, 10);
    EXPECT_NEAR(c.v(xs[q] / 2, ys[q] / 2), want.v, 10);
  }
}

// Black exactly outside the placed picture.
void ExpectBlackAround(const Canvas& c, const Placement& p) {
  int bad = 0;
  for (int r = 0; r < kCanvasH; ++r) {
    for (int x = 0; x < kCanvasW; ++x) {
      const bool inside = x >= p.x0 && x < p.x0 + p.cw && r >= p.y0 && r < p.y0 + p.ch;
      if (!inside && c.y(x, r) != 16) ++bad;
    }
  }
  for (int r = 0; r < kCanvasH / 2; ++r) {
    for (int x = 0; x < kCanvasW / 2; ++x) {
      const bool inside = x >= p.x0 / 2 && x < (p.x0 + p.cw) / 2 && r >= p.y0 / 2 && r < (p.y0 + p.ch) / 2;
      if (!inside && (c.u(x, r) != 128 || c.v(x, r) != 128)) ++bad;
    }
  }
  EXPECT_EQ(bad, 0);
}

class CameraRig {
 public:
  explicit CameraRig(platform::SystemVersion version = {14, 0, 0}, bool withListener = true)
      : computer_(version), listener_(std::make_shared<RecordingListener::Shared>()) {
    computer_.AddCameraExtension();
    TestCameraExtension::Options options;
    options.displayName = camtest::kDisplayName;
    options.queueCapacity = 64;
    extension_ = std::make_unique<TestCameraExtension>(options);
    device_ = std::make_unique<VirtualCameraDevice>();
    device_->Init();
    if (withListener) device_->SetListener(std::make_unique<RecordingListener>(listener_));
  }
  // Feeds the access units with time points 33 ms apart from `start_ms`.
  void Feed(const h264fixture::Segment& s, size_t from = 0, size_t to = SIZE_MAX, int64_t start_ms = 0) {
    for (size_t i = from; i < std::min(to, s.accessUnits.size()); ++i) {
      const auto t = virtual_device::VideoTimePoint(std::chrono::milliseconds(start_ms + 33 * static_cast<int64_t>(i)));
      ASSERT_EQ(device_->FeedData(std::make_shared<std::vector<uint8_t>>(s.accessUnits[i]), t),
                virtual_device::kSuccess);
    }
  }
  bool WaitFrames(size_t n) {
    return testsupport::WaitFor([&] { return listener_->Count() >= n && extension_->SampleCount() >= n; },
                                std::chrono::seconds(30));
  }

  CameraComputer computer_;
  std::shared_ptr<RecordingListener::Shared> listener_;
  std::unique_ptr<TestCameraExtension> extension_;
  std::unique_ptr<VirtualCameraDevice> device_;
};

struct FitCase {
  const char* name;
  int w, h;
  Placement placement;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ExtensionPath : public ::testing::TestWithParam<FitCase> {};

TEST_P(ExtensionPath, PicturesFitTheCanvas) {
  const FitCase& c = GetParam();
  CameraRig rig;
  ASSERT_EQ(rig.device_->Start(), virtual_device::kSuccess);
  h264fixture::Options options;
  options.width = c.w;
  options.height = c.h;
  options.frames = 30;
  const auto segment = h264fixture::Encode(options);
  ASSERT_EQ(segment.accessUnits.size(), 30u);
  rig.Feed(segment);
  ASSERT_TRUE(rig.WaitFrames(30)) << rig.listener_->Count() << " " << rig.extension_->SampleCount();
  const auto colours = SourceColours(c.w, c.h);

  const auto samples = rig.extension_->Samples();
  ASSERT_EQ(samples.size(), 30u);
  for (const auto& s : samples) {
    EXPECT_EQ(s.pixelFormat, platform::kPixelFormat420YpCbCr8BiPlanarFullRange);
    EXPECT_EQ(s.width, 1280u);
    EXPECT_EQ(s.height, 720u);
  }
  std::shared_ptr<virtual_device::IVideoFrame> last;
  {
    std::lock_guard<std::mutex> lock(rig.listener_->mutex);
    ASSERT_EQ(rig.listener_->frames.size(), 30u);
    last = rig.listener_->frames.back();
  }
  EXPECT_EQ(last->pixmapType, virtual_device::kI420);
  EXPECT_EQ(last->GetResolution().width, 1280u);
  EXPECT_EQ(last->GetResolution().height, 720u);
  {
    SCOPED_TRACE("listener");
    ExpectQuadrants(OfI420(last), c.placement, colours, false);
    ExpectBlackAround(OfI420(last), c.placement);
  }
  {
    SCOPED_TRACE("extension");
    ExpectQuadrants(OfSample(samples.back()), c.placement, colours, false);
    ExpectBlackAround(OfSample(samples.back()), c.placement);
  }
  // Lines of one start; the suite holds the canvas size whatever the source.
  EXPECT_EQ(FramesLogCount("camera width = " + std::to_string(c.placement.cw) +
                  ", height = " + std::to_string(c.placement.ch)),
            1u);
  EXPECT_EQ(FramesLogCount("canvas width = 1280, height = 720"), 1u);
  EXPECT_EQ(FramesLogCount("FormatChange width = " + std::to_string(c.w) + ", height = " + std::to_string(c.h)), 1u);
  auto suite = platform::ReadPlistDictionary(rig.computer_.PreferencesFolder() + "/DAL_VideoCamera.plist");
  ASSERT_TRUE(suite);
  ASSERT_TRUE(suite->Find("DAL_VideoCamera_Width") && suite->Find("DAL_VideoCamera_Height"));
  EXPECT_EQ(suite->Find("DAL_VideoCamera_Width")->integer(), 1280);
  EXPECT_EQ(suite->Find("DAL_VideoCamera_Height")->integer(), 720);
}

const FitCase kFitCases[] = {
    {"Landscape1920x1080", 1920, 1080, {0, 0, 1280, 720}},
    {"Portrait1080x1920", 1080, 1920, {437, 0, 406, 720}},
    {"Small640x480NotEnlarged", 640, 480, {320, 120, 640, 480}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExtensionPath, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rotation turns both pictures from the next decoded frame on; the listener
// gets every frame although the hook is switched off.
TEST(ExtensionPathRotation, TurnsFromTheNextFrame) {
  CameraRig rig;
  rig.device_->SetDecodeDataHookEnable(false);
  ASSERT_EQ(rig.device_->Start(), virtual_device::kSuccess);
  h264fixture::Options options;
  options.frames = 45;
  const auto segment = h264fixture::Encode(options);
  const auto colours = SourceColours(640, 480);
  const Placement p{320, 120, 640, 480};
  rig.Feed(segment, 0, 15);
  ASSERT_TRUE(rig.WaitFrames(15));
  rig.device_->EnableRotation180(true);
  rig.Feed(segment, 15, 30);
  ASSERT_TRUE(rig.WaitFrames(30));
  rig.device_->EnableRotation180(false);
  rig.Feed(segment, 30, 45);
  ASSERT_TRUE(rig.WaitFrames(45));
  const auto samples = rig.extension_->Samples();
  std::vector<std::shared_ptr<virtual_device::IVideoFrame>> frames;
  {
    std::lock_guard<std::mutex> lock(rig.listener_->mutex);
    frames = rig.listener_->frames;
  }
  ASSERT_EQ(frames.size(), 45u);
  for (size_t i : {size_t{14}, size_t{15}, size_t{29}, size_t{30}, size_t{44}}) {
    SCOPED_TRACE(i);
    const bool rotated = i >= 15 && i < 30;
    ExpectQuadrants(OfI420(frames[i]), p, colours, rotated);
    ExpectQuadrants(OfSample(samples[i]), p, colours, rotated);
  }
}

TEST(ExtensionPathRotation, WithoutListenerTheExtensionIsStillFed) {
  CameraRig rig({14, 0, 0}, false);
  ASSERT_EQ(rig.device_->Start(), virtual_device::kSuccess);
  h264fixture::Options options;
  options.frames = 10;
  rig.Feed(h264fixture::Encode(options));
  EXPECT_TRUE(testsupport::WaitFor([&] { return rig.extension_->SampleCount() == 10; }, std::chrono::seconds(30)));
  EXPECT_EQ(rig.listener_->Count(), 0u);
}

TEST(ExtensionPathRotation, StreamWithoutKeyFrameOnlyAsksForOne) {
  CameraRig rig({12, 3, 0});
  ASSERT_EQ(rig.device_->Start(), virtual_device::kSuccess);
  h264fixture::Options options;
  options.frames = 10;
  rig.Feed(h264fixture::Encode(options), 1);
  EXPECT_GE(FramesLogCount("request key frame"), 1u);
  rig.device_->Stop();
  EXPECT_EQ(rig.listener_->Count(), 0u);
  EXPECT_EQ(rig.extension_->SampleCount(), 0u);
}

// Without a v4l2loopback device each start says so in one line and the
// frames still reach the extension.
struct NoOutputCase {
  const char* name;
  bool with_other_device;  // a "video0" that is no v4l2loopback device
  const char* reason;
};
// The case's name in GoogleTest's listing.
void PrintTo(const NoOutputCase& c, std::ostream* os) { *os << c.name; }

class CameraLoopbackAbsent : public ::testing::TestWithParam<NoOutputCase> {};

TEST_P(CameraLoopbackAbsent, OneLinePerStartAndFramesStillFlow) {
  const NoOutputCase& c = GetParam();
  char tmpl[] = "/tmp/kv-video-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  const std::string folder = tmpl;
  if (c.with_other_device) std::ofstream(folder + "/video0") << "not a device";
  testsupport::EnvGuard dir("PLATFORM_V4L2_DEVICE_DIR", folder);
  const std::string line = std::string("camera frames go to the frame server only: ") + c.reason + folder;
  const size_t before = FramesLogCount(line);
  const size_t also = FramesLogCount("camera frames also go to the video output");
  {
    CameraRig rig;
    ASSERT_EQ(rig.device_->Start(), virtual_device::kSuccess);
    EXPECT_EQ(FramesLogCount(line), before + 1) << line;
    h264fixture::Options options;
    options.frames = 10;
    rig.Feed(h264fixture::Encode(options));
    EXPECT_TRUE(rig.WaitFrames(10));
    ASSERT_EQ(rig.device_->Stop(), virtual_device::kSuccess);
    ASSERT_EQ(rig.device_->Start(), virtual_device::kSuccess);
    EXPECT_EQ(FramesLogCount(line), before + 2);
  }
  EXPECT_EQ(FramesLogCount("camera frames also go to the video output"), also);
  std::filesystem::remove_all(folder);
}

const NoOutputCase kNoOutputCases[] = {
    {"EmptyFolder", false, "no video device in "},
    {"OtherVideoDevice", true, "no video device of v4l2loopback among 1 in "},
};

INSTANTIATE_TEST_SUITE_P(Cases, CameraLoopbackAbsent, ::testing::ValuesIn(kNoOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the user loaded v4l2loopback: ffmpeg reads the camera's pictures
// from the video output as from any camera.
TEST(CameraLoopback, FfmpegReadsTheCanvasFromTheVideoOutput) {
  std::string why;
  auto probe = platform::V4l2LoopbackOutput::Open(&why);
  if (!probe) GTEST_SKIP() << "no v4l2loopback video output on this computer: " << why;
  const std::string device = probe->path();
  probe.reset();
  CameraRig rig;
  ASSERT_EQ(rig.device_->Start(), virtual_device::kSuccess);
  h264fixture::Options options;
  options.frames = 60;
  const auto segment = h264fixture::Encode(options);
  // The pictures keep coming while ffmpeg opens the device and reads.
  std::atomic<bool> feeding{true};
  std::thread feeder([&] {
    for (int64_t round = 0; feeding; ++round) {
      for (size_t i = 0; i < segment.accessUnits.size() && feeding; ++i) {
        const auto t = virtual_device::VideoTimePoint(std::chrono::milliseconds(33 * (round * 60 + int64_t(i))));
        rig.device_->FeedData(std::make_shared<std::vector<uint8_t>>(segment.accessUnits[i]), t);
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
      }
    }
  });
  const std::string out = std::filesystem::temp_directory_path() / ("kv-loopback-" + std::to_string(getpid()) + ".yuv");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    execlp("ffmpeg", "ffmpeg", "-nostdin", "-loglevel", "error", "-f", "v4l2", "-i", device.c_str(), "-frames:v",
           "3", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-y", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = -1;
  const bool ended = testsupport::WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(30));
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  feeding = false;
  feeder.join();
  ASSERT_TRUE(ended) << "ffmpeg read no frames from " << device;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ffmpeg failed on " << device;
  std::ifstream in(out, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(out);
  const size_t picture = size_t(kCanvasW) * kCanvasH * 3 / 2;
  ASSERT_EQ(bytes.size(), 3 * picture) << "three pictures of the camera's size";
  const uint8_t* last = bytes.data() + 2 * picture;
  const uint8_t* u = last + kCanvasW * kCanvasH;
  const uint8_t* v = u + kCanvasW * kCanvasH / 4;
  const Canvas canvas{[last](int x, int r) { return last[r * kCanvasW + x]; },
                      [u](int x, int r) { return u[r * kCanvasW / 2 + x]; },
                      [v](int x, int r) { return v[r * kCanvasW / 2 + x]; }};
  ExpectQuadrants(canvas, Placement{320, 120, 640, 480}, SourceColours(640, 480), false);
}

}  // namespace
