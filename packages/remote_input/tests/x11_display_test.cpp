#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/touch_display.h"
#include "testsupport/wait.h"
#include "x11rig/test_client.h"  // Xlib after gtest: its macros clash
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include "x11rig/xvfb_environment.h"

namespace {

auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

TEST(X11DisplayTest, BothMonitorsWithBoundsThePrimaryAsMainAndTheMainAsTarget) {
  auto list = platform::MakeX11DisplayList();
  ASSERT_TRUE(list);
  const auto displays = list->Displays();
  ASSERT_EQ(displays.size(), 2u);
  const auto left = std::find_if(displays.begin(), displays.end(),
                                 [](const auto& d) { return d.name == x11rig::kLeftMonitorName; });
  const auto right = std::find_if(displays.begin(), displays.end(),
                                  [](const auto& d) { return d.name == x11rig::kRightMonitorName; });
  ASSERT_NE(left, displays.end());
  ASSERT_NE(right, displays.end());
  EXPECT_EQ(std::make_pair(left->x, left->y), std::make_pair(0, 0));
  EXPECT_EQ(std::make_pair(right->x, right->y), std::make_pair(x11rig::kMonitorWidth, 0));
  for (const auto& d : displays) {
    EXPECT_EQ(d.width, x11rig::kMonitorWidth);
    EXPECT_EQ(d.height, x11rig::kMonitorHeight);
    ASSERT_TRUE(d.information);
    EXPECT_EQ(d.information->vendor_id, 0u);
  }
  EXPECT_EQ(list->MainDisplayId(), left->id);

  auto previous = platform::DisplayList::Set(list);
  EXPECT_EQ(vexa::ril::ChooseTouchTargetDisplay(), left->id);
  MACTouchInputAdaptor adaptor(std::make_shared<platform::RecordingPointerEvents>(), list);
  adaptor.SetDisplayID(vexa::ril::ChooseTouchTargetDisplay());
  EXPECT_EQ(adaptor.screenRect().width, x11rig::kMonitorWidth);
  EXPECT_EQ(adaptor.screenRect().x, 0);
  platform::DisplayList::Set(previous);
}

TEST(X11DisplayTest, AddedAndRemovedMonitorsReachTheListeners) {
  auto list = platform::MakeX11DisplayList(std::chrono::milliseconds(50));
  ASSERT_TRUE(list);
  std::mutex mutex;
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  const uint64_t token = list->AddReconfigurationListener([&](uint32_t id, uint32_t flags) {
    std::lock_guard<std::mutex> lock(mutex);
    seen.emplace_back(id, flags);
  });
  auto has = [&](uint32_t id, uint32_t flags) {
    std::lock_guard<std::mutex> lock(mutex);
    return std::find(seen.begin(), seen.end(), std::make_pair(id, flags)) != seen.end();
  };
  x11rig::TestClient client;
  const uint32_t extra = static_cast<uint32_t>(XInternAtom(client.display(), "KV-EXTRA", False));
  client.SetMonitor("KV-EXTRA", 3840, 0, 1280, 720);
  ASSERT_TRUE(testsupport::WaitFor([&] { return has(extra, platform::kDisplayAddFlag); }));
  client.DeleteMonitor("KV-EXTRA");
  client.Sync();
  ASSERT_TRUE(testsupport::WaitFor([&] { return has(extra, platform::kDisplayRemoveFlag); }));
  list->RemoveReconfigurationListener(token);
  std::lock_guard<std::mutex> lock(mutex);
  // Nothing about the two monitors that stayed.
  for (const auto& [id, flags] : seen) EXPECT_EQ(id, extra);
}

// A monitor on the server's output whose EDID says vendor 8183 (0x1FF7)
// and names the product.
TEST(X11DisplayTest, VendorAndNameComeFromTheOutputsEdid) {
  x11rig::TestClient client;
  Display* dpy = client.display();
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy, DefaultRootWindow(dpy));
  ASSERT_TRUE(res);
  ASSERT_GT(res->noutput, 0);
  RROutput output = res->outputs[0];
  XRRFreeScreenResources(res);
  unsigned char edid[128] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x1F, 0xF7};
  const unsigned char name[18] = {0, 0, 0, 0xFC, 0, 'E', 'x', 't', 'e', 'n', 'd', 'D', 'i', 's', 'p', 'l', 'a', 'y'};
  std::copy(name, name + 18, edid + 72);
  XRRChangeOutputProperty(dpy, output, XInternAtom(dpy, "EDID", False), XA_INTEGER, 8, PropModeReplace, edid,
                          sizeof(edid));
  XRRMonitorInfo info{};
  info.name = XInternAtom(dpy, "KV-EDID", False);
  info.x = 3840;
  info.width = 800;
  info.height = 600;
  info.mwidth = 200;
  info.mheight = 150;
  info.noutput = 1;
  info.outputs = &output;
  XRRSetMonitor(dpy, DefaultRootWindow(dpy), &info);
  client.Sync();

  auto list = platform::MakeX11DisplayList();
  ASSERT_TRUE(list);
  auto info_of = list->Information(static_cast<uint32_t>(info.name));
  ASSERT_TRUE(info_of);
  EXPECT_EQ(info_of->vendor_id, 8183u);
  EXPECT_EQ(info_of->product_names["en_US"], "ExtendDisplay");
  auto previous = platform::DisplayList::Set(list);
  EXPECT_EQ(vexa::ril::ChooseTouchTargetDisplay(), static_cast<uint32_t>(info.name));
  platform::DisplayList::Set(previous);
  client.DeleteMonitor("KV-EDID");
}

