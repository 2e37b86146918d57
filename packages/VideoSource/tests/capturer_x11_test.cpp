// The screen and window capturers on a private Xvfb; the display-stream cases
// run over both capture back ends (X11, and the synthetic one chosen through
// the layer's override).
#include <gtest/gtest.h>
// X11 after gtest: its macros clash with gtest's names.
#include <X11/cursorfont.h>
#include <libyuv/convert_from_argb.h>

#include <chrono>
#include <thread>

#include "VideoSource/capturer/coregraphicsscreen/core_graphics_screen_capturer.h"
#include "VideoSource/capturer/coregraphicswindow/core_graphics_window_capturer.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "capture_helpers.h"
#include "platform/capture/synthetic_capture.h"
#include "platform/capture/test_pattern.h"
#include "platform/display_list.h"
#include "platform/video/display_stream_update.h"
#include "platform/window_list.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "x11rig/test_client.h"
#include "private_xvfb.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using capturetest::BufferOf;
using capturetest::CaptureUntil;
using capturetest::PixelAt;

constexpr uint32_t kRoot = 0xff000000u | x11rig::kRootColor;
constexpr uint32_t kBlack = 0xff000000u;

uint32_t ImageAt(const platform::CapturedImage& image, int x, int y) {
  const uint8_t* p = image.pixels.data() + static_cast<size_t>(y) * image.bytes_per_row + static_cast<size_t>(x) * 4;
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

class X11Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resource_ = std::make_shared<MacosResource>();
    screen_ = ScreenContentManager::GetDefaultScreenContent();
    ASSERT_NE(screen_, nullptr);
  }
  void TearDown() override {
    for (Window w : made_) client_.Destroy(w);
  }
  Window Make(int x, int y, unsigned w, unsigned h, uint32_t rgb, uint32_t pid = 0, const std::string& title = "win",
              const std::string& instance = "") {
    auto spec = x11rig::WindowSpec::Filled(title, x, y, w, h, rgb, pid);
    spec.wm_instance = instance;
    spec.wm_class = instance.empty() ? "" : "Test";
    Window win = client_.MakeWindow(spec);
    made_.push_back(win);
    return win;
  }
  std::shared_ptr<MacosWindowContent> ContentOf(Window w) {
    auto info = platform::WindowList::Get()->Describe(static_cast<uint32_t>(w));
    return info ? std::make_shared<MacosWindowContent>(*info) : nullptr;
  }

  x11rig::TestClient client_;
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<ScreenContent> screen_;
  std::vector<Window> made_;
};

// ---- display stream over both back ends ----

