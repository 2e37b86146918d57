#include <gtest/gtest.h>

#include "orrin/controller/controller.h"
#include "orrin/utils/resolution/mac/resulotion.h"
#include "platform/display_list.h"
#include "remote_input/server/data/processor/screen.h"
#include "x11rig/xvfb_environment.h"

namespace {

TEST(ResolutionX11, PrimaryMonitorInPixels) {
  platform::DisplayList::Set(nullptr);  // choose again, now that DISPLAY is set
  const auto displays = platform::DisplayList::Get()->Displays();
  ASSERT_EQ(displays.size(), 2u);
  using Size = std::pair<unsigned short, unsigned short>;
  EXPECT_EQ(kvs::utils::GetResolution(), Size(x11rig::kMonitorWidth, x11rig::kMonitorHeight));
  // The primary (left) monitor is the main one.
  const uint32_t main = platform::DisplayList::Get()->MainDisplayId();
  for (const auto& d : displays) {
    if (d.id == main) {
      EXPECT_EQ(d.name, x11rig::kLeftMonitorName);
    }
  }
}

// The controller gives remote input the main display's size.
TEST(ResolutionX11, ControllerSetsTheRemoteInputScreen) {
  platform::DisplayList::Set(nullptr);
  kvs::Controller controller("x11-uuid", 0);
  using Size = std::pair<uint16_t, uint16_t>;
  EXPECT_EQ(vexa::ril::Screen::GetInstance().GetSize(), Size(x11rig::kMonitorWidth, x11rig::kMonitorHeight));
}

}  // namespace
