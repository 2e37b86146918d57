#include <cstddef>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../test_util.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/error_code.h"
#include "vexa/executor/executor.h"
#include "vexa/network/station/port.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/station/watchdog.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Batch = std::vector<Bytes>;

std::shared_ptr<Bytes> Msg(const std::string& s) { return std::make_shared<Bytes>(s.begin(), s.end()); }
Bytes StationBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Port, QueuedMessagesComeAsOneBatchAndDisarm) {
  vexa::Port port(5, {});
  for (const char* m : {"a", "b", "c"}) port.Input(Msg(m));
  std::vector<Batch> got;
  port.Recv([&](Batch&& b) { got.push_back(std::move(b)); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Batch{StationBytes("a"), StationBytes("b"), StationBytes("c")}));
  port.Input(Msg("d"));
  EXPECT_EQ(got.size(), 1u) << "disarmed after one batch";
  port.Recv([&](Batch&& b) { got.push_back(std::move(b)); });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], Batch{StationBytes("d")});
}

TEST(Port, ArmedPortGetsABatchOfOneAndOnlyTheLastHandlerRuns) {
  vexa::Port port(5, {});
  int first = 0;
  std::vector<Batch> got;
  port.Recv([&](Batch&&) { ++first; });
  port.Recv([&](Batch&& b) { got.push_back(std::move(b)); });
  auto data = Msg("one");
  port.Input(data);
  EXPECT_TRUE(data->empty()) << "the bytes are moved out";
  port.Input(Msg("two"));
  EXPECT_EQ(first, 0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Batch{StationBytes("one")});
}

TEST(Port, PilingUpIsLoggedFromThe51stMessage) {
  vexa::Port port(42, {});
  for (int i = 0; i < 50; ++i) port.Input(Msg("x"));
  EXPECT_TRUE(testsupport::GrepOwnLog("DATA PILING UP").empty());
  port.Input(Msg("x"));
  port.Input(Msg("x"));
  const auto lines = testsupport::GrepOwnLog("DATA PILING UP!!!");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("[I]"), std::string::npos);
  EXPECT_NE(lines[0].find("[42] data queue size = 51, DATA PILING UP!!!"), std::string::npos);
  EXPECT_NE(lines[1].find("[T]"), std::string::npos) << "within 5 s: trace";
  EXPECT_NE(lines[1].find("size = 52"), std::string::npos);
}

TEST(Port, SendWithoutOutputNeverCallsDone) {
  vexa::Port port(5, {});
  bool called = false;
  port.Send(Msg("x"), [&](bool) { called = true; });
  EXPECT_FALSE(called);
  std::vector<std::pair<uint32_t, std::string>> sent;
  port.SetOutput(nullptr, [&](uint32_t pid, std::shared_ptr<Bytes> d, std::function<void(bool)> done) {
    sent.emplace_back(pid, std::string(d->begin(), d->end()));
    done(true);
  });
  port.Send(Msg("y"), [&](bool ok) { called = ok; });
  EXPECT_TRUE(called);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 5u);
  // A send that asks for no completion gives the output one that does nothing.
  EXPECT_NO_THROW(port.Send(Msg("z"), nullptr));
  EXPECT_EQ(sent.size(), 2u);
}

TEST(Port, DeadOutputOwnerDropsTheData) {
  vexa::Port port(5, {});
  int sent = 0;
  {
    vexa::v1::Life station;
    port.SetOutput(&station, [&](uint32_t, std::shared_ptr<Bytes>, std::function<void(bool)>) { ++sent; });
    port.Send(Msg("x"), [](bool) {});
  }
  port.Send(Msg("x"), [](bool) {});
  EXPECT_EQ(sent, 1);
}

// Without a batch output each buffer takes the output in order; with one the
// batch goes whole. done runs once, after the last, false if any failed.
TEST(Port, SendBatchCompletesOnceAfterTheLastBuffer) {
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batch output" : "output only");
    vexa::Port port(5, {});
    std::vector<std::string> sent;
    std::vector<std::function<void(bool)>> pending;
    port.SetOutput(nullptr, [&](uint32_t, std::shared_ptr<Bytes> d, std::function<void(bool)> done) {
      sent.emplace_back(d->begin(), d->end());
      pending.push_back(std::move(done));
    });
    if (batched) {
      port.SetBatchOutput(nullptr, [&](uint32_t pid, vexa::PacketBatch&& batch, std::function<void(bool)> done) {
        EXPECT_EQ(pid, 5u);
        std::string joined;
        for (size_t i = 0; i < batch.Count(); ++i) joined.append(batch.Data(i), batch.Data(i) + batch.Size(i));
        sent.push_back(joined);
        pending.push_back(std::move(done));
      });
    }
    std::vector<bool> results;
    port.SendBatch(vexa_test::Batch({"a", "b", "c"}), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(sent, batched ? std::vector<std::string>{"abc"} : (std::vector<std::string>{"a", "b", "c"}));
    for (size_t i = 0; i < pending.size(); ++i) {
      EXPECT_TRUE(results.empty());
      pending[i](batched || i != 1);
    }
    EXPECT_EQ(results, std::vector<bool>{batched});
  }
}