class StreamTable : public X11Fixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    X11Fixture::SetUp();
    synthetic_mode_ = std::string(GetParam()) == "synthetic";
    if (synthetic_mode_) {
      testsupport::EnvGuard force("PLATFORM_USE_SYNTHETIC_CAPTURE", "1");
      old_ = platform::ScreenCapture::Set(nullptr);
      synthetic_ = std::dynamic_pointer_cast<platform::SyntheticScreenCapture>(platform::ScreenCapture::Get());
      ASSERT_NE(synthetic_, nullptr);
    } else {
      ASSERT_EQ(std::dynamic_pointer_cast<platform::SyntheticScreenCapture>(platform::ScreenCapture::Get()), nullptr);
    }
    window_ = Make(400, 300, 200, 100, 0x00ff00);
  }
  void TearDown() override {
    if (synthetic_mode_) platform::ScreenCapture::Set(old_);
    X11Fixture::TearDown();
  }

  std::unique_ptr<IVideoCapturer> Build(const CaptureOption& option) {
    return CoreGraphicsScreenCapturer::Builder().Build(resource_, screen_, option);
  }

  // A frame after the capturer started.
  std::shared_ptr<IPixmap> First(IVideoCapturer& c) {
    if (synthetic_mode_) synthetic_->DeliverFrame();
    return CaptureUntil(c, [](const auto&) { return true; });
  }

  // Changes the picture; the area that changed, in the frame's pixels.
  platform::UpdateRect Change(IVideoCapturer& c, std::shared_ptr<IPixmap>& frame) {
    if (synthetic_mode_) {
      synthetic_->DeliverFrame();
      frame = c.Capture();
      auto s = platform::TestPattern::Square(1920, 1080, platform::TestPattern::ReadCounter(BufferOf(frame)));
      return {double(s.x), double(s.y), double(s.width), double(s.height)};
    }
    std::this_thread::sleep_for(100ms);  // quiet first: no frame on its way
    while (c.Capture()) {
    }
    client_.Repaint(window_, 0xff00ff);
    frame = CaptureUntil(c, [](const auto& p) {
      auto* b = BufferOf(p);
      if (b->PixelFormat() != platform::kPixelFormat32BGRA) return true;
      return PixelAt(p, 450, 350) == 0xffff00ffu;
    });
    return {400, 300, 200, 100};
  }

  // What the frame should show, without a cursor.
  platform::CapturedImage Expected(const std::shared_ptr<IPixmap>& frame) {
    if (synthetic_mode_) {
      platform::CapturedImage image(1920, 1080);
      platform::TestPattern::FillBGRA(image.pixels.data(), image.bytes_per_row, 1920, 1080,
                                      platform::TestPattern::ReadCounter(BufferOf(frame)));
      return image;
    }
    return *platform::ScreenCapture::Get()->ImageOfBounds({0, 0, 1920, 1080});
  }

  void SetCursorScene() {
    if (synthetic_mode_) {
      platform::CursorImage c;
      c.image = platform::CapturedImage(12, 12);
      auto* p = reinterpret_cast<uint32_t*>(c.image.pixels.data());
      std::fill(p, p + 144, 0xff101010u);
      c.hot_x = 5;
      c.hot_y = 6;
      synthetic_->SetCursor(c);
      synthetic_->SetPointer(platform::PointerLocation{700, 1080 - 500});
    } else {
      client_.SetRootCursor(XC_crosshair);
      client_.MovePointer(700, 500);
    }
  }

  bool synthetic_mode_ = false;
  std::shared_ptr<platform::SyntheticScreenCapture> synthetic_;
  std::shared_ptr<platform::ScreenCapture> old_;
  Window window_ = 0;
};

TEST_P(StreamTable, FormatAndSizeFollowTheBgraVariable) {
  for (bool bgra : {false, true}) {
    SCOPED_TRACE(bgra ? "BGRA" : "420v");
    std::optional<testsupport::EnvGuard> env;
    if (bgra) env.emplace("VIDEO_SOURCE_CAPTURE_USE_BGRA", "1");
    CaptureOption option = GetDefaultOption().capture;
    option.capture_cursor = false;
    auto capturer = Build(option);
    ASSERT_NE(capturer, nullptr);
    auto frame = First(*capturer);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixelFormat(), bgra ? video_common::kFourCCBGRA : video_common::kFourCCNV12);
    EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{1920, 1080}));
    const platform::CapturedImage expected = Expected(frame);
    auto* b = BufferOf(frame);
    if (bgra) {
      if (!synthetic_mode_) {
        EXPECT_EQ(PixelAt(frame, 450, 350), 0xff00ff00u);
        EXPECT_EQ(PixelAt(frame, 10, 10), kRoot);
      }
      int wrong = 0;
      for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) wrong += PixelAt(frame, x, y) != ImageAt(expected, x, y) ? 1 : 0;
      }
      EXPECT_EQ(wrong, 0);
    } else {
      std::vector<uint8_t> y(1920 * 1080), uv(1920 * 540);
      libyuv::ARGBToNV12(expected.pixels.data(), 1920 * 4, y.data(), 1920, uv.data(), 1920, 1920, 1080);
      int worst = 0;
      for (size_t r = 0; r < 1080; ++r) {
        for (size_t c = 0; c < 1920; ++c) {
          worst = std::max(worst, std::abs(b->BaseAddressOfPlane(0)[r * b->BytesPerRowOfPlane(0) + c] - y[r * 1920 + c]));
          if (r < 540) {
            worst = std::max(worst, std::abs(b->BaseAddressOfPlane(1)[r * b->BytesPerRowOfPlane(1) + c] - uv[r * 1920 + c]));
          }
        }
      }
      EXPECT_LE(worst, 2);
    }
  }
}

