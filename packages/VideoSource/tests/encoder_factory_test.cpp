#include "VideoSource/encoder/video_encoder_factory.h"

#include <gtest/gtest.h>

#include "fourcc_names.h"

#include <optional>

#include "VideoSource/encoder/capability_ranking.h"
#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "platform/video/compression_session.h"
#include "test_pattern.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using platform::VideoCompressionSession;
using testsupport::EnvGuard;
using testsupport::GrepOwnLog;
using video_common::Capability;
using video_common::FourCC;
using video_common::MakeFourCC;

using videosource_test::kH264;
constexpr FourCC kH265 = video_common::kFourCCH265;
using videosource_test::kRAW0;
using videosource_test::kNV12;
using videosource_test::kBGRA;
using videosource_test::kYUY2;
constexpr FourCC kAYUV = video_common::kFourCCAYUV;
const FourCC kVP80 = MakeFourCC('V', 'P', '8', '0');

Capability Cap(FourCC c, FourCC p, uint16_t w, uint16_t h, uint8_t r) { return {c, p, w, h, r}; }

using Pair = std::pair<std::string, Capability>;

struct FactoryCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> env;
  bool hd;
  bool iqo;
  std::vector<Capability> sinks;
  std::vector<Pair> expected;
};

class EncoderFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { VideoCompressionSession::ClearTestHooks(); }
  void TearDown() override { VideoCompressionSession::ClearTestHooks(); }
  std::shared_ptr<MacosResource> resource_ = std::make_shared<MacosResource>();
};

std::vector<Pair> Names(const std::vector<VideoEncoderFactory::BuilderAndCapability>& list) {
  std::vector<Pair> out;
  for (const auto& p : list) out.emplace_back(p.first->GetName(), p.second);
  return out;
}

TEST_F(EncoderFactoryTest, PreferredListsOfTheEdgeCases) {
  const Capability hd60 = Cap(kH264, kNV12, 1920, 1080, 60);
  const Capability hd30 = Cap(kH264, kNV12, 1920, 1080, 30);
  const Capability raw_bgra = Cap(kRAW0, kBGRA, 1920, 1080, 30);
  const Capability raw_nv12 = Cap(kRAW0, kNV12, 1920, 1080, 30);
  const std::vector<FactoryCase> cases = {
      {"default", {}, false, false, {hd60}, {{"VideoToolbox", hd60}, {"VideoToolbox", hd30}, {"X264", hd30}}},
      {"no VideoToolbox", {{"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", ""}}, false, false, {hd60}, {{"X264", hd30}}},
      {"use and disable x264",
       {{"VIDEO_SOURCE_USE_X264_ENCODER", "0"}, {"VIDEO_SOURCE_DISABLE_X264_ENCODER", "1"}},
       false,
       false,
       {hd60},
       {{"X264", hd30}, {"VideoToolbox", hd60}, {"VideoToolbox", hd30}}},
      {"raw forced",
       {{"VIDEO_SOURCE_USE_RAW_ENCODER", "1"}},
       false,
       false,
       {hd30, raw_bgra},
       {{"RAW", raw_bgra}, {"VideoToolbox", hd30}, {"VideoToolbox", hd30}, {"X264", hd30}, {"X264", hd30}}},
      {"raw forced, IQO",
       {{"VIDEO_SOURCE_USE_RAW_ENCODER", "1"}},
       false,
       true,
       {hd30, raw_bgra},
       {{"VideoToolbox", hd30}, {"X264", hd30}, {"VideoToolbox", hd30}, {"X264", hd30}, {"RAW", raw_bgra}}},
      {"empty sink", {}, false, false, {}, {}},
      {"VP8 only", {}, false, false, {Cap(kVP80, kNV12, 1920, 1080, 30)}, {}},
      {"RAW0 plain: BGRA first",
       {{"VIDEO_SOURCE_USE_RAW_ENCODER", "1"}},
       false,
       false,
       {raw_nv12, raw_bgra},
       {{"RAW", raw_bgra}, {"RAW", raw_nv12}}},
      {"RAW0 HD: NV12 first",
       {{"VIDEO_SOURCE_USE_RAW_ENCODER", "1"}},
       true,
       false,
       {raw_bgra, raw_nv12},
       {{"RAW", raw_nv12}, {"RAW", raw_bgra}}},
      {"RAW0 IQO: NV12 first",
       {{"VIDEO_SOURCE_USE_RAW_ENCODER", "1"}},
       false,
       true,
       {raw_bgra, raw_nv12},
       {{"RAW", raw_nv12}, {"RAW", raw_bgra}}},
      {"specific raw0",
       {{"VIDEO_SOURCE_USE_SPECIFIC_FOURCC_ENCODER", "raw0"}},
       false,
       false,
       {hd60, raw_nv12},
       {{"RAW", raw_nv12}}},
      {"specific of three letters", {{"VIDEO_SOURCE_USE_SPECIFIC_FOURCC_ENCODER", "h26"}}, false, false, {hd60}, {}},
      {"force 4K",
       {{"VIDEO_SOURCE_FORCE_4K", ""}, {"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1"}},
       false,
       false,
       {Cap(kH264, kNV12, 3840, 2160, 60)},
       {{"X264", Cap(kH264, kNV12, 3840, 2160, 30)}}},
      {"zero sizes and rates",
       {},
       false,
       false,
       {Cap(kH264, kNV12, 0, 0, 0)},
       // One match per encoder capability, each covered by both builders.
       {{"VideoToolbox", Cap(kH264, kNV12, 0, 0, 0)},
        {"VideoToolbox", Cap(kH264, kNV12, 0, 0, 0)},
        {"X264", Cap(kH264, kNV12, 0, 0, 0)},
        {"X264", Cap(kH264, kNV12, 0, 0, 0)}}},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<EnvGuard>> guards;
    for (const auto& e : c.env) guards.push_back(std::make_unique<EnvGuard>(e.first, e.second));
    VideoEncoderFactory factory(resource_);
    EncodeOption option = GetDefaultOption().encode;
    option.hd_mode = c.hd;
    option.iqo_mode = c.iqo;
    factory.SetOption(option, {3840, 2160});
    factory.SetSinkCapabilities(c.sinks);
    EXPECT_EQ(Names(factory.GetPreferredBuildersAndCapabilities(option)), c.expected);
  }
}

