// The screen and window capturers over the synthetic capture back end and the
// simulated display and window lists.
#include <gtest/gtest.h>

#include <chrono>

#include "VideoSource/capturer/coregraphicsscreen/core_graphics_screen_capturer.h"
#include "VideoSource/capturer/coregraphicswindow/core_graphics_window_capturer.h"
#include "VideoSource/content/screen/macos/macos_screen_content.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "capture_helpers.h"
#include "platform/capture/synthetic_capture.h"
#include "platform/capture/test_pattern.h"
#include "platform/display_list.h"
#include "platform/window_list.h"
#include "testsupport/log_file.h"
#include "no_display.h"
#include "x11rig/xvfb_environment.h"

namespace {

using capturetest::PixelAt;
using namespace videosource;

constexpr uint32_t kMain = 7;
constexpr uint32_t kOther = 8;
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kBlack = 0xff000000;

class SyntheticCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    displays_ = std::make_shared<platform::SimulatedDisplayList>();
    displays_->Add({kMain, "Main", 0, 0, 1920, 1080, 1.0, {}});
    displays_->Add({kOther, "Other", 1920, 0, 1280, 720, 2.0, {}});
    displays_->SetMain(kMain);
    old_displays_ = platform::DisplayList::Set(displays_);
    windows_ = std::make_shared<platform::SimulatedWindowList>();
    old_windows_ = platform::WindowList::Set(windows_);
    capture_ = std::make_shared<platform::SyntheticScreenCapture>();
    old_capture_ = platform::ScreenCapture::Set(capture_);
    resource_ = std::make_shared<MacosResource>();
    screen_ = std::make_shared<MacosScreenContent>(kMain);
  }
  void TearDown() override {
    platform::ScreenCapture::Set(old_capture_);
    platform::WindowList::Set(old_windows_);
    platform::DisplayList::Set(old_displays_);
  }

  platform::WindowInfo PutWindow(uint32_t number, int32_t x, int32_t y, uint32_t w, uint32_t h, uint32_t argb,
                                 uint32_t pid = 0, const std::string& bundle = "", double scale = 1.0) {
    platform::SimulatedWindowList::Window win;
    win.info.number = number;
    win.info.x = x;
    win.info.y = y;
    win.info.width = w;
    win.info.height = h;
    win.info.pid = pid;
    win.info.bundle_id = bundle;
    win.info.title = "w" + std::to_string(number);
    windows_->Put(win);
    capture_->SetWindowColor(number, argb, scale);
    return win.info;
  }

  // An opaque cursor of one colour.
  static platform::CursorImage SolidCursor(uint32_t w, uint32_t h, int hot_x, int hot_y, uint32_t argb) {
    platform::CursorImage c;
    c.image = platform::CapturedImage(w, h);
    auto* p = reinterpret_cast<uint32_t*>(c.image.pixels.data());
    std::fill(p, p + size_t{w} * h, argb);
    c.hot_x = hot_x;
    c.hot_y = hot_y;
    return c;
  }

  std::shared_ptr<platform::SimulatedDisplayList> displays_;
  std::shared_ptr<platform::SimulatedWindowList> windows_;
  std::shared_ptr<platform::SyntheticScreenCapture> capture_;
  std::shared_ptr<platform::DisplayList> old_displays_;
  std::shared_ptr<platform::WindowList> old_windows_;
  std::shared_ptr<platform::ScreenCapture> old_capture_;
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<MacosScreenContent> screen_;
};

// ---- builders ----

TEST_F(SyntheticCapture, BuildersRefuseWhatTheyCannotCapture) {
  auto window = std::make_shared<MacosWindowContent>(PutWindow(41, 0, 0, 100, 100, kRed));
  auto with_app = std::make_shared<MacosScreenContent>(kMain);
  with_app->exclude_apps = {"com.example.app"};
  auto with_pid = std::make_shared<MacosScreenContent>(kMain);
  with_pid->exclude_pids = {1234};
  CaptureOption option;

  struct Case {
    std::shared_ptr<IVideoCapturer::IBuilder> builder;
    std::string name;
    int32_t priority;
    std::vector<std::shared_ptr<IVideoContent>> refused;
    std::vector<std::shared_ptr<IVideoContent>> accepted;
  };
  const Case cases[] = {
      {std::make_shared<CoreGraphicsScreenCapturer::Builder>(), "Core Graphics Screen", 80,
       {window, with_app, with_pid, nullptr}, {screen_}},
      {std::make_shared<CoreGraphicsScreenInPrivateCapturer::Builder>(), "Core Graphics Screen In Private", 60,
       {window, nullptr}, {screen_, with_app, with_pid}},
      {std::make_shared<CoreGraphicsWindowCapturer::Builder>(), "Core Graphics Window", 80, {screen_, with_app, nullptr},
       {window}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.builder->GetName(), c.name);
    EXPECT_EQ(c.builder->GetPriority(option), c.priority);
    CaptureOption other;
    other.frame_rate = 1;
    other.capture_cursor = false;
    EXPECT_EQ(c.builder->GetPriority(other), c.priority);
    for (const auto& content : c.refused) EXPECT_EQ(c.builder->Build(resource_, content, option), nullptr);
    for (const auto& content : c.accepted) {
      auto capturer = c.builder->Build(resource_, content, option);
      ASSERT_NE(capturer, nullptr);
      EXPECT_EQ(capturer->GetName(), c.name);
      EXPECT_EQ(capturer->GetContent(), content);
      EXPECT_TRUE(capturer->QueryCapturerAvailability());
    }
  }
  // The display-stream builder refuses exclusions silently.
  EXPECT_TRUE(testsupport::GrepOwnLog("CGDisplayStreamStart").empty());
}