TEST_P(StreamTable, FramesCarryTheChangeAndASteadyClockTime) {
  testsupport::EnvGuard env("VIDEO_SOURCE_CAPTURE_USE_BGRA", "1");
  CaptureOption option = GetDefaultOption().capture;
  option.capture_cursor = false;
  auto capturer = Build(option);
  ASSERT_NE(capturer, nullptr);
  ASSERT_NE(First(*capturer), nullptr);
  const auto before = std::chrono::steady_clock::now();
  std::shared_ptr<IPixmap> frame;
  const platform::UpdateRect changed = Change(*capturer, frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_GE(frame->GetTimestamp(), before);
  EXPECT_LE(frame->GetTimestamp(), std::chrono::steady_clock::now());
  auto* update = dynamic_cast<CVPixelPixmap*>(frame.get())->GetDisplayStreamUpdate();
  ASSERT_NE(update, nullptr);
  auto in = [&](double px, double py) {
    for (const auto& r : update->DirtyRects()) {
      if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) return true;
    }
    return false;
  };
  EXPECT_TRUE(in(changed.x, changed.y));
  EXPECT_TRUE(in(changed.x + changed.width - 1, changed.y + changed.height - 1));
}

TEST_P(StreamTable, CursorWithItsHotSpotAtThePointerOnlyWhenAsked) {
  testsupport::EnvGuard env("VIDEO_SOURCE_CAPTURE_USE_BGRA", "1");
  SetCursorScene();
  auto cursor = platform::ScreenCapture::Get()->Cursor();
  ASSERT_TRUE(cursor.has_value());
  const int left = 700 - cursor->hot_x;
  const int top = 500 - cursor->hot_y;
  for (bool with_cursor : {true, false}) {
    SCOPED_TRACE(with_cursor ? "cursor" : "no cursor");
    CaptureOption option = GetDefaultOption().capture;
    option.capture_cursor = with_cursor;
    auto capturer = Build(option);
    ASSERT_NE(capturer, nullptr);
    auto frame = First(*capturer);
    ASSERT_NE(frame, nullptr);
    const platform::CapturedImage expected = Expected(frame);
    int opaque = 0;
    int drawn = 0;
    int background = 0;
    for (uint32_t y = 0; y < cursor->image.height; ++y) {
      for (uint32_t x = 0; x < cursor->image.width; ++x) {
        const uint32_t c = ImageAt(cursor->image, x, y);
        if ((c >> 24) != 0xff) continue;
        ++opaque;
        const uint32_t got = PixelAt(frame, left + x, top + y);
        drawn += got == c ? 1 : 0;
        background += got == ImageAt(expected, left + x, top + y) ? 1 : 0;
      }
    }
    ASSERT_GT(opaque, 0);
    if (with_cursor) {
      EXPECT_EQ(drawn, opaque);
    } else {
      EXPECT_EQ(background, opaque);
    }
  }
}

