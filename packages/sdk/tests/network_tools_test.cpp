// The SDK's reachability checks over loopback: the single check's SDK log
// lines and the retrying check with shortened waits.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "orrin/utils/network/network_tools.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"

namespace {

using kvs::utils::NetworkTools;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

size_t Lines(const std::string& text, const std::string& level = "") {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    if (line.find("\"Orrin\"") == std::string::npos) continue;
    if (level.empty() || line.find(level) != std::string::npos) ++n;
  }
  return n;
}

TEST(SdkReachCheck, FailedConnectIsLoggedAtDebugWithItsValue) {
  NetworkTools tools;
  const uint16_t closed = testsupport::ClosedPort();
  const std::string refused = "check network arrive asio err value " + std::to_string(ECONNREFUSED) + ", msg ";
  const size_t before = Lines(refused, "[D]");
  EXPECT_EQ(tools.CheckIpAndPortReachForTcp("127.0.0.1", closed, 50), ECONNREFUSED);
  EXPECT_EQ(Lines(refused, "[D]"), before + 1);

  testsupport::FullListener full;
  const std::string cancelled = "check network arrive asio err value " + std::to_string(ECANCELED) + ", msg ";
  const size_t before_cancel = Lines(cancelled, "[D]");
  EXPECT_EQ(tools.CheckIpAndPortReach("127.0.0.1", full.Port(), kvs::utils::TCP, 50), ECANCELED);
  EXPECT_EQ(Lines(cancelled, "[D]"), before_cancel + 1);

  // A successful connect logs no error line.
  testsupport::OpenListener open;
  const size_t errors = Lines("check network arrive asio err value");
  EXPECT_EQ(tools.CheckIpAndPortReachForTcp("127.0.0.1", open.Port(), 1000), 0);
  EXPECT_EQ(Lines("check network arrive asio err value"), errors);
}

TEST(SdkReachCheck, HostNameIsAFailureLoggedAtDebug) {
  NetworkTools tools;
  testsupport::OpenListener open;
  const size_t before = Lines("asio catch exception ", "[D]");
  EXPECT_EQ(tools.CheckIpAndPortReachForTcp("localhost", open.Port(), 1000), 255);
  EXPECT_EQ(Lines("asio catch exception ", "[D]"), before + 1);
  EXPECT_FALSE(open.HasPendingConnection());
}

// Counts the attempts through the hook.
class ArriveTest : public ::testing::Test {
 protected:
  ArriveTest() {
    NetworkTools::TestHooks hooks;
    hooks.before_attempt = [this](int index) {
      ++attempts_;
      if (on_attempt_) on_attempt_(index);
    };
    hooks.after_clear = [this] {
      if (after_clear_) after_clear_();
    };
    tools_.SetTestHooks(hooks);
  }
  void Short(milliseconds attempt, milliseconds pause, milliseconds total) {
    NetworkTools::Timing t;
    t.attempt = attempt;
    t.pause = pause;
    t.total = total;
    tools_.SetTiming(t);
  }

  NetworkTools tools_;
  int attempts_ = 0;
  std::function<void(int)> on_attempt_;
  std::function<void()> after_clear_;
};

TEST_F(ArriveTest, OpenPortAnswersAfterOneAttempt) {
  testsupport::OpenListener open;
  const std::string line = "tcp ip 127.0.0.1 port " + std::to_string(open.Port()) + " arrive true ";
  EXPECT_EQ(tools_.CheckNetworkArrive("127.0.0.1", open.Port()), 0);
  EXPECT_EQ(attempts_, 1);
  const auto lines = testsupport::GrepOwnLog(line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - line.size()), line) << "the line ends with the blank";
}

TEST_F(ArriveTest, ClosedPortStopsAtTheTotalWithTheRefusal) {
  // Each attempt with its pause counts as 220 ms on the check's clock against
  // a total of 1000 ms (the defaults' proportions), whatever the machine's load.
  auto now = std::make_shared<Clock::time_point>();
  NetworkTools::Timing t;
  t.attempt = milliseconds(20);
  t.pause = milliseconds(1);
  t.total = milliseconds(1000);
  t.now = [now] { return *now; };
  tools_.SetTiming(t);
  on_attempt_ = [now](int) { *now += milliseconds(220); };
  const uint16_t closed = testsupport::ClosedPort();
  const size_t timeouts = Lines("check network arrive timeout");
  EXPECT_EQ(tools_.CheckNetworkArrive("127.0.0.1", closed), ECONNREFUSED);
  EXPECT_EQ(attempts_, 5);
  EXPECT_EQ(Lines("check network arrive timeout"), timeouts + 1);
}

TEST_F(ArriveTest, ClosedPortAtTheDefaultWaits) {
  const uint16_t closed = testsupport::ClosedPort();
  const auto start = Clock::now();
  EXPECT_EQ(tools_.CheckNetworkArrive("127.0.0.1", closed), ECONNREFUSED);
  EXPECT_GE(Clock::now() - start, milliseconds(5000));
  EXPECT_EQ(attempts_, 5);
}

TEST_F(ArriveTest, MissingArgumentsMakeNoAttempt) {
  const struct {
    const char* ip;
    uint16_t port;
  } cases[] = {{"", 7382}, {"127.0.0.1", 0}, {"", 0}};
  for (const auto& c : cases) {
    const size_t before = Lines("network args errror");
    EXPECT_EQ(tools_.CheckNetworkArrive(c.ip, c.port), 0);
    EXPECT_EQ(Lines("network args errror"), before + 1);
  }
  EXPECT_EQ(attempts_, 0);
}

TEST_F(ArriveTest, StopDuringTheFirstAttemptEndsAfterIt) {
  Short(milliseconds(100), milliseconds(10), milliseconds(5000));
  const uint16_t closed = testsupport::ClosedPort();
  on_attempt_ = [this](int) { tools_.StopFlag() = true; };
  EXPECT_EQ(tools_.CheckNetworkArrive("127.0.0.1", closed), ECONNREFUSED);
  EXPECT_EQ(attempts_, 1);
  // The next check clears the flag again.
  on_attempt_ = nullptr;
  testsupport::OpenListener open;
  EXPECT_EQ(tools_.CheckNetworkArrive("127.0.0.1", open.Port()), 0);
  EXPECT_EQ(attempts_, 2);
}

TEST_F(ArriveTest, StopBeforeTheLoopMakesNoAttempt) {
  testsupport::OpenListener open;
  after_clear_ = [this] { tools_.StopFlag() = true; };
  EXPECT_EQ(tools_.CheckNetworkArrive("127.0.0.1", open.Port()), 255);
  EXPECT_EQ(attempts_, 0);
  EXPECT_FALSE(open.HasPendingConnection());
}

// A host name is no longer taken for an answer: the check goes on until its
// end and reports the failure.
TEST_F(ArriveTest, HostNameRetriesUntilTheEnd) {
  Short(milliseconds(50), milliseconds(20), milliseconds(200));
  testsupport::OpenListener open;
  EXPECT_EQ(tools_.CheckNetworkArrive("localhost", open.Port()), 255);
  EXPECT_GT(attempts_, 1);
  EXPECT_FALSE(open.HasPendingConnection());
}

}  // namespace
