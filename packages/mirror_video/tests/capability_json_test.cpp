#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_video/data/capability_json.h"
#include "testsupport/param_names.h"

namespace {

using json = nlohmann::json;
using video_common::Capability;
using video_common::FourCC;
using video_common::MakeFourCC;
using vexa::video::OldCapability;

const FourCC kH264 = video_common::kFourCCH264;
const FourCC kNV12 = video_common::kFourCCNV12;

json Full(const std::string& codec, const std::string& pixfmt) {
  return {{"codec", codec}, {"pixfmt", pixfmt}, {"maxWidth", 1920}, {"maxHeight", 1080}, {"maxFrameRate", 60}};
}

TEST(CapabilityJson, FullFormReadsUpperCaseAndWritesTheFourCharacters) {
  const auto cap = Full("h264", "nv12").get<Capability>();
  EXPECT_EQ(cap, (Capability{kH264, kNV12, 1920, 1080, 60}));
  const json written = cap;
  EXPECT_EQ(written, Full("H264", "NV12"));
  EXPECT_EQ(written.at("codec").get<std::string>(), "H264");
}

TEST(CapabilityJson, FullFormShortCodeAndZeroCode) {
  const auto cap = Full("h2", "NV12").get<Capability>();
  EXPECT_EQ(cap.codec, MakeFourCC('H', '2', '\0', '\0'));
  const json zero = Capability{};
  EXPECT_EQ(zero.at("codec").get<std::string>(), std::string(4, '\0'));
  EXPECT_EQ(zero.at("pixfmt").get<std::string>(), std::string(4, '\0'));
  // Four NULs read back as code 0.
  EXPECT_EQ(zero.get<Capability>(), Capability{});
}

TEST(CapabilityJson, FullFormMissingOrWrongKindRaises) {
  for (const char* key : {"codec", "pixfmt", "maxWidth", "maxHeight", "maxFrameRate"}) {
    json missing = Full("h264", "NV12");
    missing.erase(key);
    EXPECT_THROW(missing.get<Capability>(), json::out_of_range) << key;
    json wrong = Full("h264", "NV12");
    wrong[key] = key == std::string("codec") || key == std::string("pixfmt") ? json(7) : json("7");
    EXPECT_THROW(wrong.get<Capability>(), json::type_error) << key;
  }
}

struct TextCase {
  std::string codec;
  std::string pixfmt;
  uint32_t pixels;
  Capability expected;
  // Old form of the expected capability.
  std::string old_codec;
  std::string old_pixfmt;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << (c.codec.empty() ? "no codec" : c.codec) << " " << (c.pixfmt.empty() ? "no format" : c.pixfmt) << " "
      << c.pixels;
}

const FourCC k0 = FourCC();

class CapabilityText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CapabilityText, FromTextsAndToTheOldForm) {
  const TextCase& c = GetParam();
  const Capability cap(c.codec, c.pixfmt, c.pixels, 25);
  EXPECT_EQ(cap, c.expected);
  const OldCapability old(cap);
  EXPECT_EQ(old.codec, c.old_codec);
  EXPECT_EQ(old.pixfmt, c.old_pixfmt);
  EXPECT_EQ(old.maxPixelCount, static_cast<uint32_t>(cap.max_width) * cap.max_height);
  EXPECT_EQ(old.maxFrameRate, 25);
  const json j = old;
  EXPECT_EQ(j, (json{{"codec", c.old_codec},
                     {"pixfmt", c.old_pixfmt},
                     {"maxPixelCount", old.maxPixelCount},
                     {"maxFrameRate", 25}}));
  EXPECT_EQ(j.get<OldCapability>(), old);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CapabilityText,
    ::testing::Values(
        TextCase{"h264", "NV12", 8294400, {kH264, kNV12, 3840, 2160, 25}, "h264", "NV12"},
        TextCase{"h265", "YUY2", 8294399, {video_common::kFourCCH265, video_common::kFourCCYUY2, 1920, 1080, 25}, "h265", "YUY2"},
        TextCase{"vp8", "AYUV", 8294401, {video_common::kFourCCVP80, video_common::kFourCCAYUV, 1920, 1080, 25}, "vp8", "AYUV"},
        TextCase{"vp9", "BGRA", 0, {video_common::kFourCCVP90, video_common::kFourCCBGRA, 1920, 1080, 25}, "", ""},
        TextCase{"mjpg", "NV12", 8294400, {video_common::kFourCCMJPG, kNV12, 3840, 2160, 25}, "mjpeg", "NV12"},
        TextCase{"raw", "NV12", 2073600, {video_common::kFourCCRAW0, kNV12, 1920, 1080, 25}, "raw", "NV12"},
        TextCase{"H264", "NV12", 8294400, {k0, kNV12, 3840, 2160, 25}, "", "NV12"},
        TextCase{"mjpeg", "I420", 8294400, {k0, k0, 3840, 2160, 25}, "", ""},
        TextCase{"", "nv12", 8294400, {k0, k0, 3840, 2160, 25}, "", ""}), testsupport::PrintedName());

