// The capturer factory, the capture director and the snapshot capturer over
// the real back ends on a private Xvfb.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "VideoSource/capturer/sck/sck_capturer.h"
#include "VideoSource/capturer/snapshot_capturer.h"
#include "VideoSource/capturer/video_capturer_director.h"
#include "VideoSource/capturer/video_capturer_factory.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "platform/capture/stream_capture.h"
#include "platform/system_version.h"
#include "platform/window_list.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "x11rig/test_client.h"
#include "private_xvfb.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using testsupport::EnvGuard;
using Clock = std::chrono::steady_clock;

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

uint32_t ImagePixel(const Image& image, int x, int y) {
  const uint8_t* p = image.data.data() + static_cast<size_t>(y) * image.stride + static_cast<size_t>(x) * 4;
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

class DirectorX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    layer_ = std::make_shared<platform::StreamCapture>();
    old_layer_ = platform::StreamCapture::Set(layer_);
    SckCapturer::SetTimings({5000ms, 10, 10s});
    resource_ = std::make_shared<MacosResource>();
    screen_ = ScreenContentManager::GetDefaultScreenContent();
    ASSERT_NE(screen_, nullptr);
  }
  void TearDown() override {
    for (Window w : made_) client_.Destroy(w);
    layer_->Drain();
    platform::StreamCapture::Set(old_layer_);
  }
  Window Make(int x, int y, unsigned w, unsigned h, uint32_t rgb, uint32_t pid = 0) {
    Window win = client_.MakeWindow(x11rig::WindowSpec::Filled("director", x, y, w, h, rgb, pid));
    made_.push_back(win);
    client_.Sync();
    return win;
  }
  std::shared_ptr<MacosWindowContent> ContentOf(Window w) {
    auto info = platform::WindowList::Get()->Describe(static_cast<uint32_t>(w));
    return info ? std::make_shared<MacosWindowContent>(*info) : nullptr;
  }

  platform::ScopedSystemVersion version_{{14, 0, 0}};
  x11rig::TestClient client_;
  std::shared_ptr<platform::StreamCapture> layer_;
  std::shared_ptr<platform::StreamCapture> old_layer_;
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<ScreenContent> screen_;
  std::vector<Window> made_;
};

TEST_F(DirectorX11, RealBuildersInOrderAndDefaultChoice) {
  VideoCapturerFactory factory(resource_);
  const auto names = testsupport::GrepOwnLog("Capturer name = ");
  ASSERT_EQ(names.size(), 4u);
  const char* expected[] = {"Core Graphics Screen, priority = 80", "Core Graphics Window, priority = 80",
                            "Core Graphics Screen In Private, priority = 60", "Screen Capture Kit, priority = 90"};
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(names[i].find(expected[i]), std::string::npos) << names[i];
  auto capturer = factory.Create(screen_);
  ASSERT_NE(capturer, nullptr);
  EXPECT_EQ(Count("Create Screen Capture Kit capturer, option = frame_rate = 30, capture_cursor = true, hardware "
                  "accelerate = true"),
            1u);
}

TEST_F(DirectorX11, WithoutStreamCaptureEachContentFindsItsBackEnd) {
  EnvGuard no_sck("VIDEO_SOURCE_DISABLE_SCREEN_CAPTURE_KIT_CAPTURER", "1");
  VideoCapturerFactory factory(resource_);
  auto screen = factory.Create(screen_);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetName(), "Core Graphics Screen");
  screen.reset();

  Window w = Make(100, 100, 320, 240, 0x0000ff);
  auto window_content = ContentOf(w);
  ASSERT_NE(window_content, nullptr);
  auto window = factory.Create(window_content);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetName(), "Core Graphics Window");
  window.reset();

  auto excluding = ScreenContentManager::GetDefaultScreenContent();
  excluding->exclude_pids = {300};
  const size_t failed = Count("Fail to create Core Graphics Screen capturer");
  auto private_capturer = factory.Create(excluding);
  excluding->exclude_pids.clear();
  ASSERT_NE(private_capturer, nullptr);
  EXPECT_EQ(private_capturer->GetName(), "Core Graphics Screen In Private");
  EXPECT_EQ(Count("Fail to create Core Graphics Screen capturer"), failed + 1);
  const auto log = testsupport::ReadOwnLog();
  size_t fail_at = 0, create_at = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].find("Fail to create Core Graphics Screen capturer") != std::string::npos) fail_at = i;
    if (log[i].find("Create Core Graphics Screen In Private capturer") != std::string::npos) create_at = i;
  }
  EXPECT_LT(fail_at, create_at);
}

TEST_F(DirectorX11, EndToEndFillsTheQueueWithNv12) {
  PixmapQueue queue(15);
  VideoCapturerDirector director(resource_, queue);
  director.ChangeContent(screen_);
  director.Start();
  std::shared_ptr<IPixmap> pixmap;
  const auto end = Clock::now() + 15s;
  int got = 0;
  int moves = 0;
  while (Clock::now() < end && got < 3) {
    // The display stream delivers a frame when the screen changes.
    ++moves;
    Make(20 * (moves % 40), 20, 50, 50, 0x100000u * static_cast<uint32_t>(moves % 16));
    if (queue.wait_dequeue_timed(pixmap, 100ms)) {
      ASSERT_NE(pixmap, nullptr);
      EXPECT_EQ(pixmap->GetPixelFormat(), video_common::kFourCCNV12);
      EXPECT_EQ(pixmap->GetResolution(), (video_common::Resolution{1920, 1080}));
      ++got;
    }
  }
  EXPECT_EQ(got, 3);
  director.Stop();
}

TEST_F(DirectorX11, Snapshots) {
  Window w = Make(200, 150, 300, 200, 0x00ff00);
  auto window_content = ContentOf(w);
  ASSERT_NE(window_content, nullptr);
  SnapshotCapturer snapshot;
  auto screen_future = snapshot.AsyncCapture(screen_);
  auto window_future = snapshot.AsyncCapture(window_content);
  auto screen = screen_future.get();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->width, 1920);
  EXPECT_EQ(screen->height, 1080);
  EXPECT_EQ(screen->stride, 7680);
  ASSERT_EQ(screen->data.size(), 7680u * 1080);
  EXPECT_EQ(ImagePixel(*screen, 250, 200), 0xff00ff00u);
  EXPECT_EQ(ImagePixel(*screen, 10, 10), 0xff000000u | x11rig::kRootColor);
  auto window = window_future.get();
  ASSERT_NE(window, nullptr);
  const auto rect = window_content->GetRect();
  EXPECT_EQ(window->width, rect.width);
  EXPECT_EQ(window->height, rect.height);
  EXPECT_EQ(Count("Queue capture snapshot request for "), 2u);
  EXPECT_EQ(Count("Captured snapshot: width = 1920, height = 1080, stride = 7680"), 1u);
}

}  // namespace