// ---- display-stream capturer ----

TEST_F(SyntheticCapture, CaptureReturnsTheNewestQueuedFrameThenNothing) {
  CaptureOption option;
  option.output_format_allways_bgra = true;
  auto capturer = CoreGraphicsScreenCapturer::Builder().Build(resource_, screen_, option);
  ASSERT_NE(capturer, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(capture_->DeliverFrame(), 1);
  auto frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(platform::TestPattern::ReadCounter(capturetest::BufferOf(frame)), 2u);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(capturer->Capture(), nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9));
}

TEST_F(SyntheticCapture, StreamGetsTheOptionsProperties) {
  for (bool cursor : {true, false}) {
    CaptureOption option;
    option.capture_cursor = cursor;
    option.frame_rate = 30;
    auto capturer = CoreGraphicsScreenCapturer::Builder().Build(resource_, screen_, option);
    ASSERT_NE(capturer, nullptr);
    auto record = capture_->Streams().back();
    EXPECT_EQ(record.display, kMain);
    EXPECT_EQ(record.width, 1920u);
    EXPECT_EQ(record.height, 1080u);
    EXPECT_EQ(record.format, platform::kPixelFormat420YpCbCr8BiPlanar);
    EXPECT_EQ(record.properties.queue_depth, 4);
    EXPECT_DOUBLE_EQ(record.properties.minimum_frame_time, 1.0 / 30);
    EXPECT_FALSE(record.properties.preserve_aspect_ratio);
    EXPECT_EQ(record.properties.show_cursor, cursor);
    // The stream's cursor setting is fixed.
    EXPECT_FALSE(capturer->SetCaptureCursorEnabled(!cursor));
    EXPECT_FALSE(capturer->SetCaptureCursorEnabled(true));
    EXPECT_EQ(capture_->Streams().size(), cursor ? 1u : 2u);
  }
}

TEST_F(SyntheticCapture, StartFailureIsLoggedAndDestructionDoesNotWait) {
  capture_->SetStartError(1001);
  auto start = std::chrono::steady_clock::now();
  auto capturer = CoreGraphicsScreenCapturer::Builder().Build(resource_, screen_, CaptureOption{});
  EXPECT_EQ(capturer, nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(testsupport::GrepOwnLog("Error(1001) when CGDisplayStreamStart").size(), 1u);
  EXPECT_EQ(capture_->Streams().size(), 1u);
}

TEST_F(SyntheticCapture, StoppingARunningCapturerLogsBothLines) {
  const auto before_stop = testsupport::GrepOwnLog("DisplayStream stop").size();
  const auto before_finish = testsupport::GrepOwnLog("DisplayStream finish stop").size();
  auto capturer = CoreGraphicsScreenCapturer::Builder().Build(resource_, screen_, CaptureOption{});
  ASSERT_NE(capturer, nullptr);
  capture_->DeliverFrame();
  capturer.reset();
  EXPECT_EQ(testsupport::GrepOwnLog("DisplayStream stop").size(), before_stop + 1);
  EXPECT_EQ(testsupport::GrepOwnLog("DisplayStream finish stop").size(), before_finish + 1);
  EXPECT_EQ(capture_->DeliverFrame(), 0);  // nothing is running any more
}

TEST_F(SyntheticCapture, AFrameHeldByTheConsumerIsNotOverwritten) {
  CaptureOption option;
  option.output_format_allways_bgra = true;
  auto capturer = CoreGraphicsScreenCapturer::Builder().Build(resource_, screen_, option);
  ASSERT_NE(capturer, nullptr);
  std::vector<std::shared_ptr<IPixmap>> held;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(capture_->DeliverFrame(), 1);
    held.push_back(capturer->Capture());
    ASSERT_NE(held.back(), nullptr);
  }
  // Four buffers in flight: the next frame is skipped.
  EXPECT_EQ(capture_->DeliverFrame(), 0);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(platform::TestPattern::ReadCounter(capturetest::BufferOf(held[i])), i);
  held.erase(held.begin());
  EXPECT_EQ(capture_->DeliverFrame(), 1);
}

