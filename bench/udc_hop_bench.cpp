// The hop cost of the pipe path: DataPipe::ForceSend from another thread (a
// hop to the pipe's thread, then the port proxy's run-and-wait on Io) and a
// PortProxy send round trip (run-and-wait on Io, completion posted back),
// beside a bare asio post-and-wait between two threads. The port's output
// completes at once, so only the hops are measured.
#include <cstdint>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "bench_util.h"
#include "kvlog/log.h"
#include "vexa/executor/executor.h"
#include "vexa/executor/life.h"
#include "vexa/network/station/port.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/data_pipe.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kPid = 3000;

// A port whose output completes every send at once.
std::shared_ptr<vexa::Port> MakePort(vexa::v1::Executor& executor) {
  std::shared_ptr<vexa::Port> port;
  executor.Io("bench", [&] {
    port = std::make_shared<vexa::Port>(kPid, vexa::v1::Requirement{true, 0, -1});
    port->SetOutput(nullptr, [](uint32_t, std::shared_ptr<Bytes>, std::function<void(bool)> done) { done(true); });
  });
  return port;
}

void BM_AsioPostAndWait(benchmark::State& state) {
  benchutil::IoThread runner;
  for (auto _ : state) {
    std::promise<void> done;
    auto future = done.get_future();
    asio::post(runner.io, [&done] { done.set_value(); });
    future.wait();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AsioPostAndWait)->UseRealTime();

void BM_PortProxySendRoundTrip(benchmark::State& state) {
  vexa::v1::Executor executor("Hop");
  benchutil::IoThread runner;
  auto port = MakePort(executor);
  std::shared_ptr<vexa::PortProxy> proxy;
  executor.Exec("bench", [&] { proxy = std::make_shared<vexa::PortProxy>(runner.io, port); });
  vexa::v1::Life life;
  const Bytes data(64, 1);
  for (auto _ : state) {
    std::promise<void> done;
    auto future = done.get_future();
    proxy->Send(data, &life, [&done](bool) { done.set_value(); });
    future.wait();
  }
  state.SetItemsProcessed(state.iterations());
  proxy.reset();
  executor.Io("bench", [&] { port.reset(); });
}
BENCHMARK(BM_PortProxySendRoundTrip)->UseRealTime();

void BM_DataPipeForceSend(benchmark::State& state) {
  vexa::v1::Executor executor("Hop");
  auto port = MakePort(executor);
  std::unique_ptr<vexa::v1::DataPipe> pipe;
  executor.Exec("bench", [&] {
    auto io = std::make_unique<asio::io_context>();
    auto base = std::make_unique<vexa::v1::BasePipe>(std::make_shared<vexa::PortProxy>(*io, port), false);
    pipe = std::make_unique<vexa::v1::DataPipe>("bench.hop", std::move(io), std::move(base));
  });
  const Bytes data(64, 1);
  const nlohmann::json meta;
  for (auto _ : state) pipe->ForceSend(data, meta);
  state.SetItemsProcessed(state.iterations());
  pipe.reset();
  executor.Io("bench", [&] { port.reset(); });
}
BENCHMARK(BM_DataPipeForceSend)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  kvlog::v3::SetEnv("KVLOG_LEVEL", "warn", false);
  kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double anchor = reporter.Rate("BM_AsioPostAndWait/real_time");
  for (const char* ours : {"BM_DataPipeForceSend/real_time", "BM_PortProxySendRoundTrip/real_time"}) {
    const double rate = reporter.Rate(ours);
    if (rate > 0 && anchor > 0) {
      std::printf("hop cost %s / BM_AsioPostAndWait = %.2f (target <= 3; %.0f vs %.0f per second)\n", ours,
                  anchor / rate, rate, anchor);
    }
  }
  benchmark::Shutdown();
  return 0;
}