// Each change of the main display, made through RandR on another
// connection, is in the very next MainDisplay read, which agrees with a full
// read of the monitors.
class X11MainDisplayTest : public ::testing::Test {
 protected:
  // Earlier cases in this process may have left other monitors.
  void SetUp() override { x11rig::XvfbEnvironment::Instance()->RestoreDisplays(); }
  void TearDown() override { x11rig::XvfbEnvironment::Instance()->RestoreDisplays(); }
};

TEST_F(X11MainDisplayTest, NextReadFollowsEachChange) {
  using x11rig::kLeftMonitorName;
  using x11rig::kRightMonitorName;
  struct Step {
    const char* what;
    std::function<void(x11rig::TestClient&)> change;
    const char* name;  // null: the output's automatic monitor
    int x, y, width, height;
  };
  const Step steps[] = {
      {"as set up", [](auto&) {}, kLeftMonitorName, 0, 0, 1920, 1080},
      {"main monitor resized",
       [](auto& c) { c.SetMonitor(kLeftMonitorName, 0, 0, 1280, 720, true, true); }, kLeftMonitorName,
       0, 0, 1280, 720},
      {"main monitor moved",
       [](auto& c) { c.SetMonitor(kLeftMonitorName, 200, 100, 1280, 720, true, true); },
       kLeftMonitorName, 200, 100, 1280, 720},
      {"another monitor made primary",
       [](auto& c) { c.SetMonitor(kRightMonitorName, 0, 0, 1600, 900, true); }, kRightMonitorName, 0, 0,
       1600, 900},
      {"client monitors deleted", [](auto& c) { c.DeleteClientMonitors(); }, nullptr, 0, 0, 3840, 1080},
      {"output mode changed", [](auto& c) { ASSERT_TRUE(c.SetOutputSize(1024, 768)); }, nullptr, 0, 0, 1024, 768},
      {"output mode changed back", [](auto& c) { ASSERT_TRUE(c.SetOutputSize(3840, 1080)); }, nullptr, 0, 0, 3840, 1080},
  };
  auto list = platform::MakeX11DisplayList();
  ASSERT_TRUE(list);
  x11rig::TestClient client;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(client);
    if (HasFatalFailure()) return;
    const auto main = list->MainDisplay();
    ASSERT_TRUE(main);
    if (step.name) {
      EXPECT_EQ(main->name, step.name);
    }
    EXPECT_EQ(std::vector<int>({main->x, main->y, main->width, main->height}),
              std::vector<int>({step.x, step.y, step.width, step.height}));
    const auto full = list->Find(list->MainDisplayId());
    ASSERT_TRUE(full);
    EXPECT_EQ(main->id, full->id);
    EXPECT_EQ(main->name, full->name);
    EXPECT_EQ(std::vector<int>({main->x, main->y, main->width, main->height}),
              std::vector<int>({full->x, full->y, full->width, full->height}));
    // Read again with nothing changed: the same display.
    const auto again = list->MainDisplay();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, main->id);
    EXPECT_EQ(again->width, main->width);
  }
}

}  // namespace
