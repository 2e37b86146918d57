#include "h264_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include "platform/capture/test_pattern.h"
#include "platform/video/pixel_buffer.h"

namespace h264fixture {

std::vector<uint8_t> Segment::Bytes() const {
  std::vector<uint8_t> out;
  for (const auto& unit : accessUnits) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

Segment Encode(const Options& o) {
  Segment segment;
  segment.width = o.width;
  segment.height = o.height;
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (codec == nullptr) {
    ADD_FAILURE() << "libx264 missing";
    return segment;
  }
  av_log_set_level(AV_LOG_ERROR);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = o.width;
  ctx->height = o.height;
  ctx->pix_fmt = AV_PIX_FMT_NV12;
  ctx->time_base = AVRational{1, 30};
  ctx->framerate = AVRational{30, 1};
  ctx->gop_size = o.frames;
  ctx->max_b_frames = 0;
  ctx->thread_count = 0;
  AVDictionary* opts = nullptr;
  // The high profile's tools (CABAC, 8x8 transform) need more than ultrafast.
  av_dict_set(&opts, "preset", o.profile == "high" ? "veryfast" : "ultrafast", 0);
  av_dict_set(&opts, "profile", o.profile.c_str(), 0);
  const std::string params = "slices=" + std::to_string(o.slices) + ":sliced-threads=0:bframes=0:rc-lookahead=0";
  av_dict_set(&opts, "x264-params", params.c_str(), 0);
  if (avcodec_open2(ctx, codec, &opts) < 0) {
    av_dict_free(&opts);
    avcodec_free_context(&ctx);
    ADD_FAILURE() << "libx264 open failed";
    return segment;
  }
  av_dict_free(&opts);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      segment.accessUnits.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  };
  for (int i = 0; i < o.frames; ++i) {
    platform::PixelBuffer* b = nullptr;
    platform::PixelBuffer::Create(o.width, o.height, platform::kPixelFormat420YpCbCr8BiPlanar, &b);
    platform::TestPattern::Fill(b, static_cast<uint64_t>(o.firstFrame + i));
    frame->format = AV_PIX_FMT_NV12;
    frame->width = o.width;
    frame->height = o.height;
    frame->data[0] = b->BaseAddressOfPlane(0);
    frame->data[1] = b->BaseAddressOfPlane(1);
    frame->linesize[0] = static_cast<int>(b->BytesPerRowOfPlane(0));
    frame->linesize[1] = static_cast<int>(b->BytesPerRowOfPlane(1));
    frame->pts = i;
    frame->pict_type = i == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    avcodec_send_frame(ctx, frame);
    drain();
    b->Release();
  }
  avcodec_send_frame(ctx, nullptr);
  drain();
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  EXPECT_EQ(segment.accessUnits.size(), static_cast<size_t>(o.frames));
  return segment;
}

std::vector<std::vector<uint8_t>> FfmpegDecode(const std::vector<uint8_t>& stream, int width, int height) {
  char dir[] = "/tmp/h264_fixture_XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  const std::string in = std::string(dir) + "/stream.h264";
  const std::string out = std::string(dir) + "/frames.nv12";
  {
    std::ofstream f(in, std::ios::binary);
    f.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  }
  const std::string command = "ffmpeg -nostdin -loglevel error -y -f h264 -i " + in +
                              " -f rawvideo -pix_fmt nv12 " + out;
  const int rc = std::system(command.c_str());
  std::vector<std::vector<uint8_t>> frames;
  if (rc == 0) {
    std::ifstream f(out, std::ios::binary);
    std::vector<uint8_t> all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t size = static_cast<size_t>(width) * height * 3 / 2;
    for (size_t off = 0; off + size <= all.size(); off += size) {
      frames.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(off),
                          all.begin() + static_cast<std::ptrdiff_t>(off + size));
    }
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return frames;
}

}  // namespace h264fixture
