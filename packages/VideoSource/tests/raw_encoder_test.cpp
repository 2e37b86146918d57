#include "VideoSource/encoder/raw_encoder.h"

#include <gtest/gtest.h>

#include "fourcc_names.h"
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include <random>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/sample.h"
#include "platform/video/pixel_buffer.h"

namespace {

using namespace videosource;
using video_common::Capability;
using video_common::FourCC;
using video_common::Resolution;
using videosource_test::kBGRA;
using videosource_test::kNV12;
using videosource_test::kRAW0;

std::shared_ptr<CVPixelPixmap> RandomBuffer(const std::shared_ptr<MacosResource>& pool, uint16_t w, uint16_t h,
                                            FourCC fourcc, uint32_t seed) {
  auto pixmap = std::make_shared<CVPixelPixmap>(pool, w, h, fourcc);
  std::mt19937 rng(seed);
  platform::PixelBuffer* b = pixmap->GetCVImage();
  for (size_t i = 0; i < b->DataSize(); ++i) b->BaseAddress()[i] = static_cast<uint8_t>(rng());
  return pixmap;
}

class RawEncoderTest : public ::testing::Test {
 protected:
  std::unique_ptr<IVideoEncoder> Build(FourCC pixfmt) {
    auto encoder = builder_.Build(pool_, Capability{kRAW0, pixfmt, 1920, 1080, 30}, EncodeOption{});
    encoder->SetOutput([this](std::shared_ptr<ISample> s) { samples_.push_back(std::move(s)); });
    return encoder;
  }
  std::shared_ptr<MacosResource> pool_ = std::make_shared<MacosResource>();
  RawEncoder::Builder builder_;
  std::vector<std::shared_ptr<ISample>> samples_;
};

TEST_F(RawEncoderTest, Builder) {
  EXPECT_EQ(builder_.GetName(), "RAW");
  EncodeOption option;
  EXPECT_EQ(builder_.GetPriority(option), 10);
  option.hardware_accelerate = false;
  EXPECT_EQ(builder_.GetPriority(option), 10);
  EXPECT_EQ(builder_.GetCapabilities(),
            (std::vector<Capability>{{kRAW0, kNV12, 1920, 1080, 30}, {kRAW0, kBGRA, 1920, 1080, 30}}));
  auto encoder = builder_.Build(pool_, {kRAW0, kNV12, 1920, 1080, 30}, EncodeOption{});
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->GetName(), "RAW");
}

TEST_F(RawEncoderTest, FullHdBgraFrameGivesNv12AndBgraSamples) {
  auto frame = RandomBuffer(pool_, 1920, 1080, kBGRA, 1);
  const Timestamp stamp = Timestamp(std::chrono::milliseconds(123456));
  frame->SetTimestamp(stamp);
  platform::PixelBuffer* b = frame->GetCVImage();

  auto nv12 = Build(kNV12);
  ASSERT_TRUE(nv12->Encode(frame, true));
  ASSERT_EQ(samples_.size(), 1u);
  EXPECT_EQ(samples_[0]->GetSize(), 3110400u);
  EXPECT_EQ(samples_[0]->GetResolution(), (Resolution{1920, 1080}));
  EXPECT_FALSE(samples_[0]->IsIdr());
  EXPECT_EQ(samples_[0]->GetTimestamp(), stamp);
  std::vector<uint8_t> y(1920 * 1080), uv(1920 * 540);
  ASSERT_EQ(libyuv::ARGBToNV12(b->BaseAddress(), static_cast<int>(b->BytesPerRow()), y.data(), 1920, uv.data(), 1920,
                               1920, 1080),
            0);
  EXPECT_EQ(0, memcmp(samples_[0]->GetData(), y.data(), y.size()));
  EXPECT_EQ(0, memcmp(samples_[0]->GetData() + y.size(), uv.data(), uv.size()));

  auto bgra = Build(kBGRA);
  ASSERT_TRUE(bgra->Encode(frame, false));
  ASSERT_EQ(samples_.size(), 2u);
  EXPECT_EQ(samples_[1]->GetSize(), 8294400u);
  EXPECT_FALSE(samples_[1]->IsIdr());
  EXPECT_EQ(samples_[1]->GetTimestamp(), stamp);
  for (int r = 0; r < 1080; ++r) {
    ASSERT_EQ(0, memcmp(samples_[1]->GetData() + r * 7680, b->BaseAddress() + r * b->BytesPerRow(), 7680)) << r;
  }
  EXPECT_EQ(b->LockCount(), 0);
}

