#include <gtest/gtest.h>

#include "fourcc_names.h"

#include <numeric>

#include "VideoSource/capability.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/coremedia/core_media_sample.h"
#include "VideoSource/sample/vector_sample.h"
#include "platform/video/sample_buffer.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using video_common::Capability;
using Bytes = std::vector<uint8_t>;
using Accessor = platform::SampleBuffer::Accessor;

using videosource_test::kH264;
constexpr auto kSampleNV12 = video_common::kFourCCNV12;

TEST(Capability, Text) {
  Capability c{kH264, kSampleNV12, 1920, 1080, 30};
  EXPECT_EQ(static_cast<std::string>(c),
            "[codec = H264, pixfmt = NV12, max_width = 1920, max_height= 1080, max_frame_rate = 30]");
  Capability fast{kH264, kSampleNV12, 3840, 2160, 144};
  EXPECT_NE(static_cast<std::string>(fast).find("max_frame_rate = 144]"), std::string::npos);
}

TEST(Capability, ZeroCapabilityTextHoldsNulBytes) {
  const std::string text = Capability{};
  const std::string nul4(4, '\0');
  EXPECT_EQ(text, "[codec = " + nul4 + ", pixfmt = " + nul4 + ", max_width = 0, max_height= 0, max_frame_rate = 0]");
}

