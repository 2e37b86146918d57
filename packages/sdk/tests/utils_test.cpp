#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orrin/utils/os/unix/os.h"
#include "orrin/utils/permission/system_info.h"
#include "orrin/utils/pincode/pincode.h"
#include "orrin/utils/prevent_sleep/mac/prevent_sleep.h"
#include "orrin/utils/resolution/mac/resulotion.h"
#include "orrin/utils/string_utils/string_utils.h"
#include "orrin/utils/version/version.h"
#include "platform/display_list.h"
#include "platform/power_assertion.h"
#include "platform/system_version.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v2.h"
#include "x11rig/xvfb_environment.h"

namespace {

static auto* const kNoDisplay = ::testing::AddGlobalTestEnvironment(new x11rig::NoDisplayEnvironment);

TEST(ParsePinCode, EitherGenerationOrNothing) {
  std::string six;
  do {
    six = wispcode::Pin6Handler().GeneratePin("192.168.1.20", 7384);
  } while (six.find_first_of("ABCDEFGHJKLMNPQRSTUVWXYZ") == std::string::npos);
  std::string lower = six;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string eight = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7383);
  const wispcode::v2::PrivateIpTable all(true);
  std::string letters = wispcode::v2::AlphaCodeTable(true).At(all.IndexOf("10.20.30.40") * 22 + 5);
  if (letters.empty()) letters = wispcode::v2::AlphaCodeTable(true).At(all.IndexOf("10.20.30.40") * 22 + 6);
  const std::string digits =
      wispcode::v2::NumberCodeTable(6, true).At(wispcode::v2::PrivateIpCTable(true).IndexOf("192.168.7.9") * 11 + 10);

  struct Row {
    std::string code;
    std::string ip;
    uint16_t port;
  };
  const Row rows[] = {
      {six, "192.168.1.20", 7384},
      {eight, "127.0.0.1", 7383},
      {letters, "10.20.30.40", 7382},
      {digits, "192.168.7.9", 7382},
      {"", "", 0},
      {"ABCDE", "", 0},
      {lower, "", 0},
      {"HELLO!", "", 0},
  };
  for (const auto& row : rows) {
    const kvs::utils::AddressInfo info = kvs::utils::ParsePinCode(row.code);
    EXPECT_EQ(info.ip, row.ip) << row.code;
    EXPECT_EQ(info.port, row.port) << row.code;
  }
}

class SleepTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::PowerAssertions::Set(assertions_); }
  void TearDown() override {
    kvs::utils::RestoreDefaultSleepCategory();
    platform::PowerAssertions::Set(nullptr);
  }
  std::shared_ptr<platform::RecordingPowerAssertions> assertions_ =
      std::make_shared<platform::RecordingPowerAssertions>();
};

TEST_F(SleepTest, RepeatedPreventHoldsOneAssertionUntilRestore) {
  kvs::utils::PreventSystemSleep();
  kvs::utils::PreventSystemSleep();
  const auto held = assertions_->Held();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].type, "NoDisplaySleepAssertion");
  EXPECT_EQ(held[0].level, 255u);
  EXPECT_EQ(held[0].reason, "screen mirroring");
  EXPECT_EQ(assertions_->CreatedCount(), 1u);
  kvs::utils::RestoreDefaultSleepCategory();
  EXPECT_TRUE(assertions_->Held().empty());
  kvs::utils::RestoreDefaultSleepCategory();  // nothing held: nothing to do
  kvs::utils::PreventSystemSleep();
  EXPECT_EQ(assertions_->Held().size(), 1u);
  EXPECT_EQ(assertions_->CreatedCount(), 2u);
}

TEST_F(SleepTest, FailedReleaseKeepsTheAssertionForTheNextRestore) {
  kvs::utils::PreventSystemSleep();
  assertions_->InjectReleaseStatuses({-5});
  kvs::utils::RestoreDefaultSleepCategory();
  ASSERT_EQ(assertions_->Held().size(), 1u);
  kvs::utils::PreventSystemSleep();  // still held: no second one
  EXPECT_EQ(assertions_->CreatedCount(), 1u);
  kvs::utils::RestoreDefaultSleepCategory();
  EXPECT_TRUE(assertions_->Held().empty());
}

TEST_F(SleepTest, RacingPreventsCreateOneAssertion) {
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
      threads.emplace_back([&ready] {
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        kvs::utils::PreventSystemSleep();
      });
    }
    for (auto& t : threads) t.join();
    ASSERT_EQ(assertions_->Held().size(), 1u) << round;
    ASSERT_EQ(assertions_->CreatedCount(), static_cast<size_t>(round + 1));
    kvs::utils::RestoreDefaultSleepCategory();
  }
}

