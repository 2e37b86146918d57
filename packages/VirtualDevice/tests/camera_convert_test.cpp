#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/video/pixel_buffer.h"
#include "testsupport/log_file.h"
#include "virtual_device/utils/resample/audio_resample.h"
#include "virtual_device/video_frame.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/camera_frame_convert.h"

namespace virtual_device {
namespace {

const VideoTimePoint kConvertTime{std::chrono::nanoseconds(987654321)};

size_t ConvertLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

std::shared_ptr<NV12VideoFrame> MakeNV12(uint32_t w, uint32_t h, uint32_t stride = 0) {
  if (stride == 0) stride = w;
  auto f = std::make_shared<NV12VideoFrame>(Resolution{w, h}, kConvertTime, stride, stride * h, stride,
                                            stride * ((h + 1) / 2));
  return f;
}

// Tightly packed I420 as the camera's own conversions make it, filled with
// the given values or, when seeded, with noise.
std::shared_ptr<I420VideoFrame> MakeI420(uint32_t w, uint32_t h, uint8_t y, uint8_t u, uint8_t v, int seed = -1) {
  const uint32_t half = w / 2;
  auto f = std::make_shared<I420VideoFrame>(Resolution{w, h}, kConvertTime, w, w * h, half, half * h / 2, half,
                                            half * h / 2);
  std::memset(f->GetYChannel().data, y, f->GetYChannel().size);
  std::memset(f->GetUChannel().data, u, f->GetUChannel().size);
  std::memset(f->GetVChannel().data, v, f->GetVChannel().size);
  if (seed >= 0) {
    std::mt19937 rng(seed);
    for (const auto& c : {f->GetYChannel(), f->GetUChannel(), f->GetVChannel()}) {
      for (uint32_t i = 0; i < c.size; ++i) c.data[i] = static_cast<uint8_t>(rng());
    }
  }
  return f;
}

// ---- Conver ----

struct Planes {
  std::vector<uint8_t> y, u, v;
  Planes(int w, int h) : y(w * h), u((w / 2) * (h / 2)), v((w / 2) * (h / 2)) {}
};

TEST(Conver, RotatesBy180OnlyWhenAsked) {
  // 4 × 4 NV12: Y(r, c) = 10 + 4r + c; chroma block (r, c): U 100 + 2r + c, V 200 + 2r + c.
  uint8_t y[16];
  uint8_t uv[8];
  for (int i = 0; i < 16; ++i) y[i] = static_cast<uint8_t>(10 + i);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      uv[r * 4 + 2 * c] = static_cast<uint8_t>(100 + 2 * r + c);
      uv[r * 4 + 2 * c + 1] = static_cast<uint8_t>(200 + 2 * r + c);
    }
  }
  for (bool rotate : {false, true}) {
    SCOPED_TRACE(rotate);
    Conver conver;
    Planes out(4, 4);
    ASSERT_EQ(conver.NV122I420(y, 4, uv, 4, 4, 4, out.y.data(), 4, out.u.data(), 2, out.v.data(), 2, 4, 4, rotate), 0);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        const int sr = rotate ? 3 - r : r;
        const int sc = rotate ? 3 - c : c;
        EXPECT_EQ(out.y[r * 4 + c], y[sr * 4 + sc]) << r << "," << c;
      }
    }
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 2; ++c) {
        const int sr = rotate ? 1 - r : r;
        const int sc = rotate ? 1 - c : c;
        EXPECT_EQ(out.u[r * 2 + c], 100 + 2 * sr + sc);
        EXPECT_EQ(out.v[r * 2 + c], 200 + 2 * sr + sc);
      }
    }
  }
}

