// Back-end choice by priority, Init and the environment.
#include "mac/wlan_factory.h"

#include <gtest/gtest.h>

#include "mac/apple80211_wlan_wifi.h"
#include "mac/corewlan_wifi.h"
#include "platform/system_version.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"

namespace {

using testsupport::EnvGuard;

struct FactoryCase {
  const char* name;
  platform::SystemVersion version;
  std::optional<std::string> use_apple80211;
  std::optional<std::string> use_corewlan;
  std::vector<std::string> lines;  // in order
  const char* chosen;              // empty: none
};

void PrintTo(const FactoryCase& c, std::ostream* os) { *os << c.name; }

class WlanFactoryEnvTest : public ::testing::TestWithParam<FactoryCase> {};

std::vector<std::string> FactoryLines() {
  std::vector<std::string> out;
  for (const auto& line : testsupport::ReadOwnLog()) {
    if (line.find("Create()]") == std::string::npos) continue;
    for (const char* text : {"fail to create Apple80211Wlan wifi", "fail to create CoreWlanWifi wifi",
                             "create Apple80211Wlan wifi", "create CoreWlanWifi wifi", "no wifi avaliable!!!"}) {
      const std::string t = text;
      if (line.size() >= t.size() && line.compare(line.size() - t.size(), t.size(), t) == 0) {
        out.push_back(t);
        break;
      }
    }
  }
  return out;
}

TEST_P(WlanFactoryEnvTest, ChoosesAndLogs) {
  const FactoryCase& c = GetParam();
  platform::ScopedSystemVersion version(c.version);
  EnvGuard apple("NETWORK_CONFIGURATION_USE_APPLE80211", c.use_apple80211);
  EnvGuard corewlan("NETWORK_CONFIGURATION_USE_COREWLAN", c.use_corewlan);
  auto wifi = WlanFactory().Create();
  if (std::string(c.chosen).empty()) {
    EXPECT_EQ(wifi, nullptr);
  } else {
    ASSERT_NE(wifi, nullptr);
    EXPECT_EQ(wifi->GetName(), c.chosen);
    EXPECT_NE(dynamic_cast<CoreWlanWifi*>(wifi.get()), nullptr);
  }
  EXPECT_EQ(FactoryLines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, WlanFactoryEnvTest,
    ::testing::Values(
        FactoryCase{"Old", {13, 5, 0}, std::nullopt, std::nullopt,
                    {"fail to create Apple80211Wlan wifi", "create CoreWlanWifi wifi"}, "CoreWlanWifi"},
        FactoryCase{"New", {14, 0, 0}, std::nullopt, std::nullopt, {"create CoreWlanWifi wifi"}, "CoreWlanWifi"},
        FactoryCase{"CoreWlanForced", {13, 5, 0}, std::nullopt, "1", {"create CoreWlanWifi wifi"}, "CoreWlanWifi"},
        FactoryCase{"BothSetPrivateEmpty", {14, 0, 0}, "", "1",
                    {"fail to create Apple80211Wlan wifi", "no wifi avaliable!!!"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WlanBuilders, PrioritiesFlipAtTheSameVersion) {
  CoreWlanWifi::Builder corewlan;
  Apple80211WlanWifi::Builder apple;
  EXPECT_EQ(corewlan.GetName(), "CoreWlanWifi");
  EXPECT_EQ(apple.GetName(), "Apple80211Wlan");
  {
    platform::ScopedSystemVersion version({13, 5, 0});
    EXPECT_EQ(corewlan.GetPriority(), 75);
    EXPECT_EQ(apple.GetPriority(), 100);
  }
  {
    platform::ScopedSystemVersion version({13, 5, 1});
    EXPECT_EQ(corewlan.GetPriority(), 100);
    EXPECT_EQ(apple.GetPriority(), 75);
  }
}

// A back end that records its life in a shared journal.
struct Journal {
  std::vector<std::string> events;
};

class FakeWifi : public Apple80211WlanWifi {
 public:
  FakeWifi(std::string name, bool init, Journal* journal) : name_(std::move(name)), init_(init), journal_(journal) {
    journal_->events.push_back("build " + name_);
  }
  ~FakeWifi() override { journal_->events.push_back("destroy " + name_); }
  bool Init() override {
    journal_->events.push_back("init " + name_);
    return init_;
  }
  std::string GetName() override { return name_; }

 private:
  std::string name_;
  bool init_;
  Journal* journal_;
};

class FakeBuilder : public WifiInterface::IBuilder {
 public:
  FakeBuilder(std::string name, int priority, bool init, Journal* journal)
      : name_(std::move(name)), priority_(priority), init_(init), journal_(journal) {}
  std::string GetName() override { return name_; }
  int GetPriority() override { return priority_; }
  std::unique_ptr<WifiInterface> Build() override { return std::make_unique<FakeWifi>(name_, init_, journal_); }

 private:
  std::string name_;
  int priority_;
  bool init_;
  Journal* journal_;
};

TEST(WlanFactoryBuilders, HighestFirstFailedInitDestroyedBeforeNextNegativeNeverBuilt) {
  Journal journal;
  WlanFactory factory({std::make_shared<FakeBuilder>("low", 10, true, &journal),
                       std::make_shared<FakeBuilder>("never", -1, true, &journal),
                       std::make_shared<FakeBuilder>("high", 50, false, &journal),
                       std::make_shared<FakeBuilder>("mid", 20, true, &journal)});
  auto wifi = factory.Create();
  ASSERT_NE(wifi, nullptr);
  EXPECT_EQ(wifi->GetName(), "mid");
  EXPECT_EQ(journal.events,
            (std::vector<std::string>{"build high", "init high", "destroy high", "build mid", "init mid"}));
  EXPECT_EQ(testsupport::GrepOwnLog("fail to create high wifi").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("create mid wifi").size(), 1u);
}

TEST(WlanFactoryBuilders, OnlyNegativePrioritiesGiveNothingUnbuilt) {
  Journal journal;
  WlanFactory factory({std::make_shared<FakeBuilder>("a", -1, true, &journal),
                       std::make_shared<FakeBuilder>("b", -5, true, &journal)});
  EXPECT_EQ(factory.Create(), nullptr);
  EXPECT_TRUE(journal.events.empty());
}

TEST(WlanFactoryBuilders, EveryInitFailingLogsNoWifi) {
  Journal journal;
  WlanFactory factory({std::make_shared<FakeBuilder>("a", 3, false, &journal),
                       std::make_shared<FakeBuilder>("b", 2, false, &journal)});
  EXPECT_EQ(factory.Create(), nullptr);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"build a", "init a", "destroy a", "build b", "init b",
                                                      "destroy b"}));
  EXPECT_EQ(testsupport::GrepOwnLog("no wifi avaliable!!!").size(), 1u);
}

}  // namespace
