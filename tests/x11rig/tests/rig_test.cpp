// The rig itself: the private server's monitors and root, and what the test
// client does to its windows.
#include <gtest/gtest.h>
// X11 after gtest: its macros clash with gtest's names.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/error_trap.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

namespace {

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

uint32_t PixelAt(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xdeadbeef;
  uint32_t p = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xffffff;
  XDestroyImage(image);
  return p;
}

long CardinalProperty(Display* d, Window w, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long value = -1;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4, False, type, &actual, &format, &items, &after,
                         &data) == Success &&
      data && items > 0) {
    value = reinterpret_cast<long*>(data)[0];
  }
  if (data) XFree(data);
  return value;
}

TEST(XvfbRig, PrivateServerWithTwoMonitorsAndAPaintedRoot) {
  auto* env = x11rig::XvfbEnvironment::Instance();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(std::string(std::getenv("DISPLAY")), env->display());
  EXPECT_EQ(kill(env->pid(), 0), 0);
  x11rig::TestClient client;
  Display* d = client.display();
  Window root = DefaultRootWindow(d);
  int count = 0;
  XRRMonitorInfo* m = XRRGetMonitors(d, root, True, &count);
  ASSERT_EQ(count, 2);
  for (int i = 0; i < count; ++i) {
    char* name = XGetAtomName(d, m[i].name);
    bool left = std::string(name) == x11rig::kLeftMonitorName;
    XFree(name);
    EXPECT_EQ(m[i].x, left ? 0 : 1920);
    EXPECT_EQ(m[i].width, 1920);
    EXPECT_EQ(m[i].height, 1080);
    EXPECT_EQ(static_cast<bool>(m[i].primary), left);
  }
  XRRFreeMonitors(m);
  EXPECT_EQ(PixelAt(d, root, 10, 10), x11rig::kRootColor);
  EXPECT_EQ(PixelAt(d, root, 3000, 1000), x11rig::kRootColor);
}

TEST(XvfbRig, ClientWindowsAndRootState) {
  x11rig::TestClient client;
  Display* d = client.display();
  Window root = DefaultRootWindow(d);
  x11rig::WindowSpec spec;
  spec.title = "Rig Window";
  spec.fill = 0x112233;
  spec.pid = 99;
  spec.x = 100;
  spec.y = 100;
  Window w = client.MakeWindow(spec);
  EXPECT_EQ(PixelAt(d, root, 150, 150), 0x112233u);
  client.Repaint(w, 0x445566);
  EXPECT_EQ(PixelAt(d, root, 150, 150), 0x445566u);
  client.Move(w, 400, 100);
  EXPECT_EQ(PixelAt(d, root, 150, 150), x11rig::kRootColor);
  EXPECT_EQ(CardinalProperty(d, w, "_NET_WM_PID", XA_CARDINAL), 99);

  client.SetActive(w);
  EXPECT_EQ(CardinalProperty(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW), static_cast<long>(w));
  client.PublishStacking(true);
  EXPECT_EQ(CardinalProperty(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW), static_cast<long>(w));

  Atom wm_state = XInternAtom(d, "WM_STATE", False);
  client.Iconify(w);
  EXPECT_EQ(CardinalProperty(d, w, "WM_STATE", wm_state), 3);
  XWindowAttributes attrs;
  ASSERT_TRUE(XGetWindowAttributes(d, w, &attrs));
  EXPECT_EQ(attrs.map_state, IsUnmapped);
  client.Map(w);
  EXPECT_EQ(CardinalProperty(d, w, "WM_STATE", wm_state), 1);

  client.MovePointer(1234, 567);
  Window r = 0;
  Window c = 0;
  int rx = 0;
  int ry = 0;
  int wx = 0;
  int wy = 0;
  unsigned mask = 0;
  ASSERT_TRUE(XQueryPointer(d, root, &r, &c, &rx, &ry, &wx, &wy, &mask));
  EXPECT_EQ(rx, 1234);
  EXPECT_EQ(ry, 567);
  client.SetRootCursor(XC_crosshair);  // a request the server accepts

  client.Destroy(w);
  platform::x11::ErrorTrap trap(d);
  XGetWindowAttributes(d, w, &attrs);
  EXPECT_EQ(trap.Sync(), BadWindow);
}

}  // namespace

namespace {

TEST(XvfbRig, WorkAreaIsPublishedOnTheRootAndReplaced) {
  x11rig::TestClient client;
  Display* d = client.display();
  auto read_area = [&] {
    std::vector<long> values;
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), 0, 16, False,
                           XA_CARDINAL, &actual, &format, &items, &after, &data) == Success &&
        data && format == 32) {
      const long* longs = reinterpret_cast<long*>(data);
      values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
  };
  client.SetWorkArea(0, 25, 1440, 875);
  EXPECT_EQ(read_area(), (std::vector<long>{0, 25, 1440, 875}));
  client.SetWorkArea(10, 0, 800, 600);
  EXPECT_EQ(read_area(), (std::vector<long>{10, 0, 800, 600}));
}

}  // namespace

namespace {

// Monitors as "name x,y WxH primary outputs", and the output's CRTC size.
std::vector<std::string> MonitorLines(Display* d) {
  std::vector<std::string> lines;
  int count = 0;
  XRRMonitorInfo* m = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  for (int i = 0; i < count; ++i) {
    char* name = XGetAtomName(d, m[i].name);
    lines.push_back(std::string(name) + " " + std::to_string(m[i].x) + "," + std::to_string(m[i].y) + " " +
                    std::to_string(m[i].width) + "x" + std::to_string(m[i].height) + " " +
                    std::to_string(m[i].primary) + " " + std::to_string(m[i].noutput));
    XFree(name);
  }
  if (m) XRRFreeMonitors(m);
  XRRScreenResources* res = XRRGetScreenResources(d, DefaultRootWindow(d));
  if (res && res->ncrtc > 0) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, res, res->crtcs[0]);
    if (crtc) lines.push_back("crtc " + std::to_string(crtc->width) + "x" + std::to_string(crtc->height));
    if (crtc) XRRFreeCrtcInfo(crtc);
  }
  if (res) XRRFreeScreenResources(res);
  return lines;
}

TEST(XvfbRig, OutputSizeAndMonitorsChangeAndAreSetUpAgain) {
  x11rig::TestClient client;
  Display* d = client.display();
  const std::vector<std::string> set_up = {"KV-LEFT 0,0 1920x1080 1 1", "KV-RIGHT 1920,0 1920x1080 0 0",
                                           "crtc 3840x1080"};
  ASSERT_EQ(MonitorLines(d), set_up);

  client.SetMonitor("KV-LEFT", 10, 20, 1280, 720, true, true);
  EXPECT_EQ(MonitorLines(d), (std::vector<std::string>{"KV-LEFT 10,20 1280x720 1 1", "KV-RIGHT 1920,0 1920x1080 0 0",
                                                       "crtc 3840x1080"}));
  client.DeleteClientMonitors();
  ASSERT_TRUE(client.SetOutputSize(1024, 768));
  const auto changed = MonitorLines(d);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_NE(changed[0].find(" 0,0 1024x768 1 1"), std::string::npos) << changed[0];
  EXPECT_EQ(changed[1], "crtc 1024x768");
  // A second time reuses the mode made the first time.
  ASSERT_TRUE(client.SetOutputSize(1024, 768));

  x11rig::XvfbEnvironment::Instance()->RestoreDisplays();
  EXPECT_EQ(MonitorLines(d), set_up);
}

}  // namespace