TEST_P(StreamTable, StoppingARunningCapturerLogsAndReturns) {
  const auto stops = testsupport::GrepOwnLog("DisplayStream stop").size();
  const auto finishes = testsupport::GrepOwnLog("DisplayStream finish stop").size();
  auto capturer = Build(CaptureOption{});
  ASSERT_NE(capturer, nullptr);
  First(*capturer);
  const auto start = std::chrono::steady_clock::now();
  capturer.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(testsupport::GrepOwnLog("DisplayStream stop").size(), stops + 1);
  EXPECT_EQ(testsupport::GrepOwnLog("DisplayStream finish stop").size(), finishes + 1);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, StreamTable, ::testing::Values("x11", "synthetic"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- X11 only ----

TEST_F(X11Fixture, ADeletedMonitorIsUnavailableAndGivesNoFrames) {
  const Atom right = XInternAtom(client_.display(), x11rig::kRightMonitorName, False);
  auto content = ScreenContentManager::CreateFromContentId(right);
  ASSERT_NE(content, nullptr);
  auto capturer = CoreGraphicsScreenCapturer::Builder().Build(resource_, content, CaptureOption{});
  ASSERT_NE(capturer, nullptr);
  EXPECT_TRUE(capturer->QueryContentAvailability());
  EXPECT_NE(CaptureUntil(*capturer, [](const auto&) { return true; }), nullptr);
  client_.DeleteMonitor(x11rig::kRightMonitorName);
  EXPECT_FALSE(capturer->QueryContentAvailability());
  EXPECT_TRUE(capturer->QueryCapturerAvailability());
  Window w = Make(2100, 100, 300, 300, 0xff0000);
  std::this_thread::sleep_for(100ms);
  while (capturer->Capture()) {
  }
  client_.Repaint(w, 0x00ff00);
  EXPECT_EQ(capturer->Capture(), nullptr);
  EXPECT_EQ(capturer->Capture(), nullptr);
  capturer.reset();
  client_.SetMonitor(x11rig::kRightMonitorName, x11rig::kMonitorWidth, 0, x11rig::kMonitorWidth,
                     x11rig::kMonitorHeight);
}

TEST_F(X11Fixture, ExclusionsTable) {
  Make(100, 100, 400, 400, 0x0000ff, 100, "blue", "blue.app");
  Make(300, 300, 400, 400, 0x00ff00, 200, "green", "green.app");
  Make(200, 200, 200, 200, 0xff0000, 300, "red", "red.app");  // front
  struct Case {
    const char* what;
    std::vector<std::string> apps;
    std::set<int32_t> pids;
    uint32_t at_250, at_350, at_10;
  };
  const Case cases[] = {
      {"none", {}, {}, 0xffff0000u, 0xffff0000u, kRoot},
      {"red pid", {}, {300}, 0xff0000ffu, 0xff00ff00u, kBlack},
      {"no such bundle", {"none.app"}, {}, 0xffff0000u, 0xffff0000u, kBlack},
      {"blue bundle", {"blue.app"}, {}, 0xffff0000u, 0xffff0000u, kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto content = ScreenContentManager::GetDefaultScreenContent();
    content->exclude_apps = c.apps;
    content->exclude_pids = c.pids;
    CaptureOption option;
    option.capture_cursor = false;
    auto capturer = CoreGraphicsScreenInPrivateCapturer::Builder().Build(resource_, content, option);
    ASSERT_NE(capturer, nullptr);
    auto frame = capturer->Capture();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixelFormat(), video_common::kFourCCBGRA);
    EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{1920, 1080}));
    EXPECT_EQ(PixelAt(frame, 250, 250), c.at_250);
    EXPECT_EQ(PixelAt(frame, 350, 350), c.at_350);
    EXPECT_EQ(PixelAt(frame, 10, 10), c.at_10);
    content->exclude_apps.clear();
    content->exclude_pids.clear();
  }
}

// Opaque pixels of the cursor found at their place in the frame.
int CursorPixelsAt(const std::shared_ptr<IPixmap>& frame, const platform::CursorImage& cursor, int px, int py) {
  int found = 0;
  for (uint32_t y = 0; y < cursor.image.height; ++y) {
    for (uint32_t x = 0; x < cursor.image.width; ++x) {
      const uint32_t c = ImageAt(cursor.image, x, y);
      if ((c >> 24) != 0xff) continue;
      const int fx = px - cursor.hot_x + static_cast<int>(x);
      const int fy = py - cursor.hot_y + static_cast<int>(y);
      if (fx < 0 || fy < 0 || fx >= frame->GetWidth() || fy >= frame->GetHeight()) continue;
      found += PixelAt(frame, fx, fy) == c ? 1 : 0;
    }
  }
  return found;
}

int OpaqueCount(const platform::CursorImage& cursor) {
  int n = 0;
  for (size_t i = 3; i < cursor.image.pixels.size(); i += 4) n += cursor.image.pixels[i] == 0xff ? 1 : 0;
  return n;
}

