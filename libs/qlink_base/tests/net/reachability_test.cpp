// Reachability: the status table, the monitor and its observers, the
// network-change listener, and the route-watching flag source.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_change_listener.h"
#include "base/deps/net/reachability.h"
#include "base/deps/net/reachability_apple.h"
#include "source_hooks.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"

namespace {

using AppleReachAdapater::ReachabilityType;

constexpr uint32_t kReach = net::kReachabilityFlagReachable;
constexpr uint32_t kRequired = net::kReachabilityFlagConnectionRequired;
constexpr uint32_t kOnTraffic = net::kReachabilityFlagConnectionOnTraffic;
constexpr uint32_t kIntervention = net::kReachabilityFlagInterventionRequired;
constexpr uint32_t kOnDemand = net::kReachabilityFlagConnectionOnDemand;
constexpr uint32_t kDirect = net::kReachabilityFlagIsDirect;

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(QlinkReachability, StatusFromFlags) {
  struct Case {
    uint32_t flags;
    int status;
  } const cases[] = {
      {0, 0},
      {kReach, 1},
      {kReach | kRequired, 0},
      {kReach | kRequired | kOnDemand, 1},
      {kReach | kRequired | kOnTraffic, 1},
      {kReach | kRequired | kOnDemand | kIntervention, 0},
      {kReach | kIntervention, 1},
      {kReach | kDirect, 2},
      {kReach | kDirect | kRequired | kIntervention, 2},
      {0xFFFFFFFFu, 2},
      {kDirect | kRequired, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(networkStatusForFlags(c.flags), c.status);
  }
}

// Hands out scripted sources and keeps them for the test.
class ScriptedSources {
 public:
  // held: each source's posts wait until the test releases them.
  explicit ScriptedSources(bool held = false) {
    net::setReachabilityFlagSourceFactory([this, held](const std::string& host) {
      auto s = std::make_shared<net::ScriptedReachabilitySource>();
      s->hold(held);
      std::lock_guard<std::mutex> lock(mutex_);
      hosts_.push_back(host);
      sources_.push_back(s);
      return s;
    });
  }
  ~ScriptedSources() { net::setReachabilityFlagSourceFactory(nullptr); }
  std::shared_ptr<net::ScriptedReachabilitySource> at(size_t i) {
    std::lock_guard<std::mutex> lock(mutex_);
    return i < sources_.size() ? sources_[i] : nullptr;
  }
  std::string host(size_t i) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hosts_.at(i);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> hosts_;
  std::vector<std::shared_ptr<net::ScriptedReachabilitySource>> sources_;
};

struct ReachCall {
  std::string who;
  int newType;
  int oldType;
  uint32_t thread = 0;
  bool operator==(const ReachCall& o) const { return who == o.who && newType == o.newType && oldType == o.oldType; }
};

class Journal {
 public:
  void add(ReachCall c) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(c));
  }
  std::vector<ReachCall> calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  size_t size() { return calls().size(); }

 private:
  std::mutex mutex_;
  std::vector<ReachCall> calls_;
};

class Recorder : public AppleReachAdapater::ReachabilityObserver {
 public:
  Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  void onReachabilityChanged(ReachabilityType n, ReachabilityType o) override {
    journal_.add({name_, static_cast<int>(n), static_cast<int>(o), nub::getThreadId()});
  }

 private:
  std::string name_;
  Journal& journal_;
};

std::string Show(const std::vector<ReachCall>& calls) {
  std::string out;
  for (const auto& c : calls) out += c.who + ":" + std::to_string(c.newType) + "<" + std::to_string(c.oldType) + " ";
  return out;
}

