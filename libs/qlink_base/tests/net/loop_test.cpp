// The selector loop around its rounds: the round-end handler, failures out
// of a round, one-shot timers and the scheduler's wake-up pipe.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_selector.h"
#include "qlink_base/nub_thread.h"

namespace loop_cases {

struct Recorder : net::Handler {
  std::vector<int>* out;
  explicit Recorder(std::vector<int>* o) : out(o) {}
  void handle(int event) override { out->push_back(event); }
};

struct Sock : net::Socket {
  explicit Sock(int fd) { attach(fd); }
  std::function<void(int)> on;
  void handle(int event) override {
    if (on) on(event);
  }
};

int Count(int level, const std::string& text) {
  int n = 0;
  for (const auto& l : qlinktest::Captured()) {
    if (l.level == level && l.text == text) ++n;
  }
  return n;
}

class QlinkLoop : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
};

TEST_F(QlinkLoop, RoundEndReachesTheInterruptHandler) {
  net::Selector* s = net::Selector::me();
  std::vector<int> events;
  s->set_interrupt_handler(new Recorder(&events));
  s->loop_once(0);
  EXPECT_EQ(events, std::vector<int>{net::EVENT_ROUND_END}) << "idle round";
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  {
    Sock a(sv[0]);
    a.on = [&](int e) { events.push_back(100 + e); };
    a.select(0, net::SEL_READ);
    ASSERT_EQ(::write(sv[1], "x", 1), 1);
    s->loop_once(1000);
  }
  ::close(sv[1]);
  EXPECT_EQ(events, (std::vector<int>{net::EVENT_ROUND_END, 101, net::EVENT_ROUND_END}));
  s->set_interrupt_handler(nullptr);
}

TEST_F(QlinkLoop, MainloopOutlivesFailingRoundsUntilStopped) {
  net::Selector* s = net::Selector::me();
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  bool stop = false;
  int rounds = 0;
  Sock a(sv[0]);
  a.on = [&](int) {
    if (++rounds == 3) stop = true;
    throw 7;  // not a std::exception: ends the round
  };
  a.select(0, net::SEL_READ);
  ASSERT_EQ(::write(sv[1], "x", 1), 1);
  s->mainloop(stop, 1000);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(Count(nub::LOG_ERROR, "loop failed"), 3);
  ::close(sv[1]);
}

struct Owner {
  int calls = 0;
  bool fail = false;
  void tick() {
    ++calls;
    if (fail) throw std::runtime_error("tick failed");
  }
};

TEST_F(QlinkLoop, SimpleTimerCallsItsOwnerOnce) {
  net::Selector* s = net::Selector::me();
  Owner owner;
  owner.fail = true;
  net::SimpleTimer<Owner> timer(&owner, &Owner::tick);
  ::testing::internal::CaptureStdout();
  timer.start(10);
  const int64_t deadline = nub::clock() + 10000;
  while (owner.calls == 0 && nub::clock() < deadline) s->loop_once(20);
  for (int i = 0; i < 3; ++i) s->loop_once(20);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "tick failed\n");
  EXPECT_EQ(owner.calls, 1);
  timer.start(10);
  timer.stop();
  EXPECT_EQ(s->countdown().next_timeout(), 1000000);
}

struct Signals : net::Scheduler::Notifier::SignalHandler {
  std::vector<int> got;
  void onSignals(unsigned char bits) override { got.push_back(bits); }
};

TEST_F(QlinkLoop, NotifierFoldsWakeUpsAndKeepsItsTick) {
  net::Selector* s = net::Selector::me();
  net::Scheduler::Notifier n;
  Signals sig;
  n.setSignalHandler(&sig);
  // Far more bytes than the pipe holds: a full pipe is no failure.
  int accepted = 0;
  for (int i = 0; i < 100000; ++i) accepted += n.notify(i % 2 ? 1 : 4) ? 1 : 0;
  EXPECT_EQ(accepted, 100000);
  n.handle(net::EVENT_TIMEOUT);
  EXPECT_EQ(sig.got, std::vector<int>{5});
  EXPECT_TRUE(n.armed()) << "the one-second tick is armed again";
  EXPECT_EQ(s->countdown().remaining_of(&n), 1000);
  EXPECT_EQ(n.read(), 0) << "drained";
  n.handle(net::EVENT_READ);
  EXPECT_EQ(sig.got, (std::vector<int>{5, 0}));
  for (const auto& l : qlinktest::Captured()) EXPECT_NE(l.level, nub::LOG_ERROR) << l.text;
}

}  // namespace loop_cases