TEST(ProcessInfo, ComparesWithTheRunningSystem) {
  platform::ScopedSystemVersion version({13, 4, 1});
  struct Row {
    const char* version;
    int expected;
  };
  const Row rows[] = {
      {"13.4", 1},   {"13.4.1", 0}, {"14", -1},    {"13.4.2", -1}, {"13.5", -1},  {"12.9.9", 1},
      {"13.4.0", 1}, {"", 1},       {"abc", 1},    {"13.x.1", 1},  {"13..1", 1},  {"13.4.1.7", 0},
      {"13.4.1x", 1}, {"99999999999999.0", 1}, {"-13", 1}, {"14.", -1},
  };
  for (const auto& row : rows) EXPECT_EQ(kvs::utils::ProcessInfo::Compare(row.version), row.expected) << row.version;
  EXPECT_TRUE(kvs::utils::ProcessInfo::Available("11.0"));
  EXPECT_TRUE(kvs::utils::ProcessInfo::Available("13.4.1"));
  EXPECT_FALSE(kvs::utils::ProcessInfo::Available("13.4.2"));
  EXPECT_TRUE(kvs::utils::ProcessInfo::Equal("13.4.1"));
  EXPECT_FALSE(kvs::utils::ProcessInfo::Equal("13.4"));
}

TEST(ProcessInfo, SystemVersionIsLoggedOncePerProcess) {
  const auto result = testsupport::RunInChild({}, [] {
    platform::ScopedSystemVersion version({13, 4, 1});
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
      threads.emplace_back([] {
        for (int k = 0; k < 20; ++k) EXPECT_EQ(kvs::utils::ProcessInfo::Compare("13.4"), 1);
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(testsupport::GrepOwnLog("system_version = ").size(), 1u);
    EXPECT_EQ(testsupport::GrepOwnLog("system_version = 13.4.1").size(), 1u);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

class ResolutionTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::DisplayList::Set(displays_); }
  void TearDown() override { platform::DisplayList::Set(nullptr); }
  std::shared_ptr<platform::SimulatedDisplayList> displays_ = std::make_shared<platform::SimulatedDisplayList>();
};

TEST_F(ResolutionTest, MainDisplayInPixels) {
  using Size = std::pair<unsigned short, unsigned short>;
  EXPECT_EQ(kvs::utils::GetResolution(), Size(0, 0));
  platform::DisplayInfo main;
  main.id = 7;
  main.width = 1440;
  main.height = 900;
  main.scale = 2;
  displays_->Add(main);
  EXPECT_EQ(kvs::utils::GetResolution(), Size(2880, 1800));

  platform::DisplayInfo other;
  other.id = 9;
  other.x = 1440;
  other.width = 1365;
  other.height = 767;
  other.scale = 1.5;
  displays_->Add(other);
  EXPECT_EQ(kvs::utils::GetResolution(), Size(2880, 1800));
  displays_->SetMain(9);
  EXPECT_EQ(kvs::utils::GetResolution(), Size(2047, 1150));  // truncated
}

TEST(Os, SleepOfZeroReturnsAtOnce) {
  std::vector<std::chrono::milliseconds> sleeps;
  const auto previous = kvs::utils::SetSleepFunction([&sleeps](std::chrono::milliseconds d) { sleeps.push_back(d); });
  kvs::utils::MySleep(0);
  EXPECT_TRUE(sleeps.empty());
  kvs::utils::MySleep(25);
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0], std::chrono::milliseconds(25));
  kvs::utils::SetSleepFunction(previous);
}

TEST(Version, Name) { EXPECT_EQ(kvs::utils::GetVersionName(), "R.3.30.16.2-cc016a7"); }

TEST(StringUtils, Utf8ToUtf16Units) {
  const std::wstring hello = kvs::utils::ConvertToWString("h\xC3\xA9llo");
  EXPECT_EQ(hello, std::wstring({L'h', wchar_t(0xE9), L'l', L'l', L'o'}));
  EXPECT_EQ(kvs::utils::ConvertToWString("\xF0\x9F\x98\x80"), std::wstring({wchar_t(0xD83D), wchar_t(0xDE00)}));
  EXPECT_EQ(kvs::utils::ConvertToWString("\xE2\x82\xAC"), std::wstring(1, wchar_t(0x20AC)));
  EXPECT_EQ(kvs::utils::ConvertToWString(""), std::wstring());
  EXPECT_EQ(kvs::utils::ConvertToWString(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));

  const char* invalid[] = {
      "\xC3\x28",          // bad continuation
      "\x80",              // lone continuation
      "\xC0\xAF",          // overlong
      "\xE0\x80\x80",      // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xE2\x82",          // truncated
      "ok\xFF",
  };
  for (const char* text : invalid) {
    EXPECT_THROW(kvs::utils::ConvertToWString(text), std::range_error) << text;
  }
}

}  // namespace
