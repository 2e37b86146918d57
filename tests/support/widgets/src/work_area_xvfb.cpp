#include "testsupport/work_area_xvfb.h"

#include "x11rig/test_client.h"

// Xlib last: its macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace testsupport {

namespace {

// One primary monitor over the whole screen that claims the output, so
// clients that read monitors, outputs or CRTCs all see one 1440 x 900 screen.
void FitMonitors(Display* d) {
  Window root = DefaultRootWindow(d);
  XRRDeleteMonitor(d, root, XInternAtom(d, x11rig::kRightMonitorName, False));
  XRRDeleteMonitor(d, root, XInternAtom(d, x11rig::kLeftMonitorName, False));
  XSync(d, False);
  XRRScreenResources* res = XRRGetScreenResources(d, root);
  ASSERT_NE(res, nullptr);
  ASSERT_GE(res->noutput, 1) << "Xvfb has no RandR output";
  RROutput output = res->outputs[0];
  XRRMonitorInfo left{};
  left.name = XInternAtom(d, x11rig::kLeftMonitorName, False);
  left.primary = True;
  left.width = kWorkAreaScreenWidth;
  left.height = kWorkAreaScreenHeight;
  left.mwidth = kWorkAreaScreenWidth * 254 / 960;  // 96 dpi
  left.mheight = kWorkAreaScreenHeight * 254 / 960;
  left.noutput = 1;
  left.outputs = &output;
  XRRSetMonitor(d, root, &left);
  XRRFreeScreenResources(res);
  XSync(d, False);

  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, root, True, &count);
  ASSERT_EQ(count, 1) << "RandR monitors were not fitted";
  EXPECT_EQ(monitors[0].width, kWorkAreaScreenWidth);
  EXPECT_EQ(monitors[0].height, kWorkAreaScreenHeight);
  XRRFreeMonitors(monitors);
}

}  // namespace

void WorkAreaXvfb::SetUp() {
  x11rig::XvfbEnvironment::SetUp();
  if (::testing::Test::HasFatalFailure()) return;
  x11rig::TestClient client;
  FitMonitors(client.display());
  client.SetWorkArea(0, kWorkAreaTop, kWorkAreaScreenWidth, kWorkAreaScreenHeight - kWorkAreaTop);
}

WorkAreaXvfb* SharedWorkAreaXvfb() {
  static auto* const xvfb = new WorkAreaXvfb;
  static auto* const registered = ::testing::AddGlobalTestEnvironment(xvfb);
  (void)registered;
  return xvfb;
}

}  // namespace testsupport