// The pipe's io_context runs on a test thread; the proxy is built on Core.
class PortProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    executor_ = std::make_unique<vexa::v1::Executor>("Vexa");
    pipe_thread_ = std::thread([this] {
      pipe_thread_id_ = std::this_thread::get_id();
      // A handler's exception leaves run(); the context carries on.
      for (;;) {
        try {
          io_.run();
          return;
        } catch (const std::exception&) {
          ++pipe_exceptions_;
        }
      }
    });
    executor_->Io("test", [&] {
      port_ = std::make_shared<vexa::Port>(9, vexa::v1::Requirement{true, 2, 0});
      port_->SetOutput(nullptr, [this](uint32_t, std::shared_ptr<Bytes> d, std::function<void(bool)> done) {
        outputs_.push_back(std::string(d->begin(), d->end()));
        done(true);
      });
    });
    executor_->Exec("test", [&] { proxy_ = std::make_unique<vexa::PortProxy>(io_, port_); });
  }
  void TearDown() override {
    executor_->Exec("test", [&] { proxy_.reset(); });
    executor_->Io("test", [&] { port_.reset(); });
    guard_.reset();
    pipe_thread_.join();
    executor_.reset();
  }
  // The port's output keeps each completion it gets, uncalled; Io thread only.
  std::vector<std::function<void(bool)>>& HoldCompletions() {
    executor_->Io("test", [&] {
      port_->SetOutput(nullptr, [this](uint32_t, std::shared_ptr<Bytes>, std::function<void(bool)> done) {
        held_.push_back(std::move(done));
      });
    });
    return held_;
  }
  void Drain() {
    std::atomic<bool> done{false};
    asio::post(io_, [&] { done = true; });
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_{io_.get_executor()};
  std::thread pipe_thread_;
  std::thread::id pipe_thread_id_;
  std::atomic<int> pipe_exceptions_{0};
  std::unique_ptr<vexa::v1::Executor> executor_;
  std::shared_ptr<vexa::Port> port_;
  std::unique_ptr<vexa::PortProxy> proxy_;
  std::vector<std::string> outputs_;
  std::vector<std::function<void(bool)>> held_;
};

TEST_F(PortProxyTest, SendFromIoCompletesLaterOnThePipeThread) {
  vexa::v1::Life pipe;
  std::atomic<bool> inline_done{false};
  std::atomic<bool> done{false};
  std::thread::id done_thread;
  // The pipe thread is held, so a completion run in place would show.
  std::mutex hold;
  hold.lock();
  asio::post(io_, [&] { std::lock_guard<std::mutex> l(hold); });
  executor_->Io("test", [&] {
    proxy_->Send(StationBytes("hello"), &pipe, [&](bool ok) {
      done_thread = std::this_thread::get_id();
      done = ok;
    });
    inline_done = done.load();
  });
  EXPECT_FALSE(inline_done);
  hold.unlock();
  Drain();
  EXPECT_TRUE(done);
  EXPECT_EQ(done_thread, pipe_thread_id_);
  executor_->Io("test", [&] { EXPECT_EQ(outputs_, std::vector<std::string>{"hello"}); });
  EXPECT_EQ(proxy_->GetPid(), 9u);
  EXPECT_EQ(proxy_->GetRequirement(), (vexa::v1::Requirement{true, 2, 0}));
  proxy_->SetConsigner("svcA");
  executor_->Io("test", [&] { EXPECT_EQ(port_->GetConsigner(), "svcA"); });
}

TEST_F(PortProxyTest, DeadLifeDropsResultsAndBatches) {
  std::atomic<int> calls{0};
  auto pipe = std::make_unique<vexa::v1::Life>();
  // Holds the pipe thread so the posted results wait until the life is gone.
  std::mutex hold;
  hold.lock();
  asio::post(io_, [&] { std::lock_guard<std::mutex> l(hold); });
  proxy_->Send(StationBytes("x"), pipe.get(), [&](bool) { ++calls; });
  proxy_->Recv(pipe.get(), [&](Batch&&) { ++calls; });
  executor_->Io("test", [&] { port_->Input(Msg("in")); });
  pipe.reset();
  hold.unlock();
  Drain();
  EXPECT_EQ(calls, 0);
  executor_->Io("test", [&] { EXPECT_EQ(outputs_.size(), 1u); });
}

