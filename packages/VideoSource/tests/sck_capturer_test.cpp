// The stream-capture engine and its capturer over the synthetic capture back
// end, the simulated display and window lists, and the stream layer's knobs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "VideoSource/capturer/sck/sck_capture_engine.h"
#include "VideoSource/capturer/sck/sck_capturer.h"
#include "VideoSource/content/screen/macos/macos_screen_content.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "capture_helpers.h"
#include "platform/capture/stream_capture.h"
#include "platform/capture/synthetic_capture.h"
#include "platform/capture/test_pattern.h"
#include "platform/display_list.h"
#include "platform/system_version.h"
#include "platform/window_list.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "no_display.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using capturetest::BufferOf;
using capturetest::PixelAt;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kSckMain = 7;

template <typename Pred>
bool SckWaitFor(Pred pred, std::chrono::milliseconds limit = 15s) { return testsupport::WaitFor(pred, limit); }

// Scaling may round a channel by a step or two.
bool Near(uint32_t a, uint32_t b) {
  for (int s = 0; s < 32; s += 8) {
    if (std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)) > 4) return false;
  }
  return true;
}

size_t SckCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

class Sck : public ::testing::Test {
 protected:
  void SetUp() override {
    displays_ = std::make_shared<platform::SimulatedDisplayList>();
    displays_->Add({kSckMain, "Main", 0, 0, 1920, 1080, 1.0, {}});
    displays_->SetMain(kSckMain);
    old_displays_ = platform::DisplayList::Set(displays_);
    windows_ = std::make_shared<platform::SimulatedWindowList>();
    old_windows_ = platform::WindowList::Set(windows_);
    capture_ = std::make_shared<platform::SyntheticScreenCapture>();
    old_capture_ = platform::ScreenCapture::Set(capture_);
    layer_ = std::make_shared<platform::StreamCapture>();
    old_layer_ = platform::StreamCapture::Set(layer_);
    // The watchdog stays quiet unless a test shortens its steps.
    SckCapturer::SetTimings({5000ms, 10, 10s});
    SckCapturer::ResetKillLimit();
    SckCapturerEngine::SetCloseTimeout(2000ms);
    resource_ = std::make_shared<MacosResource>();
    screen_ = std::make_shared<MacosScreenContent>(kSckMain);
    builder_ = std::make_shared<SckCapturer::Builder>();
  }
  void TearDown() override {
    layer_->Drain();
    platform::StreamCapture::Set(old_layer_);
    platform::ScreenCapture::Set(old_capture_);
    platform::WindowList::Set(old_windows_);
    platform::DisplayList::Set(old_displays_);
  }

  CaptureOption Option(bool bgra = false) {
    CaptureOption o;
    o.output_format_allways_bgra = bgra;
    return o;
  }

  std::shared_ptr<MacosWindowContent> PutWindow(uint32_t number, uint32_t w, uint32_t h, uint32_t argb,
                                                uint32_t pid = 0, const std::string& bundle = "", bool listed = true) {
    platform::SimulatedWindowList::Window win;
    win.info.number = number;
    win.info.x = 10;
    win.info.y = 20;
    win.info.width = w;
    win.info.height = h;
    win.info.pid = pid;
    win.info.bundle_id = bundle;
    win.info.title = "w" + std::to_string(number);
    win.listed = listed;
    windows_->Put(win);
    capture_->SetWindowColor(number, argb);
    return std::make_shared<MacosWindowContent>(win.info);
  }

  std::shared_ptr<SckCapturerEngine> Engine(std::shared_ptr<IVideoContent> content, CaptureOption option = {}) {
    return SckCapturerEngine::InitWithResource(resource_, std::move(content), option);
  }

  // An engine whose stream has started.
  std::shared_ptr<SckCapturerEngine> Started(std::shared_ptr<IVideoContent> content, CaptureOption option = {}) {
    auto engine = Engine(std::move(content), option);
    EXPECT_TRUE(SckWaitFor([&] { return engine->GetStatus() == 3; }));
    layer_->Drain();
    return engine;
  }

