// The input simulator through the XTest back end into the rig's Xvfb, seen
// by an X client window that covers the screen and holds the input focus.
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/pointer_events.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/simulator.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "x11_input_window.h"  // Xlib after gtest: its macros clash
#include "x11rig/test_client.h"
#include <X11/keysym.h>

namespace {

using vexa::ril::Simulator;
using vexa::ril::SimulatorTime;

// The binary's Xvfb is registered by x11_display_test.cpp.

using ritest::Seen;

class X11SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.Open());

    events_ = platform::CreateXTestPointerEvents();
    ASSERT_TRUE(events_);
    displays_ = platform::MakeX11DisplayList();
    ASSERT_TRUE(displays_);
    previous_ = platform::DisplayList::Set(displays_);
    adaptor_ = std::make_unique<MACTouchInputAdaptor>(events_, displays_, [this] { return touch_seconds_; });
    simulator_ = std::make_unique<Simulator>(events_, displays_, [this] { return now_; }, adaptor_.get());
    Drain();
  }
  void TearDown() override {
    simulator_.reset();
    adaptor_.reset();
    events_.reset();
    platform::DisplayList::Set(previous_);
  }

  std::vector<Seen> Drain() { return window_.Drain(); }
  std::pair<int, int> Pointer() { return window_.Pointer(); }

  void Mouse(uint16_t x, uint16_t y, uint16_t status, int64_t after_ms = 1000) {
    now_.microseconds += after_ms * 1000;
    now_.seconds += now_.microseconds / 1000000;
    now_.microseconds %= 1000000;
    vexa::ril::MouseEvent e;
    e.x = x;
    e.y = y;
    e.status = status;
    ASSERT_TRUE(simulator_->Handle(e));
  }
  void Wheel(int16_t delta) {
    vexa::ril::WheelEvent e;
    e.delta = delta;
    ASSERT_TRUE(simulator_->Handle(e));
  }
  void Key(uint16_t code, uint8_t status) {
    vexa::ril::KeyboardEvent e;
    e.code = code;
    e.status = status;
    ASSERT_TRUE(simulator_->Handle(e));
  }

  ritest::InputWindow window_;
  std::shared_ptr<platform::PointerEvents> events_;
  std::shared_ptr<platform::DisplayList> displays_;
  std::shared_ptr<platform::DisplayList> previous_;
  double touch_seconds_ = 100;
  SimulatorTime now_{1000000, 0};
  std::unique_ptr<MACTouchInputAdaptor> adaptor_;
  std::unique_ptr<Simulator> simulator_;
};

TEST_F(X11SimulatorTest, MovesScaleToTheMainMonitor) {
  struct Case {
    uint16_t x, y;
    int px, py;
  };
  for (const Case& c : {Case{32768, 32768, 960, 540}, Case{65535, 0, 1920, 0}}) {
    Mouse(c.x, c.y, 0);
    // The poster's connection is served apart from this one.
    const auto expected = std::make_pair(c.px, c.py);
    testsupport::WaitFor([&] { return Pointer() == expected; }, std::chrono::seconds(2));
    EXPECT_EQ(Pointer(), expected) << c.x << "," << c.y;
  }
  EXPECT_TRUE(Drain().empty());
}

class X11SimulatorDisplayChangeTest : public X11SimulatorTest {
 protected:
  void SetUp() override {
    x11rig::XvfbEnvironment::Instance()->RestoreDisplays();
    X11SimulatorTest::SetUp();
  }
  void TearDown() override {
    X11SimulatorTest::TearDown();
    x11rig::XvfbEnvironment::Instance()->RestoreDisplays();
  }
};

// Each change is made through RandR on another connection and followed by
// exactly one move, which must land by the new main display's size.
TEST_F(X11SimulatorDisplayChangeTest, NextMoveLandsInsideTheChangedMainDisplay) {
  using x11rig::kLeftMonitorName;
  using x11rig::kRightMonitorName;
  struct Step {
    const char* what;
    std::function<void(x11rig::TestClient&)> change;
    int x, y, width, height;  // the main display after it
  };
  const Step steps[] = {
      {"main monitor resized", [](auto& c) { c.SetMonitor(kLeftMonitorName, 0, 0, 1280, 720, true, true); }, 0, 0,
       1280, 720},
      {"another monitor made main at the origin",
       [](auto& c) {
         c.SetMonitor(kRightMonitorName, 0, 0, 1600, 900, true);
         c.SetMonitor(kLeftMonitorName, 1600, 0, 1280, 720, false, true);
       },
       0, 0, 1600, 900},
      {"output mode changed under the automatic monitor",
       [](auto& c) {
         c.DeleteClientMonitors();
         ASSERT_TRUE(c.SetOutputSize(1024, 768));
       },
       0, 0, 1024, 768},
      {"set up again", [](auto&) { x11rig::XvfbEnvironment::Instance()->RestoreDisplays(); }, 0, 0, 1920, 1080},
  };
  // Half across, a quarter down.
  constexpr uint16_t kX = 32768;
  constexpr uint16_t kY = 16384;
  Mouse(kX, kY, 0);
  x11rig::TestClient client;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(client);
    if (HasFatalFailure()) return;
    Mouse(kX, kY, 0);
    const auto expected = std::make_pair(step.width / 2, step.height / 4);
    testsupport::WaitFor([&] { return Pointer() == expected; });
    const auto at = Pointer();
    EXPECT_EQ(at, expected);
    EXPECT_TRUE(at.first >= step.x && at.first < step.x + step.width && at.second >= step.y &&
                at.second < step.y + step.height);
  }
}