TEST_F(PortProxyTest, RecvDeliversOneBatchOnThePipeThread) {
  vexa::v1::Life pipe;
  std::atomic<int> batches{0};
  std::vector<Batch> got;
  executor_->Io("test", [&] {
    port_->Input(Msg("a"));
    port_->Input(Msg("b"));
  });
  proxy_->Recv(&pipe, [&](Batch&& b) {
    got.push_back(std::move(b));
    ++batches;
  });
  Drain();
  ASSERT_EQ(batches, 1);
  EXPECT_EQ(got[0], (Batch{StationBytes("a"), StationBytes("b")}));
}

// RecvNext does not wait for the Io unit: with Io held it returns at once,
// and the port is armed behind the send handed over before it.
TEST_F(PortProxyTest, RecvNextArmsThePortLaterInOrderWithSends) {
  vexa::v1::Life pipe;
  std::promise<void> release;
  auto held = release.get_future().share();
  std::atomic<bool> io_held{false};
  executor_->IoPost("test", [&] {
    io_held = true;
    held.wait();
  });
  ASSERT_TRUE(testsupport::WaitFor([&] { return io_held.load(); }));
  std::atomic<int> batches{0};
  Batch got;
  std::atomic<bool> returned{false};
  asio::post(io_, [&] {
    proxy_->Send(StationBytes("out"), &pipe, nullptr);
    proxy_->RecvNext(&pipe, [&](Batch&& b) {
      EXPECT_EQ(std::this_thread::get_id(), pipe_thread_id_);
      got = std::move(b);
      ++batches;
    });
    returned = true;
  });
  EXPECT_TRUE(testsupport::WaitFor([&] { return returned.load(); })) << "RecvNext waited for the Io unit";
  release.set_value();
  executor_->Io("test", [&] {
    EXPECT_EQ(outputs_, std::vector<std::string>{"out"});
    port_->Input(Msg("in"));
  });
  Drain();
  EXPECT_EQ(batches, 1);
  EXPECT_EQ(got, Batch{StationBytes("in")});
}

// Sends from a thread that is not Io, back to back: the port gets them in
// call order and the completions come back in that order on the pipe thread.
// A send without a completion still reaches the port.
TEST_F(PortProxyTest, BurstOfSendsKeepsOrderAndCompletionsFollowIt) {
  constexpr int kCount = 500;
  vexa::v1::Life pipe;
  std::mutex mutex;
  std::vector<int> completed;
  bool off_thread = false;
  for (int i = 0; i < kCount; ++i) {
    if (i == kCount / 2) proxy_->Send(StationBytes("quiet"), &pipe, nullptr);
    proxy_->Send(StationBytes(std::to_string(i)), &pipe, [&, i](bool ok) {
      std::lock_guard<std::mutex> lock(mutex);
      off_thread = off_thread || std::this_thread::get_id() != pipe_thread_id_ || !ok;
      completed.push_back(i);
    });
  }
  ASSERT_TRUE(testsupport::WaitFor([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return completed.size() == static_cast<size_t>(kCount);
  }));
  std::vector<std::string> expected;
  for (int i = 0; i < kCount; ++i) {
    if (i == kCount / 2) expected.push_back("quiet");
    expected.push_back(std::to_string(i));
  }
  executor_->Io("test", [&] { EXPECT_EQ(outputs_, expected); });
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_FALSE(off_thread);
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(completed[i], i);
}

// A completion the line still holds when the port goes does nothing, nor
// does the one of a send that asked for none.
TEST_F(PortProxyTest, ACompletionHeldPastThePortsEndDoesNothing) {
  vexa::v1::Life pipe;
  auto& held = HoldCompletions();
  std::atomic<int> calls{0};
  proxy_->Send(StationBytes("quiet"), &pipe, nullptr);
  proxy_->Send(StationBytes("x"), &pipe, [&](bool) { ++calls; });
  bool ready = false;
  executor_->Io("test", [&] { ready = held.size() == 2 && held[0] && held[1]; });
  ASSERT_TRUE(ready);
  executor_->Exec("test", [&] { proxy_.reset(); });
  executor_->Io("test", [&] {
    port_.reset();
    for (auto& done : held) done(true);
  });
  Drain();
  EXPECT_EQ(calls, 0);
}

