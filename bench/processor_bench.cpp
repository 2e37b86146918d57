// BGRA to NV12 at 1080p and 4K, with and without 2x box down-scaling,
// through Processor<VectorPixmap> with a warm pool, against libyuv's
// ARGBScale and ARGBToNV12 called directly on preallocated buffers. The
// swscale image context (the "CoreImage" processor, which never scales) is
// measured at full size against the same anchor.
#include <libyuv/convert_from_argb.h>
#include <libyuv/scale_argb.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/processor/processor.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "bench_ratio.h"

namespace {

using namespace videosource;

std::shared_ptr<VectorPixmap> Frame(const std::shared_ptr<MacosResource>& pool, uint16_t w, uint16_t h) {
  auto frame = std::make_shared<VectorPixmap>(pool, w, h, video_common::kFourCCBGRA, 1);
  std::mt19937 rng(1);
  uint8_t* data = frame->GetContiguousData();
  for (size_t i = 0; i < frame->GetTotalLength(); ++i) data[i] = static_cast<uint8_t>(rng());
  return frame;
}

template <class T>
void RunProcessor(benchmark::State& state, bool core_image) {
  const auto w = static_cast<uint16_t>(state.range(0));
  const auto h = static_cast<uint16_t>(state.range(1));
  const int scale = static_cast<int>(state.range(2));
  if (core_image) {
    setenv("VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR", "1", 1);
  } else {
    unsetenv("VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR");
  }
  auto pool = std::make_shared<MacosResource>();
  auto input = Frame(pool, w, h);
  Processor<T> processor(pool, video_common::kFourCCBGRA, video_common::kFourCCNV12,
                         {static_cast<uint32_t>(w / scale), static_cast<uint32_t>(h / scale)});
  unsetenv("VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR");
  // Warm the pool.
  for (int i = 0; i < 2; ++i) {
    if (!processor.Convert(input)) {
      state.SkipWithError("conversion failed");
      return;
    }
  }
  for (auto _ : state) {
    auto out = processor.Convert(input);
    benchmark::DoNotOptimize(out.get());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Processor(benchmark::State& state) { RunProcessor<VectorPixmap>(state, false); }
void BM_CoreImageProcessor(benchmark::State& state) { RunProcessor<VectorPixmap>(state, true); }

void BM_LibyuvDirect(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const int scale = static_cast<int>(state.range(2));
  const int ow = w / scale;
  const int oh = h / scale;
  auto input = Frame(nullptr, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
  std::vector<uint8_t> scaled(scale > 1 ? static_cast<size_t>(ow) * oh * 4 : 0);
  std::vector<uint8_t> y(static_cast<size_t>(ow) * oh), uv(static_cast<size_t>(ow) * (oh / 2));
  for (auto _ : state) {
    const uint8_t* src = input->GetContiguousData();
    int stride = w * 4;
    if (scale > 1) {
      libyuv::ARGBScale(src, stride, w, h, scaled.data(), ow * 4, ow, oh, libyuv::kFilterBox);
      src = scaled.data();
      stride = ow * 4;
    }
    libyuv::ARGBToNV12(src, stride, y.data(), ow, uv.data(), ow, ow, oh);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080, 1})->Args({1920, 1080, 2})->Args({3840, 2160, 1})->Args({3840, 2160, 2});
}

}  // namespace

BENCHMARK(BM_Processor)->Apply(Sizes);
BENCHMARK(BM_LibyuvDirect)->Apply(Sizes);
BENCHMARK(BM_CoreImageProcessor)->Args({1920, 1080, 1})->Args({3840, 2160, 1});

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* size : {"1920/1080/1", "1920/1080/2", "3840/2160/1", "3840/2160/2"}) {
    pairs.emplace_back(std::string("BM_Processor/") + size, std::string("BM_LibyuvDirect/") + size);
  }
  for (const char* size : {"1920/1080/1", "3840/2160/1"}) {
    pairs.emplace_back(std::string("BM_CoreImageProcessor/") + size, std::string("BM_LibyuvDirect/") + size);
  }
  return benchratio::RunWithRatios(argc, argv, pairs);
}
