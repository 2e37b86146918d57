// A connection whose X server goes away fails its later calls; the process
// goes on (Xlib's default would end it). Every back end's connection then
// gets no more requests, and the threads on them end.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/color_profile.h"
#include "platform/display_configuration.h"
#include "platform/display_list.h"
#include "platform/display_server.h"
#include "platform/pointer_events.h"
#include "platform/serial_queue.h"
#include "platform/window_list.h"
#include "platform/x11/error_trap.h"
#include "testsupport/child_process.h"
#include "testsupport/wait.h"
#include "x11rig/cut_relay.h"
#include "x11rig/xvfb_environment.h"
// After gtest and the rig: Xlib defines None as a macro.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

// Threads of this process whose name is `name`.
int ThreadsNamed(const std::string& name) {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/task");
  if (!dir) return -1;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string line;
    std::getline(comm, line);
    if (line == name) ++count;
  }
  ::closedir(dir);
  return count;
}

// Ends the child's own server as a logout does, by its pid.
void KillServer(x11rig::XvfbEnvironment& server) {
  ASSERT_EQ(::kill(server.pid(), SIGKILL), 0);
  ASSERT_EQ(::waitpid(server.pid(), nullptr, 0), server.pid());
}

// Runs the call on a thread of its own; a call that has not returned within
// the limit ends the child (a join would wait for ever).
void ReturnsWithin(const std::function<void()>& call, std::chrono::milliseconds limit, const char* what) {
  std::atomic<bool> done{false};
  std::thread thread([&] {
    call();
    done = true;
  });
  if (!testsupport::WaitFor([&] { return done.load(); }, limit)) {
    std::fprintf(stderr, "%s never returned\n", what);
    std::_Exit(3);
  }
  thread.join();
}

// The display names the loss listener heard, in order.
struct LossRecord {
  std::mutex mutex;
  std::vector<std::string> names;
  std::vector<std::string> Names() {
    std::lock_guard<std::mutex> lock(mutex);
    return names;
  }
};

