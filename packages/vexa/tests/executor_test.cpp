#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "test_util.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"
#include "vexa/executor/executor.h"

using namespace std::chrono_literals;
using vexa::v1::Executor;
using vexa::v1::ExecutorTimings;
using vexa::v1::Life;
using vexa::v1::Timer;
using vexa_test::CountThreads;
using vexa_test::CurrentThreadName;
using vexa_test::LogIndex;
using vexa_test::ThreadGone;
using vexa_test::LogLines;
using vexa_test::WaitFor;

namespace {

struct Owner : Life {};

// Holds the Core thread until Open() is called.
class Gate {
 public:
  std::function<void()> Task() {
    auto future = opened_.get_future().share();
    return [future] { future.wait(); };
  }
  void Open() { opened_.set_value(); }

 private:
  std::promise<void> opened_;
};

const char* const kUnitThreads[] = {"VexaMonitor", "VexaIo", "VexaCore", "VexaExternal"};

TEST(ExecutorTest, ThreadsAreNamedAndGoneAfterDestruction) {
  auto executor = std::make_unique<Executor>("Vexa");
  // Monitor and External name themselves when they start, maybe after the
  // constructor has returned.
  for (const char* name : kUnitThreads) {
    EXPECT_TRUE(WaitFor([name] { return CountThreads(name) == 1; }, 5s)) << name;
  }
  executor.reset();
  for (const char* name : kUnitThreads) EXPECT_TRUE(ThreadGone(name)) << name;
  for (const char* unit : {"VexaIo", "VexaCore", "VexaExternal"}) {
    EXPECT_EQ(LogLines(std::string("Executor ") + unit + " is running").size(), 1u) << unit;
    EXPECT_EQ(LogLines(std::string("Executor ") + unit + " exit").size(), 1u) << unit;
  }
  EXPECT_EQ(LogLines("supervisor worker is running...").size(), 1u);
  EXPECT_EQ(LogLines("supervisor worker stopped").size(), 1u);
}

TEST(ExecutorTest, CurrentOnlyOnIoAndCoreThreads) {
  Executor executor("Vexa");
  EXPECT_EQ(Executor::Current(), nullptr);
  EXPECT_EQ(executor.Exec("core", [] { return Executor::Current(); }), &executor);
  EXPECT_EQ(executor.Io("io", [] { return Executor::Current(); }), &executor);
  std::promise<std::pair<Executor*, std::string>> on_external;
  executor.Callback("external", [&] { on_external.set_value({Executor::Current(), CurrentThreadName()}); });
  const auto seen = on_external.get_future().get();
  EXPECT_EQ(seen.first, nullptr);
  EXPECT_EQ(seen.second, "VexaExternal");
}

TEST(ExecutorTest, KeptDelayRunsDuringDestructionWithoutCurrent) {
  Owner owner;
  std::atomic<bool> ran{false};
  Executor* seen = reinterpret_cast<Executor*>(1);
  std::string thread;
  auto executor = std::make_unique<Executor>("Vexa");
  Timer timer = executor->Delay("late", &owner, 300ms, [&] {
    seen = Executor::Current();
    thread = CurrentThreadName();
    ran = true;
  });
  const auto start = std::chrono::steady_clock::now();
  executor.reset();
  // The destructor waited for the armed task.
  EXPECT_TRUE(ran);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(thread, "VexaCore");
}

TEST(ExecutorTest, ExecOnCoreRunsAheadOfQueuedTasks) {
  Executor executor("Vexa");
  std::vector<int> order;  // touched on Core only
  executor.Exec("outer", [&] {
    executor.Post("queued", nullptr, [&] { order.push_back(2); });
    executor.Exec("inner", [&] { order.push_back(1); });
  });
  executor.Exec("sync", [] {});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ExecutorTest, ExecFromAnotherThreadRunsAfterQueuedTasks) {
  Executor executor("Vexa");
  Gate gate;
  std::vector<int> order;
  executor.Post("gate", nullptr, gate.Task());
  executor.Post("a", nullptr, [&] { order.push_back(1); });
  executor.Post("b", nullptr, [&] { order.push_back(2); });
  std::thread opener([&] {
    std::this_thread::sleep_for(50ms);
    gate.Open();
  });
  executor.Exec("c", [&] { order.push_back(3); });
  opener.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Io and Core threads that poll a while before they sleep still take every
// post, from their own unit and from other threads, in order; and with a
// spin far longer than the test they still end as soon as the executor goes.
TEST(ExecutorTest, SpinningUnitsServePostsInOrderAndEndWithTheExecutor) {
  for (const auto spin : {0us, 50us, std::chrono::microseconds(30s)}) {
    SCOPED_TRACE(spin.count());
    ExecutorTimings timings;
    timings.spin = spin;
    std::vector<int> order;  // touched on Core only
    std::atomic<int> count{0};
    const auto started = std::chrono::steady_clock::now();
    {
      Executor executor("Vexa", timings);
      for (int i = 0; i < 50; ++i) {
        executor.Post("from outside", nullptr, [&, i] { order.push_back(i); });
        // Across the threads and back: Core to Io, Io to Core.
        executor.Post("to io", nullptr, [&] {
          executor.IoPost("on io", [&] { executor.Post("back", nullptr, [&] { ++count; }); });
        });
        if (i % 10 == 0) WaitFor([&] { return count.load() == i + 1; }, 30s);
      }
      EXPECT_TRUE(WaitFor([&] { return count.load() == 50; }, 30s));
      executor.Exec("sync", [] {});
      std::vector<int> expected(50);
      for (int i = 0; i < 50; ++i) expected[i] = i;
      EXPECT_EQ(order, expected);
    }
    for (const char* name : kUnitThreads) EXPECT_TRUE(ThreadGone(name)) << name;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the end waited for the spin";
  }
}

TEST(ExecutorTest, IoRunsInPlaceOnIoAndWaitsFromCore) {
  Executor executor("Vexa");
  const bool in_place = executor.Io("outer", [&] {
    const auto outer = std::this_thread::get_id();
    return executor.Io("inner", [] { return std::this_thread::get_id(); }) == outer;
  });
  EXPECT_TRUE(in_place);
  const auto from_core = executor.Exec("core", [&] {
    return executor.Io("io", [] { return std::make_pair(std::string("io"), CurrentThreadName()); });
  });
  EXPECT_EQ(from_core.first, "io");
  EXPECT_EQ(from_core.second, "VexaIo");
}

TEST(ExecutorTest, IoContextFromCoreRunsOnIoThread) {
  Executor executor("Vexa");
  std::promise<std::string> name;
  executor.Post("post-io", nullptr, [&] {
    asio::post(Executor::GetIoContext(), [&] { name.set_value(CurrentThreadName()); });
  });
  EXPECT_EQ(name.get_future().get(), "VexaIo");
  std::promise<std::string> core_name;
  executor.Io("post-core", [&] {
    asio::post(Executor::GetCoreContext(), [&] { core_name.set_value(CurrentThreadName()); });
  });
  EXPECT_EQ(core_name.get_future().get(), "VexaCore");
}

TEST(ExecutorTest, PostHonoursLife) {
  Executor executor("Vexa");
  std::atomic<int> ran{0};
  executor.Post("always", nullptr, [&] { ran += 1; });
  executor.Exec("dies", [&] {
    auto owner = std::make_unique<Owner>();
    executor.Post("never", owner.get(), [&] { ran += 100; });
    owner.reset();
  });
  Owner alive;
  executor.Post("alive", &alive, [&] { ran += 10; });
  executor.Exec("sync", [] {});
  EXPECT_EQ(ran, 11);
}

TEST(ExecutorTest, WrapAsPostCopiesArgumentsAndHonoursLife) {
  Executor executor("Vexa");
  auto owner = std::make_unique<Owner>();
  std::vector<std::string> seen;  // Core only
  std::function<void(const std::string&, std::error_code)> f = [&](const std::string& s, std::error_code ec) {
    seen.push_back(s + ":" + std::to_string(ec.value()) + ":" + CurrentThreadName());
  };
  auto wrapped = executor.WrapAsPost("wrap", owner.get(), f);

  // The arguments are copied when the wrapper is called.
  Gate gate;
  executor.Post("gate", nullptr, gate.Task());
  std::string text = "first";
  wrapped(text, vexa::make_error_code(vexa::Errc::kHeartBeatLost));
  text = "changed";
  gate.Open();
  executor.Exec("sync", [] {});
  EXPECT_EQ(seen, (std::vector<std::string>{"first:-1:VexaCore"}));

  // Owner dies between the call and the run: the posted task is checked again.
  Gate gate2;
  executor.Post("gate", nullptr, gate2.Task());
  wrapped(std::string("second"), std::error_code());
  owner.reset();
  gate2.Open();
  executor.Exec("sync", [] {});
  // Called after the owner died: nothing.
  wrapped(std::string("third"), std::error_code());
  executor.Exec("sync", [] {});
  EXPECT_EQ(seen.size(), 1u);

  // A null life never dies.
  auto unguarded = executor.WrapAsPost("wrap", nullptr, std::function<void(bool)>([&](bool b) {
                                         seen.push_back(b ? "yes" : "no");
                                       }));
  unguarded(true);
  executor.Exec("sync", [] {});
  EXPECT_EQ(seen.back(), "yes");
}

TEST(ExecutorTest, WrapAsCallbackRunsOnExternal) {
  Executor executor("Vexa");
  std::promise<std::string> result;
  auto wrapped = executor.WrapAsCallback(
      "cb", std::function<void(const std::string&, std::error_code)>([&](const std::string& s, std::error_code ec) {
        result.set_value(s + ":" + ec.message() + ":" + CurrentThreadName());
      }));
  std::string text = "hello";
  wrapped(text, vexa::make_error_code(vexa::Errc::kSameIdConnect));
  text.clear();
  EXPECT_EQ(result.get_future().get(), "hello:Same id connect:VexaExternal");
}

TEST(ExecutorTest, DelayTable) {
  Executor executor("Vexa");
  struct Result {
    std::atomic<bool> ran{false};
    std::string thread;
  };
  // Dropped at once: never runs.
  auto dropped = std::make_shared<Result>();
  { executor.Delay("dropped", &Life::Always(), 50ms, [dropped] { dropped->ran = true; }); }
  // Kept: runs on Core after the delay.
  auto kept = std::make_shared<Result>();
  const auto start = std::chrono::steady_clock::now();
  std::atomic<int64_t> kept_after_ms{-1};
  Timer kept_timer = executor.Delay("kept", &Life::Always(), 100ms, [kept, start, &kept_after_ms] {
    kept->thread = CurrentThreadName();
    kept_after_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                        .count();
    kept->ran = true;
  });
  // Cancelled before expiry.
  auto cancelled = std::make_shared<Result>();
  Timer cancelled_timer = executor.Delay("cancelled", &Life::Always(), 50ms, [cancelled] { cancelled->ran = true; });
  EXPECT_TRUE(cancelled_timer.Cancel());
  EXPECT_FALSE(cancelled_timer.Cancel());
  // Owner dead at expiry.
  auto dead = std::make_shared<Result>();
  auto owner = std::make_unique<Owner>();
  Timer dead_timer = executor.Delay("dead", owner.get(), 50ms, [dead] { dead->ran = true; });
  owner.reset();

  ASSERT_TRUE(WaitFor([&] { return kept->ran.load(); }, 5s));
  std::this_thread::sleep_for(100ms);
  executor.Exec("sync", [] {});
  EXPECT_FALSE(dropped->ran);
  EXPECT_FALSE(cancelled->ran);
  EXPECT_FALSE(dead->ran);
  EXPECT_EQ(kept->thread, "VexaCore");
  EXPECT_GE(kept_after_ms, 95);
  // A fired timer cannot be cancelled.
  EXPECT_FALSE(kept_timer.Cancel());
}

TEST(ExecutorTest, MaxDelayArmsAndIsWithdrawnByCancel) {
  auto executor = std::make_unique<Executor>("Vexa");
  std::atomic<bool> ran{false};
  Timer timer = executor->Delay("forever", &Life::Always(), std::chrono::milliseconds::max(), [&] { ran = true; });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(timer.Cancel());
  // Nothing armed is left, so the destructor does not wait.
  const auto start = std::chrono::steady_clock::now();
  executor.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_FALSE(ran);
}

TEST(ExecutorTest, ThrowingQueuedTasksAreLoggedAndTheUnitGoesOn) {
  Executor executor("Vexa");
  Owner owner;
  struct Case {
    const char* tag;
    std::function<void(std::function<void()>)> queue;
    std::function<void(std::function<void()>)> follow;
  };
  const Case cases[] = {
      {"throwing-post", [&](std::function<void()> t) { executor.Post("throwing-post", nullptr, t); },
       [&](std::function<void()> t) { executor.Post("next", nullptr, t); }},
      {"throwing-delay",
       [&](std::function<void()> t) {
         static Timer kept;
         kept = executor.Delay("throwing-delay", &owner, 10ms, t);
       },
       [&](std::function<void()> t) {
         static Timer kept_next;
         kept_next = executor.Delay("next", &owner, 50ms, t);
       }},
      {"throwing-callback", [&](std::function<void()> t) { executor.Callback("throwing-callback", t); },
       [&](std::function<void()> t) { executor.Callback("next", t); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    std::promise<std::thread::id> thrower;
    std::promise<std::thread::id> next;
    c.queue([&thrower, tag = std::string(c.tag)] {
      thrower.set_value(std::this_thread::get_id());
      throw std::runtime_error("boom from " + tag);
    });
    c.follow([&next] { next.set_value(std::this_thread::get_id()); });
    const auto first = thrower.get_future().get();
    auto next_future = next.get_future();
    ASSERT_EQ(next_future.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(next_future.get(), first);
    EXPECT_EQ(LogLines(std::string("Task from [") + c.tag + "] throw exception: boom from " + c.tag).size(), 1u);
  }
}

TEST(ExecutorTest, CrossThreadExecPassesTheExceptionToTheCaller) {
  Executor executor("Vexa");
  try {
    executor.Exec("throwing-exec", [] { throw std::invalid_argument("bad core"); });
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "bad core");
  }
  try {
    executor.Io("throwing-io", [] { throw std::out_of_range("bad io"); });
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "bad io");
  }
  EXPECT_THROW(executor.Exec("throwing-typed", []() -> int { throw std::runtime_error("typed"); }),
               std::runtime_error);
  // The units still serve.
  EXPECT_EQ(executor.Exec("after", [] { return 5; }), 5);
  EXPECT_EQ(executor.Io("after", [] { return 6; }), 6);
}

TEST(ExecutorTest, InPlaceExecPassesTheExceptionToTheCaller) {
  Executor executor("Vexa");
  const std::string caught = executor.Exec("outer", [&] {
    try {
      executor.Exec("inner", [] { throw std::runtime_error("in place"); });
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("none");
  });
  EXPECT_EQ(caught, "in place");
}

TEST(ExecutorTest, DestroyedFromItsOwnCoreThread) {
  auto owned = std::make_shared<Executor>("Vexa");
  Executor* executor = owned.get();
  std::promise<void> destroyed;
  executor->Post("destroy", nullptr, [&destroyed, holder = std::move(owned)]() mutable {
    holder.reset();
    destroyed.set_value();
  });
  destroyed.get_future().wait();
  // The Core thread leaves on its own once its task has returned.
  ASSERT_TRUE(WaitFor([] { return CountThreads("VexaCore") == 0; }, 10s));
  for (const char* name : kUnitThreads) EXPECT_TRUE(ThreadGone(name)) << name;
  EXPECT_EQ(LogLines("Destruct in vexa thread, maybe crash.").size(), 1u);
  EXPECT_EQ(LogLines("Executor VexaCore exit").size(), 1u);
}

// Short thresholds so the blocked-task behaviour can be checked quickly.
ExecutorTimings FastTimings() {
  ExecutorTimings t;
  t.io_threshold = 200ms;
  t.core_threshold = 300ms;
  t.external_threshold = 500ms;
  t.replacement_delay = 200ms;
  return t;
}

TEST(ExecutorBlockTest, StuckCoreTaskIsReportedOnceWithoutNewThread) {
  Executor executor("Vexa", FastTimings());
  executor.Exec("stuck-core", [] { std::this_thread::sleep_for(900ms); });
  EXPECT_EQ(LogLines("Task from [stuck-core] is not complete in 300 ms, maybe stuck").size(), 1u);
  EXPECT_EQ(LogLines("core work unit is blocked for 300ms").size(), 1u);
  EXPECT_LT(LogIndex("Task from [stuck-core] is not complete"), LogIndex("core work unit is blocked"));
  EXPECT_EQ(CountThreads("VexaCore"), 1);
  EXPECT_EQ(CountThreads("VexaExternal"), 1);
  EXPECT_EQ(executor.Exec("after", [] { return CurrentThreadName(); }), "VexaCore");
}

TEST(ExecutorBlockTest, IoTaskReportedOnlyPastItsThreshold) {
  Executor executor("Vexa", FastTimings());
  executor.Io("short-io", [] { std::this_thread::sleep_for(50ms); });
  executor.Io("long-io", [] { std::this_thread::sleep_for(350ms); });
  EXPECT_TRUE(LogLines("Task from [short-io]").empty());
  EXPECT_EQ(LogLines("Task from [long-io] is not complete in 200 ms, maybe stuck").size(), 1u);
  EXPECT_EQ(LogLines("io work unit is blocked for 200ms").size(), 1u);
}

// The watch runs only while tasks run: after a quiet spell long enough for
// the monitor to rest, the next stuck task is still reported once, and one
// stuck inside another (run in place) is reported with each tag.
TEST(ExecutorBlockTest, StuckTaskAfterAQuietSpellAndNestedTasksAreReported) {
  struct Case {
    const char* name;
    std::chrono::milliseconds quiet;
    bool nested;
  } cases[] = {{"busy", 0ms, false}, {"quiet", 400ms, false}, {"nested", 400ms, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string outer = std::string("outer-") + c.name;
    const std::string inner = std::string("inner-") + c.name;
    Executor executor("Vexa", FastTimings());
    executor.Io("short", [] {});
    std::this_thread::sleep_for(c.quiet);
    // A stuck task stays stuck until its report is out, however late the
    // monitor gets to run on a loaded machine.
    auto stuck = [&] {
      WaitFor(
          [&] {
            return !LogLines("Task from [" + outer + "] is not complete").empty() &&
                   (!c.nested || !LogLines("Task from [" + inner + "] is not complete").empty());
          },
          10s);
    };
    executor.Io(outer, [&] {
      if (c.nested) {
        executor.Io(inner, stuck);
      } else {
        stuck();
      }
    });
    EXPECT_EQ(LogLines("Task from [" + outer + "] is not complete in 200 ms, maybe stuck").size(), 1u);
    EXPECT_EQ(LogLines("Task from [" + inner + "] is not complete in 200 ms, maybe stuck").size(), c.nested ? 1u : 0u);
  }
  EXPECT_TRUE(LogLines("Task from [short]").empty());
}

TEST(ExecutorBlockTest, BlockedExternalThreadIsReplaced) {
  // The production timeline (5 s threshold, tasks of 10 s and 6 s) at a tenth.
  // A leaves at 1 s, B is reported at 1 s + the start delay: keep that wide.
  ExecutorTimings timings = FastTimings();
  timings.replacement_delay = 400ms;
  auto executor = std::make_unique<Executor>("Vexa", timings);
  std::promise<std::string> b_thread;
  std::promise<std::string> c_thread;
  executor->Callback("A", [] { std::this_thread::sleep_for(1000ms); });
  executor->Callback("B", [&] {
    b_thread.set_value(CurrentThreadName());
    std::this_thread::sleep_for(600ms);
  });
  executor->Callback("C", [&] { c_thread.set_value(CurrentThreadName()); });
  auto c_future = c_thread.get_future();
  ASSERT_EQ(c_future.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(b_thread.get_future().get(), "VexaExternal 1");
  EXPECT_EQ(c_future.get(), "VexaExternal 2");
  ASSERT_TRUE(WaitFor([] { return !LogLines("Executor VexaExternal 1 exit").empty(); }, 5s));
  EXPECT_EQ(LogLines("external work unit is blocked for 500ms").size(), 2u);
  const int a_exit = LogIndex("Current thread is blocked by task fromA, current thread will exit, blocked threads count = 0");
  EXPECT_GE(a_exit, 0);
  EXPECT_EQ(LogLines("Executor VexaExternal exit").size(), 1u);
  EXPECT_LT(LogIndex("external work unit is blocked"), LogIndex("Executor VexaExternal 1 is running"));
  EXPECT_LT(LogIndex("Executor VexaExternal 1 is running"), a_exit);
  EXPECT_LT(a_exit, LogIndex("Executor VexaExternal 2 is running"));
  EXPECT_FALSE(LogLines("Current thread is blocked by task fromB, current thread will exit").empty());
  executor.reset();
  EXPECT_EQ(LogLines("Executor VexaExternal 2 exit").size(), 1u);
  EXPECT_TRUE(ThreadGone("VexaExternal 2"));
}

TEST(ExecutorBlockDeathTest, AbortWhenBlockEnvEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child starts afresh and logs to the console, where the matcher reads.
  testsupport::EnvGuard sinks("KVLOG_SINKS", std::string("console"));
  EXPECT_DEATH(
      {
        ::setenv("VEXA_ABORT_WHEN_BLOCK", "", 1);
        Executor executor("Vexa", FastTimings());
        executor.Exec("stuck", [] { std::this_thread::sleep_for(5s); });
      },
      "VEXA_ABORT_WHEN_BLOCK env is set, terminate");
}

}  // namespace