  std::unique_ptr<SckCapturer> Capturer(std::shared_ptr<IVideoContent> content, CaptureOption option = {}) {
    auto made = builder_->Build(resource_, std::move(content), option);
    return std::unique_ptr<SckCapturer>(static_cast<SckCapturer*>(made.release()));
  }

  std::shared_ptr<platform::SimulatedDisplayList> displays_;
  std::shared_ptr<platform::DisplayList> old_displays_;
  std::shared_ptr<platform::SimulatedWindowList> windows_;
  std::shared_ptr<platform::WindowList> old_windows_;
  std::shared_ptr<platform::SyntheticScreenCapture> capture_;
  std::shared_ptr<platform::ScreenCapture> old_capture_;
  std::shared_ptr<platform::StreamCapture> layer_;
  std::shared_ptr<platform::StreamCapture> old_layer_;
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<MacosScreenContent> screen_;
  std::shared_ptr<SckCapturer::Builder> builder_;
};

// ---- engine ----

TEST_F(Sck, GoodStartReachesStatusThreeAndReturnsTheNewestFrame) {
  const char* lines[] = {"init SckCapturerEngine", "getShareableContent success", "SCK CONFIG = (1920,1080,screen)",
                         "start capture", "startCaptureWithCompletionHandler success"};
  std::vector<size_t> before;
  for (const char* l : lines) before.push_back(SckCount(l));
  auto engine = Engine(screen_, Option());
  EXPECT_TRUE(SckWaitFor([&] { return engine->GetStatus() == 3; }));
  layer_->Drain();
  for (size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(SckCount(lines[i]), before[i] + 1) << lines[i];
  EXPECT_FALSE(engine->CanBeReceivedFrame());

  EXPECT_EQ(capture_->DeliverFrame(), 1);
  EXPECT_TRUE(engine->CanBeReceivedFrame());
  capture_->DeliverFrame();
  capture_->DeliverFrame();
  auto frame = engine->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPixelFormat(), video_common::kFourCCNV12);
  EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{1920, 1080}));
  EXPECT_EQ(platform::TestPattern::ReadCounter(frame->GetCVImage()), 2u);
  const auto start = Clock::now();
  EXPECT_EQ(engine->Capture(), nullptr);
  EXPECT_GE(Clock::now() - start, 9ms);
  EXPECT_EQ(layer_->RunningStreams(), 1);
}

TEST_F(Sck, EachQueuedFrameIsAnnouncedUntilTheNotifyIsCleared) {
  auto capturer = Capturer(screen_, Option());
  ASSERT_NE(capturer, nullptr);
  auto engine = capturer->GetEngine();
  ASSERT_TRUE(SckWaitFor([&] { return engine->GetStatus() == 3; }));
  layer_->Drain();
  std::atomic<int> announced{0};
  capturer->SetFrameNotify([&] { ++announced; });
  capture_->DeliverFrame();
  capture_->DeliverFrame();
  ASSERT_TRUE(SckWaitFor([&] { return announced == 2; }));
  // Announced frames are already queued: the newest (counted from 0) comes.
  auto frame = capturer->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(platform::TestPattern::ReadCounter(std::static_pointer_cast<CVPixelPixmap>(frame)->GetCVImage()), 1u);
  capturer->SetFrameNotify(nullptr);
  capture_->DeliverFrame();
  ASSERT_TRUE(SckWaitFor([&] { return engine->Capture() != nullptr; }));
  layer_->Drain();
  EXPECT_EQ(announced, 2);
}