TEST(Conver, ScalesAndKeepsHalvesAndScratchOnlyGrows) {
  const int w = 64, h = 48;
  std::vector<uint8_t> y(w * h), uv(w * h / 2, 128);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) y[r * w + c] = c < w / 2 ? 50 : 200;
  }
  Conver conver;
  Planes out(32, 24);
  ASSERT_EQ(conver.NV122I420(y.data(), w, uv.data(), w, w, h, out.y.data(), 32, out.u.data(), 16, out.v.data(), 16,
                             32, 24, false),
            0);
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 32; ++c) ASSERT_EQ(out.y[r * 32 + c], c < 16 ? 50 : 200) << r << "," << c;
  }
  for (uint8_t b : out.u) EXPECT_EQ(b, 128);
  for (uint8_t b : out.v) EXPECT_EQ(b, 128);
  EXPECT_EQ(conver.ScratchSize(), 32u * 24u * 3u / 2u);

  Planes small(8, 6);
  ASSERT_EQ(conver.NV122I420(y.data(), w, uv.data(), w, w, h, small.y.data(), 8, small.u.data(), 4, small.v.data(), 4,
                             8, 6, false),
            0);
  EXPECT_EQ(conver.ScratchSize(), 32u * 24u * 3u / 2u);
  EXPECT_EQ(small.y[0], 50);
  EXPECT_EQ(small.y[7], 200);
}

TEST(Conver, OddDestinationHasRoomForRoundedUpChroma) {
  // 5 × 5 NV12 has 3 chroma rows of 6 bytes: 25 + 18 bytes of scratch, not 5 × 5 × 3 / 2.
  std::vector<uint8_t> y(16, 90), uv(8, 128);
  Conver conver;
  std::vector<uint8_t> oy(25), ou(9), ov(9);
  ASSERT_EQ(conver.NV122I420(y.data(), 4, uv.data(), 4, 4, 4, oy.data(), 5, ou.data(), 3, ov.data(), 3, 5, 5, true), 0);
  EXPECT_EQ(conver.ScratchSize(), 43u);
  for (uint8_t b : oy) EXPECT_EQ(b, 90);
  for (uint8_t b : ou) EXPECT_EQ(b, 128);
}

TEST(Conver, FailuresReturnLibyuvResult) {
  std::vector<uint8_t> y(16), uv(8);
  Planes out(4, 4);
  Conver conver;
  EXPECT_NE(conver.NV122I420(y.data(), 4, uv.data(), 4, 0, 4, out.y.data(), 4, out.u.data(), 2, out.v.data(), 2, 4, 4,
                             false),
            0);
  EXPECT_NE(conver.NV122I420(y.data(), 4, uv.data(), 4, 4, 4, out.y.data(), 4, out.u.data(), 2, out.v.data(), 2, 0, 4,
                             false),
            0);
}

// ---- frame conversions ----

TEST(CameraConvert, FrameSizesAndTimePoints) {
  Conver conver;
  bool once = false;
  auto nv12 = MakeNV12(1920, 1080);
  struct Row {
    const char* name;
    VideoChannel a, b;
    uint32_t aStride, aSize, bStride, bSize;
  };
  auto portrait = NV12ToI420Frame(conver, false, once, nv12, 406, 720);
  auto canvas = MakeI420(1280, 720, 16, 128, 128);
  auto toNV12 = I420ToNV12Frame(once, canvas);
  auto toUYVY = I420ToUYVYFrame(once, canvas);
  const Row rows[] = {
      {"NV12ToI420Frame Y/U", portrait->GetYChannel(), portrait->GetUChannel(), 406, 292320, 203, 73080},
      {"NV12ToI420Frame Y/V", portrait->GetYChannel(), portrait->GetVChannel(), 406, 292320, 203, 73080},
      {"I420ToNV12Frame", toNV12->GetYChannel(), toNV12->GetUVChannel(), 1280, 921600, 1280, 460800},
      {"I420ToUYVYFrame", toUYVY->GetDataChannel(), toUYVY->GetDataChannel(), 2560, 1843200, 2560, 1843200},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.a.stride, r.aStride);
    EXPECT_EQ(r.a.size, r.aSize);
    EXPECT_EQ(r.b.stride, r.bStride);
    EXPECT_EQ(r.b.size, r.bSize);
  }
  EXPECT_EQ(portrait->GetResolution().width, 406u);
  EXPECT_EQ(portrait->GetResolution().height, 720u);
  for (const std::shared_ptr<IVideoFrame>& f : std::vector<std::shared_ptr<IVideoFrame>>{portrait, toNV12, toUYVY}) {
    EXPECT_EQ(f->GetTimeStamp(), kConvertTime);
  }
  EXPECT_EQ(toNV12->pixmapType, kNV12);
  EXPECT_EQ(toUYVY->pixmapType, kUYVY);
}

