// Binding the framework at load: each case runs this binary again as a child
// with one inner case and the framework path set, and reads what it printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "mac/aer_wifi_client.h"
#include "mac/apple80211_binding.h"
#include "mac/apple80211_wlan_wifi.h"
#include "mac/wlan_factory.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"

namespace {

constexpr const char* kInner = "APPLE80211_BINDING_INNER";
constexpr const char* kDefaultPath = "/System/Library/PrivateFrameworks/Apple80211.framework/Versions/A/Apple80211";

#define INNER_ONLY() \
  if (!std::getenv(kInner)) GTEST_SKIP() << "runs in a child of the binding cases"

// Every forwarding function while unbound.
void ExpectEveryForwarderUnsupported() {
  Apple80211Ref ref = nullptr;
  plist_t out = nullptr;
  EXPECT_EQ(Apple80211Open(&ref), -3903);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(Apple80211Close(nullptr), -3903);
  EXPECT_EQ(Apple80211BindToInterface(nullptr, nullptr), -3903);
  EXPECT_EQ(Apple80211Scan(nullptr, &out, nullptr), -3903);
  EXPECT_EQ(Apple80211Associate(nullptr, nullptr, nullptr), -3903);
  EXPECT_EQ(Apple80211Set(nullptr, 24, 1, nullptr), -3903);
  EXPECT_STREQ(Apple80211ErrToStr(-3905), "");
  EXPECT_EQ(Apple80211GetIfListCopy(nullptr, &out), -3903);
  EXPECT_EQ(Apple80211EventMonitoringInit(nullptr, nullptr, nullptr, nullptr), -3903);
  EXPECT_EQ(Apple80211StartMonitoringEvent(nullptr, 1), -3903);
  EXPECT_EQ(out, nullptr);
}

TEST(Apple80211BindingInner, Unbound) {
  INNER_ONLY();
  EXPECT_FALSE(ZENTOR80211Init());
  ExpectEveryForwarderUnsupported();
  // An absent framework is a debug line of the log, written once.
  const auto absent = testsupport::GrepOwnLog("Apple80211: Failed to open ");
  if (std::getenv("APPLE80211_BINDING_ABSENT")) {
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_NE(absent[0].find("[D]"), std::string::npos) << absent[0];
    EXPECT_NE(absent[0].find(std::string(std::getenv("APPLE80211_BINDING_ABSENT")) + " for symbols"), std::string::npos)
        << absent[0];
  } else {
    EXPECT_TRUE(absent.empty());
  }

  // The client refuses to open; the back end fails and the factory passes on.
  int calls = 0;
  NSError seen;
  auto client = AERWiFiClient::initWithErrorHandler([&](const NSError& e) {
    ++calls;
    seen = e;
  });
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.domain, "CWErrorDomain");
  EXPECT_EQ(seen.code, 16097);
  EXPECT_EQ(seen.description, "");
  Apple80211WlanWifi wifi;
  EXPECT_FALSE(wifi.Init());
  EXPECT_EQ(testsupport::GrepOwnLog("init finished").size(), 1u);
  EXPECT_TRUE(testsupport::GrepOwnLog("init error(").empty());  // an empty description is not logged
  auto chosen = WlanFactory().Create();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->GetName(), "CoreWlanWifi");
}

TEST(Apple80211BindingInner, Bound) {
  INNER_ONLY();
  EXPECT_TRUE(ZENTOR80211Init());
  Apple80211Ref ref = nullptr;
  ASSERT_EQ(Apple80211Open(&ref), 0);
  EXPECT_NE(ref, nullptr);
  EXPECT_EQ(Apple80211Close(ref), 0);
  EXPECT_STRNE(Apple80211ErrToStr(-3905), "");
}

struct BindingCase {
  const char* name;
  std::string path;  // empty: the default path
  const char* inner;
  std::vector<std::string> failed_lines;  // standard output lines "failed: ..."
  std::string err_line;                   // expected on standard error; empty: no "Apple80211:" line there
  bool load_line;                         // whether "load symbols" is logged at all
  std::string absent_path;                // the framework path the log names as absent
};

void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class Apple80211BindingTest : public ::testing::TestWithParam<BindingCase> {};

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

TEST_P(Apple80211BindingTest, BindsOnceAtLoad) {
  if (std::getenv(kInner)) GTEST_SKIP();
  const BindingCase& c = GetParam();
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
  auto child = testsupport::ChildProcess::Spawn(
      {"env", std::string(kInner) + "=1", "NETWORK_CONFIGURATION_APPLE80211_PATH=" + c.path,
       c.absent_path.empty() ? "APPLE80211_BINDING_PRESENT=1" : "APPLE80211_BINDING_ABSENT=" + c.absent_path, self,
       std::string("--gtest_filter=Apple80211BindingInner.") + c.inner});
  ASSERT_GT(child->pid(), 0);
  const auto& result = child->Wait();
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
  EXPECT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
  EXPECT_EQ(LinesStartingWith(result.out, "failed: "), c.failed_lines);
  if (c.err_line.empty()) {
    EXPECT_TRUE(LinesStartingWith(result.err, "Apple80211:").empty()) << result.err;
  } else {
    EXPECT_EQ(LinesStartingWith(result.err, c.err_line).size(), 1u) << result.err;
  }
  EXPECT_EQ(LinesStartingWith(result.err, "Apple80211: load symbols").size(), c.load_line ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Frameworks, Apple80211BindingTest,
    ::testing::Values(
        BindingCase{"DefaultPathAbsent", "", "Unbound", {}, "", false, kDefaultPath},
        BindingCase{"FileAbsent", "/nonexistent/Apple80211", "Unbound", {}, "", false, "/nonexistent/Apple80211"},
        BindingCase{"LastEntryPointMissing", APPLE80211_STAND_IN_PARTIAL, "Unbound",
                    {"failed: __Apple80211EventMonitoringHalt"}, "Apple80211: load symbols, err = 1", true, ""},
        BindingCase{"Complete", APPLE80211_STAND_IN, "Bound", {}, "Apple80211: load symbols, err = 0", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