TEST_F(Sck, BgraVariableGivesBgraFramesOfTheDisplaysPixels) {
  testsupport::EnvGuard env("VIDEO_SOURCE_CAPTURE_USE_BGRA", "1");
  auto engine = Started(screen_, GetDefaultOption().capture);
  capture_->DeliverFrame();
  auto frame = engine->Capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPixelFormat(), video_common::kFourCCBGRA);
  platform::CapturedImage expected(1920, 1080);
  platform::TestPattern::FillBGRA(expected.pixels.data(), expected.bytes_per_row, 1920, 1080, 0);
  std::shared_ptr<IPixmap> p = frame;
  for (auto [x, y] : {std::pair{5, 500}, {1900, 40}, {1000, 1000}, {100, 1070}}) {
    const uint8_t* e = expected.pixels.data() + size_t(y) * expected.bytes_per_row + size_t(x) * 4;
    EXPECT_EQ(PixelAt(p, x, y), uint32_t{e[0]} | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16 | 0xff000000u);
  }
}

TEST_F(Sck, FailuresEndInStatusTwo) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool window;
    uint64_t id;
    const char* line;
  };
  const Case cases[] = {
      {"window not shareable", [] {}, true, 999, "no match window found, window id = 999"},
      {"display not shareable", [] {}, false, 42, "no match display found, display id = 42"},
      {"query error",
       [this] {
         layer_->SetContentError(platform::StreamError{-3801, "no permission"});
       },
       false, kSckMain, "Error(-3801) when getShareableContentExcludingDesktopWindows: no permission"},
      {"query error, no text",
       [this] {
         layer_->SetContentError(platform::StreamError{17, ""});
       },
       false, kSckMain, "Error(17) when getShareableContentExcludingDesktopWindows: "},
      {"add-output error",
       [this] {
         layer_->SetAddOutputError(platform::StreamError{-3805, "bad output"});
       },
       false, kSckMain, "Error(-3805) when addStreamOutput: bad output"},
      {"start error",
       [this] {
         layer_->SetStartError(platform::StreamError{-3802, "cannot start"});
       },
       false, kSckMain, "Error(-3802) when startCaptureWithCompletionHandler: cannot start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    const size_t before = SckCount(c.line);
    std::shared_ptr<IVideoContent> content;
    if (c.window) {
      platform::WindowInfo info;
      info.number = static_cast<uint32_t>(c.id);
      info.width = 100;
      info.height = 100;
      content = std::make_shared<MacosWindowContent>(info);
    } else {
      content = std::make_shared<MacosScreenContent>(static_cast<uint32_t>(c.id));
    }
    auto engine = Engine(content);
    EXPECT_TRUE(SckWaitFor([&] { return engine->GetStatus() == 2; }));
    EXPECT_FALSE(engine->CaptureIsRunning());
    layer_->Drain();
    EXPECT_EQ(SckCount(c.line), before + 1);
    layer_->SetContentError(std::nullopt);
    layer_->SetAddOutputError(std::nullopt);
    layer_->SetStartError(std::nullopt);
  }
}

