// SDK connect speed: Orrin::Connect(ip, port) to OnConnected on the test
// receiver, median and p99 over 200 connections, beside Vexa::Connect to its
// handler on the same receiver in the same run; prints the ratio of the
// medians. Also Orrin::Connect(code) (its reachability check included).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "latency_figures.h"
#include "orrin/orrin.h"
#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"
#include "vexa/protocol/vexa.h"
#include "wispcode/pin_handler.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kConnections = 200;

using benchutil::Figures;
using benchutil::Summarise;

Figures g_orrin;
Figures g_vexa;
Figures g_code;

class Listener : public kvs::IConnectListener {
 public:
  void OnConnected(int error) override { Push(error); }
  void OnDisconnected() override { Push(1000); }
  void OnError(int) override {}
  void OnRequestSafeCode() override {}
  void OnHeartBeatLostDurationChanged(uint32_t) override {}
  void OnConnectCheckNetwork(uint32_t, uint32_t) override {}
  // The next event's value, or -9999 after ten seconds.
  int Next() { return events_.Next(std::chrono::seconds(10)); }

 private:
  void Push(int v) { events_.Push(v); }
  benchutil::EventQueue events_;
};

class ClosedListener : public vexa::v1::Vexa::IListener {
 public:
  void OnHeartBeatLostDurationChanged(const std::string&, uint32_t) override {}
  void OnClosed(const std::string&, std::error_code) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++closed_;
    cv_.notify_all();
  }
  bool WaitClosed(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return closed_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int closed_ = 0;
};

std::unique_ptr<testpeer::TestReceiver> StartReceiver(std::pair<uint16_t, uint16_t> range = {0, 0}) {
  testpeer::ReceiverConfig config;
  config.port_range = range;
  config.crypto_method = "aes-128-ctr-pkcs7";
  config.services.push_back(std::make_shared<testpeer::SimpleReceiverService>("device_info_offer", "device_info_offer"));
  auto receiver = std::make_unique<testpeer::TestReceiver>(config);
  if (!receiver->Start()) return nullptr;
  return receiver;
}

void BM_VexaConnect(benchmark::State& state) {
  vexa::v1::Config::SetPortRange({0, 0});
  auto receiver = StartReceiver();
  if (!receiver) return state.SkipWithError("test receiver did not start");
  auto closed = std::make_shared<ClosedListener>();
  vexa::v1::Vexa vexa("bench-client");
  vexa.SetListener(closed);
  std::vector<double> samples;
  int closes = 0;
  for (auto _ : state) {
    auto done = std::make_shared<std::promise<std::pair<std::string, std::error_code>>>();
    auto result = done->get_future();
    const auto start = Clock::now();
    if (!vexa.Connect(receiver->Ip(), receiver->Port(),
                      [done](const std::string& id, std::error_code ec) { done->set_value({id, ec}); }) ||
        result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      return state.SkipWithError("connect failed");
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const auto [id, ec] = result.get();
    if (ec) return state.SkipWithError("connect failed");
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
    vexa.CloseSession(id);
    if (!closed->WaitClosed(++closes)) return state.SkipWithError("close failed");
  }
  g_vexa = Summarise(samples);
}

void RunOrrin(benchmark::State& state, bool by_code, Figures* out) {
  kvs::Orrin::SetPortRange({0, 0});
  auto receiver = by_code ? StartReceiver({7382, 7382}) : StartReceiver();
  if (!receiver) return state.SkipWithError("test receiver did not start");
  auto listener = std::make_shared<Listener>();
  kvs::Orrin orrin("bench-client", 0);
  orrin.SetListener(listener);
  orrin.EnableDriverAutoInstall(false);
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    const bool started = by_code ? orrin.Connect(code) : orrin.Connect(receiver->Ip(), receiver->Port());
    if (!started || listener->Next() != 0) return state.SkipWithError("connect failed");
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
    orrin.Disconnect();
    if (listener->Next() != 1000) return state.SkipWithError("disconnect failed");
  }
  *out = Summarise(samples);
}

void BM_OrrinConnect(benchmark::State& state) { RunOrrin(state, false, &g_orrin); }
void BM_OrrinConnectCode(benchmark::State& state) { RunOrrin(state, true, &g_code); }

BENCHMARK(BM_VexaConnect)->Iterations(kConnections)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrrinConnect)->Iterations(kConnections)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrrinConnectCode)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/sdk-connect-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  vexa::v1::Config::SetBindIp("127.0.0.1");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Orrin::Connect: median %.0f us, p99 %.0f us\n", g_orrin.median_us, g_orrin.p99_us);
  std::printf("Vexa::Connect:  median %.0f us, p99 %.0f us\n", g_vexa.median_us, g_vexa.p99_us);
  std::printf("Orrin::Connect(code): median %.0f us, p99 %.0f us (no target)\n", g_code.median_us, g_code.p99_us);
  if (g_orrin.median_us > 0 && g_vexa.median_us > 0) {
    std::printf("ratio (median Orrin / median Vexa) = %.2f (target at most 1.1)\n", g_orrin.median_us / g_vexa.median_us);
  }
  return 0;
}