TEST_F(X11Fixture, PrivateCapturerCursorUntilTurnedOff) {
  client_.SetRootCursor(XC_crosshair);
  client_.MovePointer(800, 600);
  auto cursor = platform::ScreenCapture::Get()->Cursor();
  ASSERT_TRUE(cursor.has_value());
  auto capturer = CoreGraphicsScreenInPrivateCapturer::Builder().Build(resource_, screen_, CaptureOption{});
  ASSERT_NE(capturer, nullptr);
  auto frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(CursorPixelsAt(frame, *cursor, 800, 600), OpaqueCount(*cursor));
  EXPECT_TRUE(capturer->SetCaptureCursorEnabled(false));
  frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(PixelAt(frame, 800, 600), kRoot);
}

TEST_F(X11Fixture, WindowCapturerTakesTheWindowsOwnPixels) {
  Window blue = Make(100, 100, 320, 240, 0x0000ff);
  Make(150, 150, 100, 100, 0xff0000);  // covers part of blue
  CaptureOption option;
  option.capture_cursor = false;
  auto capturer = CoreGraphicsWindowCapturer::Builder().Build(resource_, ContentOf(blue), option);
  ASSERT_NE(capturer, nullptr);
  auto frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{320, 240}));
  int wrong = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) wrong += PixelAt(frame, x, y) != 0xff0000ffu ? 1 : 0;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(capturer->QueryContentAvailability());
}

TEST_F(X11Fixture, WindowCursorHotSpotAtThePointer) {
  client_.SetRootCursor(XC_crosshair);
  Window w = Make(300, 200, 400, 300, 0x808080);
  client_.MovePointer(500, 350);  // over the window: the root cursor is inherited
  auto cursor = platform::ScreenCapture::Get()->Cursor();
  ASSERT_TRUE(cursor.has_value());
  auto capturer = CoreGraphicsWindowCapturer::Builder().Build(resource_, ContentOf(w), CaptureOption{});
  ASSERT_NE(capturer, nullptr);
  auto frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(CursorPixelsAt(frame, *cursor, 200, 150), OpaqueCount(*cursor));
  // Just outside the right edge: only the part inside is drawn.
  client_.MovePointer(300 + 400 + 2, 350);
  frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  const int inside = CursorPixelsAt(frame, *cursor, 402, 150);
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, OpaqueCount(*cursor));
  // Far away: nothing drawn.
  client_.MovePointer(1500, 900);
  frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  int grey = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) grey += PixelAt(frame, x, y) == 0xff808080u ? 1 : 0;
  }
  EXPECT_EQ(grey, 400 * 300);
  client_.MovePointer(500, 350);
  EXPECT_TRUE(capturer->SetCaptureCursorEnabled(false));
  frame = capturer->Capture();
  EXPECT_EQ(PixelAt(frame, 200, 150), 0xff808080u);
}

TEST_F(X11Fixture, WindowStatesTable) {
  Window w = Make(50, 50, 200, 150, 0x00ff00);
  auto content = ContentOf(w);
  CaptureOption option;
  option.capture_cursor = false;
  auto capturer = CoreGraphicsWindowCapturer::Builder().Build(resource_, content, option);
  ASSERT_NE(capturer, nullptr);
  ASSERT_NE(capturer->Capture(), nullptr);

  client_.Retitle(w, "System Status Item Clone");
  EXPECT_EQ(capturer->Capture(), nullptr);
  EXPECT_EQ(capturer->Capture(), nullptr);
  EXPECT_TRUE(capturer->QueryContentAvailability());
  client_.Retitle(w, "back");
  EXPECT_NE(capturer->Capture(), nullptr);

  const auto logged = testsupport::GrepOwnLog("Window is minimized").size();
  client_.Iconify(w);
  EXPECT_EQ(capturer->Capture(), nullptr);
  EXPECT_FALSE(capturer->QueryContentAvailability());
  EXPECT_EQ(testsupport::GrepOwnLog("Window is minimized").size(), logged + 1);
  client_.Map(w);
  EXPECT_NE(capturer->Capture(), nullptr);

  client_.Destroy(w);
  made_.clear();
  EXPECT_EQ(capturer->Capture(), nullptr);
  EXPECT_FALSE(capturer->QueryContentAvailability());
}

}  // namespace
