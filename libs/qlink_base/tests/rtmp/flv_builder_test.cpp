#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_flv_helper.h"
#include "rtmp_test_util.h"

using rtmptest::Hex;
using rtmptest::ToHex;

namespace {

class FlvBuilder : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLevel(nub::LOG_FATAL + 1); }
  rtmp::FlvHelper flv;
};

TEST_F(FlvBuilder, SplitsAnnexB) {
  struct Case {
    const char* name;
    const char* data;
    bool found;
    std::vector<std::string> units;
  } const cases[] = {
      {"three and four byte codes", "00 00 00 01 67 aa 00 00 01 68 bb 00 00 00 01 65 cc dd", true,
       {"67 aa", "68 bb", "65 cc dd"}},
      {"no start code", "67 aa bb cc dd ee", false, {}},
      {"start code at the very end", "aa bb 00 00 00 01", true, {""}},
      {"bytes before the first code are dropped", "11 22 00 00 01 41 9a 02", true, {"41 9a 02"}},
      {"two codes in a row give an empty unit", "00 00 00 01 00 00 00 01 65 01 02", true, {"", "65 01 02"}},
      {"shorter than a code", "00 00 01", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> units{"kept"};
    const std::string data = Hex(c.data);
    EXPECT_EQ(c.found, flv.getNalus(data.data(), static_cast<unsigned>(data.size()), units));
    ASSERT_EQ(c.units.size() + 1, units.size());
    EXPECT_EQ("kept", units[0]);
    for (size_t i = 0; i < c.units.size(); ++i) EXPECT_EQ(ToHex(Hex(c.units[i])), ToHex(units[i + 1]));
    std::vector<std::string> again;
    EXPECT_EQ(c.found, flv.getNalus(data, again));
    EXPECT_EQ(std::vector<std::string>(units.begin() + 1, units.end()), again);
  }
}

TEST_F(FlvBuilder, SequenceHeaderWaitsForBothSetsAndIsBuiltOnce) {
  const std::string sps = Hex("67 64 00 1f ac d9");
  const std::string pps = Hex("68 ee 3c b0");
  std::string out = "untouched";
  EXPECT_EQ(2, flv.writeH264Pps(pps, 0, out));
  EXPECT_EQ("untouched", out);
  EXPECT_FALSE(flv.avcHeaderSent);
  EXPECT_EQ(0, flv.writeH264Sps(sps, 0, out));
  EXPECT_EQ("17 00 00 00 00 01 64 00 1F 03 01 00 06 67 64 00 1F AC D9 01 00 04 68 EE 3C B0", ToHex(out));
  EXPECT_TRUE(flv.avcHeaderSent);
  std::string second = "untouched";
  EXPECT_EQ(1, flv.writeH264Sps(Hex("67 42 00 0a 01"), 0, second));
  EXPECT_EQ(1, flv.writeH264Pps(pps, 0, second));
  EXPECT_EQ("untouched", second);
  EXPECT_EQ(sps, flv.sps);
}

TEST_F(FlvBuilder, EmptyOrShortParameterSetsFail) {
  std::string out;
  EXPECT_EQ(-1, flv.writeH264Sps("", 0, out));
  EXPECT_EQ(-1, flv.writeH264Pps("", 0, out));
  EXPECT_EQ(2, flv.writeH264Pps(Hex("68 ee"), 0, out));
  EXPECT_EQ(-1, flv.writeH264Sps(Hex("67 64 00"), 0, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(flv.avcHeaderSent);
}

TEST_F(FlvBuilder, NalUnitBodies) {
  struct Case {
    const char* unit;
    unsigned char type;
    const char* body;
  } const cases[] = {
      {"65 88 84", 5, "17 01 00 00 00 00 00 00 03 65 88 84"},
      {"41 9a 02", 1, "27 01 00 00 00 00 00 00 03 41 9A 02"},
      {"06 05 ff", 6, "27 01 00 00 00 00 00 00 03 06 05 FF"},
  };
  for (const auto& c : cases) {
    std::string out = "untouched";
    EXPECT_EQ(1, flv.writeH264(Hex(c.unit), c.type, 0, out)) << c.unit;
    EXPECT_EQ("untouched", out);
  }
  std::string header;
  ASSERT_EQ(2, flv.writeH264Sps(Hex("67 64 00 1f"), 0, header));
  ASSERT_EQ(0, flv.writeH264Pps(Hex("68 ee"), 0, header));
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(0, flv.writeH264(Hex(c.unit), c.type, 0, out)) << c.unit;
    EXPECT_EQ(c.body, ToHex(out));
  }
  std::string out;
  EXPECT_EQ(-1, flv.writeH264("", 1, 0, out));
  EXPECT_EQ(-1, flv.getNaluType(""));
  EXPECT_EQ(5, flv.getNaluType(Hex("65 00")));
}

TEST_F(FlvBuilder, AacFramesLoseTheirAdtsHeader) {
  ms::RtmpCodecInfo info;
  info.codec = 20;
  info.sampleRate = 44100;
  info.channels = 2;
  info.sampleBits = 16;
  info.aacObjectType = 2;
  const std::string raw = Hex("21 10 04 60 8c 1c");
  // Protection absent: 7 bytes; with a CRC: 9 bytes.
  const std::string adts7 = Hex("ff f1 50 80 01 bf fc") + raw;
  const std::string adts9 = Hex("ff f0 50 80 01 bf fc 12 34") + raw;
  // Sampling index 3 (48000) does not match 44100: sent whole.
  const std::string otherRate = Hex("ff f1 4c 80 01 bf fc") + raw;

  std::vector<std::string> out;
  ASSERT_EQ(0, flv.getAudioFrames(adts7, info, out));
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ("AF 00 12 10", ToHex(out[0]));
  EXPECT_EQ(ToHex(Hex("af 01") + raw), ToHex(out[1]));
  EXPECT_TRUE(flv.aacHeaderSent);

  struct Case {
    std::string frame;
    std::string body;
  } const cases[] = {
      {adts9, Hex("af 01") + raw},
      {raw, Hex("af 01") + raw},
      {otherRate, Hex("af 01") + otherRate},
      {Hex("ff f1"), Hex("af 01 ff f1")},
      {Hex("ff f1 50"), Hex("af 01 ff f1 50")},
  };
  for (const auto& c : cases) {
    out.clear();
    ASSERT_EQ(0, flv.getAudioFrames(c.frame, info, out));
    ASSERT_EQ(1u, out.size()) << "no second sequence header";
    EXPECT_EQ(ToHex(c.body), ToHex(out[0]));
  }
}

TEST_F(FlvBuilder, OtherAudioKeepsTheFirstTagHeader) {
  ms::RtmpCodecInfo alaw;
  alaw.codec = 17;
  alaw.sampleRate = 8000;
  alaw.channels = 1;
  alaw.sampleBits = 16;
  std::vector<std::string> out;
  ASSERT_EQ(0, flv.getAudioFrames(Hex("d5 d5 55"), alaw, out));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("7E D5 D5 55", ToHex(out[0]));
  // Later frames reuse the header made from the first frame's information.
  ms::RtmpCodecInfo changed = alaw;
  changed.channels = 2;
  changed.codec = 18;
  out.clear();
  ASSERT_EQ(0, flv.getAudioFrames(Hex("01"), changed, out));
  EXPECT_EQ("7E 01", ToHex(out[0]));
}

TEST_F(FlvBuilder, AudioHeaderAndConfigBytes) {
  struct Case {
    uint8_t format;
    unsigned rate;
    uint8_t bits;
    uint8_t channels;
    const char* byte;
  } const cases[] = {
      {10, 44100, 16, 2, "AF"}, {10, 22000, 8, 1, "A8"}, {2, 11025, 16, 1, "26"},
      {7, 5500, 8, 2, "71"},    {10, 48000, 16, 2, "AF"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(0, flv.writeAudioDataInfo(c.format, c.rate, c.bits, c.channels, out));
    EXPECT_EQ(c.byte, ToHex(out)) << c.rate;
  }
  std::string config;
  flv.writeAacAudioSpecificConfig(2, 4, 2, config);
  EXPECT_EQ("00 12 10", ToHex(config));
  flv.writeAacAudioSpecificConfig(2, 11, 1, config);
  EXPECT_EQ("00 15 88", ToHex(config));
  flv.writeAacAudioSpecificConfig(0, 0, 0, config);
  EXPECT_EQ("00", ToHex(config));

  EXPECT_EQ(4, rtmp::GetAacIndex(44100));
  EXPECT_EQ(-1, rtmp::GetAacIndex(44000));
  EXPECT_EQ(13, rtmp::getAudioSpecificConfigIndex(0));
  EXPECT_EQ(3, rtmp::GetFlvIndex(8000));
}

TEST_F(FlvBuilder, TagHeaderBytes) {
  struct Case {
    int type;
    unsigned size;
    unsigned timestamp;
    int result;
    const char* bytes;
  } const cases[] = {
      {9, 5, 0x01020304, 0, "09 00 00 05 02 03 04 01 00 00 00"},
      {8, 0x123456, 40, 0, "08 12 34 56 00 00 28 00 00 00 00"},
      {18, 1, 0, 0, "12 00 00 01 00 00 00 00 00 00 00"},
      {7, 5, 0, -1, ""},
      {9, 0, 0, -1, ""},
      {9, 0x1000000, 0, -1, ""},
  };
  for (const auto& c : cases) {
    rtmp::FlvHelper::FlvTagHeader header;
    EXPECT_EQ(c.result, header.create(c.type, c.size, c.timestamp)) << c.type << " " << c.size;
    EXPECT_EQ(c.bytes, ToHex(header.data));
    unsigned ts = 0;
    if (c.result == 0) {
      EXPECT_EQ(0, flv.readTagTimestamp(header.data, ts));
      EXPECT_EQ(c.timestamp, ts);
    }
  }
  unsigned ts = 7;
  EXPECT_EQ(-1, flv.readTagTimestamp(Hex("09 00 00 05 02 03 04"), ts));
  EXPECT_EQ(7u, ts);
}

TEST_F(FlvBuilder, FileStreamWritesTheHeaderOnceTwoTagsAreSeen) {
  std::vector<std::string> out;
  ASSERT_EQ(0, flv.readVideoTag(Hex("17 00"), 0, out));
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(0, flv.readAudioTag(Hex("af 00 12"), 0x20, out));
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ("46 4C 56 01 05 00 00 00 09 00 00 00 00 09 00 00 02 00 00 00 00 00 00 00 17 00", ToHex(out[0]));
  EXPECT_EQ("00 00 00 0D 08 00 00 03 00 00 20 00 00 00 00 AF 00 12", ToHex(out[1]));
  out.clear();
  ASSERT_EQ(0, flv.readVideoTag(Hex("27 01 00"), 0x40, out));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("00 00 00 0E 09 00 00 03 00 00 40 00 00 00 00 27 01 00", ToHex(out[0]));

  // Two tags of one kind: the header says video only.
  rtmp::FlvHelper videoOnly;
  out.clear();
  videoOnly.readVideoTag(Hex("17 00"), 0, out);
  videoOnly.readVideoTag(Hex("27 01"), 0, out);
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ("46 4C 56 01 01 00 00 00 09", ToHex(out[0].substr(0, 9)));
  EXPECT_EQ(-1, videoOnly.readVideoTag("", 0, out));
  EXPECT_EQ(2u, out.size());
}

TEST(FlvNaluInfo, StartCodesAndTypes) {
  nub::Log::setLevel(nub::LOG_FATAL + 1);
  struct Case {
    const char* unit;
    int result;
    int type;
    int startCode;
  } const cases[] = {
      {"00 00 00 01 65 88", 0, 5, 4}, {"00 00 01 67 64 00", 0, 7, 3}, {"00 00 02 67 64 00", 0, 0, -1},
      {"41 9a", 0, 1, -1},            {"68 ee 3c b0 00 01", 0, 0, -1}, {"", -1, -1, -1},
  };
  for (const auto& c : cases) {
    int type = -1, startCode = -1;
    EXPECT_EQ(c.result, rtmp::GetNaluInfo(Hex(c.unit), type, startCode)) << c.unit;
    EXPECT_EQ(c.type, type) << c.unit;
    EXPECT_EQ(c.startCode, startCode) << c.unit;
  }
}

}  // namespace