TEST_F(EncoderFactoryTest, ForcedBuilderIsWarnedEveryComputation) {
  EnvGuard raw("VIDEO_SOURCE_USE_RAW_ENCODER", "1");
  VideoEncoderFactory factory(resource_);
  factory.SetSinkCapabilities({Cap(kRAW0, kBGRA, 1920, 1080, 30)});
  const std::string line = "RAW encoder priority set to 100, only for debug";
  const size_t before = GrepOwnLog(line).size();
  factory.GetPreferredSinkCapability();
  factory.GetPreferredSinkCapability();
  EXPECT_EQ(GrepOwnLog(line).size() - before, 2u);
}

TEST_F(EncoderFactoryTest, EmptyOrUnmatchedSinksGiveNoEncoder) {
  for (const std::vector<Capability>& sinks :
       {std::vector<Capability>{},
        std::vector<Capability>{Cap(MakeFourCC('M', 'J', 'P', 'G'), kNV12, 1920, 1080, 30)}}) {
    VideoEncoderFactory factory(resource_);
    factory.SetSinkCapabilities(sinks);
    const size_t before = GrepOwnLog("NO ENCODER AVAILABLE!!!").size();
    EXPECT_EQ(factory.Create(), nullptr);
    EXPECT_EQ(factory.GetPreferredSinkCapability(), Capability{});
    EXPECT_FALSE(factory.IsSupportIQO());
    EXPECT_EQ(GrepOwnLog("NO ENCODER AVAILABLE!!!").size() - before, 3u);
  }
}

TEST_F(EncoderFactoryTest, IqoSupport) {
  {
    EnvGuard raw("VIDEO_SOURCE_USE_RAW_ENCODER", "1");
    VideoEncoderFactory factory(resource_);
    factory.SetSinkCapabilities({Cap(kH264, kNV12, 1920, 1080, 30), Cap(kRAW0, kBGRA, 1920, 1080, 30)});
    EXPECT_TRUE(factory.IsSupportIQO());
    EXPECT_FALSE(GrepOwnLog("hd capability: [codec = RAW0, pixfmt = BGRA").empty());
    EXPECT_FALSE(GrepOwnLog("iqo capability: [codec = H264, pixfmt = NV12").empty());
  }
  VideoEncoderFactory factory(resource_);
  factory.SetSinkCapabilities({Cap(kH264, kNV12, 1920, 1080, 60), Cap(kH264, kNV12, 3840, 2160, 30)});
  EXPECT_FALSE(factory.IsSupportIQO());
}

