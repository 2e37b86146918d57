// Both selector back ends over socketpairs: events, zero interest, handlers
// destroyed during a round, failing handlers and descriptor limits.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_selector.h"
#include "base/deps/net/net_selector_poll.h"
#include "base/deps/net/net_selector_select.h"
#include "qlink_base/nub_thread.h"
#include "tcp_peers.h"

namespace selector_cases {

enum Backend { kPoll, kSelect };

template <typename B>
struct Counting : B {
  int calls = 0;
  void select(net::Socket* s, int remove, int add) override {
    ++calls;
    B::select(s, remove, add);
  }
};

struct Sock : net::Socket {
  explicit Sock(int fd) { attach(fd); }
  std::vector<int> events;
  std::function<void(int)> on;
  void handle(int event) override {
    events.push_back(event);
    if (on) on(event);
  }
};

struct Timer : net::Handler {
  std::function<void()> on;
  int fired = 0;
  void handle(int) override {
    ++fired;
    if (on) on();
  }
};

// One end for a Sock, the other for the test to write to.
struct Pair {
  int mine = -1;
  int peer = -1;
  Pair() {
    int sv[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    mine = sv[0];
    peer = sv[1];
  }
  ~Pair() {
    if (peer != -1) ::close(peer);
  }
  void write(const char* text) { ASSERT_GT(::write(peer, text, strlen(text)), 0); }
};

int CountLines(int level, const std::string& prefix, const std::string& part) {
  int n = 0;
  for (const auto& l : qlinktest::Captured()) {
    if (l.level == level && l.text.rfind(prefix, 0) == 0 && l.text.find(part) != std::string::npos) ++n;
  }
  return n;
}

class QlinkSelector : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
  net::Selector* Install() {
    net::Selector* s;
    if (GetParam() == kPoll)
      s = new net::SelectorPoll();
    else
      s = new net::SelectorSelect();
    EXPECT_TRUE(net::Selector::install(s));
    return s;
  }
};

TEST_P(QlinkSelector, ReadableAndWritableReachTheHandler) {
  net::Selector* s = Install();
  Pair p;
  Sock a(p.mine);
  a.select(0, net::SEL_READ | net::SEL_WRITE);
  s->loop_once(1000);
  EXPECT_EQ(a.events, std::vector<int>{net::EVENT_WRITE}) << "nothing to read yet";
  a.events.clear();
  p.write("x");
  s->loop_once(1000);
  EXPECT_EQ(a.events, (std::vector<int>{net::EVENT_READ, net::EVENT_WRITE}));
  a.events.clear();
  a.select(net::SEL_WRITE, 0);
  EXPECT_EQ(a.getFlags() & 0xFF, static_cast<unsigned int>(net::SEL_READ));
  s->loop_once(1000);
  EXPECT_EQ(a.events, std::vector<int>{net::EVENT_READ});
  EXPECT_EQ(s->rounds(), 3u);
}

TEST_P(QlinkSelector, PeerHangupIsDeliveredAsReadable) {
  net::Selector* s = Install();
  Pair p;
  Sock a(p.mine);
  a.select(0, net::SEL_READ);
  ::close(p.peer);
  p.peer = -1;
  s->loop_once(1000);
  EXPECT_EQ(a.events, std::vector<int>{net::EVENT_READ});
}

TEST_P(QlinkSelector, ZeroInterestStaysRegisteredUntilRemoved) {
  net::Selector* s = Install();
  Pair p;
  Sock a(p.mine);
  a.select(0, net::SEL_READ);
  a.select(net::SEL_READ, 0);
  EXPECT_TRUE(a.checkFlags(net::SocketHelper::FLAG_REGISTERED));
  p.write("x");
  for (int i = 0; i < 3; ++i) s->loop_once(0);
  EXPECT_TRUE(a.events.empty());
  const std::string line = "fd: " + std::to_string(a.getSocket()) + " no event, index: 0";
  const int expected = GetParam() == kPoll ? 3 : 0;
  EXPECT_EQ(CountLines(nub::LOG_INFO, line, ""), expected);
  a.remove();
  EXPECT_FALSE(a.checkFlags(net::SocketHelper::FLAG_REGISTERED));
  s->loop_once(0);
  EXPECT_EQ(CountLines(nub::LOG_INFO, "fd: ", " no event, index: "), expected);
}

TEST_P(QlinkSelector, HandlerDestroyedEarlierInTheRoundGetsNoEvent) {
  net::Selector* s = Install();
  Pair pa, pb, pc;
  // Two slots of one array: the first holds the lower address, so its
  // handler runs first in the round.
  alignas(Sock) unsigned char slots[2][sizeof(Sock)];
  Sock* a = new (slots[0]) Sock(pa.mine);
  Sock* b = new (slots[1]) Sock(pb.mine);
  Sock* fresh = nullptr;
  a->on = [&](int) {
    if (fresh) return;
    b->~Sock();
    fresh = new (slots[1]) Sock(pc.mine);
    fresh->select(0, net::SEL_READ);
  };
  a->select(0, net::SEL_READ);
  b->select(0, net::SEL_READ);
  pa.write("a");
  pb.write("b");
  pc.write("c");
  s->loop_once(1000);
  ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(slots[1]));
  EXPECT_EQ(a->events, std::vector<int>{net::EVENT_READ});
  EXPECT_TRUE(fresh->events.empty()) << "the old handler's event is not delivered to the new one";
  s->loop_once(1000);
  EXPECT_EQ(fresh->events, std::vector<int>{net::EVENT_READ});
  fresh->~Sock();
  a->~Sock();
}

