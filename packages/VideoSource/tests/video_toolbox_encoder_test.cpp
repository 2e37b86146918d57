#include "VideoSource/encoder/videotoolbox/video_toolbox_encoder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/sample.h"
#include "platform/system_version.h"
#include "platform/video/compression_session.h"
#include "platform/video/display_stream_update.h"
#include "test_pattern.h"
#include "test_video_decoder.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using platform::ScopedSystemVersion;
using platform::SystemVersion;
using platform::VideoCompressionSession;
using testsupport::EnvGuard;
using testsupport::GrepOwnLog;
using video_common::Capability;
using video_common::Resolution;

const Capability kH264Cap{video_common::kFourCCH264, video_common::kFourCCNV12, 3840, 2160, 60};

struct Collector {
  std::mutex mutex;
  std::vector<std::shared_ptr<ISample>> samples;
  IVideoEncoder::Output Output() {
    return [this](std::shared_ptr<ISample> s) {
      std::lock_guard<std::mutex> lock(mutex);
      samples.push_back(std::move(s));
    };
  }
};

std::vector<int> VtNalTypes(const ISample& s) {
  std::vector<int> types;
  const uint8_t* d = s.GetData();
  for (uint32_t i = 0; i + 4 < s.GetSize(); ++i) {
    if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 0 && d[i + 3] == 1) types.push_back(d[i + 4] & 0x1F);
  }
  return types;
}

class VideoToolboxEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override { VideoCompressionSession::ClearTestHooks(); }
  void TearDown() override { VideoCompressionSession::ClearTestHooks(); }

  std::shared_ptr<CVPixelPixmap> Frame(uint16_t w, uint16_t h, video_common::FourCC fourcc, int n,
                                       Timestamp t = Timestamp{}) {
    auto p = std::make_shared<CVPixelPixmap>(resource_, w, h, fourcc);
    testpattern::Fill(*p->GetCVImage(), n);
    p->SetTimestamp(t == Timestamp{} ? std::chrono::steady_clock::now() : t);
    return p;
  }

  std::unique_ptr<VideoToolboxEncoder> Make(EncodeOption option, Capability cap = kH264Cap) {
    auto encoder = std::make_unique<VideoToolboxEncoder>(resource_);
    if (!encoder->Init(cap, option)) return nullptr;
    return encoder;
  }

  std::shared_ptr<const platform::CompressionSessionRecord> LastRecord() {
    auto records = VideoCompressionSession::Records();
    return records.empty() ? nullptr : records.back();
  }

  std::shared_ptr<MacosResource> resource_ = std::make_shared<MacosResource>();
};

TEST_F(VideoToolboxEncoderTest, BuilderDescribesItselfAndFailsWhenInitFails) {
  VideoToolboxEncoder::Builder builder;
  EXPECT_EQ(builder.GetName(), "VideoToolbox");
  EXPECT_EQ(builder.GetPriority(EncodeOption{}), 90);
  ASSERT_EQ(builder.GetCapabilities().size(), 1u);
  EXPECT_EQ(builder.GetCapabilities()[0], kH264Cap);
  EXPECT_NE(builder.Build(resource_, kH264Cap, EncodeOption{}), nullptr);
  VideoCompressionSession::InjectCreateStatuses({-12902, -12902});
  EXPECT_EQ(builder.Build(resource_, kH264Cap, EncodeOption{}), nullptr);
}

TEST_F(VideoToolboxEncoderTest, SessionSizesRoundToSixteenAndFour) {
  struct Case {
    Resolution in, out;
  };
  for (const Case& c :
       {Case{{1366, 768}, {1360, 768}}, Case{{1368, 770}, {1376, 772}}, Case{{1920, 1080}, {1920, 1080}}}) {
    EncodeOption option;
    option.max_resolution = c.in;
    auto encoder = Make(option);
    ASSERT_TRUE(encoder);
    EXPECT_EQ(encoder->GetOption().max_resolution, c.out);
    auto record = LastRecord();
    EXPECT_EQ(record->width, c.out.width);
    EXPECT_EQ(record->height, c.out.height);
    ASSERT_TRUE(record->source_attributes);
    EXPECT_EQ(record->source_attributes->pixel_format, platform::kPixelFormat420YpCbCr8BiPlanar);
  }
}

TEST_F(VideoToolboxEncoderTest, CodecOutsideTheTableThrows) {
  const Capability vp8{video_common::MakeFourCC('V', 'P', '8', '0'), video_common::kFourCCNV12, 1920, 1080, 30};
  VideoToolboxEncoder encoder(resource_);
  EXPECT_THROW(encoder.Init(vp8, EncodeOption{}), std::out_of_range);
}

