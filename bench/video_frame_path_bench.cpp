// The SDK video adapter's frame path: OnOutput with fan-out to 0, 1 and 3
// subscribers for frames of 1 kB, 100 kB and 1 MB, alone and with a thread
// subscribing and unsubscribing at 1 kHz. Anchors in the same run: a bare
// std::function call and a memcpy of the frame. Prints ns and allocations
// per frame, and the time of ours over the memcpy's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "orrin/source/video_source.h"
#include "orrin/source/video_source_factory.h"

namespace {

// Allocations made by the measuring thread.
thread_local bool t_counting = false;
thread_local uint64_t t_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// An engine that only keeps what it is given.
class NullEngine : public videosource::IVideoSource {
 public:
  void SetOutput(FrameOutput, CursorOutput) override {}
  void SetContentLostNotify(Notify) override {}
  Notify GetContentLostNotify() override { return nullptr; }
  void ChangeCaptureOption(const videosource::CaptureOption& o) override { capture_ = o; }
  void ChangeEncodeOption(const videosource::EncodeOption& o) override { encode_ = o; }
  videosource::CaptureOption GetCaptureOption() override { return capture_; }
  videosource::EncodeOption GetEncodeOption() override { return encode_; }
  void SetSinkCapabilities(const std::vector<video_common::Capability>&) override {}
  video_common::Capability GetPreferredSinkCapability() override { return {}; }
  void SetCapturerChangedNotify(NameNotify) override {}
  void SetEncoderChangedNotify(NameNotify) override {}
  bool IsSupportIQO() override { return false; }
  void ChangeContent(std::shared_ptr<videosource::IVideoContent>) override {}
  bool Start() override { return true; }
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  void RequestKeyFrame() override {}

 private:
  videosource::CaptureOption capture_;
  videosource::EncodeOption encode_;
};

struct Setup {
  std::shared_ptr<kvs::VideoSourceFactory> factory = std::make_shared<kvs::VideoSourceFactory>();
  std::shared_ptr<kvs::VideoSource> source;
  std::vector<uint8_t> bytes;
  videosource::VideoFrame frame;
  std::atomic<uint64_t> seen{0};

  Setup(int subscribers, size_t size) : bytes(size, 0x5a) {
    kvs::VideoSourceFactory::SetEngineMaker(
        [](const std::vector<video_common::Capability>&) { return std::make_unique<NullEngine>(); });
    factory->SetVideoContent(nullptr);
    source = std::dynamic_pointer_cast<kvs::VideoSource>(factory->Create({}));
    source->SetOutput([this](const vexa::video::IVideoSource::VideoData& d) {
      seen.fetch_add(d.size, std::memory_order_relaxed);
      return true;
    }, nullptr);
    for (int i = 0; i < subscribers; ++i) {
      factory->SubscribeVideoData([this](const uint8_t* d, uint32_t n) {
        benchmark::DoNotOptimize(d);
        seen.fetch_add(n, std::memory_order_relaxed);
      });
    }
    frame.data = bytes.data();
    frame.size = static_cast<uint32_t>(size);
    frame.width = 1920;
    frame.height = 1080;
  }
};

// Subscribes and unsubscribes on its own thread about every millisecond.
class Churn {
 public:
  explicit Churn(kvs::VideoSourceFactory& factory) {
    thread_ = std::thread([this, &factory] {
      while (!stop_) {
        const int id = factory.SubscribeVideoData([](const uint8_t*, uint32_t) {});
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        factory.UnsubscribeVideoData(id);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }
  ~Churn() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void Report(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_OnOutput(benchmark::State& state) {
  Setup setup(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
  std::unique_ptr<Churn> churn;
  if (state.range(2) != 0) churn = std::make_unique<Churn>(*setup.factory);
  // Warm up: the first frame reports the size.
  setup.source->OnOutput(setup.frame);
  t_allocations = 0;
  t_counting = true;
  for (auto _ : state) benchmark::DoNotOptimize(setup.source->OnOutput(setup.frame));
  t_counting = false;
  Report(state, t_allocations);
}

void BM_FunctionCall(benchmark::State& state) {
  std::vector<uint8_t> bytes(static_cast<size_t>(state.range(1)));
  uint64_t seen = 0;
  std::function<bool(const uint8_t*, uint32_t)> f = [&seen](const uint8_t* d, uint32_t n) {
    benchmark::DoNotOptimize(d);
    seen += n;
    return true;
  };
  t_allocations = 0;
  t_counting = true;
  for (auto _ : state) benchmark::DoNotOptimize(f(bytes.data(), static_cast<uint32_t>(bytes.size())));
  t_counting = false;
  Report(state, t_allocations);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(static_cast<size_t>(state.range(1)), 1);
  std::vector<uint8_t> to(from.size());
  t_allocations = 0;
  t_counting = true;
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  t_counting = false;
  Report(state, t_allocations);
}

const int64_t kSizes[] = {1 << 10, 100 << 10, 1 << 20};

void OutputArgs(benchmark::internal::Benchmark* b) {
  for (int64_t churn : {0, 1}) {
    for (int64_t subscribers : {0, 1, 3}) {
      for (int64_t size : kSizes) b->Args({subscribers, size, churn});
    }
  }
}
void AnchorArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : kSizes) b->Args({0, size});
}

BENCHMARK(BM_OnOutput)->Apply(OutputArgs)->ArgNames({"subs", "bytes", "churn"});
BENCHMARK(BM_FunctionCall)->Apply(AnchorArgs)->ArgNames({"subs", "bytes"});
BENCHMARK(BM_Memcpy)->Apply(AnchorArgs)->ArgNames({"subs", "bytes"});

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Time of ours over the memcpy of the same frame: lower is better.
  for (int64_t size : kSizes) {
    const std::string memcpy_name = "BM_Memcpy/subs:0/bytes:" + std::to_string(size);
    const double memcpy_rate = reporter.Rate(memcpy_name);
    for (int churn : {0, 1}) {
      for (int subs : {0, 1, 3}) {
        const std::string ours = "BM_OnOutput/subs:" + std::to_string(subs) + "/bytes:" + std::to_string(size) +
                                 "/churn:" + std::to_string(churn);
        const double rate = reporter.Rate(ours);
        if (rate > 0 && memcpy_rate > 0) {
          std::printf("time ratio %s / %s = %.4f (%.1f ns vs %.1f ns per frame)\n", ours.c_str(),
                      memcpy_name.c_str(), memcpy_rate / rate, 1e9 / rate, 1e9 / memcpy_rate);
        }
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