TEST(Capability, Coverage) {
  const auto kYUY2 = video_common::kFourCCYUY2;
  struct Case {
    Capability q, p;
    bool covers;
  } cases[] = {
      {{kH264, kSampleNV12, 3840, 2160, 60}, {kH264, kSampleNV12, 1920, 1080, 30}, true},
      {{kH264, kSampleNV12, 1920, 1080, 60}, {kH264, kSampleNV12, 1920, 2160, 30}, false},
      {{kH264, kSampleNV12, 1920, 1080, 30}, {kH264, kSampleNV12, 1920, 1080, 30}, true},
      {{kH264, kSampleNV12, 1920, 1080, 29}, {kH264, kSampleNV12, 1920, 1080, 30}, false},
      {{kH264, kSampleNV12, 3840, 2160, 60}, {video_common::kFourCCH265, kSampleNV12, 16, 16, 1}, false},
      {{kH264, kSampleNV12, 3840, 2160, 60}, {kH264, kYUY2, 16, 16, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.q.Covers(c.p), c.covers) << static_cast<std::string>(c.q) << " / " << static_cast<std::string>(c.p);
  }
}

TEST(VectorSample, SizesAndDefaults) {
  auto pool = std::make_shared<MacosResource>();
  VectorSample empty(pool, 0, nullptr);
  EXPECT_EQ(empty.GetSize(), 0u);
  EXPECT_EQ(empty.GetCapability(), Capability{});
  EXPECT_EQ(empty.GetResolution(), (video_common::Resolution{0, 0}));
  EXPECT_EQ(empty.GetTimestamp(), Timestamp{});
  EXPECT_FALSE(empty.IsIdr());

  Bytes bytes(300);
  std::iota(bytes.begin(), bytes.end(), 0);
  VectorSample copied(pool, bytes);
  ASSERT_EQ(copied.GetSize(), 300u);
  EXPECT_EQ(Bytes(copied.GetData(), copied.GetData() + 300), bytes);
  VectorSample from_pointer(nullptr, 10, bytes.data() + 5);
  EXPECT_EQ(from_pointer.GetData()[0], 5);

  copied.SetIdr(true);
  EXPECT_TRUE(copied.IsIdr());
  copied.SetCapability({kH264, kSampleNV12, 1920, 1080, 30});
  EXPECT_EQ(copied.GetCapability().max_width, 1920);
  copied.SetResolution({640, 480});
  EXPECT_EQ(copied.GetResolution().width, 640u);
}

Bytes Filled(size_t size, uint8_t first) {
  Bytes b(size);
  std::iota(b.begin(), b.end(), first);
  return b;
}

// Length-prefixed units, as the encoder writes them.
Bytes Avcc(const std::vector<Bytes>& units, int prefix = 4) {
  Bytes out;
  for (const auto& u : units) {
    for (int k = prefix - 1; k >= 0; --k) out.push_back(static_cast<uint8_t>(u.size() >> (8 * k)));
    out.insert(out.end(), u.begin(), u.end());
  }
  return out;
}

Bytes AnnexB(const std::vector<Bytes>& units) {
  Bytes out;
  for (const auto& u : units) {
    out.insert(out.end(), {0, 0, 0, 1});
    out.insert(out.end(), u.begin(), u.end());
  }
  return out;
}

Bytes Of(const ISample& s) { return Bytes(s.GetData(), s.GetData() + s.GetSize()); }

const Bytes kSps = Filled(20, 0x67);
const Bytes kPps = Filled(4, 0x68);
const Bytes kSlice = Filled(1000, 0x65);

platform::SampleBuffer H264KeyFrame() {
  return platform::SampleBuffer(true, {platform::kMediaSubTypeH264, {kSps, kPps}, 4}, Avcc({kSlice}), false);
}

TEST(CoreMediaSample, H264KeyFrame) {
  auto record = H264KeyFrame();
  CoreMediaSample sample(record);
  EXPECT_TRUE(sample.IsIdr());
  ASSERT_EQ(sample.GetSize(), 1036u);
  EXPECT_EQ(Of(sample), AnnexB({kSps, kPps, kSlice}));
  EXPECT_EQ(sample.GetCapability(), Capability{});
  sample.SetIdr(false);
  EXPECT_FALSE(sample.IsIdr());
}

TEST(CoreMediaSample, NonKeyFrameNeverReadsTheFormat) {
  auto record = H264KeyFrame();
  record.SetNotSync(true);
  CoreMediaSample sample(record);
  EXPECT_FALSE(sample.IsIdr());
  EXPECT_EQ(Of(sample), AnnexB({kSlice}));
  EXPECT_EQ(record.FormatAccesses(), 0);
}

TEST(CoreMediaSample, UnitsAndLengthPrefixes) {
  const Bytes a = Filled(300, 1);
  const Bytes b = Filled(7, 9);
  Bytes data = Avcc({a, b});
  ASSERT_EQ(Bytes(data.begin(), data.begin() + 4), (Bytes{0x00, 0x00, 0x01, 0x2C}));
  platform::SampleBuffer record(true, {platform::kMediaSubTypeH264, {}, 4}, data, true);
  CoreMediaSample sample(record);
  EXPECT_EQ(Of(sample), AnnexB({a, b}));
}

TEST(CoreMediaSample, HevcParameterSetsInIndexOrder) {
  const Bytes vps = Filled(12, 0x40), sps = Filled(30, 0x42), pps = Filled(6, 0x44);
  platform::SampleBuffer record(true, {platform::kMediaSubTypeHEVC, {vps, sps, pps}, 4}, Avcc({kSlice}), false);
  CoreMediaSample sample(record);
  EXPECT_TRUE(sample.IsIdr());
  EXPECT_EQ(Of(sample), AnnexB({vps, sps, pps, kSlice}));
}

TEST(CoreMediaSample, OtherSubtypeKeepsTheSlices) {
  platform::SampleBuffer record(true, {0x6A706567 /* 'jpeg' */, {kSps}, 4}, Avcc({kSlice}), false);
  CoreMediaSample sample(record);
  EXPECT_EQ(Of(sample), AnnexB({kSlice}));
  auto lines = testsupport::GrepOwnLog("Error(-12715) when kCMFormatDescriptionBridgeError_InvalidFormatDescription");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("[I]"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find(":AppendParameterSet()]"), std::string::npos) << lines.back();
}

TEST(CoreMediaSample, FailingStepsLogAndKeepWhatWasAppended) {
  const Bytes vps = Filled(12, 0x40);
  struct Case {
    const char* name;
    uint32_t subtype;
    Accessor accessor;
    int index;
    Bytes expected;
    const char* text;
    const char* function;
  } cases[] = {
      {"H.264 count", platform::kMediaSubTypeH264, Accessor::kParameterSetCount, -1, AnnexB({kSlice}),
       "CMVideoFormatDescriptionGetH264ParameterSetAtIndex( format, 0, nullptr, nullptr, &parameter_set_count, "
       "&nalu_header_lenght_)",
       "AppendParameterSet"},
      {"HEVC count", platform::kMediaSubTypeHEVC, Accessor::kParameterSetCount, -1, AnnexB({kSlice}),
       "CMVideoFormatDescriptionGetHEVCParameterSetAtIndex( format, 0, nullptr, nullptr, &parameter_set_count, "
       "&nalu_header_lenght_)",
       "AppendParameterSet"},
      {"H.264 set 1", platform::kMediaSubTypeH264, Accessor::kParameterSet, 1, AnnexB({kSps, kSlice}),
       "CMVideoFormatDescriptionGetH264ParameterSetAtIndex( format, i, &data, &size, nullptr, nullptr)",
       "AppendParameterSet"},
      {"HEVC set 0", platform::kMediaSubTypeHEVC, Accessor::kParameterSet, 0, AnnexB({kSlice}),
       "CMVideoFormatDescriptionGetHEVCParameterSetAtIndex( format, i, &data, &size, nullptr, nullptr)",
       "AppendParameterSet"},
      {"frame data", platform::kMediaSubTypeH264, Accessor::kDataPointer, -1, AnnexB({kSps, kPps}),
       "CMBlockBufferGetDataPointer(CMSampleBufferGetDataBuffer(sample), 0, NULL, &size, &data)", "AppendVideoData"},
  };
  int status = -12730;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = H264KeyFrame();
    record.SetFormat({c.subtype, {kSps, kPps}, 4});
    record.SetStatus(c.accessor, --status, c.index);
    CoreMediaSample sample(record);
    EXPECT_EQ(Of(sample), c.expected);
    const std::string want = "Error(" + std::to_string(status) + ") when " + c.text;
    auto lines = testsupport::GrepOwnLog(want);
    ASSERT_EQ(lines.size(), 1u) << want;
    EXPECT_NE(lines[0].find("[I]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::string(":") + c.function + "()]"), std::string::npos) << lines[0];
  }
}

TEST(CoreMediaSample, MalformedDataEndsTheWalk) {
  const Bytes unit = Filled(5, 0xA0);
  struct Case {
    const char* name;
    Bytes data;
    Bytes expected;
    bool logged;
  } cases[] = {
      {"truncated prefix", {0x00, 0x00, 0x01}, {}, true},
      {"prefix after a unit",
       [&] {
         Bytes d = Avcc({unit});
         d.push_back(0);
         return d;
       }(),
       AnnexB({unit}), true},
      {"length past the end", {0x00, 0x00, 0x00, 0x10, 1, 2, 3, 4}, {}, true},
      {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}, {}, true},
      {"length 0", Avcc({{}, unit}), AnnexB({{}, unit}), false},
      {"empty block", {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = testsupport::GrepOwnLog("AppendVideoData()]").size();
    platform::SampleBuffer record(true, {platform::kMediaSubTypeH264, {}, 4}, c.data, true);
    CoreMediaSample sample(record);
    EXPECT_EQ(Of(sample), c.expected);
    auto lines = testsupport::GrepOwnLog("AppendVideoData()]");
    EXPECT_EQ(lines.size(), before + (c.logged ? 1 : 0));
    if (c.logged && !lines.empty()) {
      EXPECT_NE(lines.back().find("Error(-127"), std::string::npos) << lines.back();
    }
  }
}

TEST(CoreMediaSample, NalLengthSizeComesFromTheFormat) {
  // Two-byte prefixes give two-byte start codes (the last bytes of 00 00 00 01).
  platform::SampleBuffer record(true, {platform::kMediaSubTypeH264, {kPps}, 2}, Avcc({kSlice}, 2), false);
  CoreMediaSample sample(record);
  Bytes want = {0, 1};
  want.insert(want.end(), kPps.begin(), kPps.end());
  want.insert(want.end(), {0, 1});
  want.insert(want.end(), kSlice.begin(), kSlice.end());
  EXPECT_EQ(Of(sample), want);

  // A size no prefix can have is refused; the default of 4 stays.
  platform::SampleBuffer odd(true, {platform::kMediaSubTypeH264, {kPps}, 7}, Avcc({kSlice}), false);
  CoreMediaSample kept(odd);
  EXPECT_EQ(Of(kept), AnnexB({kSlice}));
}

}  // namespace