TEST_F(VideoToolboxEncoderTest, BitRatesFollowVersionModeAndOptions) {
  struct Case {
    SystemVersion version;
    bool hd;
    uint32_t bitrate, max_bitrate;
    uint32_t average, max;
    int32_t interval;
  };
  const Case cases[] = {
      {{14, 0, 0}, false, 0, 0, 4900, 5500, 9000},
      {{14, 0, 0}, true, 0, 0, 5500, 5500, 2147483647},
      {{14, 0, 0}, true, 0, 8000, 5884, 8000, 2147483647},
      {{14, 0, 0}, false, 8000, 0, 5500, 5500, 9000},
      {{10, 14, 0}, false, 0, 0, 8400, 9000, 9000},
      // Held in 32 bits: not cut to 16.
      {{14, 0, 0}, false, 70000, 80000, 70000, 80000, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version.major << "." << c.version.minor << " hd " << c.hd << " " << c.bitrate
                                    << "/" << c.max_bitrate);
    ScopedSystemVersion version(c.version);
    EncodeOption option;
    option.max_resolution = {1920, 1080};
    option.hd_mode = c.hd;
    option.bitrate = c.bitrate;
    option.max_bitrate = c.max_bitrate;
    auto encoder = Make(option);
    ASSERT_TRUE(encoder);
    EXPECT_EQ(encoder->GetAverageBitrate(), c.average);
    EXPECT_EQ(encoder->GetOption().max_bitrate, c.max);
    const auto& p = LastRecord()->properties;
    EXPECT_EQ(p.average_bit_rate, c.average * 1000u);
    EXPECT_EQ(p.data_rate_limit_bytes, c.max * 0.125 * 1000 * 20);
    EXPECT_EQ(p.data_rate_limit_seconds, 2.0);
    EXPECT_EQ(p.expected_frame_rate, 30u);
    EXPECT_EQ(p.allow_frame_reordering, false);
    EXPECT_EQ(p.real_time, true);
    EXPECT_EQ(p.max_key_frame_interval, c.interval);
    EXPECT_FALSE(GrepOwnLog("Avarage Bitrate = " + std::to_string(c.average)).empty());
    EXPECT_FALSE(GrepOwnLog("Max Bitrate = " + std::to_string(c.max)).empty());
  }
  EXPECT_EQ(LastRecord()->properties.average_bit_rate, 70000000u);
  const auto first = VideoCompressionSession::Records().front();
  EXPECT_EQ(first->properties.data_rate_limit_bytes, 13750000.0);
}

TEST_F(VideoToolboxEncoderTest, LowLatencyRateControlOnlyOnTwelvePointFive) {
  struct Case {
    SystemVersion version;
    bool low_latency;
  };
  for (const Case& c :
       {Case{{12, 5, 0}, true}, Case{{12, 0, 0}, false}, Case{{13, 0, 0}, false}, Case{{14, 0, 0}, false}}) {
    ScopedSystemVersion version(c.version);
    const size_t before = GrepOwnLog("enable low latency").size();
    ASSERT_TRUE(Make(EncodeOption{}));
    const auto record = LastRecord();
    EXPECT_TRUE(record->encoder_spec.enable_hardware_accelerated_encoder);
    EXPECT_EQ(record->encoder_spec.enable_low_latency_rate_control.has_value(), c.low_latency) << c.version.minor;
    EXPECT_EQ(GrepOwnLog("enable low latency").size() - before, c.low_latency ? 1u : 0u);
  }
}

TEST_F(VideoToolboxEncoderTest, CreateFailureRetriesWithoutLowLatencyFrom12Point1) {
  {
    ScopedSystemVersion version({12, 5, 0});
    VideoCompressionSession::InjectCreateStatuses({-12915});
    ASSERT_TRUE(Make(EncodeOption{}));
    EXPECT_EQ(GrepOwnLog("Error when create compression session: code = -12915").size(), 1u);
    EXPECT_FALSE(LastRecord()->encoder_spec.enable_low_latency_rate_control.has_value());

    VideoCompressionSession::InjectCreateStatuses({-12915, -12916});
    EXPECT_FALSE(Make(EncodeOption{}));
    EXPECT_EQ(GrepOwnLog("Error when recreate compression session: code = -12916").size(), 1u);
  }
  ScopedSystemVersion version({12, 0, 0});
  VideoCompressionSession::InjectCreateStatuses({-12917});
  EXPECT_FALSE(Make(EncodeOption{}));  // a retry would have succeeded
  EXPECT_EQ(GrepOwnLog("Error when create compression session: code = -12917").size(), 1u);
  EXPECT_TRUE(GrepOwnLog("recreate compression session: code = -12917").empty());
}

