// Touch gestures through the XTest back end into the rig's Xvfb.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

#include "dongle_touch/dongle_touch_input_adaptor.h"
#include "platform/pointer_events.h"
#include "x11rig/xvfb_environment.h"

namespace {

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

struct Button {
  int type;  // ButtonPress or ButtonRelease
  unsigned button;
  int x, y;
};

class XTestTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = XOpenDisplay(nullptr);
    ASSERT_NE(client_, nullptr);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    window_ = XCreateWindow(client_, DefaultRootWindow(client_), 0, 0, x11rig::kMonitorWidth, x11rig::kMonitorHeight, 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attrs);
    XMapRaised(client_, window_);
    XEvent e;
    do {
      XNextEvent(client_, &e);
    } while (e.type != MapNotify);
    XSync(client_, False);
    events_ = platform::CreateXTestPointerEvents();
    ASSERT_TRUE(events_);
  }
  void TearDown() override {
    events_.reset();
    if (!client_) return;
    if (window_) XDestroyWindow(client_, window_);
    XCloseDisplay(client_);
  }

  // Button events the window saw, until none arrives for 200 ms.
  std::vector<Button> Drain() {
    std::vector<Button> out;
    XSync(client_, False);
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quiet_since < std::chrono::milliseconds(200)) {
      while (XPending(client_)) {
        XEvent e;
        XNextEvent(client_, &e);
        if (e.type == ButtonPress || e.type == ButtonRelease) {
          out.push_back({e.type, e.xbutton.button, e.xbutton.x_root, e.xbutton.y_root});
          quiet_since = std::chrono::steady_clock::now();
        }
      }
      pollfd p{ConnectionNumber(client_), POLLIN, 0};
      poll(&p, 1, 20);
    }
    return out;
  }

  void Touch(DongleTouchInputAdaptor& adaptor, double& now, double at, int8_t state) {
    now = at;
    uint8_t report[6] = {2, uint8_t(state), 0x00, 0x10, 0x00, 0x10};  // (4096, 4096)
    adaptor.SimulateMouseEventWithHIDReport(report);
  }

  Display* client_ = nullptr;
  Window window_ = 0;
  std::shared_ptr<platform::PointerEvents> events_;
};

// Where a touch at the middle of the remote screen lands: the middle of the main display.
constexpr int kMiddleX = x11rig::kMonitorWidth / 2;
constexpr int kMiddleY = x11rig::kMonitorHeight / 2;

int Pairs(const std::vector<Button>& events, unsigned button) {
  int presses = 0, releases = 0;
  for (const auto& b : events) {
    if (b.button != button) continue;
    EXPECT_EQ(b.x, kMiddleX);
    EXPECT_EQ(b.y, kMiddleY);
    (b.type == ButtonPress ? presses : releases)++;
  }
  EXPECT_EQ(presses, releases);
  return presses;
}

TEST_F(XTestTouch, MainDisplayBounds) {
  auto r = events_->MainDisplayBounds();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, x11rig::kMonitorWidth);
  EXPECT_EQ(r.height, x11rig::kMonitorHeight);
}

TEST_F(XTestTouch, TapClicksAtThePoint) {
  double now = 0;
  DongleTouchInputAdaptor adaptor(events_, [&] { return now; }, [] { return false; });
  Touch(adaptor, now, 0, 1);
  Touch(adaptor, now, 0.1, 0);
  auto seen = Drain();
  Window root, child;
  int rx = 0, ry = 0, wx, wy;
  unsigned mask;
  XQueryPointer(client_, DefaultRootWindow(client_), &root, &child, &rx, &ry, &wx, &wy, &mask);
  EXPECT_EQ(rx, kMiddleX);
  EXPECT_EQ(ry, kMiddleY);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, ButtonPress);
  EXPECT_EQ(seen[1].type, ButtonRelease);
  EXPECT_EQ(Pairs(seen, 1), 1);
}

TEST_F(XTestTouch, LongPressRightClicks) {
  double now = 0;
  DongleTouchInputAdaptor adaptor(events_, [&] { return now; }, [] { return false; });
  Touch(adaptor, now, 0, 1);
  Touch(adaptor, now, 1.0, 0);
  auto seen = Drain();
  EXPECT_EQ(Pairs(seen, 3), 1);
  EXPECT_EQ(Pairs(seen, 1), 0);
}

class XTestDoubleTap : public XTestTouch, public ::testing::WithParamInterface<bool> {};

TEST_P(XTestDoubleTap, PostsExactlyTwoClicks) {
  const bool modern = GetParam();
  double now = 0;
  DongleTouchInputAdaptor adaptor(events_, [&] { return now; }, [&] { return modern; });
  Touch(adaptor, now, 0, 1);
  Touch(adaptor, now, 0.1, 0);
  Touch(adaptor, now, 0.15, 1);
  Touch(adaptor, now, 0.2, 0);
  auto seen = Drain();
  EXPECT_EQ(Pairs(seen, 1), 2);
  EXPECT_EQ(seen.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, XTestDoubleTap, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Modern") : std::string("Legacy"); });

}  // namespace
