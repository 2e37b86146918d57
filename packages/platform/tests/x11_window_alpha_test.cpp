// Window opacity from _NET_WM_WINDOW_OPACITY, and running applications from
// WM_CLASS and _NET_ACTIVE_WINDOW, on the rig's Xvfb.
#include <gtest/gtest.h>

#include <memory>

#include "platform/window_list.h"
#include "x11rig/test_client.h"

namespace {

// The binary's Xvfb is registered by capture_x11_test.cpp.

TEST(X11WindowAlpha, OpacityPropertyAndActiveApplication) {
  x11rig::TestClient client;
  auto window_spec = x11rig::WindowSpec::Filled("opaque", 10, 10, 100, 100, 0xff0000, 501);
  window_spec.wm_instance = "com.example.opaque";
  window_spec.wm_class = "Opaque";
  const Window opaque = client.MakeWindow(window_spec);
  window_spec.title = "faded";
  window_spec.pid = 502;
  window_spec.wm_instance = "com.example.faded";
  const Window faded = client.MakeWindow(window_spec);
  client.SetOpacity(faded, 0x80000000u);
  window_spec.title = "clear";
  window_spec.pid = 503;
  window_spec.wm_instance = "com.example.clear";
  const Window clear = client.MakeWindow(window_spec);
  client.SetOpacity(clear, 0);
  client.SetActive(faded);

  auto list = platform::MakeX11WindowList();
  ASSERT_TRUE(list);
  const struct {
    Window window;
    double alpha;
  } cases[] = {{opaque, 1.0}, {faded, 0x80000000u / 4294967295.0}, {clear, 0.0}};
  for (const auto& c : cases) {
    auto info = list->Describe(static_cast<uint32_t>(c.window));
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->alpha, c.alpha) << info->title;
  }

  auto old = platform::WindowList::Set(list);
  int seen = 0;
  for (const auto& app : platform::RunningApplications()) {
    if (app.bundle_id == "com.example.faded") {
      ++seen;
      EXPECT_TRUE(app.active);
      EXPECT_EQ(app.pid, 502u);
    } else if (app.bundle_id == "com.example.opaque" || app.bundle_id == "com.example.clear") {
      ++seen;
      EXPECT_FALSE(app.active);
    }
  }
  EXPECT_EQ(seen, 3);
  platform::WindowList::Set(old);
  for (Window w : {opaque, faded, clear}) client.Destroy(w);
}

}  // namespace