TEST_F(VideoToolboxEncoderTest, Nv12GoesInUnconvertedBgraThroughTheProcessor) {
  EncodeOption option;
  option.max_resolution = {640, 360};
  auto encoder = Make(option);
  ASSERT_TRUE(encoder);
  Collector out;
  encoder->SetOutput(out.Output());
  auto nv12 = Frame(640, 360, video_common::kFourCCNV12, 0);
  auto bgra = Frame(640, 360, video_common::kFourCCBGRA, 1);
  ASSERT_TRUE(encoder->Encode(nv12, false));
  ASSERT_TRUE(encoder->Encode(bgra, false));
  encoder.reset();
  const auto record = LastRecord();
  ASSERT_EQ(record->frames.size(), 2u);
  EXPECT_EQ(record->frames[0].image, nv12->GetCVImage());
  EXPECT_NE(record->frames[1].image, bgra->GetCVImage());
  EXPECT_EQ(record->frames[1].image_format, platform::kPixelFormat420YpCbCr8BiPlanar);
  EXPECT_EQ(out.samples.size(), 2u);
}

TEST_F(VideoToolboxEncoderTest, WithoutProcessorBgraReachesTheSessionAndEncodes) {
  EnvGuard none("VIDEO_SOURCE_USE_NONE_PROCESSOR", "1");
  EncodeOption option;
  option.max_resolution = {640, 360};
  auto encoder = Make(option);
  ASSERT_TRUE(encoder);
  Collector out;
  encoder->SetOutput(out.Output());
  auto bgra = Frame(640, 360, video_common::kFourCCBGRA, 1);
  ASSERT_TRUE(encoder->Encode(bgra, false));
  encoder.reset();
  const auto record = LastRecord();
  ASSERT_EQ(record->frames.size(), 1u);
  EXPECT_EQ(record->frames[0].image, bgra->GetCVImage());
  EXPECT_EQ(record->frames[0].image_format, platform::kPixelFormat32BGRA);
  ASSERT_EQ(out.samples.size(), 1u);
  auto decoder = testpeer::TestVideoDecoder::Create("h264");
  std::vector<testpeer::DecodedPicture> pictures;
  decoder->Decode(out.samples[0]->GetData(), out.samples[0]->GetSize(), &pictures);
  decoder->Flush(&pictures);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 640);
}

TEST_F(VideoToolboxEncoderTest, KeyFramesTimestampsAndSizes) {
  EncodeOption option;
  option.max_resolution = {1366, 768};
  const Timestamp t0 = std::chrono::steady_clock::now();
  std::vector<Timestamp> times;
  for (int i = 0; i < 2; ++i) {
    auto encoder = Make(option);
    ASSERT_TRUE(encoder);
    Collector out;
    encoder->SetOutput(out.Output());
    times.clear();
    for (int n = 0; n < 4; ++n) {
      times.push_back(t0 + std::chrono::milliseconds(1000 * i + 40 * n + 1));
      ASSERT_TRUE(encoder->Encode(Frame(1366, 768, video_common::kFourCCNV12, n, times.back()), n == 3));
    }
    encoder.reset();
    const auto record = LastRecord();
    ASSERT_EQ(record->frames.size(), 4u);
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(record->frames[n].pts_ms, 40 * n);
      EXPECT_EQ(record->frames[n].options.force_key_frame, n == 3);
    }
    ASSERT_EQ(out.samples.size(), 4u);
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(out.samples[n]->GetTimestamp(), times[n]);
      EXPECT_EQ(out.samples[n]->GetResolution(), (Resolution{1360, 768}));
    }
    EXPECT_FALSE(out.samples[2]->IsIdr());
    EXPECT_TRUE(out.samples[3]->IsIdr());
    const auto types = VtNalTypes(*out.samples[3]);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], 7);
    EXPECT_EQ(types[1], 8);
    EXPECT_EQ(types.back(), 5);
  }
}