TEST(X11Connection, ALostServerDoesNotEndTheProcess) {
  const auto result = testsupport::RunInChild({}, [] {
    x11rig::XvfbEnvironment server;  // a server of the child's own
    server.SetUp();
    Display* display = platform::x11::OpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    XSync(display, False);
    server.TearDown();
    XSync(display, False);  // the server is gone: Xlib reports the loss here
    XCloseDisplay(display);
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
}

// Qt's xcb plug-in puts Xlib's default handler back when it starts, after the
// handlers were first installed; a display opened later still survives.
TEST(X11Connection, ALostServerDoesNotEndTheProcessAfterTheHandlerWasReset) {
  const auto result = testsupport::RunInChild({}, [] {
    x11rig::XvfbEnvironment server;
    server.SetUp();
    platform::x11::InstallErrorHandler();
    XSetIOErrorHandler(nullptr);
    Display* display = platform::x11::OpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    XSync(display, False);
    server.TearDown();
    XCloseDisplay(display);  // what a global's destructor does at exit
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
}

// The server goes while the platform opens a connection to it, inside
// XOpenDisplay (where Xlib's exit is the connection's yet), on the thread
// that asks and on another: no connection, the listeners hear of it, the
// process goes on and still opens one to a live server.
TEST(X11Connection, AServerLostWhileAConnectionOpensGivesNoConnection) {
  for (const bool other_thread : {false, true}) {
    SCOPED_TRACE(other_thread ? "on another thread" : "on the calling thread");
    const auto result = testsupport::RunInChild({}, [other_thread] {
      x11rig::XvfbEnvironment server;
      server.SetUp();
      x11rig::CutRelay relay(server.display());
      ASSERT_FALSE(relay.display().empty()) << "no display number for the relay";
      LossRecord lost;
      const uint64_t token = platform::AddDisplayServerLostListener([&lost](const std::string& name) {
        std::lock_guard<std::mutex> lock(lost.mutex);
        lost.names.push_back(name);
      });
      Display* opened = reinterpret_cast<Display*>(1);
      auto open = [&] { opened = platform::x11::OpenDisplay(relay.display().c_str()); };
      if (other_thread) {
        std::thread(open).join();
      } else {
        open();
      }
      EXPECT_EQ(opened, nullptr);
      EXPECT_EQ(relay.cuts(), 1);
      EXPECT_EQ(lost.Names(), std::vector<std::string>{relay.display()});
      Display* display = platform::x11::OpenDisplay(server.display().c_str());
      ASSERT_NE(display, nullptr);
      {
        platform::x11::ErrorTrap trap(display);
        EXPECT_EQ(trap.Sync(), 0);
      }
      EXPECT_FALSE(platform::x11::ConnectionLost(display));
      platform::x11::CloseDisplay(display);
      platform::RemoveDisplayServerLostListener(token);
    });
    EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
  }
}

// A connection the platform did not open (Qt's): the listeners hear of its
// loss, then the unowned-loss handler on the same thread. A handler that
// ends the process its own way spares it Xlib's exit(1); without a handler
// Xlib's exit stays. The platform's handler is Xlib's from the setting on,
// before any connection of its own.
TEST(X11Connection, AnotherLibrarysLostConnectionGoesToTheUnownedLossHandler) {
  struct Row {
    const char* what;
    bool handler;
    int exit_code;
    const char* out;
  };
  const Row rows[] = {
      {"a handler that ends the process", true, 7, "listener\nhandler same thread\n"},
      {"no handler", false, 1, "listener\nexit\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto result = testsupport::RunInChild({}, [&row] {
      x11rig::XvfbEnvironment server;
      server.SetUp();
      // Xlib's exit(1) is seen, and the exit handlers stop there: the
      // logger's flush thread of the parent is not in this child, and its
      // state's destructor would wait for it for ever.
      std::atexit([] {
        std::fputs("exit\n", stdout);
        std::fflush(stdout);
        std::_Exit(1);
      });
      const std::thread::id self = std::this_thread::get_id();
      platform::AddDisplayServerLostListener([](const std::string&) {
        std::fputs("listener\n", stdout);
        std::fflush(stdout);
      });
      platform::UnownedDisplayLostHandler handler;
      if (row.handler) {
        handler = [self](const std::string&) {
          std::fputs(std::this_thread::get_id() == self ? "handler same thread\n" : "handler other thread\n", stdout);
          std::fflush(stdout);
          std::_Exit(7);
        };
      }
      platform::SetUnownedDisplayLostHandler(handler);
      Display* other = XOpenDisplay(server.display().c_str());
      ASSERT_NE(other, nullptr);
      XSync(other, False);
      KillServer(server);
      XSync(other, False);
      std::fputs("survived\n", stdout);
    });
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, row.exit_code) << result.err;
    EXPECT_EQ(result.out, row.out);
  }
}

// The display watcher's thread finds the server gone: it ends, the loss is
// heard of, and the list answers "no display" without a request. With Xlib's
// thread locks on (as Qt turns them), a connection whose loss one thread
// found is closed by another.
TEST(X11Connection, TheDisplayWatcherStopsWhenTheServerIsKilled) {
  const auto result = testsupport::RunInChild({}, [] {
    ASSERT_TRUE(XInitThreads());
    x11rig::XvfbEnvironment server;
    server.SetUp();
    LossRecord lost;
    const uint64_t token = platform::AddDisplayServerLostListener([&lost](const std::string& name) {
      std::lock_guard<std::mutex> lock(lost.mutex);
      lost.names.push_back(name);
    });
    auto list = platform::MakeX11DisplayList(20ms);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Displays().size(), 2u);
    std::atomic<int> changes{0};
    list->AddReconfigurationListener([&changes](uint32_t, uint32_t) { ++changes; });
    ASSERT_TRUE(testsupport::WaitFor([] { return ThreadsNamed("X11DisplayWatch") == 1; }))
        << "the watcher never started";
    EXPECT_FALSE(platform::DisplayServerLost());

    KillServer(server);
    EXPECT_TRUE(testsupport::WaitFor([] { return ThreadsNamed("X11DisplayWatch") == 0; }))
        << "the watcher still runs";
    EXPECT_TRUE(testsupport::WaitFor([&lost] { return !lost.Names().empty(); })) << "no loss heard of";
    // Only the watcher's connection has found out so far.
    EXPECT_EQ(lost.Names(), std::vector<std::string>{server.display()});
    EXPECT_TRUE(platform::DisplayServerLost());
    // The list's own connection finds out on its next call, here on a
    // thread of its own.
    std::thread([&list] { EXPECT_TRUE(list->Displays().empty()); }).join();
    for (int i = 0; i < 200; ++i) {
      EXPECT_TRUE(list->Displays().empty());
      EXPECT_EQ(list->MainDisplayId(), 0u);
      EXPECT_FALSE(list->MainDisplay().has_value());
    }
    EXPECT_EQ(lost.Names(), (std::vector<std::string>{server.display(), server.display()}));
    // A loss is no removal of the monitors.
    EXPECT_EQ(changes.load(), 0);
    ReturnsWithin([&list] { list.reset(); }, 10s, "closing the lost connection");
    platform::RemoveDisplayServerLostListener(token);
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
}

// Every back end with a connection of its own, busy when the server dies:
// the display stream's thread ends, and every later call of every back end
// answers "nothing" again and again without a request.
TEST(X11Connection, EveryBackEndGoesQuietWhenTheServerIsKilled) {
  const auto result = testsupport::RunInChild({}, [] {
    ASSERT_TRUE(XInitThreads());
    x11rig::XvfbEnvironment server;
    server.SetUp();
    auto list = platform::MakeX11DisplayList(20ms);
    ASSERT_NE(list, nullptr);
    platform::DisplayList::Set(list);
    auto windows = platform::MakeX11WindowList();
    auto capture = platform::MakeX11ScreenCapture();
    auto pointer = platform::CreateXTestPointerEvents();
    auto configuration = platform::MakeX11DisplayConfiguration(list);
    auto profiles = platform::ColorProfiles::Get();
    ASSERT_TRUE(windows && capture && pointer && configuration && profiles);
    auto queue = std::make_shared<platform::SerialQueue>();
    std::atomic<int> frames{0};
    std::atomic<int> stopped{0};
    auto stream = capture->CreateDisplayStream(
        0, 320, 180, platform::kPixelFormat32BGRA, {}, queue,
        [&](platform::FrameStatus status, uint64_t, platform::PixelBuffer*, platform::DisplayStreamUpdate*) {
          if (status == platform::FrameStatus::Complete) ++frames;
          if (status == platform::FrameStatus::Stopped) ++stopped;
        });
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->Start(), platform::kCaptureSuccess);
    ASSERT_TRUE(testsupport::WaitFor([&] { return frames.load() > 0; })) << "no frame";
    platform::VirtualDisplayDescriptor descriptor;
    descriptor.name = "KV-LOSS";
    descriptor.max_pixels_wide = 640;
    descriptor.max_pixels_high = 480;
    auto virtual_display = configuration->CreateVirtualDisplay(descriptor);
    ASSERT_NE(virtual_display, nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] { return list->Displays().size() == 3; }));
    windows->Windows();

    KillServer(server);
    EXPECT_TRUE(testsupport::WaitFor([] { return ThreadsNamed("X11DisplayStream") == 0; }))
        << "the display stream still runs";
    for (int i = 0; i < 200; ++i) {
      EXPECT_TRUE(windows->OnScreenWindows().empty());
      EXPECT_TRUE(windows->Windows().empty());
      EXPECT_FALSE(windows->ActiveWindow().has_value());
      EXPECT_EQ(capture->ImageOfBounds({0, 0, 64, 64}), nullptr);
      EXPECT_FALSE(capture->Cursor().has_value());
      EXPECT_FALSE(capture->Pointer().has_value());
      pointer->Move({10, 10});
      pointer->Click({10, 10}, 2);
      pointer->PostKey(0, true);
      pointer->ScrollPixels(240);
      EXPECT_EQ(pointer->MainDisplayId(), 0u);
      EXPECT_TRUE(profiles->CurrentProfilePath(0).empty());
      EXPECT_TRUE(list->Displays().empty());
    }
    EXPECT_TRUE(platform::DisplayServerLost());
    EXPECT_EQ(stream->Stop(), platform::kCaptureSuccess);
    EXPECT_TRUE(testsupport::WaitFor([&] { return stopped.load() == 1; }));
    ReturnsWithin(
        [&] {
          stream.reset();
          virtual_display.reset();
          configuration.reset();
          pointer.reset();
          capture.reset();
          windows.reset();
          list.reset();
          platform::DisplayList::Set(nullptr);
          platform::ColorProfiles::Set(nullptr);
          profiles.reset();
        },
        10s, "closing the lost connections");
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
}

}  // namespace
