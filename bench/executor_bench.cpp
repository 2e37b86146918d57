// Executor against a bare asio io_context run by one thread, in the same run:
// Post throughput to Core against asio::post, and the round trip of a
// cross-thread Exec against a post plus std::promise. Prints the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "kvlog/log.h"
#include "vexa/executor/executor.h"

namespace {

constexpr int kBatch = 1000;

vexa::v1::Executor& TheExecutor() {
  static vexa::v1::Executor executor("Bench");
  return executor;
}

// One io_context with one thread, like a unit without the monitor.
class BareLoop {
 public:
  BareLoop() : guard_(asio::make_work_guard(context_)), thread_([this] { context_.run(); }) {}
  ~BareLoop() {
    guard_.reset();
    thread_.join();
  }
  asio::io_context& context() { return context_; }

 private:
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
};

BareLoop& TheBareLoop() {
  static BareLoop loop;
  return loop;
}

void WaitCount(const std::atomic<int>& count, int target) {
  while (count.load(std::memory_order_acquire) < target) std::this_thread::yield();
}

// A batch of posts, timed until the last one has run.
void BM_VexaPost(benchmark::State& state) {
  auto& executor = TheExecutor();
  std::atomic<int> done{0};
  int target = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      executor.Post("bench", nullptr, [&done] { done.fetch_add(1, std::memory_order_release); });
    }
    target += kBatch;
    WaitCount(done, target);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_AsioPost(benchmark::State& state) {
  auto& context = TheBareLoop().context();
  std::atomic<int> done{0};
  int target = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      asio::post(context, [&done] { done.fetch_add(1, std::memory_order_release); });
    }
    target += kBatch;
    WaitCount(done, target);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_VexaExecRoundTrip(benchmark::State& state) {
  auto& executor = TheExecutor();
  int value = 0;
  for (auto _ : state) {
    executor.Exec("bench", [&value] { ++value; });
  }
  benchmark::DoNotOptimize(value);
}

void BM_AsioPromiseRoundTrip(benchmark::State& state) {
  auto& context = TheBareLoop().context();
  int value = 0;
  for (auto _ : state) {
    std::promise<void> promise;
    auto future = promise.get_future();
    asio::post(context, [&promise, &value] {
      ++value;
      promise.set_value();
    });
    future.get();
  }
  benchmark::DoNotOptimize(value);
}

// Console output plus the per-item time of each benchmark, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      double per = run.GetAdjustedRealTime();  // per iteration, in the run's time unit
      const std::string& name = run.run_name.function_name;
      if (name.find("Post") != std::string::npos) per /= kBatch;
      times_[name] = per / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    }
  }
  void PrintRatios() const {
    auto get = [this](const char* name) {
      auto it = times_.find(name);
      return it == times_.end() ? 0.0 : it->second;
    };
    const double vexa_post = get("BM_VexaPost");
    const double asio_post = get("BM_AsioPost");
    const double vexa_exec = get("BM_VexaExecRoundTrip");
    const double asio_exec = get("BM_AsioPromiseRoundTrip");
    if (vexa_post > 0 && asio_post > 0) {
      std::printf("Post: %.0f ns/task vexa, %.0f ns/task asio; throughput ratio vexa/asio = 1/%.1f (target >= 1/20)\n",
                  vexa_post, asio_post, vexa_post / asio_post);
    }
    if (vexa_exec > 0 && asio_exec > 0) {
      std::printf("Exec round trip: %.0f ns vexa, %.0f ns asio+promise; ratio = %.2fx (target <= 1.5x)\n", vexa_exec,
                  asio_exec, vexa_exec / asio_exec);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(BM_VexaPost)->UseRealTime();
BENCHMARK(BM_AsioPost)->UseRealTime();
BENCHMARK(BM_VexaExecRoundTrip)->UseRealTime();
BENCHMARK(BM_AsioPromiseRoundTrip)->UseRealTime();

int main(int argc, char** argv) {
  char dir[] = "/tmp/executor-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  kvlog::v3::SetCurrentThreadName("bench");
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
