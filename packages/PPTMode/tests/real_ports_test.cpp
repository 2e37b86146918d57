// The fixed port lists on 127.0.0.1: a panel on the first X5 port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "PPTMode/ppt_mode_controller.h"
#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "platform/window_list.h"
#include "testpeer/presentation_panel.h"
#include "testsupport/log_file.h"

namespace {

TEST(RealPortsTest, PortZeroReachesAPanelOn6581WithX5) {
  std::unique_ptr<testpeer::PresentationPanel> panel;
  try {
    testpeer::PresentationPanel::Options options;
    options.port = 6581;
    panel = std::make_unique<testpeer::PresentationPanel>(testpeer::PresentationPanel::Protocol::kX5, options);
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "127.0.0.1:6581 is taken";
  }
  auto old_windows = platform::WindowList::Set(std::make_shared<platform::SimulatedWindowList>());
  auto old_displays = platform::DisplayList::Set(std::make_shared<platform::SimulatedDisplayList>());
  {
    ppt::PPTModeController controller("127.0.0.1", ppt::GetPPTModeSettings(),
                                      std::make_shared<platform::RecordingPointerEvents>());
    controller.StartRun(0);
    ASSERT_TRUE(panel->WaitFor([&] {
      const auto frames = panel->X5Frames();
      return !frames.empty() && frames[0].kind == 2;
    }));
    controller.StopRun();
  }
  EXPECT_FALSE(testsupport::GrepOwnLog("ppt connect port:6581").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("ppt use protocol x5").empty());
  platform::WindowList::Set(old_windows);
  platform::DisplayList::Set(old_displays);
}

}  // namespace
