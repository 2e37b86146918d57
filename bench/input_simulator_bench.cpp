// From a pointer move until a second X connection, with a window covering the
// screen, receives the MotionNotify; alternating two points. Ours: the input
// simulator's Handle of a move through the XTest back end, "set mouse event"
// going to kvlog's file sink. Anchor: XTestFakeMotionEvent and XFlush on a
// connection of its own.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_xvfb.h"
#include "kvlog/log.h"
#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/simulator.h"
#include <X11/Xlib.h>  // after the benchmark headers: its macros clash
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string BenchDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/input-simulator-bench-XXXXXX";
    return std::string(::mkdtemp(tmpl));
  }();
  return dir;
}

// The second connection: a screen-wide window selecting pointer motion.
class Watcher {
 public:
  Watcher() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    Screen* screen = DefaultScreenOfDisplay(display_);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask = PointerMotionMask | StructureNotifyMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, WidthOfScreen(screen),
                            HeightOfScreen(screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWEventMask, &attrs);
    XMapRaised(display_, window_);
    XEvent e;
    do {
      XNextEvent(display_, &e);
    } while (e.type != MapNotify);
    XSync(display_, True);
  }
  ~Watcher() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }

  // Waits for the motion that lands at (x, y); false after a second.
  bool WaitMotion(int x, int y) {
    const auto end = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < end) {
      while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == MotionNotify && e.xmotion.x_root == x && e.xmotion.y_root == y) return true;
      }
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      poll(&p, 1, 100);
    }
    return false;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

Watcher* g_watcher = nullptr;

// Two points of the main monitor, as remote coordinates and as pixels.
struct Point {
  uint16_t rx, ry;
  int x, y;
};
const Point kPoints[2] = {{13107, 13107, 384, 216}, {26214, 26214, 768, 432}};

void Report(benchmark::State& state, std::vector<double>& latencies_us) {
  if (latencies_us.empty()) return;
  std::sort(latencies_us.begin(), latencies_us.end());
  auto at = [&](double q) { return latencies_us[std::min(latencies_us.size() - 1, size_t(q * latencies_us.size()))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

void BM_SimulatorMove(benchmark::State& state) {
  auto events = platform::CreateXTestPointerEvents();
  auto displays = platform::MakeX11DisplayList();
  if (!events || !displays || !g_watcher) {
    state.SkipWithError("no X display");
    return;
  }
  MACTouchInputAdaptor adaptor(events, displays);
  vexa::ril::Simulator simulator(events, displays, nullptr, &adaptor);
  std::vector<double> latencies;
  size_t i = 0;
  for (auto _ : state) {
    const Point& p = kPoints[i++ % 2];
    vexa::ril::MouseEvent move;
    move.x = p.rx;
    move.y = p.ry;
    const auto start = Clock::now();
    simulator.Handle(move);
    if (!g_watcher->WaitMotion(p.x, p.y)) {
      state.SkipWithError("no MotionNotify");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.push_back(seconds * 1e6);
  }
  Report(state, latencies);
}

void BM_XTestMotion(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display || !g_watcher) {
    state.SkipWithError("no X display");
    return;
  }
  std::vector<double> latencies;
  size_t i = 0;
  for (auto _ : state) {
    const Point& p = kPoints[i++ % 2];
    const auto start = Clock::now();
    XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
    XFlush(display);
    if (!g_watcher->WaitMotion(p.x, p.y)) {
      state.SkipWithError("no MotionNotify");
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.push_back(seconds * 1e6);
  }
  XCloseDisplay(display);
  Report(state, latencies);
}

BENCHMARK(BM_SimulatorMove)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_XTestMotion)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("KVLOG_FILE_DIR", BenchDir().c_str(), 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  kvlog::v3::SetCurrentThreadName("bench");
  x11rig::XvfbEnvironment xvfb;
  if (!benchutil::StartXvfb(xvfb)) return 1;
  int rc = 0;
  {
    Watcher watcher;
    if (!watcher.ok()) {
      std::fprintf(stderr, "cannot open the X display\n");
      rc = 1;
    } else {
      g_watcher = &watcher;
      rc = benchratio::RunWithRatios(argc, argv, {{"BM_SimulatorMove/min_time:2.000/manual_time",
                                                   "BM_XTestMotion/min_time:2.000/manual_time"}});
      g_watcher = nullptr;
    }
  }
  xvfb.TearDown();
  std::printf("target: ours/anchor >= 0.5\n");
  return rc;
}