TEST_F(X11SimulatorTest, ButtonsPressAndReleaseAtThePoint) {
  struct Case {
    uint16_t down, up;
    unsigned button;
  };
  for (const Case& c : {Case{1, 2, 1}, Case{5, 6, 3}, Case{3, 4, 2}}) {
    Mouse(13107, 21845, c.down);
    Mouse(13107, 21845, c.up);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{ButtonPress, c.button, 384, 360}, {ButtonRelease, c.button, 384, 360}}))
        << c.down;
  }
  // A null status and an up of a button not held post nothing.
  Mouse(100, 100, 9);
  Mouse(100, 100, 6);
  Mouse(100, 100, 4);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(X11SimulatorTest, DoubleClickGivesTwoPairs) {
  Mouse(32768, 32768, 1);
  Mouse(32768, 32768, 2, 100);
  Mouse(32768, 32768, 1, 100);
  Mouse(32768, 32768, 2, 100);
  const std::vector<Seen> pair = {{ButtonPress, 1, 960, 540}, {ButtonRelease, 1, 960, 540}};
  auto seen = Drain();
  EXPECT_EQ(seen, (std::vector<Seen>{pair[0], pair[1], pair[0], pair[1]}));
}

TEST_F(X11SimulatorTest, WheelScrollsByStartedNotches) {
  struct Case {
    int16_t delta;
    unsigned button;
    size_t pairs;
  };
  Mouse(32768, 32768, 0);
  for (const Case& c : {Case{-120, 5, 1}, Case{240, 4, 2}, Case{121, 4, 2}, Case{-1, 5, 1}}) {
    Wheel(c.delta);
    std::vector<Seen> expected;
    for (size_t i = 0; i < c.pairs; ++i) {
      expected.push_back({ButtonPress, c.button, 960, 540});
      expected.push_back({ButtonRelease, c.button, 960, 540});
    }
    EXPECT_EQ(Drain(), expected) << c.delta;
  }
  Wheel(0);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(X11SimulatorTest, KeysReachTheFocusedWindow) {
  Key(0x0604, 0);
  Key(0x0604, 1);
  Key(0x0201, 0);
  Key(0x0201, 1);
  Key(0x0000, 0);
  EXPECT_EQ(Drain(), (std::vector<Seen>{{KeyPress, XK_d, 0, 0},
                                        {KeyRelease, XK_d, 0, 0},
                                        {KeyPress, XK_Shift_R, 0, 0},
                                        {KeyRelease, XK_Shift_R, 0, 0}}));
  // The page keys by native code, straight to the poster.
  for (int32_t native : {116, 121, 53}) {
    events_->PostKey(native, true);
    events_->PostKey(native, false);
  }
  EXPECT_EQ(Drain(), (std::vector<Seen>{{KeyPress, XK_Prior, 0, 0},
                                        {KeyRelease, XK_Prior, 0, 0},
                                        {KeyPress, XK_Next, 0, 0},
                                        {KeyRelease, XK_Next, 0, 0},
                                        {KeyPress, XK_Escape, 0, 0},
                                        {KeyRelease, XK_Escape, 0, 0}}));
  // A native code with no keysym posts nothing and is logged once.
  events_->PostKey(10, true);
  events_->PostKey(10, false);
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(testsupport::GrepOwnLog("native key 10 has no key code").size(), 1u);
}

TEST_F(X11SimulatorTest, TouchTapClicksOnTheLeftMonitor) {
  vexa::ril::TouchEvent touch;
  touch.id = 7;
  touch.x = 32768;
  touch.y = 32768;
  touch.status = 0;
  ASSERT_TRUE(simulator_->Handle(touch));
  touch_seconds_ += 0.1;
  touch.x = 0;
  touch.y = 0;
  touch.status = 2;
  ASSERT_TRUE(simulator_->Handle(touch));
  EXPECT_EQ(Drain(), (std::vector<Seen>{{ButtonPress, 1, 960, 540}, {ButtonRelease, 1, 960, 540}}));
}

}  // namespace