// The line holds every completion and calls them out of order, some twice
// (a copy), with a result of its choosing: each handler runs once, with its
// own result, in the order the line called them; sends made after that reuse
// the places of the completed ones without mixing them up.
TEST_F(PortProxyTest, CompletionsCalledOutOfOrderReachTheirOwnHandlersOnce) {
  vexa::v1::Life pipe;
  auto& held = HoldCompletions();
  std::mutex mutex;
  std::vector<std::pair<int, bool>> results;
  auto send = [&](int i) {
    proxy_->Send(StationBytes(std::to_string(i)), &pipe, [&, i](bool ok) {
      std::lock_guard<std::mutex> lock(mutex);
      results.emplace_back(i, ok);
    });
  };
  auto wait_for = [&](size_t count) {
    return testsupport::WaitFor([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return results.size() == count;
    });
  };
  for (int i = 0; i < 6; ++i) send(i);
  executor_->Io("test", [&] {
    ASSERT_EQ(held.size(), 6u);
    for (size_t i : {5, 3, 1, 0, 2, 4}) {
      auto copy = held[i];
      held[i](i % 2 == 0);
      copy(true);
    }
  });
  ASSERT_TRUE(wait_for(6));
  for (int i = 6; i < 9; ++i) send(i);
  executor_->Io("test", [&] {
    ASSERT_EQ(held.size(), 9u);
    // Handles already used, whose places the new sends now hold.
    for (size_t i : {0, 5, 2}) held[i](true);
    for (size_t i : {8, 7, 6}) held[i](false);
  });
  ASSERT_TRUE(wait_for(9));
  Drain();
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(
      results,
      (std::vector<std::pair<int, bool>>{
          {5, false}, {3, false}, {1, false}, {0, true}, {2, true}, {4, true}, {8, false}, {7, false}, {6, false}}));
}

// A completion that outlives its proxy does nothing, even while its port
// lives on and a new proxy of that port sends; the new proxy's own
// completions still run.
TEST_F(PortProxyTest, ACompletionHeldPastTheProxysEndDoesNothingBesideTheNextProxy) {
  vexa::v1::Life pipe;
  auto& held = HoldCompletions();
  std::atomic<int> old_calls{0};
  std::atomic<int> new_calls{0};
  proxy_->Send(StationBytes("old"), &pipe, [&](bool) { ++old_calls; });
  executor_->Exec("test", [&] {
    proxy_.reset();
    proxy_ = std::make_unique<vexa::PortProxy>(io_, port_);
  });
  proxy_->Send(StationBytes("new"), &pipe, [&](bool) { ++new_calls; });
  executor_->Io("test", [&] {
    ASSERT_EQ(held.size(), 2u);
    held[0](true);
  });
  Drain();
  EXPECT_EQ(new_calls, 0);
  executor_->Io("test", [&] { held[1](true); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return new_calls.load() == 1; }));
  executor_->Io("test", [&] { held[0](true); });
  Drain();
  EXPECT_EQ(old_calls, 0);
  EXPECT_EQ(new_calls, 1);
}

// A completion the line lets go of without calling it never runs, and its
// handler is let go of at the latest when the proxy ends.
TEST_F(PortProxyTest, ADroppedCompletionsHandlerIsReleasedByTheProxysEnd) {
  vexa::v1::Life pipe;
  executor_->Io("test",
                [&] { port_->SetOutput(nullptr, [](uint32_t, std::shared_ptr<Bytes>, std::function<void(bool)>) {}); });
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  proxy_->Send(StationBytes("x"), &pipe, [held](bool) { ++*held; });
  held.reset();
  executor_->Exec("test", [&] { proxy_.reset(); });
  Drain();
  EXPECT_TRUE(watch.expired());
}

// A completion that throws on the pipe thread leaves the rest of its run in
// order, ahead of the completions that come after.
TEST_F(PortProxyTest, AThrowingCompletionLeavesTheRestInOrder) {
  vexa::v1::Life pipe;
  std::mutex mutex;
  std::vector<int> order;
  auto record = [&](int i) {
    std::lock_guard<std::mutex> lock(mutex);
    order.push_back(i);
  };
  // With the pipe thread held, every completion joins one run.
  std::mutex hold;
  hold.lock();
  asio::post(io_, [&] { std::lock_guard<std::mutex> l(hold); });
  for (int i = 0; i < 4; ++i) {
    proxy_->Send(StationBytes(std::to_string(i)), &pipe, [&, i](bool) {
      record(i);
      if (i == 1) throw std::runtime_error("handler failed");
    });
  }
  executor_->Io("test", [] {});
  hold.unlock();
  proxy_->Send(StationBytes("4"), &pipe, [&](bool) { record(4); });
  ASSERT_TRUE(testsupport::WaitFor([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return order.size() == 5;
  }));
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(pipe_exceptions_, 1);
}