TEST_P(QlinkSelector, RemovedSetEmptiedAfterAnIdleRound) {
  net::Selector* s = Install();
  Pair pb, pc;
  alignas(Sock) unsigned char slot[sizeof(Sock)];
  Sock* b = new (slot) Sock(pb.mine);
  b->select(0, net::SEL_READ);
  Sock* fresh = nullptr;
  Timer t;
  t.on = [&] {
    b->~Sock();
    fresh = new (slot) Sock(pc.mine);
    fresh->select(0, net::SEL_READ);
  };
  s->countdown().select_timeout(&t, 0);
  // Nothing is readable, so the round that fires the timer finds no
  // ready descriptor.
  const int64_t deadline = nub::clock() + 10000;
  while (!t.fired && nub::clock() < deadline) s->loop_once(2);
  ASSERT_EQ(t.fired, 1);
  pc.write("c");
  s->loop_once(1000);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->events, std::vector<int>{net::EVENT_READ});
  fresh->~Sock();
}

TEST_P(QlinkSelector, ThrowingHandlerIsLoggedAndTheRoundGoesOn) {
  net::Selector* s = Install();
  Pair pa, pb;
  Sock a(pa.mine), b(pb.mine);
  auto boom = [](int) { throw std::runtime_error("boom"); };
  a.on = boom;
  b.on = boom;
  a.select(0, net::SEL_READ);
  b.select(0, net::SEL_READ);
  pa.write("a");
  pb.write("b");
  s->loop_once(1000);
  EXPECT_EQ(a.events.size(), 1u);
  EXPECT_EQ(b.events.size(), 1u);
  EXPECT_EQ(CountLines(nub::LOG_ERROR, "event: 1 error: boom", ""), 2);
}

TEST_P(QlinkSelector, SelectingTheSameInterestTwiceCallsTheBackEndOnce) {
  int* calls = nullptr;
  if (GetParam() == kPoll) {
    auto* c = new Counting<net::SelectorPoll>();
    calls = &c->calls;
    ASSERT_TRUE(net::Selector::install(c));
  } else {
    auto* c = new Counting<net::SelectorSelect>();
    calls = &c->calls;
    ASSERT_TRUE(net::Selector::install(c));
  }
  Pair p;
  Sock a(p.mine);
  a.select(0, net::SEL_READ);
  a.select(0, net::SEL_READ);
  EXPECT_EQ(*calls, 1);
  a.select(net::SEL_WRITE, 0);
  EXPECT_EQ(*calls, 1) << "removing an unregistered bit changes nothing";
  a.select(net::SEL_READ, net::SEL_WRITE);
  EXPECT_EQ(*calls, 2);
  EXPECT_EQ(a.getFlags() & 0xFF, static_cast<unsigned int>(net::SEL_WRITE));
}

TEST_P(QlinkSelector, SocketWithoutDescriptorCannotSelect) {
  Install();
  Sock a(-1);
  EXPECT_THROW(a.select(0, net::SEL_READ), nub::Exception);
  EXPECT_FALSE(a.checkFlags(net::SocketHelper::FLAG_REGISTERED));
}

