// Touch gestures through the XTest back end into an Xvfb the test starts.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "dongle_touch/dongle_touch_input_adaptor.h"
#include "platform/pointer_events.h"

namespace {

class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1440x900x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct Button {
  int type;  // ButtonPress or ButtonRelease
  unsigned button;
  int x, y;
};

class XTestTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    xvfb_ = std::make_unique<Xvfb>();
    ASSERT_FALSE(xvfb_->name().empty()) << "Xvfb did not start";
    client_ = XOpenDisplay(xvfb_->name().c_str());
    ASSERT_NE(client_, nullptr);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    window_ = XCreateWindow(client_, DefaultRootWindow(client_), 0, 0, 1440, 900, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWEventMask, &attrs);
    XMapRaised(client_, window_);
    XEvent e;
    do {
      XNextEvent(client_, &e);
    } while (e.type != MapNotify);
    XSync(client_, False);
    events_ = platform::CreateXTestPointerEvents(xvfb_->name());
    ASSERT_TRUE(events_);
  }
  void TearDown() override {
    events_.reset();
    if (client_) XCloseDisplay(client_);
    xvfb_.reset();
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

  std::unique_ptr<Xvfb> xvfb_;
  Display* client_ = nullptr;
  Window window_ = 0;
  std::shared_ptr<platform::PointerEvents> events_;
};

int Pairs(const std::vector<Button>& events, unsigned button) {
  int presses = 0, releases = 0;
  for (const auto& b : events) {
    if (b.button != button) continue;
    EXPECT_EQ(b.x, 720);
    EXPECT_EQ(b.y, 450);
    (b.type == ButtonPress ? presses : releases)++;
  }
  EXPECT_EQ(presses, releases);
  return presses;
}

TEST_F(XTestTouch, MainDisplayBounds) {
  auto r = events_->MainDisplayBounds();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 1440);
  EXPECT_EQ(r.height, 900);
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
  EXPECT_EQ(rx, 720);
  EXPECT_EQ(ry, 450);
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