TEST_F(SyntheticCapture, AvailabilityFollowsTheFirstFourDisplays) {
  auto capturer = CoreGraphicsScreenCapturer::Builder().Build(resource_, screen_, CaptureOption{});
  ASSERT_NE(capturer, nullptr);
  EXPECT_TRUE(capturer->QueryContentAvailability());
  for (uint32_t i = 0; i < 3; ++i) displays_->Add({20 + i, "Ext", 5000 + 100 * int32_t(i), 0, 100, 100, 1.0, {}});
  auto fifth = std::make_shared<MacosScreenContent>(22);
  auto late = CoreGraphicsScreenInPrivateCapturer::Builder().Build(resource_, fifth, CaptureOption{});
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(late->QueryContentAvailability());
  displays_->Remove(kMain);
  EXPECT_FALSE(capturer->QueryContentAvailability());
  EXPECT_TRUE(late->QueryContentAvailability());
  EXPECT_TRUE(capturer->QueryCapturerAvailability());
}

// ---- screen with exclusions ----

TEST_F(SyntheticCapture, ExcludedProcessLeavesItsWindowsOut) {
  capture_->SetDesktopColor(0xff123456);
  PutWindow(1, 100, 100, 300, 300, kBlue, 10, "com.example.blue");
  PutWindow(2, 200, 200, 300, 300, kGreen, 20, "com.example.green");
  PutWindow(3, 150, 150, 100, 100, kRed, 30, "com.example.red");  // front
  CaptureOption option;
  option.capture_cursor = false;
  struct Case {
    const char* what;
    std::vector<std::string> apps;
    std::set<int32_t> pids;
    uint32_t at_160, at_250, at_10;
  };
  const Case cases[] = {
      {"none", {}, {}, kRed, kGreen, 0xff123456},
      {"red pid", {}, {30}, kBlue, kGreen, kBlack},
      {"green bundle", {"com.example.green"}, {}, kRed, kBlue, kBlack},
      {"no such bundle", {"com.example.none"}, {}, kRed, kGreen, kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto content = std::make_shared<MacosScreenContent>(kMain);
    content->exclude_apps = c.apps;
    content->exclude_pids = c.pids;
    auto capturer = CoreGraphicsScreenInPrivateCapturer::Builder().Build(resource_, content, option);
    ASSERT_NE(capturer, nullptr);
    auto frame = capturer->Capture();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixelFormat(), video_common::kFourCCBGRA);
    EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{1920, 1080}));
    EXPECT_EQ(PixelAt(frame, 160, 160), c.at_160);
    EXPECT_EQ(PixelAt(frame, 250, 250), c.at_250);
    EXPECT_EQ(PixelAt(frame, 10, 10), c.at_10);
  }
}