TEST_F(Sck, SystemStopsAndTheUsersStop) {
  struct Case {
    const char* what;
    std::optional<platform::StreamError> error;
    const char* line;
    int32_t status;
    bool user;
  };
  const Case cases[] = {
      {"system", platform::StreamError{-3821, "display gone"}, "Error(-3821) when stream capturing: display gone", 1,
       false},
      {"none", std::nullopt, "Error(0) when stream capturing: ", 1, false},
      {"user", platform::StreamError{platform::kStreamErrorUserStopped, "stopped"},
       "User stopped screen sharing via system button", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto capturer = Capturer(screen_);
    ASSERT_NE(capturer, nullptr);
    auto engine = capturer->GetEngine();
    ASSERT_TRUE(SckWaitFor([&] { return engine->GetStatus() == 3; }));
    layer_->Drain();  // the start has run
    capture_->DeliverFrame();
    const size_t before = SckCount(c.line);
    const size_t lost = SckCount("User stopped sharing, content is lost");
    layer_->StopStreams(c.error);
    layer_->Drain();
    EXPECT_EQ(SckCount(c.line), before + 1);
    EXPECT_EQ(engine->GetStatus(), c.status);
    EXPECT_EQ(engine->UserStoppedSharing(), c.user);
    EXPECT_EQ(engine->CaptureIsRunning(), c.user);
    EXPECT_EQ(capturer->QueryCapturerAvailability(), c.user);
    EXPECT_EQ(capturer->QueryContentAvailability(), !c.user);
    EXPECT_EQ(SckCount("User stopped sharing, content is lost"), lost + (c.user ? 1 : 0));
    EXPECT_EQ(builder_->GetPriority(CaptureOption{}), 90);
  }
}

TEST_F(Sck, SetOptionReconfiguresOnlyOnAComparedChange) {
  auto engine = Started(screen_);
  auto stream = layer_->LastStream();
  ASSERT_NE(stream, nullptr);
  const size_t success = SckCount("updateConfiguration success");
  CaptureOption option = engine->GetOption();
  option.output_format_allways_bgra = !option.output_format_allways_bgra;
  engine->SetOption(option);
  layer_->Drain();
  EXPECT_EQ(layer_->ConfigurationUpdates(), 0);
  option.frame_rate = 15;
  engine->SetOption(option);
  layer_->Drain();
  EXPECT_EQ(layer_->ConfigurationUpdates(), 1);
  EXPECT_EQ(SckCount("updateConfiguration success"), success + 1);
  EXPECT_EQ(stream->Configuration().minimum_frame_interval_timescale, 15);
  // A rate of 0 asks for one frame per second, not an interval of 1/0.
  option.frame_rate = 0;
  engine->SetOption(option);
  layer_->Drain();
  EXPECT_EQ(stream->Configuration().minimum_frame_interval_value, 1);
  EXPECT_EQ(stream->Configuration().minimum_frame_interval_timescale, 1);
}

TEST_F(Sck, CloseActsOnlyOnAStartedStream) {
  // Status 0: the query is still outstanding.
  layer_->SetContentDelay(5s);
  auto waiting = Engine(screen_);
  size_t warn = SckCount("status is not started, return directly");
  auto start = Clock::now();
  waiting->Close();
  EXPECT_LT(Clock::now() - start, 500ms);
  EXPECT_EQ(SckCount("status is not started, return directly"), warn + 1);
  layer_->SetContentDelay(0ms);
  // Status 2.
  layer_->SetStartError(platform::StreamError{1, "x"});
  auto failed = Engine(screen_);
  ASSERT_TRUE(SckWaitFor([&] { return failed->GetStatus() == 2; }));
  failed->Close();
  EXPECT_EQ(SckCount("status is not started, return directly"), warn + 2);
  layer_->SetStartError(std::nullopt);
  // Status 3.
  auto engine = Started(screen_);
  EXPECT_EQ(layer_->RunningStreams(), 1);
  const size_t begin = SckCount("close capture engine start");
  const size_t finish = SckCount("close finish");
  engine->Close();
  EXPECT_EQ(SckCount("close capture engine start"), begin + 1);
  EXPECT_EQ(SckCount("close finish"), finish + 1);
  EXPECT_EQ(layer_->RunningStreams(), 0);
  EXPECT_EQ(engine->GetStatus(), 3);
  EXPECT_EQ(engine->GetStream(), nullptr);
}

TEST_F(Sck, AWithheldStopCompletionEndsTheCloseWaitAfterTheBound) {
  SckCapturerEngine::SetCloseTimeout(300ms);
  auto engine = Started(screen_);
  layer_->SetWithholdStopCompletion(true);
  const size_t timed_out = SckCount("stopCaptureWithCompletionHandler did not complete within 300 ms");
  const auto start = Clock::now();
  engine->Close();
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 290ms);
  EXPECT_LT(took, 10s);
  EXPECT_EQ(SckCount("stopCaptureWithCompletionHandler did not complete within 300 ms"), timed_out + 1);
  // The completion coming after the engine has gone does nothing.
  std::weak_ptr<SckCapturerEngine> weak = engine;
  engine.reset();
  EXPECT_TRUE(weak.expired());
  layer_->ReleaseStopCompletions();
  layer_->Drain();
  EXPECT_EQ(layer_->LiveStreams(), 0);
}

