// URL helpers, interruptible sleeping, task marks and the running flag.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/running_status.h"
#include "common/task_mark.h"
#include "common/utils.h"
#include "testsupport/log_file.h"

namespace {

using namespace tracking::utils;

TEST(TrackingUrlTest, Functions) {
  struct Case {
    std::string url, host, origin, pathname, protocol, without_protocol;
  };
  const Case cases[] = {
      {"https://a.example:8443/x/y", "a.example:8443", "https://a.example:8443", "/x/y", "https", "a.example:8443/x/y"},
      {"a.example/x", "a.example", "a.example", "/x", "http", "a.example/x"},
      {"http://a.example/x", "a.example", "http://a.example", "/x", "http", "a.example/x"},
      {"a.example:81/x", "a.example:81", "a.example:81", "/x", "http", "a.example:81/x"},
      {"/x", "", "", "/x", "http", "/x"},
      {"https://a.example", "a.example", "https://a.example", "", "https", "a.example"},
      {"https1", "", "https1", "", "https", ""},
      {"httpsXYZhost/p", "host", "httpsXYZhost", "/p", "https", "host/p"},
      {"http://a_b-c.d:x/p", "a_b-c.d:x", "http://a_b-c.d", ":x/p", "http", "a_b-c.d:x/p"},
      {"http:///p", "", "http", ":///p", "http", "/p"},
      {"", "", "", "", "http", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetHost(c.url), c.host) << c.url;
    EXPECT_EQ(GetOrigin(c.url), c.origin) << c.url;
    EXPECT_EQ(GetPathname(c.url), c.pathname) << c.url;
    EXPECT_EQ(GetProtocol(c.url), c.protocol) << c.url;
    EXPECT_EQ(RemoveProtocolStr(c.url), c.without_protocol) << c.url;
  }
}

TEST(TrackingUrlTest, LongInputIsScannedWithoutRecursion) {
  const std::string host(1 << 20, 'a');
  EXPECT_EQ(GetOrigin("http://" + host + ":1/x"), "http://" + host + ":1");
  EXPECT_EQ(GetPathname(host + "/" + host), "/" + host);
}

TEST(TrackingSleepTest, SafeSleepAsksBeforeEachStep) {
  int asks = 0;
  SafeSleep(5000, 20, [&] { return ++asks > 3; });
  EXPECT_EQ(asks, 4);
  asks = 0;
  SafeSleep(5, 0, [&] { return ++asks > 0; });
  EXPECT_EQ(asks, 0);
  SafeSleep(30, 20, nullptr);
}

TEST(TaskMarkTest, SameTimePointKeepsTheFirstTask) {
  using Clock = tracking::TaskMark::Clock;
  Clock::time_point now = Clock::time_point(std::chrono::milliseconds(1000));
  tracking::TaskMark marks([&] { return now; });
  EXPECT_TRUE(marks.IsEmpty());
  const auto first = marks.Push("upload");
  const size_t before = testsupport::GrepOwnLog("push same task time_point").size();
  const auto second = marks.Push("flush");
  EXPECT_EQ(second, first);
  EXPECT_EQ(testsupport::GrepOwnLog("push same task time_point").size(), before + 1);

  now += std::chrono::milliseconds(5);
  marks.Push("lookup");
  now += std::chrono::milliseconds(20);
  marks.PrintDuration();
  auto lines = testsupport::GrepOwnLog("uncomplete, time duration");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("upload uncomplete, time duration: 25ms"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("lookup uncomplete, time duration: 20ms"), std::string::npos) << lines[1];
  EXPECT_EQ(testsupport::GrepOwnLog("flush uncomplete").size(), 0u);

  marks.Erase(second);
  now += std::chrono::milliseconds(1);
  marks.PrintDuration();
  lines = testsupport::GrepOwnLog("uncomplete, time duration");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("lookup uncomplete, time duration: 21ms"), std::string::npos) << lines[2];
  marks.Erase(second + std::chrono::milliseconds(5));
  EXPECT_TRUE(marks.IsEmpty());
}

TEST(RunningStatusTest, HandleOutlivesItsOwner) {
  auto owner = std::make_unique<tracking::RunningStatus>();
  EXPECT_FALSE(owner->IsRunning());
  owner->SetRunning(true);
  auto handle = owner->GetRunningRef();
  owner.reset();
  EXPECT_TRUE(handle->load());
  handle->store(false);
  EXPECT_FALSE(handle->load());
}

}  // namespace