TEST_F(SyntheticCapture, MouseRectTable) {
  capture_->SetCursor(SolidCursor(16, 24, 4, 3, kRed));
  struct Case {
    const char* what;
    video_common::Rect frame;
    float scale;
    platform::PointerLocation pointer;
    video_common::Rect expected;
  };
  const Case cases[] = {
      {"scale 2", {0, 0, 1920, 1080}, 2.0f, {100, 500}, {192, 1006, 32, 48}},
      {"offset screen", {1920, 0, 1280, 720}, 1.0f, {1920 + 100, 10}, {96, 13, 16, 24}},
      {"left edge", {0, 0, 1920, 1080}, 1.0f, {0, 0}, {-4, 3, 16, 24}},
      {"right top edge", {0, 0, 1920, 1080}, 1.0f, {1920, 1080}, {1916, 1083, 16, 24}},
      {"other display", {0, 0, 1920, 1080}, 1.0f, {1921, 10}, {}},
      {"below", {0, 0, 1920, 1080}, 1.0f, {10, -0.5}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    capture_->SetPointer(c.pointer);
    EXPECT_EQ(mouse::GetMouseRect(c.frame, c.scale), c.expected);
  }
  capture_->SetCursor(std::nullopt);
  EXPECT_EQ(mouse::GetMouseRect({0, 0, 1920, 1080}, 1.0f), (video_common::Rect{}));
}

TEST_F(SyntheticCapture, PrivateCapturerDrawsTheCursorUntilTurnedOff) {
  capture_->SetDesktopColor(kBlack);
  capture_->SetCursor(SolidCursor(8, 8, 2, 2, kRed));
  // y measured up from the bottom edge: 1080 - 700 = row 380.
  capture_->SetPointer(platform::PointerLocation{500, 700});
  auto capturer = CoreGraphicsScreenInPrivateCapturer::Builder().Build(resource_, screen_, CaptureOption{});
  ASSERT_NE(capturer, nullptr);
  auto frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(PixelAt(frame, 498, 378), kRed);  // the cursor's top-left corner
  EXPECT_EQ(PixelAt(frame, 505, 385), kRed);
  EXPECT_EQ(PixelAt(frame, 497, 378), kBlack);
  EXPECT_EQ(PixelAt(frame, 506, 386), kBlack);
  EXPECT_TRUE(capturer->SetCaptureCursorEnabled(false));
  frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(PixelAt(frame, 500, 380), kBlack);
}

// ---- window capturer ----

// Bounds of zero width over a window that still has a picture.
class ZeroWidthContent : public MacosWindowContent {
 public:
  using MacosWindowContent::MacosWindowContent;
  video_common::Rect GetRect() override {
    auto r = MacosWindowContent::GetRect();
    r.width = 0;
    return r;
  }
};

TEST_F(SyntheticCapture, WindowCursorTable) {
  // The window's top-left corner at (100, 80) in a 1080 high main display.
  struct Case {
    const char* what;
    uint32_t window_width;
    double pixels_per_point;
    platform::PointerLocation pointer;
    int32_t drawn_left;   // first red column, -1: none
    int32_t drawn_right;  // last red column
    bool zero_width_bounds = false;
  };
  const double row = 1080 - 80 - 50;  // 50 points below the window's top edge
  const Case cases[] = {
      {"f = 2", 400, 2.0, {100 + 10, row}, 20, 20 + 16 - 1},
      {"f = 1", 400, 1.0, {100 + 10, row}, 10, 10 + 8 - 1},
      {"just left of the edge", 400, 1.0, {100 - 3, row}, 0, 4},
      {"far away", 400, 1.0, {1500, row}, -1, 0},
      {"zero-width bounds", 400, 1.0, {100 + 10, row}, -1, 0, true},
  };
  capture_->SetCursor(SolidCursor(8, 8, 0, 0, kRed));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto info = PutWindow(50, 100, 80, c.window_width, 200, kBlue, 0, "", c.pixels_per_point);
    capture_->SetPointer(c.pointer);
    std::shared_ptr<WindowContent> content = c.zero_width_bounds ? std::make_shared<ZeroWidthContent>(info)
                                                                 : std::make_shared<MacosWindowContent>(info);
    CoreGraphicsWindowCapturer capturer(resource_, content, CaptureOption{});
    auto frame = capturer.Capture();
    ASSERT_NE(frame, nullptr);
    const int width = static_cast<int>(c.window_width * c.pixels_per_point);
    EXPECT_EQ(frame->GetWidth(), width);
    const int y = static_cast<int>(50 * c.pixels_per_point) + 1;
    int left = -1;
    int right = -1;
    for (int x = 0; x < width; ++x) {
      if (PixelAt(frame, x, y) == kRed) {
        if (left < 0) left = x;
        right = x;
      }
    }
    EXPECT_EQ(left, c.drawn_left);
    if (c.drawn_left >= 0) {
      EXPECT_EQ(right, c.drawn_right);
    }
  }
}

TEST_F(SyntheticCapture, WindowStatesTable) {
  auto info = PutWindow(60, 10, 10, 320, 240, kGreen);
  auto content = std::make_shared<MacosWindowContent>(info);
  CaptureOption option;
  option.capture_cursor = false;
  CoreGraphicsWindowCapturer capturer(resource_, content, option);
  auto frame = capturer.Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{320, 240}));
  EXPECT_EQ(PixelAt(frame, 319, 239), kGreen);
  EXPECT_TRUE(capturer.QueryContentAvailability());

  // A status-item clone: no frames, still available.
  platform::SimulatedWindowList::Window clone;
  clone.info = info;
  clone.info.title = "System Status Item Clone";
  windows_->Put(clone);
  EXPECT_TRUE(capturer.IsNeedDiscardFrame());
  EXPECT_EQ(capturer.Capture(), nullptr);
  EXPECT_TRUE(capturer.QueryContentAvailability());

  // Minimised.
  clone.info.title = "plain";
  clone.listed = false;
  windows_->Put(clone);
  const auto logged = testsupport::GrepOwnLog("Window is minimized").size();
  EXPECT_EQ(capturer.Capture(), nullptr);
  EXPECT_FALSE(capturer.QueryContentAvailability());
  EXPECT_EQ(testsupport::GrepOwnLog("Window is minimized").size(), logged + 1);

  // Closed.
  windows_->Remove(60);
  EXPECT_TRUE(capturer.IsClosed());
  EXPECT_EQ(capturer.Capture(), nullptr);
  EXPECT_FALSE(capturer.QueryContentAvailability());
}

}  // namespace
