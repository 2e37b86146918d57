#include "VideoSource/encoder/x264/x264_encoder.h"

#include <gtest/gtest.h>

#include "fourcc_names.h"
#include <libyuv/convert_from_argb.h>
#include <x264.h>

#include <cmath>
#include <optional>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/sample.h"
#include "platform/video/pixel_buffer.h"
#include "test_video_decoder.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using testsupport::EnvGuard;
using video_common::Capability;
using video_common::FourCC;
using video_common::Resolution;
constexpr FourCC kX264BGRA = video_common::kFourCCBGRA;
constexpr FourCC kX264NV12 = video_common::kFourCCNV12;
using videosource_test::kH264;

struct Colour {
  uint8_t b, g, r;
};
struct Yuv {
  double y, u, v;
};

// The colour as libyuv's BT.601 conversion gives it.
Yuv ToYuv(Colour c) {
  uint8_t argb[16];
  for (int i = 0; i < 4; ++i) {
    argb[i * 4] = c.b;
    argb[i * 4 + 1] = c.g;
    argb[i * 4 + 2] = c.r;
    argb[i * 4 + 3] = 255;
  }
  uint8_t y[4], uv[2];
  libyuv::ARGBToNV12(argb, 8, y, 2, uv, 2, 2, 2);
  return {double(y[0]), double(uv[0]), double(uv[1])};
}

std::shared_ptr<CVPixelPixmap> FlatBgra(const std::shared_ptr<MacosResource>& pool, uint16_t w, uint16_t h, Colour c) {
  auto pixmap = std::make_shared<CVPixelPixmap>(pool, w, h, kX264BGRA);
  platform::PixelBuffer* b = pixmap->GetCVImage();
  for (uint32_t r = 0; r < h; ++r) {
    uint8_t* row = b->BaseAddress() + r * b->BytesPerRow();
    for (uint32_t x = 0; x < w; ++x) {
      row[x * 4] = c.b;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.r;
      row[x * 4 + 3] = 255;
    }
  }
  return pixmap;
}

// The NV12 twin of a BGRA pixel buffer.
std::shared_ptr<CVPixelPixmap> Nv12Twin(const std::shared_ptr<MacosResource>& pool, const CVPixelPixmap& bgra) {
  const Resolution size = bgra.GetResolution();
  auto pixmap = std::make_shared<CVPixelPixmap>(pool, size.width, size.height, kX264NV12);
  platform::PixelBuffer* in = bgra.GetCVImage();
  platform::PixelBuffer* out = pixmap->GetCVImage();
  libyuv::ARGBToNV12(in->BaseAddress(), int(in->BytesPerRow()), out->BaseAddressOfPlane(0),
                     int(out->BytesPerRowOfPlane(0)), out->BaseAddressOfPlane(1), int(out->BytesPerRowOfPlane(1)),
                     int(size.width), int(size.height));
  return pixmap;
}

// NAL unit types of an Annex B byte stream, in order.
std::vector<int> NalTypes(const uint8_t* data, size_t size) {
  std::vector<int> types;
  for (size_t i = 0; i + 3 < size; ++i) {
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
      types.push_back(data[i + 3] & 0x1f);
      i += 3;
    }
  }
  return types;
}

bool StartsWithParameterSets(const ISample& sample) {
  const auto types = NalTypes(sample.GetData(), sample.GetSize());
  const uint8_t* d = sample.GetData();
  const bool start_code = sample.GetSize() > 4 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || (d[2] == 0 && d[3] == 1));
  return start_code && types.size() >= 2 && types[0] == 7 && types[1] == 8;
}

x264_param_t ReadBack(const X264Encoder& encoder) {
  x264_param_t param;
  x264_encoder_parameters(encoder.GetX264(), &param);
  return param;
}

size_t CountLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

class X264EncoderTest : public ::testing::Test {
 protected:
  std::unique_ptr<X264Encoder> Make(EncodeOption option, FourCC pixfmt = kX264NV12) {
    auto encoder = std::make_unique<X264Encoder>(pool_);
    if (!encoder->Init(Capability{kH264, pixfmt, 1920, 1080, 30}, option)) return nullptr;
    encoder->SetOutput([this](std::shared_ptr<ISample> s) { samples_.push_back(std::move(s)); });
    return encoder;
  }
  static EncodeOption Sized(uint32_t w, uint32_t h) {
    EncodeOption option;
    option.max_resolution = {w, h};
    return option;
  }
  std::shared_ptr<MacosResource> pool_ = std::make_shared<MacosResource>();
  std::vector<std::shared_ptr<ISample>> samples_;
};