TEST_F(PortProxyTest, DestructionLogsProxyThenPortOnIo) {
  executor_->Io("test", [&] { port_.reset(); });
  executor_->Exec("test", [&] { proxy_.reset(); });
  const auto lines = testsupport::ReadOwnLog();
  int proxy_at = -1;
  int port_at = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("PortProxy 9 closed") != std::string::npos) proxy_at = int(i);
    if (lines[i].find("Port 9 closed") != std::string::npos) port_at = int(i);
  }
  ASSERT_GE(proxy_at, 0);
  ASSERT_GT(port_at, proxy_at);
  EXPECT_NE(lines[port_at].find("VexaIo"), std::string::npos) << lines[port_at];
}

// Watchdog on an injected clock.
class WatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dog_.SetClock([this] { return now_; });
    dog_.SetHungerNotify([this](std::chrono::milliseconds h) { hungers_.push_back(h.count()); });
    dog_.SetDeathNotify([this](const std::error_code& ec) { deaths_.push_back(ec); });
  }
  void At(int64_t ms) { now_ = start_ + std::chrono::milliseconds(ms); }

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::time_point(std::chrono::hours(1));
  std::chrono::steady_clock::time_point now_ = start_;
  vexa::Watchdog dog_;
  std::vector<int64_t> hungers_;
  std::vector<std::error_code> deaths_;
};

TEST_F(WatchdogTest, ReportsInStepsOfASecondAndAfterAFeed) {
  At(0);
  dog_.Check();
  dog_.Feed();
  EXPECT_TRUE(hungers_.empty()) << "off before Enable";
  dog_.Enable();
  for (int64_t t : {1000, 1500, 2000}) {
    At(t);
    dog_.Check();
  }
  EXPECT_EQ(hungers_, (std::vector<int64_t>{1000, 2000}));
  dog_.Feed();
  At(2020);
  dog_.Check();
  EXPECT_EQ(hungers_, (std::vector<int64_t>{1000, 2000, 20}));
}

TEST_F(WatchdogTest, ExactlyTheMaximumSurvivesOneMoreDiesOnce) {
  dog_.SetMaxHungerDuration(std::chrono::milliseconds(3000));
  At(0);
  dog_.Enable();
  At(3000);
  dog_.Check();
  EXPECT_TRUE(deaths_.empty());
  At(3001);
  dog_.Check();
  ASSERT_EQ(deaths_.size(), 1u);
  EXPECT_EQ(deaths_[0], vexa::make_error_code(vexa::Errc::kHeartBeatLost));
  EXPECT_EQ(testsupport::GrepOwnLog("Watchdog is dead!").size(), 1u);
  At(5000);
  dog_.Check();
  EXPECT_EQ(deaths_.size(), 1u);
  EXPECT_FALSE(hungers_.empty()) << "hunger reports go on after death";
}

TEST_F(WatchdogTest, MaximumZeroNeverDies) {
  At(0);
  dog_.Enable();
  for (int64_t t = 1000; t <= 100000; t += 1000) {
    At(t);
    dog_.Check();
  }
  EXPECT_TRUE(deaths_.empty());
  EXPECT_EQ(hungers_.size(), 100u);
}

TEST_F(WatchdogTest, KillRules) {
  const auto first = vexa::make_error_code(vexa::Errc::kSocketConnectFailed);
  dog_.Kill(std::error_code(0, std::system_category()));
  EXPECT_EQ(deaths_.size(), 1u) << "a value-0 kill still calls";
  dog_.Kill(first);
  ASSERT_EQ(deaths_.size(), 2u);
  EXPECT_EQ(deaths_[1], first);
  dog_.Kill(vexa::make_error_code(vexa::Errc::kUnknownError));
  EXPECT_EQ(deaths_.size(), 2u);
  EXPECT_EQ(testsupport::GrepOwnLog("Watchdog is killed").size(), 2u) << "the second real kill is silent";
  std::vector<std::error_code> late;
  dog_.SetDeathNotify([&](const std::error_code& ec) { late.push_back(ec); });
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0], first);
  // Not kept: a death by hunger reaches the earlier callback.
  dog_.SetMaxHungerDuration(std::chrono::milliseconds(10));
  At(0);
  dog_.Enable();
  At(11);
  dog_.Check();
  EXPECT_EQ(late.size(), 1u);
  EXPECT_EQ(deaths_.size(), 3u);
}

}  // namespace
