#include "platform/system_version.h"

#include <gtest/gtest.h>

#include "testsupport/env_guard.h"
#include "x11rig/xvfb_environment.h"

namespace {

static auto* const kNoDisplay = ::testing::AddGlobalTestEnvironment(new x11rig::NoDisplayEnvironment);

TEST(SystemVersion, DefaultEnvironmentAndScopedOverride) {
  testsupport::EnvGuard env("PLATFORM_SYSTEM_VERSION", std::nullopt);
  EXPECT_EQ(platform::SystemVersion::Current(), (platform::SystemVersion{14, 0, 0}));
  {
    testsupport::EnvGuard set("PLATFORM_SYSTEM_VERSION", "13.6.1");
    EXPECT_EQ(platform::SystemVersion::Current(), (platform::SystemVersion{13, 6, 1}));
    platform::ScopedSystemVersion outer({12, 7, 6});
    EXPECT_EQ(platform::SystemVersion::Current(), (platform::SystemVersion{12, 7, 6}));
    {
      platform::ScopedSystemVersion inner({15, 1, 0});
      EXPECT_EQ(platform::SystemVersion::Current(), (platform::SystemVersion{15, 1, 0}));
    }
    EXPECT_EQ(platform::SystemVersion::Current(), (platform::SystemVersion{12, 7, 6}));
  }
  // A value that does not parse falls back to the default.
  testsupport::EnvGuard bad("PLATFORM_SYSTEM_VERSION", "fourteen");
  EXPECT_EQ(platform::SystemVersion::Current(), (platform::SystemVersion{14, 0, 0}));
}

TEST(SystemVersion, Parse) {
  struct Case {
    const char* text;
    bool ok;
    platform::SystemVersion v;
  } cases[] = {
      {"14", true, {14, 0, 0}},   {"14.2", true, {14, 2, 0}}, {"14.2.1", true, {14, 2, 1}},
      {"14.2.1.9", false, {}},    {"", false, {}},            {"1a.0", false, {}},
      {"14..1", false, {}},       {"-1.0", false, {}},
  };
  for (const auto& c : cases) {
    auto v = platform::SystemVersion::Parse(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (v && c.ok) { EXPECT_EQ(*v, c.v) << c.text; }
  }
}

}  // namespace