TEST_F(EncoderFactoryTest, CreateFallsBackWhenSessionsFail) {
  VideoEncoderFactory factory(resource_);
  factory.SetSinkCapabilities({Cap(kH264, kNV12, 1920, 1080, 60)});
  // Two VideoToolbox pairs, each created twice (the retry).
  VideoCompressionSession::InjectCreateStatuses({-12915, -12915, -12915, -12915});
  auto encoder = factory.Create();
  ASSERT_TRUE(encoder);
  EXPECT_EQ(encoder->GetName(), "X264");
  EXPECT_EQ(GrepOwnLog("Fail to create encoder, name = VideoToolbox, capability = ").size(), 2u);
  EXPECT_EQ(GrepOwnLog("Created encoder, name = X264, capability = [codec = H264, pixfmt = NV12, max_width = 1920, "
                       "max_height= 1080, max_frame_rate = 30]")
                .size(),
            1u);
  EXPECT_EQ(GrepOwnLog("output sink capability: [codec = H264, pixfmt = NV12, max_width = 1920, max_height= 1080, "
                       "max_frame_rate = 60]")
                .size(),
            1u);
}

TEST_F(EncoderFactoryTest, EncoderSizeFitsTheMatch) {
  struct Case {
    video_common::Resolution option, session;
  };
  for (const Case& c : {Case{{2560, 1600}, {1728, 1080}}, Case{{1280, 720}, {1280, 720}}}) {
    VideoEncoderFactory factory(resource_);
    EncodeOption option = factory.GetOption();
    option.max_resolution = c.option;
    factory.SetOption(option, {3840, 2160});
    factory.SetSinkCapabilities({Cap(kH264, kNV12, 1920, 1080, 60)});
    auto encoder = factory.Create();
    ASSERT_TRUE(encoder);
    const auto record = VideoCompressionSession::Records().back();
    EXPECT_EQ(record->width, c.session.width);
    EXPECT_EQ(record->height, c.session.height);
  }
}

TEST_F(EncoderFactoryTest, SamplesAreLabelledWithTheFirstCoveringSink) {
  EnvGuard no_vt("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  VideoEncoderFactory factory(resource_);
  const Capability big = Cap(kH264, kNV12, 3840, 2160, 60);
  const Capability small = Cap(kH264, kNV12, 1920, 1080, 60);
  factory.SetSinkCapabilities({small, big});
  ASSERT_EQ(factory.GetSinkCapabilities().front(), big);
  std::vector<std::shared_ptr<ISample>> samples;
  factory.SetOutput([&](std::shared_ptr<ISample> s) { samples.push_back(std::move(s)); });
  auto encoder = factory.Create();
  ASSERT_TRUE(encoder);
  auto frame = std::make_shared<CVPixelPixmap>(resource_, 1920, 1080, kNV12);
  testpattern::Fill(*frame->GetCVImage(), 0);
  ASSERT_TRUE(encoder->Encode(frame, true));
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0]->GetCapability(), big);
}

TEST_F(EncoderFactoryTest, LogLines) {
  VideoEncoderFactory factory(resource_);
  const auto names = GrepOwnLog("Encoder name = ");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_NE(names[0].find("Encoder name = VideoToolbox, priority = 90"), std::string::npos);
  EXPECT_NE(names[1].find("Encoder name = X264, priority = 60"), std::string::npos);
  EXPECT_NE(names[2].find("Encoder name = RAW, priority = 10"), std::string::npos);
  EXPECT_EQ(GrepOwnLog("    Capability: [codec = ").size(), 4u);
  factory.SetSinkCapabilities({Cap(kH264, kNV12, 1920, 1080, 60)});
  EXPECT_EQ(GrepOwnLog("sink capabilities:").size(), 1u);
  EXPECT_EQ(GrepOwnLog("  capability: [codec = H264, pixfmt = NV12, max_width = 1920").size(), 1u);
  EXPECT_EQ(factory.GetPreferredSinkCapability(), Cap(kH264, kNV12, 1920, 1080, 60));
  EXPECT_EQ(GrepOwnLog("match builder: VideoToolbox, capability: ").size(), 2u);
  EXPECT_EQ(GrepOwnLog("match builder: X264, capability: ").size(), 1u);
  EXPECT_EQ(GrepOwnLog("preferred capability: [codec = H264, pixfmt = NV12, max_width = 1920, max_height= 1080, "
                       "max_frame_rate = 60]")
                .size(),
            1u);
  EXPECT_TRUE(GrepOwnLog("by Tracy").empty());
}

