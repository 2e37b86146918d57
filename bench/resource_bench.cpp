// A pool hit for a frame-sized vector and for a 1080p pixel buffer, against
// what a hit saves: allocating 8 MiB and touching every page of it.
#include <cstring>
#include <memory>
#include <vector>

#include "VideoSource/resource/macos/macos_resource.h"
#include "bench_ratio.h"
#include "platform/video/pixel_buffer.h"

namespace {

constexpr size_t kFrameBytes = 8u << 20;

void BM_PoolHitVector(benchmark::State& state) {
  auto pool = std::make_shared<videosource::MacosResource>();
  pool->ObtainVector(kFrameBytes);
  for (auto _ : state) {
    auto v = pool->ObtainVector(kFrameBytes);
    benchmark::DoNotOptimize(v->data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PoolHitPixelBuffer(benchmark::State& state) {
  auto pool = std::make_shared<videosource::MacosResource>();
  pool->ObtainCVPixelBuffer(1920, 1080, platform::kPixelFormat420YpCbCr8BiPlanar);
  for (auto _ : state) {
    auto b = pool->ObtainCVPixelBuffer(1920, 1080, platform::kPixelFormat420YpCbCr8BiPlanar);
    benchmark::DoNotOptimize(b.get());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_NewAndFirstTouch(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[kFrameBytes]);
    // One write per page: the page faults a pooled buffer no longer takes.
    for (size_t i = 0; i < kFrameBytes; i += 4096) bytes[i] = static_cast<uint8_t>(i);
    benchmark::DoNotOptimize(bytes.get());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_PoolHitVector);
BENCHMARK(BM_PoolHitPixelBuffer);
BENCHMARK(BM_NewAndFirstTouch);

int main(int argc, char** argv) {
  return benchratio::RunWithRatios(
      argc, argv, {{"BM_PoolHitVector", "BM_NewAndFirstTouch"}, {"BM_PoolHitPixelBuffer", "BM_NewAndFirstTouch"}});
}