struct SizeCase {
  const char* name;
  FourCC pixfmt;
  uint16_t width;
  uint16_t height;
  size_t bytes;
};

// The case's name in GoogleTest's listing.

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class RawSizeTest : public RawEncoderTest, public ::testing::WithParamInterface<SizeCase> {};

// The frame's own size, rows packed whatever the alignment on the way.
TEST_P(RawSizeTest, SampleHasTheFrameSize) {
  const auto& c = GetParam();
  auto frame = RandomBuffer(pool_, c.width, c.height, kBGRA, 2);
  auto encoder = Build(c.pixfmt);
  ASSERT_TRUE(encoder->Encode(frame, false));
  ASSERT_EQ(samples_.size(), 1u);
  EXPECT_EQ(samples_[0]->GetResolution(), (Resolution{c.width, c.height}));
  EXPECT_EQ(samples_[0]->GetSize(), c.bytes);
  if (c.pixfmt == kBGRA) {
    platform::PixelBuffer* b = frame->GetCVImage();
    const size_t row = size_t(c.width) * 4;
    for (int r = 0; r < c.height; ++r) {
      ASSERT_EQ(0, memcmp(samples_[0]->GetData() + r * row, b->BaseAddress() + r * b->BytesPerRow(), row)) << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RawSizeTest,
                         ::testing::Values(SizeCase{"Nv12At720p", kNV12, 1280, 720, 1382400},
                                           SizeCase{"BgraAt720p", kBGRA, 1280, 720, 3686400},
                                           SizeCase{"Nv12UnalignedWidth", kNV12, 1366, 768, 1573632},
                                           SizeCase{"BgraUnalignedWidth", kBGRA, 1366, 768, 4196352}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawEncoderTest, FrameItCannotConvertGivesFalseAndNothing) {
  auto encoder = Build(kNV12);
  auto yuy2 = std::make_shared<VectorPixmap>(pool_, 64, 32, video_common::kFourCCYUY2, 1);
  EXPECT_FALSE(encoder->Encode(yuy2, false));
  EXPECT_FALSE(encoder->Encode(nullptr, false));
  EXPECT_TRUE(samples_.empty());
}

// NV12 frames, as the screen capturers deliver them by default.
TEST_F(RawEncoderTest, Nv12FramesForBothCapabilities) {
  auto frame = RandomBuffer(pool_, 640, 360, kNV12, 3);
  platform::PixelBuffer* b = frame->GetCVImage();
  auto nv12 = Build(kNV12);
  ASSERT_TRUE(nv12->Encode(frame, false));
  auto bgra = Build(kBGRA);
  ASSERT_TRUE(bgra->Encode(frame, false));
  ASSERT_EQ(samples_.size(), 2u);
  EXPECT_EQ(b->LockCount(), 0);

  ASSERT_EQ(samples_[0]->GetSize(), 640u * 360 * 3 / 2);
  for (int r = 0; r < 360; ++r) {
    ASSERT_EQ(0,
              memcmp(samples_[0]->GetData() + r * 640, b->BaseAddressOfPlane(0) + r * b->BytesPerRowOfPlane(0), 640));
  }
  for (int r = 0; r < 180; ++r) {
    ASSERT_EQ(0, memcmp(samples_[0]->GetData() + 640 * 360 + r * 640,
                        b->BaseAddressOfPlane(1) + r * b->BytesPerRowOfPlane(1), 640));
  }

  std::vector<uint8_t> rgb(640 * 360 * 4);
  ASSERT_EQ(
      libyuv::NV12ToARGB(b->BaseAddressOfPlane(0), static_cast<int>(b->BytesPerRowOfPlane(0)), b->BaseAddressOfPlane(1),
                         static_cast<int>(b->BytesPerRowOfPlane(1)), rgb.data(), 640 * 4, 640, 360),
      0);
  ASSERT_EQ(samples_[1]->GetSize(), rgb.size());
  EXPECT_EQ(0, memcmp(samples_[1]->GetData(), rgb.data(), rgb.size()));
}

}  // namespace
