#include "platform/power_assertion.h"

#include <gtest/gtest.h>

#include "testsupport/env_guard.h"

namespace {

using platform::kPowerAssertionSuccess;
using platform::RecordingPowerAssertions;

TEST(PowerAssertions, RecordingBackEndIsChosenAndReplaceable) {
  platform::PowerAssertions::Set(nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<RecordingPowerAssertions>(platform::PowerAssertions::Get()));
  auto own = std::make_shared<RecordingPowerAssertions>();
  platform::PowerAssertions::Set(own);
  EXPECT_EQ(platform::PowerAssertions::Get(), own);
  platform::PowerAssertions::Set(nullptr);
  {
    testsupport::EnvGuard off("PLATFORM_DISABLE_RECORDING_POWER_ASSERTIONS", "1");
    EXPECT_EQ(platform::PowerAssertions::Get(), nullptr);
  }
  platform::PowerAssertions::Set(nullptr);
}

TEST(PowerAssertions, HoldsUntilReleasedAndInjectedFailuresKeepTheAssertion) {
  RecordingPowerAssertions assertions;
  uint32_t first = 0;
  uint32_t second = 0;
  ASSERT_EQ(assertions.Create("NoDisplaySleepAssertion", 255, "screen mirroring", &first), kPowerAssertionSuccess);
  ASSERT_EQ(assertions.Create("PreventUserIdleSystemSleep", 255, "other", &second), kPowerAssertionSuccess);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  auto held = assertions.Held();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].id, first);
  EXPECT_EQ(held[0].type, "NoDisplaySleepAssertion");
  EXPECT_EQ(held[0].level, 255u);
  EXPECT_EQ(held[0].reason, "screen mirroring");

  assertions.InjectReleaseStatuses({-77});
  EXPECT_EQ(assertions.Release(first), -77);
  EXPECT_EQ(assertions.Held().size(), 2u);
  EXPECT_EQ(assertions.Release(first), kPowerAssertionSuccess);
  EXPECT_EQ(assertions.Release(first), platform::kPowerAssertionNotFound);
  ASSERT_EQ(assertions.Held().size(), 1u);
  EXPECT_EQ(assertions.Held()[0].id, second);
  EXPECT_EQ(assertions.CreatedCount(), 2u);
}

TEST(PowerAssertions, BadCreateLeavesTheIdAlone) {
  RecordingPowerAssertions assertions;
  uint32_t id = 42;
  EXPECT_EQ(assertions.Create("", 255, "x", &id), platform::kPowerAssertionBadArgument);
  EXPECT_EQ(id, 42u);
  EXPECT_EQ(assertions.Create("NoDisplaySleepAssertion", 255, "x", nullptr), platform::kPowerAssertionBadArgument);
  EXPECT_TRUE(assertions.Held().empty());
}

}  // namespace