TEST_F(VideoToolboxEncoderTest, DirtyAndMovedRectanglesOutsideHdModeOnly) {
  auto update = platform::DisplayStreamUpdate::Create({{0, 0, 10, 10}, {20, 20, 5, 5}}, {{40, 40, 8, 8}}, 3, -2);
  for (bool hd : {false, true}) {
    EncodeOption option;
    option.max_resolution = {640, 360};
    option.hd_mode = hd;
    auto encoder = Make(option);
    ASSERT_TRUE(encoder);
    auto frame = Frame(640, 360, video_common::kFourCCNV12, 0);
    frame->SetDisplayStreamUpdate(update);
    ASSERT_TRUE(encoder->Encode(frame, false));
    encoder.reset();
    const auto& options = LastRecord()->frames.at(0).options;
    if (hd) {
      EXPECT_TRUE(options.dirty_rects.empty());
      EXPECT_TRUE(options.moved_rects.empty());
    } else {
      ASSERT_EQ(options.dirty_rects.size(), 2u);
      EXPECT_EQ(options.dirty_rects[1].x, 20);
      ASSERT_EQ(options.moved_rects.size(), 1u);
      EXPECT_EQ(options.moved_rects[0].rect.width, 8);
      EXPECT_EQ(options.moved_rects[0].dx, 3);
      EXPECT_EQ(options.moved_rects[0].dy, -2);
    }
  }
  // No conversion: the input's own update is used.
  EnvGuard none("VIDEO_SOURCE_USE_NONE_PROCESSOR", "1");
  EncodeOption option;
  option.max_resolution = {640, 360};
  auto encoder = Make(option);
  ASSERT_TRUE(encoder);
  auto frame = Frame(640, 360, video_common::kFourCCBGRA, 0);
  frame->SetDisplayStreamUpdate(update);
  ASSERT_TRUE(encoder->Encode(frame, false));
  encoder.reset();
  EXPECT_EQ(LastRecord()->frames.at(0).options.dirty_rects.size(), 2u);
  update->Release();
}

TEST_F(VideoToolboxEncoderTest, CallbackStatusesAreLoggedOncePerChange) {
  struct Case {
    std::vector<int32_t> statuses;
    size_t lines;
  };
  // The store is process-wide: each case starts from success.
  const Case cases[] = {{{-101, -101}, 1}, {{-102, 0, -102}, 2}, {{-103, -104}, 2}};
  size_t before = 0;
  for (const Case& c : cases) {
    VideoToolboxEncoder::VTCompressionOutputCallback(nullptr, nullptr, 0, 0, nullptr);
    for (int32_t s : c.statuses) VideoToolboxEncoder::VTCompressionOutputCallback(nullptr, nullptr, s, 0, nullptr);
    const size_t now = GrepOwnLog("Error when VTCompressionOutputCallback, status = ").size();
    EXPECT_EQ(now - before, c.lines);
    before = now;
  }
}

TEST_F(VideoToolboxEncoderTest, FailedFramesGiveNoSampleFailedEncodeCallsReturnFalse) {
  EncodeOption option;
  option.max_resolution = {320, 240};
  auto encoder = Make(option);
  ASSERT_TRUE(encoder);
  Collector out;
  encoder->SetOutput(out.Output());
  VideoCompressionSession::InjectCallbacks({{-12911, false}, {0, true}});
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(encoder->Encode(Frame(320, 240, video_common::kFourCCNV12, n), false));
  VideoCompressionSession::InjectEncodeStatuses({-12902});
  auto refused = Frame(320, 240, video_common::kFourCCNV12, 5);
  EXPECT_FALSE(encoder->Encode(refused, false));
  encoder.reset();
  EXPECT_EQ(out.samples.size(), 2u);
  EXPECT_EQ(refused.use_count(), 1);  // the frame reference went back
  EXPECT_FALSE(GrepOwnLog("Error when VTCompressionOutputCallback, status = -12911").empty());
}

TEST_F(VideoToolboxEncoderTest, TwoEncodersOnTwoThreads) {
  auto run = [this](int seed) {
    EncodeOption option;
    option.max_resolution = {320, 240};
    Collector out;  // outlives the encoder
    auto encoder = Make(option);
    ASSERT_TRUE(encoder);
    encoder->SetOutput(out.Output());
    for (int n = 0; n < 20; ++n) {
      auto p = std::make_shared<CVPixelPixmap>(resource_, 320, 240, video_common::kFourCCNV12);
      testpattern::Fill(*p->GetCVImage(), n + seed);
      p->SetTimestamp(std::chrono::steady_clock::now());
      EXPECT_TRUE(encoder->Encode(p, n % 7 == 0));
      if (n % 5 == 0) VideoToolboxEncoder::VTCompressionOutputCallback(nullptr, nullptr, -seed, 0, nullptr);
    }
  };
  std::thread a(run, 1), b(run, 2);
  a.join();
  b.join();
}

}  // namespace
