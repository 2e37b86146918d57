// End to end under Xvfb: a PowerPoint window covering the right monitor is a
// slide show; the panel's page-down command reaches the focused X window.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "PPTMode/ppt_mode_controller.h"
#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "platform/window_list.h"
#include "testpeer/presentation_panel.h"
#include "testsupport/wait.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"
#include <X11/Xlib.h>  // after gtest: its macros clash
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using Panel = testpeer::PresentationPanel;

auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

bool HasKind(const Panel& panel, uint16_t kind) {
  for (const auto& f : panel.X5Frames()) {
    if (f.kind == kind) return true;
  }
  return false;
}

TEST(X11PresentationTest, SlideShowOnTheRightMonitorIsReportedAndPaged) {
  x11rig::TestClient client;
  x11rig::WindowSpec show = x11rig::WindowSpec::Filled("Slide Show", x11rig::kMonitorWidth, 0,
                                                       x11rig::kMonitorWidth, x11rig::kMonitorHeight, 0x112233,
                                                       static_cast<uint32_t>(::getpid()));
  show.wm_instance = "com.microsoft.Powerpoint";
  show.wm_class = "Powerpoint";
  const Window show_window = client.MakeWindow(show);
  x11rig::WindowSpec other_spec = x11rig::WindowSpec::Filled("Editor", 0, 0, 800, 600, 0x445566, 4242);
  other_spec.wm_instance = "org.example.editor";
  other_spec.wm_class = "Editor";
  const Window other = client.MakeWindow(other_spec);
  client.Sync();

  // Key events of the slide-show window, seen by a connection of our own.
  Display* watcher = XOpenDisplay(nullptr);
  ASSERT_NE(watcher, nullptr);
  XSelectInput(watcher, show_window, KeyPressMask | KeyReleaseMask);
  XSync(watcher, False);

  auto windows = platform::MakeX11WindowList();
  auto displays = platform::MakeX11DisplayList();
  ASSERT_TRUE(windows && displays);
  auto old_windows = platform::WindowList::Set(windows);
  auto old_displays = platform::DisplayList::Set(displays);
  auto events = platform::CreateXTestPointerEvents();
  ASSERT_TRUE(events);

  Panel panel(Panel::Protocol::kX5);
  auto settings = ppt::DefaultPPTModeSettings();
  settings.x5_ports = {panel.Port()};
  settings.x3_ports = {};
  settings.monitor_poll = 50ms;
  settings.monitor_step = 10ms;
  settings.heartbeat_pass = 50ms;
  {
    ppt::PPTModeController controller("127.0.0.1", settings, events);
    client.SetActive(show_window);
    XSetInputFocus(client.display(), show_window, RevertToParent, CurrentTime);
    client.Sync();
    controller.StartRun(0);
    ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 257); }));

    ASSERT_TRUE(panel.SendCommand(0x8112));
    std::vector<std::pair<int, KeySym>> seen;
    ASSERT_TRUE(testsupport::WaitFor([&] {
      while (XPending(watcher)) {
        XEvent e;
        XNextEvent(watcher, &e);
        if (e.type == KeyPress || e.type == KeyRelease) seen.emplace_back(e.type, XLookupKeysym(&e.xkey, 0));
      }
      if (seen.size() < 2) {
        pollfd p{ConnectionNumber(watcher), POLLIN, 0};
        poll(&p, 1, 20);
      }
      return seen.size() >= 2;
    }));
    EXPECT_EQ(seen, (std::vector<std::pair<int, KeySym>>{{KeyPress, XK_Next}, {KeyRelease, XK_Next}}));

    client.SetActive(other);
    ASSERT_TRUE(panel.WaitFor([&] {
      const auto frames = panel.X5Frames();
      auto shown = std::find_if(frames.begin(), frames.end(), [](const Panel::X5Frame& f) { return f.kind == 257; });
      return std::any_of(shown, frames.end(), [](const Panel::X5Frame& f) { return f.kind == 256; });
    }));
    controller.StopRun();
  }
  platform::WindowList::Set(old_windows);
  platform::DisplayList::Set(old_displays);
  XCloseDisplay(watcher);
}

}  // namespace
