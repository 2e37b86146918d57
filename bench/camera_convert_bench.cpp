// The virtual camera's picture work per decoded frame: NV12 1920 × 1080 (or
// 1080 × 1920) scaled to its fitted size as I420, placed on the 1280 × 720
// canvas, converted to NV12 or UYVY. Anchor: one libswscale bilinear
// NV12-to-NV12 scale of the same picture to 1280 × 720 on one thread.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "virtual_device/utils/resample/audio_resample.h"
#include "virtual_device/video_frame.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/camera_frame_convert.h"

namespace {

using namespace virtual_device;

std::shared_ptr<NV12VideoFrame> Picture(uint32_t w, uint32_t h) {
  auto f = std::make_shared<NV12VideoFrame>(Resolution{w, h}, VideoTimePoint{}, w, w * h, w, w * h / 2);
  auto y = f->GetYChannel();
  auto uv = f->GetUVChannel();
  for (uint32_t i = 0; i < y.size; ++i) y.data[i] = static_cast<uint8_t>(i * 7 + i / w);
  for (uint32_t i = 0; i < uv.size; ++i) uv.data[i] = static_cast<uint8_t>(100 + (i % 56));
  return f;
}

void Ours(benchmark::State& state, uint32_t w, uint32_t h, uint64_t fw, uint64_t fh, bool uyvy) {
  Conver conver;
  auto src = Picture(w, h);
  bool once = false;
  for (auto _ : state) {
    auto i420 = NV12ToI420Frame(conver, false, once, src, fw, fh);
    auto canvas = ScaleI420Frame(i420, 1280, 720);
    if (uyvy) {
      benchmark::DoNotOptimize(I420ToUYVYFrame(once, canvas));
    } else {
      benchmark::DoNotOptimize(I420ToNV12Frame(once, canvas));
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_OursNV12(benchmark::State& state) { Ours(state, 1920, 1080, 1280, 720, false); }
void BM_OursUYVY(benchmark::State& state) { Ours(state, 1920, 1080, 1280, 720, true); }
void BM_OursPortrait(benchmark::State& state) { Ours(state, 1080, 1920, 406, 720, false); }

void BM_SwsScaleAnchor(benchmark::State& state) {
  auto src = Picture(1920, 1080);
  SwsContext* sws = sws_getContext(1920, 1080, AV_PIX_FMT_NV12, 1280, 720, AV_PIX_FMT_NV12, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
  std::vector<uint8_t> out(1280 * 720 * 3 / 2);
  const uint8_t* srcPlanes[2] = {src->GetYChannel().data, src->GetUVChannel().data};
  const int srcStrides[2] = {1920, 1920};
  uint8_t* dstPlanes[2] = {out.data(), out.data() + 1280 * 720};
  const int dstStrides[2] = {1280, 1280};
  for (auto _ : state) {
    benchmark::DoNotOptimize(sws_scale(sws, srcPlanes, srcStrides, 0, 1080, dstPlanes, dstStrides));
  }
  sws_freeContext(sws);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OursNV12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursUYVY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursPortrait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwsScaleAnchor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchratio::RunWithRatios(argc, argv,
                                   {{"BM_OursNV12", "BM_SwsScaleAnchor"},
                                    {"BM_OursUYVY", "BM_SwsScaleAnchor"},
                                    {"BM_OursPortrait", "BM_SwsScaleAnchor"}});
}
