#include "x11rig/xvfb_environment.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/capture/screen_capture.h"
#include "platform/display_configuration.h"
#include "platform/display_list.h"
#include "platform/window_list.h"
#include "x11rig/test_client.h"

namespace x11rig {

namespace {

XvfbEnvironment* g_instance = nullptr;

// Reads the display number Xvfb writes when it is ready; -1 on failure.
int ReadDisplayNumber(int fd) {
  std::string text;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[32];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.find('\n') != std::string::npos) return std::atoi(text.c_str());
  }
  return -1;
}

void SetMonitors(Display* d) {
  Window root = DefaultRootWindow(d);
  XRRScreenResources* res = XRRGetScreenResources(d, root);
  ASSERT_NE(res, nullptr);
  ASSERT_GE(res->noutput, 1) << "Xvfb has no RandR output";
  RROutput output = res->outputs[0];
  XRRSetOutputPrimary(d, root, output);

  XRRMonitorInfo left{};
  left.name = XInternAtom(d, kLeftMonitorName, False);
  left.primary = True;
  left.automatic = False;
  left.x = 0;
  left.y = 0;
  left.width = kMonitorWidth;
  left.height = kMonitorHeight;
  left.mwidth = 508;
  left.mheight = 286;
  left.noutput = 1;  // claims the only output, so the automatic monitor goes
  left.outputs = &output;
  XRRSetMonitor(d, root, &left);

  XRRMonitorInfo right = left;
  right.name = XInternAtom(d, kRightMonitorName, False);
  right.primary = False;
  right.x = kMonitorWidth;
  right.noutput = 0;
  right.outputs = nullptr;
  XRRSetMonitor(d, root, &right);
  XRRFreeScreenResources(res);
  XSync(d, False);

  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, root, True, &count);
  ASSERT_EQ(count, 2) << "RandR monitors were not set";
  XRRFreeMonitors(monitors);
}

}  // namespace

XvfbEnvironment* XvfbEnvironment::Instance() { return g_instance; }

void XvfbEnvironment::SetUp() {
  Start();
  if (display_.empty()) return;
  setenv("DISPLAY", display_.c_str(), 1);
  g_instance = this;
}

void XvfbEnvironment::Start() {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string screen = std::to_string(screen_width_) + "x" + std::to_string(screen_height_) + "x24";
  pid_t parent = getpid();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Xvfb must not outlive a test binary that crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "+extension", "Composite",
           "+extension", "RANDR", "-nolisten", "tcp",
           // No reset when the last client leaves: it would drop the monitors.
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
  close(fds[1]);
  int number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  ASSERT_GE(number, 0) << "Xvfb did not start (is the xvfb package installed?)";
  display_ = ":" + std::to_string(number);

  Display* d = XOpenDisplay(display_.c_str());
  ASSERT_NE(d, nullptr) << "cannot connect to " << display_;
  SetMonitors(d);
  Window root = DefaultRootWindow(d);
  // A one-pixel tile of the colour, also named in _XROOTPMAP_ID: a
  // compositing manager paints the root from that pixmap (without one,
  // xcompmgr paints grey). The pixmap outlives this connection.
  Pixmap tile = XCreatePixmap(d, root, 1, 1, static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
  GC gc = XCreateGC(d, tile, 0, nullptr);
  XSetForeground(d, gc, kRootColor);
  XFillRectangle(d, tile, gc, 0, 0, 1, 1);
  XFreeGC(d, gc);
  XSetWindowBackgroundPixmap(d, root, tile);
  XChangeProperty(d, root, XInternAtom(d, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&tile), 1);
  XClearWindow(d, root);
  XSetCloseDownMode(d, RetainPermanent);
  XSync(d, False);
  XCloseDisplay(d);
}

void XvfbEnvironment::RestoreDisplays() {
  TestClient client;
  client.DeleteClientMonitors();
  EXPECT_TRUE(client.SetOutputSize(screen_width_, screen_height_));
  SetMonitors(client.display());
}

void XvfbEnvironment::TearDown() {
  g_instance = nullptr;
  unsetenv("DISPLAY");
  // Close the process-wide connections while the server still answers;
  // Xlib ends the process when a connection breaks.
  platform::DisplayConfiguration::Set(nullptr);
  platform::DisplayList::Set(nullptr);
  platform::WindowList::Set(nullptr);
  platform::ScreenCapture::Set(nullptr);
  if (pid_ <= 0) return;
  // A connection still open elsewhere (a capture thread's, a library's) may
  // write once more after the server is gone: that write must fail with
  // EPIPE and reach Xlib's connection-loss handling, not end the process by
  // signal after every case has passed.
  signal(SIGPIPE, SIG_IGN);
  kill(pid_, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void NoDisplayEnvironment::SetUp() { unsetenv("DISPLAY"); }

}  // namespace x11rig
