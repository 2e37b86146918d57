// OpusEncoder::Encode per 20 ms float packet (48 kHz stereo, 128 kbit/s VBR)
// against opus_encode_float called directly with the same settings on the
// same packets. Also counts heap allocations per packet on our path.
#include <opus/opus.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "AudioSource/encoder/opus/opus_encoder.h"
#include "bench_ratio.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

// 2 s of a chord with a little noise, as 100 interleaved packets.
const std::vector<std::vector<float>>& Packets() {
  static const std::vector<std::vector<float>> packets = [] {
    std::vector<std::vector<float>> out(100, std::vector<float>(960 * 2));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    size_t frame = 0;
    for (auto& p : out) {
      for (size_t i = 0; i < 960; ++i, ++frame) {
        const double t = double(frame) / 48000.0;
        const float s = float(0.3 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 554.37 * t) +
                              0.1 * std::sin(2 * M_PI * 659.25 * t));
        p[2 * i] = s + noise(rng);
        p[2 * i + 1] = 0.8f * s + noise(rng);
      }
    }
    return out;
  }();
  return packets;
}

void BM_OpusEncoder(benchmark::State& state) {
  audiosource::OpusEncoder encoder;
  if (!encoder.Init("opus", {48000, 2, 960, 32})) {
    state.SkipWithError("init failed");
    return;
  }
  uint64_t bytes = 0;
  encoder.SetOutput([&bytes](const uint8_t*, uint32_t size) { bytes += size; });
  const auto& packets = Packets();
  size_t i = 0;
  const uint64_t allocations_before = g_allocations.load();
  for (auto _ : state) {
    const auto& p = packets[i++ % packets.size()];
    benchmark::DoNotOptimize(encoder.Encode(reinterpret_cast<const uint8_t*>(p.data()), 7680));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_packet"] =
      double(g_allocations.load() - allocations_before) / double(std::max<int64_t>(1, state.iterations()));
  state.counters["bytes_per_packet"] = double(bytes) / double(std::max<int64_t>(1, state.iterations()));
}

void BM_OpusEncodeFloatDirect(benchmark::State& state) {
  int error = 0;
  OpusEncoder* encoder = opus_encoder_create(48000, 2, OPUS_APPLICATION_AUDIO, &error);
  if (error != OPUS_OK) {
    state.SkipWithError("create failed");
    return;
  }
  opus_encoder_ctl(encoder, OPUS_SET_BITRATE(128000));
  opus_encoder_ctl(encoder, OPUS_SET_VBR(1));
  unsigned char out[1024];
  const auto& packets = Packets();
  size_t i = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    const auto& p = packets[i++ % packets.size()];
    opus_int32 n = opus_encode_float(encoder, p.data(), 960, out, sizeof(out));
    benchmark::DoNotOptimize(n);
    bytes += n > 0 ? n : 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_packet"] = double(bytes) / double(std::max<int64_t>(1, state.iterations()));
  opus_encoder_destroy(encoder);
}

BENCHMARK(BM_OpusEncoder)->MinTime(2.0);
BENCHMARK(BM_OpusEncodeFloatDirect)->MinTime(2.0);

}  // namespace

// Counting allocator: new and delete below pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Rate("BM_OpusEncoder/min_time:2.000");
  const double direct = reporter.Rate("BM_OpusEncodeFloatDirect/min_time:2.000");
  if (ours > 0 && direct > 0) {
    std::printf("OpusEncoder::Encode %.2f us/packet, opus_encode_float %.2f us/packet, time ratio %.3f (target <= 1.05)\n",
                1e6 / ours, 1e6 / direct, direct / ours);
  }
  benchmark::Shutdown();
  return 0;
}