TEST_F(Sck, LateQueryForAGoneCapturerStartsNoStream) {
  layer_->SetContentDelay(1500ms);
  auto capturer = Capturer(screen_);
  ASSERT_NE(capturer, nullptr);
  EXPECT_EQ(capturer->GetEngine()->GetStatus(), 0);
  const auto start = Clock::now();
  capturer.reset();
  // Not waiting for the answer.
  EXPECT_LT(Clock::now() - start, 1000ms);
  const size_t answered = SckCount("getShareableContent success");
  std::this_thread::sleep_for(1800ms);
  layer_->Drain();
  // The answer came and found no engine: nothing logged, nothing started.
  EXPECT_EQ(SckCount("getShareableContent success"), answered);
  EXPECT_EQ(layer_->LiveStreams(), 0);
  EXPECT_EQ(layer_->RunningStreams(), 0);
}

TEST_F(Sck, ExcludedBundleWithoutApplicationUpdatesOnceThenOnAppearance) {
  screen_->exclude_apps = {"none.app"};
  auto engine = Started(screen_);
  auto stream = layer_->LastStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Filter().kind, platform::ContentFilter::Kind::kDisplayExcludingWindows);
  const size_t success = SckCount("updateContentFilter success");
  engine->Capture();
  layer_->Drain();
  EXPECT_EQ(layer_->FilterUpdates(), 1);
  EXPECT_EQ(SckCount("updateContentFilter success"), success + 1);
  EXPECT_EQ(stream->Filter().kind, platform::ContentFilter::Kind::kDisplayExcludingApplications);
  EXPECT_TRUE(stream->Filter().excluded_applications.empty());
  engine->Capture();
  engine->Capture();
  layer_->Drain();
  EXPECT_EQ(layer_->FilterUpdates(), 1);
  PutWindow(30, 200, 200, 0xffff0000, 55, "none.app");
  engine->Capture();
  layer_->Drain();
  EXPECT_EQ(layer_->FilterUpdates(), 2);
  ASSERT_EQ(stream->Filter().excluded_applications.size(), 1u);
  EXPECT_EQ(stream->Filter().excluded_applications[0].pid, 55u);
  engine->Capture();
  layer_->Drain();
  EXPECT_EQ(layer_->FilterUpdates(), 2);
}

TEST_F(Sck, WindowConfigurationIsDoubledAndScaledToFit) {
  auto window = PutWindow(21, 640, 480, 0xff00ff00);
  const size_t config = SckCount("SCK CONFIG = (1280,960,window)");
  auto engine = Started(window, Option(true));
  EXPECT_EQ(SckCount("SCK CONFIG = (1280,960,window)"), config + 1);
  auto stream = layer_->LastStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->Configuration().scales_to_fit);
  auto frame = capturetest::CaptureUntil(
      *engine, [](const auto&) { return true; }, 15s);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetResolution(), (video_common::Resolution{1280, 960}));
  std::shared_ptr<IPixmap> p = frame;
  EXPECT_TRUE(Near(PixelAt(p, 0, 0), 0xff00ff00u));
  EXPECT_TRUE(Near(PixelAt(p, 1279, 959), 0xff00ff00u));
}

TEST_F(Sck, MinimisedWindowLeavesTheQueueAlone) {
  auto window = PutWindow(22, 320, 240, 0xff0000ff);
  auto engine = Started(window, Option(true));
  ASSERT_TRUE(SckWaitFor([&] { return engine->CanBeReceivedFrame(); }));
  layer_->SetFrameless(true);
  layer_->Drain();
  PutWindow(22, 320, 240, 0xff0000ff, 0, "", false);
  const size_t minimised = SckCount("Window is minimized");
  EXPECT_EQ(engine->Capture(), nullptr);
  EXPECT_EQ(SckCount("Window is minimized"), minimised + 1);
  PutWindow(22, 320, 240, 0xff0000ff);
  // The frame queued before is still there.
  EXPECT_NE(engine->Capture(), nullptr);
}