TEST_F(X264EncoderTest, Builder) {
  X264Encoder::Builder builder;
  EXPECT_EQ(builder.GetName(), "X264");
  EncodeOption option;
  option.hardware_accelerate = true;
  EXPECT_EQ(builder.GetPriority(option), 60);
  option.hardware_accelerate = false;
  EXPECT_EQ(builder.GetPriority(option), 80);
  {
    EnvGuard off("VIDEO_SOURCE_FORCE_4K", std::nullopt);
    EXPECT_EQ(builder.GetCapabilities(), (std::vector<Capability>{{kH264, kX264NV12, 1920, 1080, 30}}));
    // Read at every call.
    EnvGuard on("VIDEO_SOURCE_FORCE_4K", "");
    EXPECT_EQ(builder.GetCapabilities(), (std::vector<Capability>{{kH264, kX264NV12, 3840, 2160, 30}}));
  }
  auto encoder = builder.Build(pool_, {kH264, kX264NV12, 1920, 1080, 30}, Sized(640, 360));
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->GetName(), "X264");
}

TEST_F(X264EncoderTest, BgraCapabilityFailsWithoutALogLine) {
  const size_t before = testsupport::ReadOwnLog().size();
  X264Encoder encoder(pool_);
  EXPECT_FALSE(encoder.Init({kH264, kX264BGRA, 1920, 1080, 30}, EncodeOption{}));
  EXPECT_EQ(testsupport::ReadOwnLog().size(), before);
  X264Encoder::Builder builder;
  EXPECT_EQ(builder.Build(pool_, {kH264, kX264BGRA, 1920, 1080, 30}, EncodeOption{}), nullptr);
}

struct RateCase {
  const char* name;
  uint32_t width, height;
  bool hd;
  uint32_t bitrate, max_bitrate;
  uint32_t expected;
};

// The case's name in GoogleTest's listing.

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class X264RateTest : public X264EncoderTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(X264RateTest, VbvFollowsTheRate) {
  const auto& c = GetParam();
  EncodeOption option = Sized(c.width, c.height);
  option.hd_mode = c.hd;
  option.bitrate = c.bitrate;
  option.max_bitrate = c.max_bitrate;
  const std::string line = "] Bitrate = " + std::to_string(c.expected);
  const size_t before = CountLines(line);
  auto encoder = Make(option);
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->GetBitrate(), c.expected);
  const x264_param_t param = ReadBack(*encoder);
  EXPECT_EQ(param.rc.i_vbv_max_bitrate, int(c.expected));
  EXPECT_EQ(param.rc.i_vbv_buffer_size, int(2 * c.expected));
  EXPECT_EQ(CountLines(line), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, X264RateTest,
                         ::testing::Values(RateCase{"FullHd", 1920, 1080, false, 0, 0, 7800},
                                           RateCase{"FullHdHdMode", 1920, 1080, true, 0, 0, 8784},
                                           RateCase{"UhdHdModeCapped", 3840, 2160, true, 0, 0, 10000},
                                           RateCase{"MaximumWins", 1280, 720, false, 4000, 3000, 3000},
                                           RateCase{"AboveSixteenBits", 1280, 720, false, 70000, 80000, 70000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X264EncoderTest, ParameterRecord) {
  EncodeOption option = Sized(1280, 720);
  option.frame_rate = 25;
  auto encoder = Make(option);
  ASSERT_NE(encoder, nullptr);
  const x264_param_t param = ReadBack(*encoder);
  EXPECT_EQ(param.i_threads, 1);
  EXPECT_EQ(param.i_keyint_max, 1 << 30);
  EXPECT_EQ(param.rc.i_rc_method, X264_RC_CRF);
  EXPECT_FLOAT_EQ(param.rc.f_rf_constant, 18.0f);
  EXPECT_EQ(param.i_fps_num, 25u);
  EXPECT_EQ(param.i_fps_den, 1u);
  EXPECT_EQ(param.i_csp & X264_CSP_MASK, X264_CSP_NV12);
  EXPECT_EQ(param.i_width, 1280);
  EXPECT_EQ(param.i_height, 720);
}

TEST_F(X264EncoderTest, OddSizeRoundsUpToEven) {
  auto encoder = Make(Sized(1365, 767));
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->GetOutputSize(), (Resolution{1366, 768}));
  ASSERT_TRUE(encoder->Encode(FlatBgra(pool_, 1920, 1080, {40, 80, 160}), true));
  ASSERT_EQ(samples_.size(), 1u);
  EXPECT_EQ(samples_[0]->GetResolution(), (Resolution{1366, 768}));
  auto decoder = testpeer::TestVideoDecoder::Create("h264");
  ASSERT_NE(decoder, nullptr);
  std::vector<testpeer::DecodedPicture> pictures;
  ASSERT_TRUE(decoder->Decode(samples_[0]->GetData(), samples_[0]->GetSize(), &pictures));
  ASSERT_TRUE(decoder->Flush(&pictures));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 1366);
  EXPECT_EQ(pictures[0].height, 768);
}

