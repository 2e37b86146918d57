// The stream-capture engine and capturer on a private Xvfb: display frames,
// window frames scaled to fit, exclusions and minimised windows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "VideoSource/capturer/sck/sck_capture_engine.h"
#include "VideoSource/capturer/sck/sck_capturer.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "capture_helpers.h"
#include "platform/capture/stream_capture.h"
#include "platform/window_list.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "x11rig/test_client.h"
#include "private_xvfb.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using capturetest::BufferOf;
using capturetest::CaptureUntil;
using capturetest::PixelAt;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kSckRoot = 0xff000000u | x11rig::kRootColor;

// Scaling may round a channel by a step or two.
bool Near(uint32_t a, uint32_t b) {
  for (int s = 0; s < 32; s += 8) {
    if (std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)) > 4) return false;
  }
  return true;
}

size_t SckCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

template <typename Pred>
bool SckWaitFor(Pred pred, std::chrono::milliseconds limit = 15s) { return testsupport::WaitFor(pred, limit); }

class SckX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    layer_ = std::make_shared<platform::StreamCapture>();
    old_layer_ = platform::StreamCapture::Set(layer_);
    SckCapturer::SetTimings({5000ms, 10, 10s});
    resource_ = std::make_shared<MacosResource>();
    screen_ = ScreenContentManager::GetDefaultScreenContent();
    ASSERT_NE(screen_, nullptr);
    builder_ = std::make_shared<SckCapturer::Builder>();
  }
  void TearDown() override {
    for (Window w : made_) client_.Destroy(w);
    layer_->Drain();
    platform::StreamCapture::Set(old_layer_);
  }
  Window Make(int x, int y, unsigned w, unsigned h, uint32_t rgb, uint32_t pid = 0) {
    Window win = client_.MakeWindow(x11rig::WindowSpec::Filled("sck", x, y, w, h, rgb, pid));
    made_.push_back(win);
    client_.Sync();
    return win;
  }
  std::shared_ptr<MacosWindowContent> ContentOf(Window w) {
    auto info = platform::WindowList::Get()->Describe(static_cast<uint32_t>(w));
    return info ? std::make_shared<MacosWindowContent>(*info) : nullptr;
  }
  std::unique_ptr<SckCapturer> Capturer(std::shared_ptr<IVideoContent> content, CaptureOption option) {
    auto made = builder_->Build(resource_, std::move(content), option);
    auto capturer = std::unique_ptr<SckCapturer>(static_cast<SckCapturer*>(made.release()));
    if (capturer) {
      EXPECT_TRUE(SckWaitFor([&] { return capturer->GetEngine()->GetStatus() == 3; }));
    }
    return capturer;
  }

  x11rig::TestClient client_;
  std::shared_ptr<platform::StreamCapture> layer_;
  std::shared_ptr<platform::StreamCapture> old_layer_;
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<ScreenContent> screen_;
  std::shared_ptr<SckCapturer::Builder> builder_;
  std::vector<Window> made_;
};

TEST_F(SckX11, PrimaryMonitorFramesShowTheDisplay) {
  Make(400, 300, 200, 100, 0x00ff00);
  for (bool bgra : {true, false}) {
    SCOPED_TRACE(bgra ? "BGRA" : "420v");
    std::optional<testsupport::EnvGuard> env;
    if (bgra) env.emplace("VIDEO_SOURCE_CAPTURE_USE_BGRA", "1");
    CaptureOption option = GetDefaultOption().capture;
    option.capture_cursor = false;
    const size_t config = SckCount("SCK CONFIG = (1920,1080,screen)");
    auto capturer = Capturer(screen_, option);
    ASSERT_NE(capturer, nullptr);
    EXPECT_EQ(SckCount("SCK CONFIG = (1920,1080,screen)"), config + 1);
    auto frame = CaptureUntil(
        *capturer, [](const auto&) { return true; }, 15s);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(capturer->GetEngine()->CanBeReceivedFrame());
    EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{1920, 1080}));
    EXPECT_EQ(frame->GetPixelFormat(), bgra ? video_common::kFourCCBGRA : video_common::kFourCCNV12);
    if (bgra) {
      EXPECT_EQ(PixelAt(frame, 450, 350), 0xff00ff00u);
      EXPECT_EQ(PixelAt(frame, 10, 10), kSckRoot);
    } else {
      // Green in video-range luma is well above the dark root.
      auto* b = BufferOf(frame);
      EXPECT_GT(b->BaseAddressOfPlane(0)[350 * b->BytesPerRowOfPlane(0) + 450], 120);
      EXPECT_LT(b->BaseAddressOfPlane(0)[10 * b->BytesPerRowOfPlane(0) + 10], 80);
    }
  }
}

TEST_F(SckX11, WindowFramesAreScaledToTheDoubledSize) {
  Window w = Make(100, 100, 640, 480, 0xff0000);
  CaptureOption option;
  option.capture_cursor = false;
  option.output_format_allways_bgra = true;
  const size_t config = SckCount("SCK CONFIG = (1280,960,window)");
  auto capturer = Capturer(ContentOf(w), option);
  ASSERT_NE(capturer, nullptr);
  EXPECT_EQ(SckCount("SCK CONFIG = (1280,960,window)"), config + 1);
  auto frame = CaptureUntil(
      *capturer, [](const auto&) { return true; }, 15s);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{1280, 960}));
  EXPECT_TRUE(Near(PixelAt(frame, 0, 0), 0xffff0000u));
  EXPECT_TRUE(Near(PixelAt(frame, 1279, 959), 0xffff0000u));
  EXPECT_TRUE(capturer->QueryContentAvailability());

  client_.Iconify(w);
  client_.Sync();
  const size_t minimised = SckCount("Window is minimized");
  EXPECT_EQ(capturer->Capture(), nullptr);
  EXPECT_EQ(SckCount("Window is minimized"), minimised + 1);
  EXPECT_FALSE(capturer->QueryContentAvailability());
}

TEST_F(SckX11, AnExcludedApplicationShowsWhatLiesBeneath) {
  Make(300, 300, 400, 400, 0x00ff00, 200);
  Make(200, 200, 300, 300, 0xff0000, 300);  // in front
  auto content = ScreenContentManager::GetDefaultScreenContent();
  content->exclude_pids = {300};
  CaptureOption option;
  option.capture_cursor = false;
  option.output_format_allways_bgra = true;
  auto capturer = Capturer(content, option);
  ASSERT_NE(capturer, nullptr);
  auto stream = layer_->LastStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Filter().kind, platform::ContentFilter::Kind::kDisplayExcludingApplications);
  auto frame = CaptureUntil(
      *capturer, [](const auto& p) { return PixelAt(p, 400, 400) != 0; }, 15s);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(PixelAt(frame, 400, 400), 0xff00ff00u);  // the green window beneath the red one
  for (int i = 0; i < 5; ++i) capturer->Capture();
  layer_->Drain();
  EXPECT_EQ(layer_->FilterUpdates(), 0);
  content->exclude_pids.clear();
}

}  // namespace