// ---- builder ----

TEST_F(Sck, BuilderPriorities) {
  for (auto v : {platform::SystemVersion{13, 0, 0}, platform::SystemVersion{14, 4, 1}}) {
    platform::ScopedSystemVersion version(v);
    auto builder = std::make_shared<SckCapturer::Builder>();
    EXPECT_EQ(builder->GetName(), "Screen Capture Kit");
    EXPECT_EQ(builder->GetPriority(CaptureOption{}), 90);
    CaptureOption snapshot;
    snapshot.snapshot_mode = true;
    const size_t line = SckCount("SckCapturer is not supported in snapshot mode");
    EXPECT_EQ(builder->GetPriority(snapshot), -1);
    EXPECT_EQ(SckCount("SckCapturer is not supported in snapshot mode"), line + 1);
    const size_t disabled = SckCount("Screen Capture Kit is disabled");
    builder->MakeDisable();
    EXPECT_EQ(SckCount("Screen Capture Kit is disabled"), disabled + 1);
    EXPECT_EQ(builder->GetPriority(CaptureOption{}), -1);
    EXPECT_EQ(builder->GetPriority(snapshot), -1);
  }
}

TEST_F(Sck, AnOldSystemDisablesEveryBuilderOfTheProcess) {
  auto result = testsupport::RunInChild({}, [] {
    {
      platform::ScopedSystemVersion old({12, 7, 6});
      SckCapturer::Builder builder;
      EXPECT_TRUE(gSckAvaliable.load());
      EXPECT_EQ(builder.GetPriority(CaptureOption{}), -1);
    }
    platform::ScopedSystemVersion current({14, 0, 0});
    SckCapturer::Builder later;
    EXPECT_EQ(later.GetPriority(CaptureOption{}), -1);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
  EXPECT_FALSE(gSckAvaliable.load());
}

TEST_F(Sck, BuildNeedsASharedBuilder) {
  SckCapturer::Builder bare;
  EXPECT_THROW(bare.Build(resource_, screen_, CaptureOption{}), std::bad_weak_ptr);
}

// ---- capturer ----

TEST_F(Sck, CapturerAvailabilityFollowsTheStatus) {
  struct Case {
    int32_t status;
    bool available;
    bool disabled;
  };
  const Case cases[] = {{0, true, false}, {3, true, false}, {1, false, false}, {4, false, false}, {2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    auto builder = std::make_shared<SckCapturer::Builder>();
    if (c.status == 0) layer_->SetContentDelay(5s);
    auto made = builder->Build(resource_, screen_, CaptureOption{});
    ASSERT_NE(made, nullptr);
    auto* capturer = static_cast<SckCapturer*>(made.get());
    auto engine = capturer->GetEngine();
    if (c.status != 0) {
      ASSERT_TRUE(SckWaitFor([&] { return engine->GetStatus() == 3; }));
    }
    if (c.status == 1) layer_->StopStreams(platform::StreamError{-3821, "gone"});
    if (c.status == 4) engine->NotifySckEngineError();
    if (c.status == 2) engine->OnOperation("updateConfiguration", platform::StreamError{5, "bad"});
    layer_->Drain();
    EXPECT_EQ(engine->GetStatus(), c.status);
    EXPECT_EQ(capturer->QueryCapturerAvailability(), c.available);
    EXPECT_EQ(builder->GetPriority(CaptureOption{}), c.disabled ? -1 : 90);
    if (c.status == 0) capture_->DeliverFrame();  // keeps the watchdog quiet
    made.reset();
    layer_->SetContentDelay(0ms);
  }
}

TEST_F(Sck, ContentAvailability) {
  auto screen = Capturer(screen_);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->QueryContentAvailability());
  displays_->Remove(kSckMain);
  EXPECT_FALSE(screen->QueryContentAvailability());
  displays_->Add({kSckMain, "Main", 0, 0, 1920, 1080, 1.0, {}});

  auto window = PutWindow(40, 300, 200, 0xff00ff00);
  auto capturer = Capturer(window);
  ASSERT_NE(capturer, nullptr);
  EXPECT_TRUE(capturer->QueryContentAvailability());
  PutWindow(40, 300, 200, 0xff00ff00, 0, "", false);
  EXPECT_FALSE(capturer->QueryContentAvailability());
  windows_->Remove(40);
  EXPECT_FALSE(capturer->QueryContentAvailability());
}

TEST_F(Sck, InitAcceptsAStreamThatHasAlreadyStarted) {
  layer_->SetContentQueryImmediate(true);
  auto capturer = Capturer(screen_);
  ASSERT_NE(capturer, nullptr);
  EXPECT_EQ(capturer->GetEngine()->GetStatus(), 3);
  EXPECT_EQ(builder_->GetPriority(CaptureOption{}), 90);
  layer_->Drain();
  capture_->DeliverFrame();
  EXPECT_NE(capturer->Capture(), nullptr);
}

TEST_F(Sck, InitFailsAndDisablesOnAnImmediateFailure) {
  layer_->SetContentQueryImmediate(true);
  layer_->SetContentError(platform::StreamError{-3801, "denied"});
  EXPECT_EQ(Capturer(screen_), nullptr);
  EXPECT_EQ(builder_->GetPriority(CaptureOption{}), -1);
}

TEST_F(Sck, CursorChangeReconfiguresOnlyWhenItChanges) {
  auto capturer = Capturer(screen_);
  ASSERT_NE(capturer, nullptr);
  ASSERT_TRUE(SckWaitFor([&] { return capturer->GetEngine()->GetStatus() == 3; }));
  const bool current = capturer->GetEngine()->GetOption().capture_cursor;
  EXPECT_TRUE(capturer->SetCaptureCursorEnabled(current));
  layer_->Drain();
  EXPECT_EQ(layer_->ConfigurationUpdates(), 0);
  EXPECT_TRUE(capturer->SetCaptureCursorEnabled(!current));
  layer_->Drain();
  EXPECT_EQ(layer_->ConfigurationUpdates(), 1);
  EXPECT_EQ(layer_->LastStream()->Configuration().shows_cursor, !current);
}

TEST_F(Sck, DestroyingSoonAfterInitStopsTheWatchdogAtItsNextStep) {
  SckCapturer::SetTimings({});  // the real 150 ms steps
  auto capturer = Capturer(screen_);
  ASSERT_NE(capturer, nullptr);
  std::this_thread::sleep_for(200ms);
  const auto start = Clock::now();
  capturer.reset();
  // Less than the 1.3 s the watchdog still had to wait.
  EXPECT_LT(Clock::now() - start, 1200ms);
  EXPECT_EQ(layer_->RestartCount(), 0);
  EXPECT_EQ(layer_->RunningStreams(), 0);
}

// ---- watchdog ----

TEST_F(Sck, FramesInTimeLeaveTheServiceAlone) {
  SckCapturer::SetTimings({300ms, 10, 10s});
  // A window stream delivers frames on its own.
  auto capturer = Capturer(PutWindow(70, 200, 100, 0xff00ff00));
  ASSERT_NE(capturer, nullptr);
  ASSERT_TRUE(SckWaitFor([&] { return capturer->GetEngine()->CanBeReceivedFrame(); }));
  std::this_thread::sleep_for(3300ms);
  EXPECT_EQ(layer_->RestartCount(), 0);
  EXPECT_EQ(capturer->GetEngine()->GetStatus(), 3);
  EXPECT_TRUE(capturer->QueryCapturerAvailability());
}

TEST_F(Sck, NoFramesRestartTheServiceAndGiveUp) {
  SckCapturer::SetTimings({20ms, 10, 10s});
  struct Case {
    const char* what;
    bool window;
    bool outstanding;
    int priority;
  };
  const Case cases[] = {
      {"frameless screen", false, false, -1},
      {"query outstanding", false, true, -1},
      {"frameless window", true, false, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SckCapturer::ResetKillLimit();
    auto builder = std::make_shared<SckCapturer::Builder>();
    layer_->SetFrameless(!c.outstanding);
    layer_->SetContentDelay(c.outstanding ? 2s : 0ms);
    std::shared_ptr<IVideoContent> content = screen_;
    if (c.window) content = PutWindow(50, 200, 100, 0xff00ff00);
    const size_t silent = SckCount("SckCapturer is not received frame");
    const size_t kill = SckCount("Kill replayd");
    const size_t thread = SckCount("Current thread name: SckCheckThread");
    const int restarts = layer_->RestartCount();
    auto made = builder->Build(resource_, content, CaptureOption{});
    ASSERT_NE(made, nullptr);
    auto* capturer = static_cast<SckCapturer*>(made.get());
    ASSERT_TRUE(SckWaitFor([&] { return capturer->GetEngine()->GetStatus() == 4; }));
    EXPECT_EQ(layer_->RestartCount(), restarts + 1);
    EXPECT_EQ(SckCount("SckCapturer is not received frame"), silent + 1);
    EXPECT_EQ(SckCount("Kill replayd"), kill + 1);
    EXPECT_EQ(SckCount("Current thread name: SckCheckThread"), thread + 1);
    EXPECT_FALSE(capturer->QueryCapturerAvailability());
    EXPECT_EQ(builder->GetPriority(CaptureOption{}), c.priority);
    made.reset();
    layer_->SetFrameless(false);
    layer_->SetContentDelay(0ms);
  }
}

TEST_F(Sck, ASecondSilentCapturerSoonAfterSkipsOnlyTheRestart) {
  SckCapturer::SetTimings({20ms, 10, 60s});
  layer_->SetFrameless(true);
  auto window = PutWindow(60, 200, 100, 0xff00ff00);
  auto first = Capturer(window);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(SckWaitFor([&] { return first->GetEngine()->GetStatus() == 4; }));
  EXPECT_EQ(layer_->RestartCount(), 1);
  const size_t often = SckCount("Kill replayd too frequently");
  // The window's builder stays enabled, so a second one follows at once.
  EXPECT_EQ(builder_->GetPriority(CaptureOption{}), 90);
  auto second = Capturer(window);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(SckWaitFor([&] { return second->GetEngine()->GetStatus() == 4; }));
  EXPECT_EQ(SckCount("Kill replayd too frequently"), often + 1);
  EXPECT_EQ(layer_->RestartCount(), 1);
  EXPECT_FALSE(second->QueryCapturerAvailability());
  // A screen in the same window of time is still given up and disabled.
  auto screen = Capturer(screen_);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(SckWaitFor([&] { return screen->GetEngine()->GetStatus() == 4; }));
  EXPECT_EQ(layer_->RestartCount(), 1);
  EXPECT_EQ(builder_->GetPriority(CaptureOption{}), -1);
}

TEST_F(Sck, RestartsAgainAfterTheKillInterval) {
  SckCapturer::SetTimings({20ms, 10, 300ms});
  layer_->SetFrameless(true);
  auto window = PutWindow(61, 200, 100, 0xff00ff00);
  auto first = Capturer(window);
  ASSERT_TRUE(SckWaitFor([&] { return first->GetEngine()->GetStatus() == 4; }));
  std::this_thread::sleep_for(350ms);
  auto second = Capturer(window);
  ASSERT_TRUE(SckWaitFor([&] { return second->GetEngine()->GetStatus() == 4; }));
  EXPECT_EQ(layer_->RestartCount(), 2);
}

}  // namespace