TEST_F(EncoderFactoryTest, BadSinkListsNeverCrash) {
  std::vector<Capability> sinks;
  const FourCC codecs[] = {kH264, kH265, kRAW0, kVP80, 0};
  const FourCC formats[] = {kNV12, kBGRA, kYUY2, 0};
  for (int i = 0; i < 1000; ++i) {
    sinks.push_back(Cap(codecs[i % 5], formats[(i / 5) % 4], uint16_t((i * 37) % 4000), uint16_t((i * 11) % 2300),
                        uint8_t(i % 3 == 0 ? 0 : i % 121)));
  }
  sinks.push_back(sinks[3]);
  VideoEncoderFactory factory(resource_);
  factory.SetSinkCapabilities(sinks);
  EncodeOption option = factory.GetOption();
  for (bool hd : {false, true}) {
    option.hd_mode = hd;
    EXPECT_FALSE(factory.GetPreferredBuildersAndCapabilities(option).empty());
  }
  factory.IsSupportIQO();
  // The zero-sized matches that rank first give no encoder; a later pair does.
  auto encoder = factory.Create();
  ASSERT_TRUE(encoder);
}

// Every triple of a capability set with unknown codes: each mode's order is a
// strict weak order, and the mode's preferences hold.
TEST(CapabilityRankingTest, EachModeIsAStrictWeakOrderWithItsPreferences) {
  std::vector<Capability> set;
  const FourCC codecs[] = {kH264, kH265, kVP80, 0};
  const FourCC formats[] = {kNV12, kAYUV, kBGRA, MakeFourCC('X', 'X', 'X', 'X')};
  const std::pair<uint16_t, uint16_t> sizes[] = {{0, 0}, {1920, 1080}, {3840, 2160}, {1080, 1920}};
  const uint8_t rates[] = {30, 60};
  int n = 0;
  for (FourCC c : codecs)
    for (FourCC f : formats)
      for (auto s : sizes)
        for (uint8_t r : rates)
          if (n++ % 3 == 0) set.push_back(Cap(c, f, s.first, s.second, r));
  const video_common::Resolution pixmap{1920, 1080};
  for (int mode = 0; mode < 3; ++mode) {
    EncodeOption option;
    option.hd_mode = mode == 1;
    option.iqo_mode = mode == 2;
    auto lt = [&](const Capability& a, const Capability& b) { return CapabilityBefore(a, b, option, pixmap); };
    auto eq = [&](const Capability& a, const Capability& b) { return !lt(a, b) && !lt(b, a); };
    for (const auto& a : set) {
      ASSERT_FALSE(lt(a, a));
      for (const auto& b : set) {
        for (const auto& c : set) {
          if (lt(a, b) && lt(b, c)) { ASSERT_TRUE(lt(a, c)) << mode; }
          if (eq(a, b) && eq(b, c)) { ASSERT_TRUE(eq(a, c)) << mode; }
        }
        // The strict preferences of each mode.
        const uint64_t area_a = UsableArea(a, pixmap), area_b = UsableArea(b, pixmap);
        if (mode == 0) {
          if (CodecRank(a.codec) > 0 && CodecRank(b.codec) == 0) { ASSERT_TRUE(lt(a, b)); }
          if (a.codec == b.codec && PixFmtRank(a.pixfmt) < PixFmtRank(b.pixfmt)) { ASSERT_TRUE(lt(a, b)); }
          if (a.codec == b.codec && a.pixfmt == b.pixfmt &&
              uint32_t(a.max_width) * a.max_height > uint32_t(b.max_width) * b.max_height) {
            ASSERT_TRUE(lt(a, b));
          }
        } else {
          if (area_a > area_b) { ASSERT_TRUE(lt(a, b)); }
          if (area_a == area_b) {
            if (mode == 1 && a.max_frame_rate > b.max_frame_rate) { ASSERT_TRUE(lt(a, b)); }
            if (mode == 2 && PixFmtRank(a.pixfmt) > PixFmtRank(b.pixfmt)) { ASSERT_TRUE(lt(a, b)); }
          }
        }
      }
    }
  }
}

}  // namespace