TEST_F(X264EncoderTest, FrameTypesFollowTheRequest) {
  auto encoder = Make(Sized(320, 240));
  ASSERT_NE(encoder, nullptr);
  auto frame = FlatBgra(pool_, 320, 240, {10, 20, 30});
  const Timestamp stamp = Timestamp(std::chrono::seconds(42));
  frame->SetTimestamp(stamp);
  // x264 makes its first frame an IDR anyway: the flag tells the request.
  ASSERT_TRUE(encoder->Encode(frame, false));
  ASSERT_TRUE(encoder->Encode(frame, true));
  ASSERT_TRUE(encoder->Encode(frame, false));
  ASSERT_EQ(samples_.size(), 3u);
  const auto first = NalTypes(samples_[0]->GetData(), samples_[0]->GetSize());
  EXPECT_NE(std::find(first.begin(), first.end(), 5), first.end());
  EXPECT_FALSE(samples_[0]->IsIdr());

  EXPECT_TRUE(samples_[1]->IsIdr());
  EXPECT_TRUE(StartsWithParameterSets(*samples_[1]));
  const auto second = NalTypes(samples_[1]->GetData(), samples_[1]->GetSize());
  EXPECT_NE(std::find(second.begin(), second.end(), 5), second.end());

  EXPECT_FALSE(samples_[2]->IsIdr());
  const auto third = NalTypes(samples_[2]->GetData(), samples_[2]->GetSize());
  EXPECT_EQ(std::find(third.begin(), third.end(), 5), third.end());
  for (const auto& s : samples_) {
    EXPECT_EQ(s->GetTimestamp(), stamp);
    EXPECT_EQ(s->GetResolution(), (Resolution{320, 240}));
  }
}

TEST_F(X264EncoderTest, ThirtyFramesDecodeToTheirColours) {
  auto encoder = Make(Sized(640, 360));
  ASSERT_NE(encoder, nullptr);
  std::vector<Colour> colours;
  std::vector<uint8_t> stream;
  for (int i = 0; i < 30; ++i) {
    const Colour c{uint8_t(20 + i * 7), uint8_t(200 - i * 5), uint8_t((i * 37) % 256)};
    colours.push_back(c);
    ASSERT_TRUE(encoder->Encode(FlatBgra(pool_, 1280, 720, c), i == 0)) << i;
    stream.insert(stream.end(), samples_.back()->GetData(), samples_.back()->GetData() + samples_.back()->GetSize());
  }
  auto decoder = testpeer::TestVideoDecoder::Create("h264");
  ASSERT_NE(decoder, nullptr);
  std::vector<testpeer::DecodedPicture> pictures;
  ASSERT_TRUE(decoder->Decode(stream.data(), stream.size(), &pictures));
  ASSERT_TRUE(decoder->Flush(&pictures));
  ASSERT_EQ(pictures.size(), 30u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(pictures[i].width, 640);
    EXPECT_EQ(pictures[i].height, 360);
    const Yuv want = ToYuv(colours[i]);
    EXPECT_NEAR(pictures[i].MeanY(), want.y, 3) << i;
    EXPECT_NEAR(pictures[i].MeanU(), want.u, 3) << i;
    EXPECT_NEAR(pictures[i].MeanV(), want.v, 3) << i;
  }
}

// Screen capturers deliver NV12 unless told otherwise.
TEST_F(X264EncoderTest, Nv12FrameDecodesLikeItsBgraTwin) {
  const Colour colour{30, 140, 220};
  auto bgra = FlatBgra(pool_, 640, 360, colour);
  auto nv12 = Nv12Twin(pool_, *bgra);
  std::vector<testpeer::DecodedPicture> pictures;
  for (const auto& frame : {std::shared_ptr<IPixmap>(bgra), std::shared_ptr<IPixmap>(nv12)}) {
    samples_.clear();
    auto encoder = Make(Sized(640, 360));
    ASSERT_NE(encoder, nullptr);
    ASSERT_TRUE(encoder->Encode(frame, true));
    auto decoder = testpeer::TestVideoDecoder::Create("h264");
    ASSERT_TRUE(decoder->Decode(samples_[0]->GetData(), samples_[0]->GetSize(), &pictures));
    ASSERT_TRUE(decoder->Flush(&pictures));
  }
  EXPECT_EQ(nv12->GetCVImage()->LockCount(), 0);
  ASSERT_EQ(pictures.size(), 2u);
  const Yuv want = ToYuv(colour);
  for (const auto& p : pictures) {
    EXPECT_NEAR(p.MeanY(), want.y, 3);
    EXPECT_NEAR(p.MeanU(), want.u, 3);
    EXPECT_NEAR(p.MeanV(), want.v, 3);
  }
  EXPECT_NEAR(pictures[0].MeanY(), pictures[1].MeanY(), 1);
  EXPECT_NEAR(pictures[0].MeanU(), pictures[1].MeanU(), 1);
  EXPECT_NEAR(pictures[0].MeanV(), pictures[1].MeanV(), 1);
}

TEST_F(X264EncoderTest, FrameItCannotConvertGivesFalse) {
  auto encoder = Make(Sized(320, 240));
  ASSERT_NE(encoder, nullptr);
  auto yuy2 = std::make_shared<VectorPixmap>(pool_, 320, 240, video_common::kFourCCYUY2, 1);
  EXPECT_FALSE(encoder->Encode(yuy2, true));
  EXPECT_FALSE(encoder->Encode(nullptr, true));
  EXPECT_TRUE(samples_.empty());
  // The picture stays usable for the next frame.
  EXPECT_TRUE(encoder->Encode(FlatBgra(pool_, 320, 240, {1, 2, 3}), true));
}

}  // namespace
