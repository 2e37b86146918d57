// Its own binary: the system version is logged once per process, so the
// check needs a process in which nothing has compared versions yet.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "VideoSource/platform/macos/platform.h"
#include "platform/system_version.h"
#include "testsupport/log_file.h"
#include "no_display.h"
#include "x11rig/xvfb_environment.h"

namespace {

TEST(Version, SystemVersionIsLoggedOncePerProcess) {
  platform::ScopedSystemVersion version({14, 2, 1});
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([] {
      for (int k = 0; k < 50; ++k) EXPECT_EQ(videosource::Compare("13.0"), 1);
    });
  }
  for (auto& t : threads) t.join();
  auto lines = testsupport::GrepOwnLog("system_version = ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("system_version = 14.2.1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("[VIDEO_SOURCE:platform.cpp:"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("operator()()"), std::string::npos) << lines[0];
}

}  // namespace