TEST(QlinkReachability, ObserversHearOnlyChangesInListOrder) {
  ScriptedSources sources;
  Journal journal;
  Recorder first("first", journal), second("second", journal);
  AppleReachAdapater::ReachabilityApple monitor;
  monitor.addObserver(&first);
  monitor.addObserver(&second);
  monitor.start("");
  ASSERT_TRUE(WaitFor([&] { return journal.size() == 2; })) << Show(journal.calls());
  auto own = sources.at(0);
  EXPECT_EQ(sources.host(0), "");
  EXPECT_EQ(monitor.reachability(), AppleReachAdapater::ReachabilityNone);

  own->setFlags(kReach);
  ASSERT_TRUE(WaitFor([&] { return journal.size() == 4; }));
  // Flags that change but keep the type tell nobody; the next real change shows it.
  own->setFlags(kReach | kRequired | kOnDemand);
  own->setFlags(kReach | kRequired);
  ASSERT_TRUE(WaitFor([&] { return journal.size() >= 6; }));
  own->setFlags(kReach | kDirect | kRequired);
  ASSERT_TRUE(WaitFor([&] { return journal.size() >= 8; }));

  // Another instance's notification is delivered but the monitor ignores it.
  std::atomic<int> foreignPosts{0};
  auto other = AppleReachability::reachabilityWithHostName("elsewhere");
  ASSERT_TRUE(other);
  net::NotificationCenter::defaultCenter().addObserver(
      &foreignPosts, "kNetworkReachabilityChangedNotification",
      [&](net::NotificationObject* o) { foreignPosts += o == other.get(); });
  sources.at(1)->setFlags(kReach);
  ASSERT_TRUE(other->startNotifier());
  ASSERT_TRUE(WaitFor([&] { return foreignPosts == 1; }));
  sources.at(1)->setFlags(0);
  ASSERT_TRUE(WaitFor([&] { return foreignPosts == 2; }));
  own->setFlags(0);
  ASSERT_TRUE(WaitFor([&] { return journal.size() >= 10; }));

  const std::vector<ReachCall> expected = {{"first", 1, 0},  {"second", 1, 0}, {"first", 2, 1},  {"second", 2, 1},
                                      {"first", 1, 2},  {"second", 1, 2}, {"first", 3, 1},  {"second", 3, 1},
                                      {"first", 1, 3},  {"second", 1, 3}};
  const auto calls = journal.calls();
  EXPECT_EQ(calls, expected) << Show(calls);
  for (const auto& c : calls) EXPECT_EQ(c.thread, own->threadId()) << "on the source's own thread";
  EXPECT_NE(own->threadId(), nub::getThreadId());

  // An unreadable flag word reads as not reachable; removal takes every entry.
  monitor.addObserver(&first);
  EXPECT_EQ(monitor.observerCount(&first), 2);
  monitor.removeObserver(&first);
  EXPECT_EQ(monitor.observerCount(&first), 0);
  own->setUnreadable(true);
  EXPECT_EQ(monitor.adapter()->reachability()->currentReachabilityStatus(), NotReachable);
  EXPECT_FALSE(monitor.adapter()->reachability()->connectionRequired());
  net::NotificationCenter::defaultCenter().removeObserver(&foreignPosts);
  other.reset();
}

std::atomic<int> g_true{0};
std::atomic<int> g_false{0};
void OnNetChange(bool reachable) { (reachable ? g_true : g_false)++; }

int Lines(int level, const std::string& text) {
  int n = 0;
  for (const auto& l : qlinktest::Captured()) n += l.level == level && l.text == text;
  return n;
}

TEST(QlinkReachability, ListenerSkipsTheFirstChangeThenCallsBack) {
  nub::Log::setLogCallback(qlinktest::CaptureA, "");
  // The monitor's first post waits until the callback is set, as the run
  // loop's first turn comes after the caller's set-up.
  ScriptedSources sources(true);
  net::IOSReachable::setHostName("watched.example");
  auto monitor = std::dynamic_pointer_cast<AppleReachAdapater::ReachabilityApple>(
      AppleReachAdapater::ReachabilityImpl::shareInstance());
  ASSERT_TRUE(monitor);

  net::IOSReachable& listener = net::IOSReachable::Instance();
  EXPECT_EQ(sources.host(0), "watched.example");
  listener.setNotifyCallback(OnNetChange);
  listener.setNotifyCallback(OnNetChange);
  EXPECT_EQ(monitor->observerCount(&listener), 1);
  sources.at(0)->hold(false);

  ASSERT_TRUE(WaitFor([&] { return Lines(nub::LOG_INFO, "skip first net work change. new Type:1 old Type:0") == 1; }));
  sources.at(0)->setFlags(kReach);
  ASSERT_TRUE(WaitFor([&] { return g_true == 1; }));
  EXPECT_EQ(Lines(nub::LOG_WARN, "net change. new Type:2 old Type:1"), 1);
  sources.at(0)->setFlags(kReach | kDirect);
  ASSERT_TRUE(WaitFor([&] { return g_true == 2; }));
  sources.at(0)->setFlags(kReach | kRequired);
  ASSERT_TRUE(WaitFor([&] { return g_false == 1; }));
  EXPECT_EQ(Lines(nub::LOG_WARN, "net change. new Type:3 old Type:2"), 1);
  EXPECT_EQ(Lines(nub::LOG_WARN, "net change. new Type:1 old Type:3"), 1);

  // An unchanged type calls nothing.
  listener.onReachabilityChanged(AppleReachAdapater::ReachabilityReachable, AppleReachAdapater::ReachabilityReachable);
  EXPECT_EQ(g_true + g_false, 3);

  // Clearing removes the listener once; clearing again removes nothing.
  listener.setNotifyCallback(nullptr);
  EXPECT_EQ(monitor->observerCount(&listener), 0);
  listener.addObserver();
  listener.setNotifyCallback(nullptr);
  EXPECT_EQ(monitor->observerCount(&listener), 1);
  listener.removeObserver();
  EXPECT_EQ(monitor->observerCount(&listener), 0);
  nub::Log::setLogCallback(nullptr, "");
}