TEST(CameraConvert, NV12AndUYVYCarryTheSamples) {
  bool once = false;
  auto src = MakeI420(4, 2, 0, 0, 0);
  const uint8_t y[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(src->GetYChannel().data, y, 8);
  src->GetUChannel().data[0] = 20;
  src->GetUChannel().data[1] = 21;
  src->GetVChannel().data[0] = 30;
  src->GetVChannel().data[1] = 31;
  auto nv12 = I420ToNV12Frame(once, src);
  EXPECT_EQ(0, std::memcmp(nv12->GetYChannel().data, y, 8));
  const uint8_t uv[4] = {20, 30, 21, 31};
  EXPECT_EQ(0, std::memcmp(nv12->GetUVChannel().data, uv, 4));
  auto uyvy = I420ToUYVYFrame(once, src);
  const uint8_t packed[8] = {20, 1, 30, 2, 21, 3, 31, 4};
  EXPECT_EQ(0, std::memcmp(uyvy->GetDataChannel().data, packed, 8));
}

TEST(CameraConvert, ScaleI420FramePlacesOnBlackCanvas) {
  auto src = MakeI420(640, 480, 200, 60, 90);
  auto out = ScaleI420Frame(src, 1280, 720);
  EXPECT_EQ(out->GetTimeStamp(), kConvertTime);
  ASSERT_EQ(out->GetResolution().width, 1280u);
  ASSERT_EQ(out->GetResolution().height, 720u);
  const uint8_t* y = out->GetYChannel().data;
  for (int r = 0; r < 720; ++r) {
    const bool pictureRow = r >= 120 && r < 600;
    for (int c = 0; c < 1280; ++c) {
      const bool picture = pictureRow && c >= 320 && c < 960;
      ASSERT_EQ(y[r * 1280 + c], picture ? 200 : 16) << r << "," << c;
    }
  }
  EXPECT_EQ(y[153920], 200);
  EXPECT_EQ(y[153919], 16);
  for (const auto& [channel, value] : {std::pair{out->GetUChannel(), 60}, std::pair{out->GetVChannel(), 90}}) {
    ASSERT_EQ(channel.stride, 640u);
    for (int r = 0; r < 360; ++r) {
      for (int c = 0; c < 640; ++c) {
        const bool picture = r >= 60 && r < 300 && c >= 160 && c < 480;
        ASSERT_EQ(channel.data[r * 640 + c], picture ? value : 128) << r << "," << c;
      }
    }
  }

  auto portrait = ScaleI420Frame(MakeI420(406, 720, 200, 60, 90), 1280, 720);
  EXPECT_EQ(portrait->GetYChannel().data[436], 16);
  EXPECT_EQ(portrait->GetYChannel().data[437], 200);
  EXPECT_EQ(portrait->GetYChannel().data[437 + 405], 200);
  EXPECT_EQ(portrait->GetYChannel().data[437 + 406], 16);
  EXPECT_EQ(portrait->GetUChannel().data[218], 60);
  EXPECT_EQ(portrait->GetUChannel().data[217], 128);

  auto full = MakeI420(1280, 720, 0, 0, 0, 7);
  auto same = ScaleI420Frame(full, 1280, 720);
  EXPECT_EQ(0, std::memcmp(same->GetYChannel().data, full->GetYChannel().data, 1280 * 720));
  EXPECT_EQ(0, std::memcmp(same->GetUChannel().data, full->GetUChannel().data, 640 * 360));
  EXPECT_EQ(0, std::memcmp(same->GetVChannel().data, full->GetVChannel().data, 640 * 360));
}

TEST(CameraConvert, ScaleI420FrameLeavesTooLargeSourceOut) {
  auto out = ScaleI420Frame(MakeI420(1920, 1080, 200, 60, 90), 1280, 720);
  EXPECT_EQ(out->GetYChannel().data[0], 16);
  EXPECT_EQ(out->GetYChannel().data[1280 * 720 - 1], 16);
  EXPECT_EQ(out->GetUChannel().data[0], 128);
}

TEST(CameraConvert, FailuresLogOnceAfterStart) {
  Conver conver;
  struct Case {
    const char* line;
    std::function<std::shared_ptr<IVideoFrame>(bool&)> run;
  } cases[] = {
      {"NV122I420失败",
       [&](bool& once) { return NV12ToI420Frame(conver, false, once, MakeNV12(0, 0), 406, 720); }},
      {"I4202NV12失败", [](bool& once) { return I420ToNV12Frame(once, MakeI420(0, 0, 0, 0, 0)); }},
      {"I4202UYUV失败", [](bool& once) { return I420ToUYVYFrame(once, MakeI420(0, 0, 0, 0, 0)); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    const size_t before = ConvertLogCount(c.line);
    bool once = true;
    EXPECT_NE(c.run(once), nullptr);
    EXPECT_FALSE(once);
    EXPECT_EQ(ConvertLogCount(c.line), before + 1);
    EXPECT_NE(c.run(once), nullptr);
    EXPECT_EQ(ConvertLogCount(c.line), before + 1);
  }
  // A failed scale hands on a zeroed picture, not stale memory.
  bool flag = false;
  auto failed = NV12ToI420Frame(conver, false, flag, MakeNV12(0, 0), 406, 720);
  for (const auto& ch : {failed->GetYChannel(), failed->GetUChannel(), failed->GetVChannel()}) {
    for (uint32_t i = 0; i < ch.size; ++i) ASSERT_EQ(ch.data[i], 0) << i;
  }
  // A success clears the flag as well.
  bool once = true;
  I420ToNV12Frame(once, MakeI420(4, 4, 1, 2, 3));
  EXPECT_FALSE(once);
}

// ---- copy into a pixel buffer ----

TEST(CameraConvert, CopyIntoPixelBuffer) {
  struct Case {
    uint32_t width, height, stride;
    size_t bytesPerRow;
  } cases[] = {
      {1280, 720, 1280, 1280},  // one piece per plane
      {1000, 10, 1000, 1024},   // row by row, padding untouched
      {1000, 9, 1088, 1024},    // frame rows longer than the buffer's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    auto f = MakeNV12(c.width, c.height, c.stride);
    std::mt19937 rng(c.width);
    for (const auto& ch : {f->GetYChannel(), f->GetUVChannel()}) {
      for (uint32_t i = 0; i < ch.size; ++i) ch.data[i] = static_cast<uint8_t>(1 + rng() % 255);
    }
    platform::PixelBuffer* b = CopyNV12FrameToPixelBuffer(f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->PixelFormat(), platform::kPixelFormat420YpCbCr8BiPlanarFullRange);
    EXPECT_EQ(b->PixelFormat(), 875704422u);
    EXPECT_EQ(b->LockCount(), 0);
    ASSERT_EQ(b->BytesPerRowOfPlane(0), c.bytesPerRow);
    const size_t copied = std::min<size_t>(c.stride, c.bytesPerRow);
    for (size_t plane = 0; plane < 2; ++plane) {
      const VideoChannel src = plane == 0 ? f->GetYChannel() : f->GetUVChannel();
      const uint8_t* dst = b->BaseAddressOfPlane(plane);
      for (size_t r = 0; r < b->HeightOfPlane(plane); ++r) {
        ASSERT_EQ(0, std::memcmp(dst + r * c.bytesPerRow, src.data + r * src.stride, copied)) << plane << ":" << r;
        for (size_t p = copied; p < c.bytesPerRow; ++p) ASSERT_EQ(dst[r * c.bytesPerRow + p], 0) << plane << ":" << r;
      }
    }
    b->Release();
  }
}

TEST(CameraConvert, EveryFailedPixelBufferIsLogged) {
  const std::string line = "create 420YpCbCr8BiPlanarFullRange buffer failed, ret: -6661";
  const size_t before = ConvertLogCount(line);
  const long live = platform::PixelBuffer::LiveCount();
  EXPECT_EQ(CopyNV12FrameToPixelBuffer(MakeNV12(0, 0)), nullptr);
  EXPECT_EQ(CopyNV12FrameToPixelBuffer(MakeNV12(0, 0)), nullptr);
  EXPECT_EQ(ConvertLogCount(line), before + 2);
  EXPECT_EQ(platform::PixelBuffer::LiveCount(), live);
}

}  // namespace
}  // namespace virtual_device
