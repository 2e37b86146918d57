// The virtual camera's decode path: 300 frames of a 1920 × 1080, 30 fps
// libx264 stream fed through the stream parser, the decode bridge and the
// decompression session to the decoded-frame callback. Anchor: the ffmpeg
// command decoding the same stream on one thread to NV12.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include "bench_ratio.h"
#include "platform/capture/test_pattern.h"
#include "platform/video/pixel_buffer.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/virtual_camera_device_stream_services_bridge.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 300;

// One packet per access unit.
std::vector<std::vector<uint8_t>> EncodeStream() {
  std::vector<std::vector<uint8_t>> units;
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (codec == nullptr) return units;
  av_log_set_level(AV_LOG_ERROR);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = kWidth;
  ctx->height = kHeight;
  ctx->pix_fmt = AV_PIX_FMT_NV12;
  ctx->time_base = AVRational{1, 30};
  ctx->framerate = AVRational{30, 1};
  ctx->gop_size = 60;
  ctx->max_b_frames = 0;
  ctx->bit_rate = 6'000'000;
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "preset", "veryfast", 0);
  av_dict_set(&opts, "x264-params", "sliced-threads=0:bframes=0", 0);
  if (avcodec_open2(ctx, codec, &opts) < 0) {
    av_dict_free(&opts);
    avcodec_free_context(&ctx);
    return units;
  }
  av_dict_free(&opts);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      units.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  };
  platform::PixelBuffer* b = nullptr;
  platform::PixelBuffer::Create(kWidth, kHeight, platform::kPixelFormat420YpCbCr8BiPlanar, &b);
  for (int i = 0; i < kFrames; ++i) {
    platform::TestPattern::Fill(b, static_cast<uint64_t>(i));
    frame->format = AV_PIX_FMT_NV12;
    frame->width = kWidth;
    frame->height = kHeight;
    frame->data[0] = b->BaseAddressOfPlane(0);
    frame->data[1] = b->BaseAddressOfPlane(1);
    frame->linesize[0] = static_cast<int>(b->BytesPerRowOfPlane(0));
    frame->linesize[1] = static_cast<int>(b->BytesPerRowOfPlane(1));
    frame->pts = i;
    avcodec_send_frame(ctx, frame);
    drain();
  }
  b->Release();
  avcodec_send_frame(ctx, nullptr);
  drain();
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  return units;
}

const std::vector<std::vector<uint8_t>>& Stream() {
  static const auto units = EncodeStream();
  return units;
}

const std::string& StreamFile() {
  static const std::string path = [] {
    std::string p = "/tmp/h264_decode_bench_" + std::to_string(getpid()) + ".h264";
    std::ofstream f(p, std::ios::binary);
    for (const auto& u : Stream()) f.write(reinterpret_cast<const char*>(u.data()), static_cast<std::streamsize>(u.size()));
    return p;
  }();
  return path;
}

void BM_Ours(benchmark::State& state) {
  const auto& units = Stream();
  if (units.size() != static_cast<size_t>(kFrames)) {
    state.SkipWithError("encoding failed");
    return;
  }
  size_t decoded = 0;
  for (auto _ : state) {
    std::atomic<size_t> frames{0};
    auto bridge = std::make_shared<virtual_device::VirtualCameraDeviceStreamServicesBridge>();
    bridge->InitWithStreamServices(std::make_shared<virtual_device::DALH264StreamServices>());
    bridge->SetDidDecodeFrameCallback([&frames](std::shared_ptr<virtual_device::IVideoFrame> f) {
      benchmark::DoNotOptimize(f.get());
      frames.fetch_add(1);
    });
    int64_t t = 0;
    for (const auto& u : units) {
      bridge->EnqueueStreamData(u.data(), static_cast<uint32_t>(u.size()),
                                virtual_device::VideoTimePoint(std::chrono::nanoseconds(t)));
      t += 33'333'333;
    }
    bridge->StopDecoder();
    decoded += frames.load();
  }
  if (decoded != static_cast<size_t>(kFrames) * state.iterations()) state.SkipWithError("frames missing");
  state.SetItemsProcessed(static_cast<int64_t>(decoded));
}

void BM_AnchorFfmpeg(benchmark::State& state) {
  const std::string command =
      "ffmpeg -nostdin -loglevel error -threads 1 -i " + StreamFile() + " -pix_fmt nv12 -f null -";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("ffmpeg failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AnchorFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  Stream();
  const int rc = benchratio::RunWithRatios(argc, argv, {{"BM_Ours/iterations:3/real_time", "BM_AnchorFfmpeg/iterations:3/real_time"}});
  std::remove(StreamFile().c_str());
  return rc;
}