// Counts the source's change calls and the threads they come on.
struct ChangeLog {
  std::atomic<int> count{0};
  std::atomic<uint32_t> thread{0};
  std::atomic<bool> otherThread{false};
  void operator()() {
    const uint32_t t = nub::getThreadId();
    if (thread != 0 && thread != t) otherThread = true;
    thread = t;
    ++count;
  }
};

void InNamespace(const std::function<void()>& body) {
  const auto r = testsupport::RunInNamespaces({}, body);
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(QlinkReachability, RouteToTheHostIsWatched) {
  InNamespace([] {
    net::RouteReachabilitySource source("10.77.0.1");
    ChangeLog changes;
    ASSERT_TRUE(source.start([&] { changes(); }));
    ASSERT_TRUE(WaitFor([&] { return changes.count == 1; }));
    uint32_t flags = 1;
    ASSERT_TRUE(source.getFlags(flags));
    EXPECT_EQ(flags, 0u);

    ASSERT_EQ(testsupport::Shell("ip route add 10.77.0.1/32 dev kvd0"), "");
    ASSERT_TRUE(WaitFor([&] { return changes.count == 2; }));
    ASSERT_TRUE(source.getFlags(flags));
    EXPECT_EQ(flags, kReach | kDirect);
    ASSERT_EQ(testsupport::Shell("ip route del 10.77.0.1/32 dev kvd0"), "");
    ASSERT_TRUE(WaitFor([&] { return changes.count == 3; }));
    ASSERT_TRUE(source.getFlags(flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(changes.thread, source.threadId());
    EXPECT_NE(changes.thread, nub::getThreadId());
    EXPECT_FALSE(changes.otherThread);
    source.stop();
    EXPECT_EQ(changes.count, 3) << "one change each";
  });
}

TEST(QlinkReachability, DefaultRouteDecidesForNoHost) {
  InNamespace([] {
    net::RouteReachabilitySource source("");
    ChangeLog changes;
    ASSERT_TRUE(source.start([&] { changes(); }));
    ASSERT_TRUE(WaitFor([&] { return changes.count == 1; }));
    uint32_t flags = 1;
    ASSERT_TRUE(source.getFlags(flags));
    EXPECT_EQ(flags, 0u);
    ASSERT_EQ(testsupport::Shell("ip addr add 10.78.0.2/24 dev kvd0"), "");
    ASSERT_EQ(testsupport::Shell("ip route add default via 10.78.0.1"), "");
    ASSERT_TRUE(WaitFor([&] { return source.getFlags(flags) && flags == kReach; })) << flags;
    ASSERT_EQ(testsupport::Shell("ip route replace default dev kvd0"), "");
    ASSERT_TRUE(WaitFor([&] { return source.getFlags(flags) && flags == (kReach | kDirect); })) << flags;
    ASSERT_EQ(testsupport::Shell("ip route del default"), "");
    ASSERT_TRUE(WaitFor([&] { return changes.count == 4; })) << changes.count;
    ASSERT_TRUE(source.getFlags(flags));
    EXPECT_EQ(flags, 0u);
  });
}

}  // namespace