TEST_P(QlinkSelector, TimeoutsReachTheirHandlers) {
  net::Selector* s = Install();
  Timer t;
  s->countdown().select_timeout(&t, 10);
  const int64_t deadline = nub::clock() + 10000;
  while (!t.fired && nub::clock() < deadline) s->loop_once(50);
  EXPECT_EQ(t.fired, 1);
  EXPECT_FALSE(t.armed());
}

TEST_P(QlinkSelector, EverySocketOfManyIsWatchedInOneRound) {
  const int kSockets = 300;
  ASSERT_TRUE(tcppeer::AllowDescriptors(2 * kSockets + 64)) << "descriptor limit too low";
  net::Selector* s = Install();
  std::vector<std::unique_ptr<Pair>> pairs;
  std::vector<std::unique_ptr<Sock>> socks;
  for (int i = 0; i < kSockets; ++i) {
    pairs.emplace_back(new Pair());
    socks.emplace_back(new Sock(pairs.back()->mine));
    socks.back()->select(0, net::SEL_READ);
    pairs.back()->write("x");
  }
  s->loop_once(1000);
  int reached = 0;
  for (const auto& a : socks) reached += a->events == std::vector<int>{net::EVENT_READ} ? 1 : 0;
  EXPECT_EQ(reached, kSockets);
  // A socket that left is no longer watched; the others still are.
  socks[kSockets / 2]->remove();
  for (const auto& a : socks) a->events.clear();
  s->loop_once(1000);
  reached = 0;
  for (const auto& a : socks) reached += a->events.empty() ? 0 : 1;
  EXPECT_EQ(reached, kSockets - 1);
  EXPECT_TRUE(socks[kSockets / 2]->events.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, QlinkSelector, ::testing::Values(kPoll, kSelect),
                         [](const ::testing::TestParamInfo<Backend>& i) {
                           return std::string(i.param == kPoll ? "Poll" : "Select");
                         });

TEST(QlinkSelectorPoll, InvalidDescriptorIsDeliveredAsReadable) {
  ASSERT_TRUE(net::Selector::install(new net::SelectorPoll()));
  net::Selector* s = net::Selector::get();
  Pair p;
  Sock a(p.mine);
  a.select(0, net::SEL_READ);
  ::close(a.getSocket());  // POLLNVAL from here on
  s->loop_once(1000);
  EXPECT_EQ(a.events, std::vector<int>{net::EVENT_READ});
  a.detach();
}

TEST(QlinkSelectorPoll, FirstUseMakesAPollSelector) {
  nub::Log::setLogCallback(qlinktest::CaptureA, "");
  EXPECT_EQ(net::Selector::get(), nullptr);
  net::Selector* s = net::Selector::me();
  EXPECT_NE(dynamic_cast<net::SelectorPoll*>(s), nullptr);
  EXPECT_EQ(net::Selector::me(), s);
  EXPECT_FALSE(net::Selector::install(new net::SelectorSelect()));
  EXPECT_EQ(CountLines(nub::LOG_INFO, "select type : POLL", ""), 1);
  nub::Log::setLogCallback(nullptr, "");
}

TEST(QlinkSelectorSelect, DescriptorBeyondTheSetSizeIsRefused) {
  struct rlimit lim;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &lim), 0);
  const rlim_t want = FD_SETSIZE + 64;
  if (lim.rlim_cur < want) {
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < want) GTEST_SKIP() << "descriptor limit too low";
    lim.rlim_cur = want;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lim), 0);
  }
  nub::Log::setLogCallback(qlinktest::CaptureA, "");
  ASSERT_TRUE(net::Selector::install(new net::SelectorSelect()));
  net::Selector* s = net::Selector::get();
  Pair big, small;
  const int high = FD_SETSIZE + 10;
  ASSERT_EQ(::dup2(big.mine, high), high);
  ::close(big.mine);
  Sock far(high), near(small.mine);
  EXPECT_THROW(far.select(0, net::SEL_READ), nub::Exception);
  EXPECT_FALSE(far.checkFlags(net::SocketHelper::FLAG_REGISTERED));
  EXPECT_EQ(CountLines(nub::LOG_ERROR, "fd: " + std::to_string(high), "out of select range"), 1);
  near.select(0, net::SEL_READ);
  big.write("x");
  small.write("y");
  s->loop_once(1000);
  EXPECT_TRUE(far.events.empty());
  EXPECT_EQ(near.events, std::vector<int>{net::EVENT_READ});
  nub::Log::setLogCallback(nullptr, "");
}

}  // namespace selector_cases
