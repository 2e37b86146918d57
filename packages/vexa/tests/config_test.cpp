#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "vexa/base/config.h"
#include "vexa/base/version.h"

using vexa::v1::Config;

namespace {

TEST(ConfigTest, DefaultPortRangeBeforeAnySet) {
  // A fresh process: no range has been set in it.
  const auto result = testsupport::RunInChild({}, [] {
    const auto range = Config::GetPortRange();
    EXPECT_EQ(range.first, 7386);
    EXPECT_EQ(range.second, 7435);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

struct PortCase {
  uint16_t low;
  uint16_t high;
  bool accepted;
};

TEST(ConfigTest, PortRangeValidation) {
  const PortCase cases[] = {
      {1025, 1049, true}, {0, 0, true},        {1024, 2000, false}, {2000, 1999, false},
      {1025, 1048, false}, {0, 100, false},    {65000, 65535, true}, {100, 0, false},
  };
  ASSERT_TRUE(Config::SetPortRange({30000, 30100}));
  auto expected = Config::GetPortRange();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + "," + std::to_string(c.high));
    EXPECT_EQ(Config::SetPortRange({c.low, c.high}), c.accepted);
    if (c.accepted) {
      EXPECT_FALSE(testsupport::GrepOwnLog("Set port range (" + std::to_string(c.low) + "," +
                                           std::to_string(c.high) + ")")
                       .empty());
      if (c.low == 0 && c.high == 0) {
        expected = {0, 0};
      } else {
        expected = {static_cast<uint16_t>(c.low + 4), c.high};
      }
    } else {
      EXPECT_FALSE(testsupport::GrepOwnLog("Fail to set port range [" + std::to_string(c.low) + ", " +
                                           std::to_string(c.high) + "]")
                       .empty());
    }
    // A refused range keeps the stored one.
    EXPECT_EQ(Config::GetPortRange(), expected);
  }
}

TEST(ConfigTest, Defaults) {
  const std::vector<std::string> methods{"aes-128-ctr-pkcs7", "aes-128-cbc", "aes-128-ctr", "sm4-128-cbc"};
  EXPECT_EQ(Config::GetSupportedEncryptMethods(), methods);
  EXPECT_EQ(Config::GetSocketType(), 0);
  EXPECT_TRUE(Config::IsReconnectionEnabled());
  EXPECT_TRUE(Config::IsMultiPathEnabled());
  EXPECT_EQ(Config::GetUsername(), "");
  EXPECT_EQ(Config::GetBrandInfo(), nullptr);
  EXPECT_FALSE(static_cast<bool>(Config::GetBrandChecker()));
  EXPECT_EQ(Config::GetBindIp(), "");
}

TEST(ConfigTest, BindIpAcceptsDottedIpv4AndEmpty) {
  Config::SetBindIp("127.0.0.2");
  EXPECT_EQ(Config::GetBindIp(), "127.0.0.2");
  EXPECT_FALSE(testsupport::GrepOwnLog("Set bind ip to 127.0.0.2").empty());
  Config::SetBindIp("");
  EXPECT_EQ(Config::GetBindIp(), "");
}

TEST(ConfigTest, BindIpRefusesOtherTextAndKeepsTheStoredOne) {
  Config::SetBindIp("127.0.0.3");
  const size_t stored_lines = testsupport::GrepOwnLog("Set bind ip to").size();
  const char* bad[] = {"localhost", "127.0.0", "256.1.1.1", "::1", " 127.0.0.1", "127.0.0.1; rm -rf /", "1.2.3.4.5"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Config::SetBindIp(text);
    EXPECT_EQ(Config::GetBindIp(), "127.0.0.3");
  }
  EXPECT_EQ(testsupport::GrepOwnLog("Set bind ip to").size(), stored_lines);
  EXPECT_GE(testsupport::GrepOwnLog("Refuse to set bind ip to").size(), std::size(bad));
}

TEST(ConfigTest, ConcurrentSettersAndGetters) {
  ASSERT_TRUE(Config::SetPortRange({2000, 3000}));
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) {
        Config::SetBindIp(t == 0 ? "127.0.0.1" : "");
        Config::SetPortRange({static_cast<uint16_t>(2000 + (i % 100)), 3000});
      }
    });
  }
  for (int t = 0; t < 2; ++t) {
    readers.emplace_back([&stop] {
      while (!stop) {
        const std::string ip = Config::GetBindIp();
        EXPECT_TRUE(ip.empty() || ip == "127.0.0.1");
        const auto range = Config::GetPortRange();
        EXPECT_EQ(range.second, 3000);
        Config::GetSupportedEncryptMethods();
      }
    });
  }
  for (auto& th : writers) th.join();
  stop = true;
  for (auto& th : readers) th.join();
}

TEST(ConfigTest, PidAndSleep) {
  EXPECT_EQ(vexa::GetPid(), static_cast<int>(::getpid()));
  const auto start = std::chrono::steady_clock::now();
  vexa::v1::SleepFor(20);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(VersionTest, NameAndMajor) {
  EXPECT_EQ(vexa::GetVersionName(), "R.5.20.12-2264cd");
  EXPECT_EQ(vexa::GetMajorVersion(), 5);
}

TEST(VersionTest, ParsedParts) {
  const vexa::Version v = vexa::ParseVersion();
  EXPECT_EQ(v.release, 'R');
  EXPECT_EQ(v.major, 5);
  EXPECT_EQ(v.minor, 20);
  EXPECT_EQ(v.patch, 12);
  EXPECT_EQ(v.build, -1);
}

TEST(VersionTest, LineWrittenOnceFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(vexa::GetMajorVersion(), 5);
        EXPECT_EQ(vexa::GetVersionName(), "R.5.20.12-2264cd");
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(testsupport::GrepOwnLog("Version R, 5, 20, 12, -1").size(), 1u);
}

}  // namespace
