// The driver guard with the real camera and speaker driver managers over the
// fake computer of driver_testing; each scenario in a process of its own, as
// the managers keep process-wide state.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "driver_testing/driver_fixture.h"
#include "orrin/utils/driver/driver_manager.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"

namespace {

using driver_testing::DriverFixture;
using driver_testing::DriverState;

size_t GuardLogLines(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    if (line.find("\"Orrin\"") != std::string::npos) ++n;
  }
  return n;
}

void InChild(const std::function<void()>& body) {
  const auto r = testsupport::RunInChild({}, body);
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST(DriverGuardTest, BothCurrentInstallNothing) {
  InChild([] {
    DriverFixture fixture;
    kvs::utils::DriverManager guard;
    guard.InstallDriverIfNeed();
    EXPECT_EQ(GuardLogLines("drivers has installed"), 1u);
    EXPECT_EQ(GuardLogLines("Install driver if Need"), 0u);
    EXPECT_TRUE(fixture.auth()->runs().empty());
    EXPECT_EQ(fixture.auth()->prompt_count(), 0);
    EXPECT_EQ(fixture.ActivationRequests(), 0u);
  });
}

TEST(DriverGuardTest, OnlyCameraOutdatedActivatesIt) {
  InChild([] {
    DriverFixture fixture(DriverState{true, false});
    kvs::utils::DriverManager guard;
    guard.InstallDriverIfNeed();
    EXPECT_EQ(GuardLogLines("drivers has installed"), 0u);
    EXPECT_EQ(GuardLogLines("Install driver if Need"), 1u);
    EXPECT_EQ(fixture.SpeakerInstallRuns(), 0u);
    EXPECT_EQ(GuardLogLines("should install audio driver"), 0u);
    EXPECT_EQ(fixture.ActivationRequests(), 1u);
    EXPECT_EQ(GuardLogLines("should install camera driver, install ret = true"), 1u);
  });
}

TEST(DriverGuardTest, BothOutdatedInstallSpeakerThenCamera) {
  InChild([] {
    DriverFixture fixture(DriverState{false, false});
    kvs::utils::DriverManager guard;
    guard.InstallDriverIfNeed();
    EXPECT_EQ(fixture.SpeakerInstallRuns(), 1u);
    EXPECT_EQ(GuardLogLines("should install audio driver, install ret = true"), 1u);
    EXPECT_EQ(fixture.ActivationRequests(), 1u);
    EXPECT_EQ(GuardLogLines("should install camera driver, install ret = true"), 1u);
  });
}

TEST(DriverGuardTest, CancelledSpeakerInstallKeepsTheCameraAlone) {
  InChild([] {
    DriverFixture fixture(DriverState{false, false});
    fixture.auth()->ScriptPrompt(platform::kAuthorizationCanceled);
    kvs::utils::DriverManager guard;
    guard.InstallDriverIfNeed();
    EXPECT_EQ(GuardLogLines("should install audio driver, install ret = false"), 1u);
    const auto stop = testsupport::GrepOwnLog("stop install driver");
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_NE(stop[0].find("[E]"), std::string::npos);
    EXPECT_EQ(GuardLogLines("should install camera driver"), 0u);
    EXPECT_EQ(fixture.ActivationRequests(), 0u);
  });
}

TEST(DriverGuardTest, SecondCallDuringAnInstallReturnsAtOnce) {
  InChild([] {
    DriverFixture fixture(DriverState{false, false});
    kvs::utils::DriverManager guard;
    fixture.auth()->HoldPrompts(true);
    auto first = std::async(std::launch::async, [&guard] { guard.InstallDriverIfNeed(); });
    ASSERT_TRUE(fixture.auth()->WaitForHeldPrompt());
    // The first call is held inside its speaker install.
    guard.InstallDriverIfNeed();
    EXPECT_EQ(GuardLogLines("other thread run install driver, exit"), 1u);
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    fixture.auth()->HoldPrompts(false);
    first.get();
    EXPECT_EQ(GuardLogLines("Install driver if Need"), 1u);
    EXPECT_EQ(GuardLogLines("should install audio driver, install ret = true"), 1u);
    EXPECT_EQ(GuardLogLines("should install camera driver, install ret = true"), 1u);
    EXPECT_EQ(fixture.ActivationRequests(), 1u);
  });
}

}  // namespace