TEST(CapabilityText, OldFormKeepsThePixelFormatsTheReceiverKnows) {
  for (FourCC code : {video_common::kFourCCI420, video_common::kFourCCI422, video_common::kFourCCI444}) {
    EXPECT_EQ(OldCapability(Capability{kH264, code, 16, 16, 1}).pixfmt, video_common::ToString(code));
  }
}

TEST(CapabilityText, OldFormNeedsEveryKey) {
  const json full = {{"codec", "h264"}, {"pixfmt", "NV12"}, {"maxPixelCount", 1}, {"maxFrameRate", 1}};
  for (const char* key : {"codec", "pixfmt", "maxPixelCount", "maxFrameRate"}) {
    json missing = full;
    missing.erase(key);
    EXPECT_THROW(missing.get<OldCapability>(), json::out_of_range) << key;
  }
}

struct AnswerCase {
  const char* name;
  json answer;
  bool dynamic;
  std::vector<Capability> expected;
};

// The case's name in GoogleTest's listing.

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

json Old(const char* codec, const char* pixfmt, uint32_t pixels, int fps) {
  return {{"codec", codec}, {"pixfmt", pixfmt}, {"maxPixelCount", pixels}, {"maxFrameRate", fps}};
}

class SinkCapabilities : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SinkCapabilities, ReadFromTheSetupAnswer) {
  EXPECT_EQ(vexa::video::ReadSinkCapabilities(GetParam().answer, GetParam().dynamic), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SinkCapabilities,
    ::testing::Values(
        AnswerCase{"FullForm",
                   {{"capabilities", {Full("h264", "nv12"), Full("H265", "BGRA")}}, {"codec", {"vp8"}}},
                   true,
                   {{kH264, kNV12, 1920, 1080, 60}, {video_common::kFourCCH265, video_common::kFourCCBGRA, 1920, 1080, 60}}},
        AnswerCase{"OldForm",
                   {{"capabilities",
                     {Old("h264", "NV12", 8294399, 60), Old("h264", "NV12", 8294400, 60),
                      Old("h265", "NV12", 9000000, 30), Old("mjpeg", "I420", 100, 5)}}},
                   false,
                   {{kH264, kNV12, 1920, 1080, 60},
                    {kH264, kNV12, 3840, 2160, 60},
                    {video_common::kFourCCH265, kNV12, 3840, 2160, 30},
                    {k0, k0, 1920, 1080, 5}}},
        AnswerCase{"CodecList",
                   {{"codec", {"h264", "h265"}}},
                   false,
                   {{kH264, kNV12, 3840, 2160, 30}, {video_common::kFourCCH265, kNV12, 3840, 2160, 30}}},
        AnswerCase{"EmptyList", {{"capabilities", json::array()}}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SinkCapabilities, MissingKeysRaise) {
  EXPECT_THROW(vexa::video::ReadSinkCapabilities(json{{"codec", {"h264"}}}, true), json::out_of_range);
  EXPECT_THROW(vexa::video::ReadSinkCapabilities(json::object(), false), json::out_of_range);
  EXPECT_THROW(vexa::video::ReadSinkCapabilities(json{{"capabilities", {{{"codec", "h264"}}}}}, false),
               json::out_of_range);
  EXPECT_THROW(vexa::video::ReadSinkCapabilities(json{{"codec", "h264"}}, false), json::type_error);
}

TEST(RecordJson, RectAndResolutionKeys) {
  const video_common::Rect rect{-3, 4, 32, 48};
  const json r = rect;
  EXPECT_EQ(r, (json{{"x", -3}, {"y", 4}, {"w", 32}, {"h", 48}}));
  EXPECT_EQ(r.get<video_common::Rect>(), rect);
  const video_common::Resolution size{1920, 1080};
  const json s = size;
  EXPECT_EQ(s, (json{{"w", 1920}, {"h", 1080}}));
  EXPECT_EQ(s.get<video_common::Resolution>(), size);
  EXPECT_THROW((json{{"x", 1}, {"y", 2}, {"w", 3}}).get<video_common::Rect>(), json::out_of_range);
}

}  // namespace
