// Latency of camera frames through the BYOD camera session: 50 KiB frames
// handed to OnRecvData on Core every 2 ms, to the listener's OnData on the
// sink thread; against a bare BlockingReaderWriterQueue hand-off of the same
// frames to a waiting thread.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <spsc_queue/spsc_queue.h>

#include "byod/client/camera/camera_session_impl.h"
#include "byod/client/camera/camera_session_internal.h"
#include "vexa/executor/executor.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace vexa::byod;
using namespace vexa::byod::client;

constexpr size_t kFrameSize = 50 * 1024;
constexpr auto kInterval = std::chrono::milliseconds(2);
constexpr int kFrames = 500;

std::map<std::string, double> g_p50;

struct Latencies {
  std::array<Clock::time_point, kFrames> sent{};
  std::vector<double> micros;
  std::mutex mutex;
  std::atomic<int> received{0};
  void Arrived(uint64_t index) {
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - sent[index]).count();
    std::lock_guard<std::mutex> lock(mutex);
    micros.push_back(us);
    ++received;
  }
  void Report(benchmark::State& state, const std::string& name) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    g_p50[name] = micros[micros.size() / 2];
  }
};

class NullPipe : public IDeviceSessionMessagePipe {
 public:
  uint32_t GetPid() const override { return 1; }
  void Register(MessageId id, vexa::v1::Life* owner, Handler handler) override {
    handlers_[id] = owner ? Handler(owner->Guard(std::move(handler))) : std::move(handler);
  }
  void Send(MessageId, const nlohmann::json&) override {}
  void Deliver(MessageId id, const nlohmann::json& content) { handlers_.at(id)(content); }

 private:
  std::map<MessageId, Handler> handlers_;
};

class Listener : public ICameraSession::IListener {
 public:
  explicit Listener(Latencies& latencies) : latencies_(latencies) {}
  void OnStarted() override {}
  void OnStopped() override {}
  void OnError(ErrorCode) override {}
  bool OnData(std::shared_ptr<std::vector<uint8_t>>, uint64_t timestamp) override {
    latencies_.Arrived(timestamp);
    return true;
  }

 private:
  Latencies& latencies_;
};

void BM_CameraSessionSink(benchmark::State& state) {
  for (auto _ : state) {
    Latencies latencies;
    vexa::v1::Executor executor("byod-bench");
    auto pipe = std::make_shared<NullPipe>();
    auto session = executor.Exec("make", [&] {
      return std::make_shared<CameraSessionInternal>(DeviceInfo{1, DeviceType::kCamera, "cam", false, false},
                                                     std::vector<CameraCapability>{}, nullptr, pipe);
    });
    {
      CameraSessionImpl handle(session);
      handle.SetListener(std::make_shared<Listener>(latencies));
      handle.Start(CameraCapability{});
      executor.Exec("reply", [&] { pipe->Deliver(MessageId::kResponseStart, {{"resultType", 0}}); });
      auto next = Clock::now();
      for (int i = 0; i < kFrames; ++i) {
        std::vector<uint8_t> frame(kFrameSize, 1);
        std::this_thread::sleep_until(next);
        next += kInterval;
        executor.Exec("feed", [&] {
          latencies.sent[i] = Clock::now();
          session->OnRecvData(std::move(frame), 0, static_cast<uint64_t>(i));
        });
      }
      while (latencies.received < kFrames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    executor.Exec("drop", [&] { session.reset(); });
    latencies.Report(state, "ours");
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_BareQueueHandOff(benchmark::State& state) {
  for (auto _ : state) {
    Latencies latencies;
    spsc_queue::SpscQueue<Frame> queue(15);
    std::atomic<bool> running{true};
    std::thread consumer([&] {
      while (running) {
        Frame frame;
        if (!queue.wait_dequeue_timed(frame, 200000)) continue;
        if (frame.data) latencies.Arrived(frame.timestamp);
      }
    });
    auto next = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      std::vector<uint8_t> frame(kFrameSize, 1);
      std::this_thread::sleep_until(next);
      next += kInterval;
      latencies.sent[i] = Clock::now();
      queue.enqueue(Frame{std::make_shared<std::vector<uint8_t>>(std::move(frame)), static_cast<uint64_t>(i)});
    }
    while (latencies.received < kFrames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    running = false;
    queue.enqueue(Frame{});
    consumer.join();
    latencies.Report(state, "anchor");
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_CameraSessionSink)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQueueHandOff)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_p50.count("ours") && g_p50.count("anchor") && g_p50["anchor"] > 0) {
    std::printf("p50 latency: ours %.1f us, anchor %.1f us, ours/anchor = %.2f (target at most 3)\n", g_p50["ours"],
                g_p50["anchor"], g_p50["ours"] / g_p50["anchor"]);
  }
  benchmark::Shutdown();
  return 0;
}
