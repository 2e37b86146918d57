#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_flv_helper.h"
#include "rtmp_test_util.h"
#include "../utils/log_capture.h"

using rtmptest::Hex;
using rtmptest::ToHex;

namespace {

bool ReaderLogged(const std::string& prefix, int level) {
  for (const auto& line : qlinktest::Captured())
    if (line.text.rfind(prefix, 0) == 0 && line.level == level) return true;
  return false;
}

class FlvReader : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
  }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }

  std::vector<std::string> Hexes(const std::vector<std::string>& frames) {
    std::vector<std::string> out;
    for (const auto& f : frames) out.push_back(ToHex(f));
    return out;
  }

  rtmp::FlvHelper flv;
};

TEST_F(FlvReader, VideoBodies) {
  struct Case {
    const char* name;
    const char* body;
    int result;
    std::vector<std::string> frames;
    uint8_t codec;
    uint32_t rate;
  } const cases[] = {
      {"sequence header", "17 00 00 00 00 01 64 00 1F FF E1 00 04 67 64 00 1F 01 00 02 68 EE", 0,
       {"00 00 00 01 67 64 00 1F", "00 00 00 01 68 EE"}, 7, 90000},
      {"one unit", "27 01 00 00 00 00 00 00 03 41 9A 02", 0, {"00 00 00 01 41 9A 02"}, 7, 90000},
      {"length past the end", "27 01 00 00 00 00 00 00 09 41 9A 02", -1, {}, 0, 0},
      {"length of 2^31 or more", "27 01 00 00 00 80 00 00 01 41 9A 02", -1, {}, 0, 0},
      {"two units, the first empty", "27 01 00 00 00 00 00 00 00 00 00 00 01 41", 0, {"00 00 00 01 41"}, 7, 90000},
      {"trailing bytes are left", "27 01 00 00 00 00 00 00 01 41 00 00", 0, {"00 00 00 01 41"}, 7, 90000},
      {"VP6", "14 00 00 00 00 00", 0, {}, 4, 0},
      {"short", "17 01 00 00 00", -1, {}, 0, 0},
      {"end of sequence", "17 02 00 00 00 00", 0, {}, 7, 90000},
      {"short decoder record", "17 00 00 00 00 01 64 00 1F FF E1 00 04 67", 0, {}, 7, 90000},
      {"SPS length 0x8000", "17 00 00 00 00 01 64 00 1F FF E1 80 00 67 64 00 1F 01 00 02 68 EE", 0, {}, 7, 90000},
      {"PPS past the end", "17 00 00 00 00 01 64 00 1F FF E1 00 04 67 64 00 1F 01 00 03 68 EE", 0, {}, 7, 90000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rtmp::FlvHelper fresh;
    ms::RtmpCodecInfo info;
    std::vector<std::string> frames;
    EXPECT_EQ(c.result, fresh.readVideoFrame(Hex(c.body), info, frames));
    if (c.result == 0) {
      EXPECT_EQ(c.frames, Hexes(frames));
      EXPECT_EQ(c.codec, info.codec);
      EXPECT_EQ(c.rate, info.sampleRate);
      EXPECT_TRUE(fresh.videoSeen);
    } else {
      EXPECT_FALSE(fresh.videoSeen);
    }
  }
}

TEST_F(FlvReader, ParameterSetsInUnitPacketsAreKept) {
  ms::RtmpCodecInfo info;
  std::vector<std::string> frames;
  ASSERT_EQ(0, flv.readVideoFrame(Hex("17 01 00 00 00 00 00 00 03 67 64 00 00 00 00 02 68 EE 00 00 00 02 65 88"),
                                  info, frames));
  EXPECT_EQ(std::vector<std::string>{"00 00 00 01 65 88"}, Hexes(frames));
  EXPECT_EQ("00 00 00 01 67 64 00", ToHex(flv.sps));
  EXPECT_EQ("00 00 00 01 68 EE", ToHex(flv.pps));
  // The first tag's codec stays the stream's codec.
  frames.clear();
  ASSERT_EQ(0, flv.readVideoFrame(Hex("14 00 00 00 00 00"), info, frames));
  EXPECT_EQ(7, info.codec);
  // A whole unit list read as is keeps the sets.
  frames.clear();
  ASSERT_EQ(0, flv.readVideoNalu(Hex("00 00 00 02 67 64 00 00 00 01 65"), frames));
  EXPECT_EQ((std::vector<std::string>{"00 00 00 01 67 64", "00 00 00 01 65"}), Hexes(frames));
  EXPECT_EQ(-1, flv.readVideoNalu(Hex("00 00 00 01 65"), frames));
}

TEST_F(FlvReader, AacStream) {
  ms::RtmpCodecInfo info;
  std::vector<std::string> frames;
  ASSERT_EQ(0, flv.readAudioFrame(Hex("AF 00 12 10"), info, frames));
  EXPECT_TRUE(frames.empty());
  const std::string payload(20, '\x5a');
  ASSERT_EQ(0, flv.readAudioFrame(Hex("AF 01") + payload, info, frames));
  ASSERT_EQ(1u, frames.size());
  const std::string& f = frames[0];
  ASSERT_EQ(27u, f.size());
  const auto b = [&](int i) { return static_cast<unsigned>(static_cast<uint8_t>(f[i])); };
  EXPECT_EQ(0xFFFu, (b(0) << 4) | (b(1) >> 4));
  EXPECT_EQ(1u, b(1) & 1) << "protection absent";
  EXPECT_EQ(1u, b(2) >> 6) << "profile";
  EXPECT_EQ(4u, (b(2) >> 2) & 15) << "sampling index";
  EXPECT_EQ(2u, ((b(2) & 1) << 2) | (b(3) >> 6)) << "channel configuration";
  EXPECT_EQ(27u, ((b(3) & 3) << 11) | (b(4) << 3) | (b(5) >> 5)) << "frame length";
  EXPECT_EQ(payload, f.substr(7));
  EXPECT_EQ(10, info.codec);
  EXPECT_EQ(44100u, info.sampleRate);
  EXPECT_EQ(2, info.channels);
  EXPECT_EQ(16, info.sampleBits);
  EXPECT_EQ(2, info.aacObjectType);
  EXPECT_TRUE(ReaderLogged("profile:1  sampleRate:4  channelCount:2", nub::LOG_DEBUG));
}

TEST_F(FlvReader, MonoAacKeepsItsChannelConfiguration) {
  ms::RtmpCodecInfo info;
  std::vector<std::string> frames;
  // Object type 2, 22050 Hz (index 7), one channel.
  ASSERT_EQ(0, flv.readAudioFrame(Hex("AE 00 13 88"), info, frames));
  ASSERT_EQ(0, flv.readAudioFrame(Hex("AE 01 21 10"), info, frames));
  ASSERT_EQ(1u, frames.size());
  EXPECT_EQ("FF F1 5C 40 01 3F FC 21 10", ToHex(frames[0]));
  EXPECT_EQ(1, info.channels);
  EXPECT_EQ(22050u, info.sampleRate);
}

TEST_F(FlvReader, FirstAudioTagFailures) {
  struct Case {
    const char* body;
    const char* log;
  } const cases[] = {
      {"AF 01", "invalid audio data, size:2"},
      {"AF 00 12", "get aac sequence header error."},
      {"AF 05 00", "audio flag error. flag:5"},
      {"AF", nullptr},
  };
  for (const auto& c : cases) {
    rtmp::FlvHelper fresh;
    ms::RtmpCodecInfo info;
    std::vector<std::string> frames;
    EXPECT_EQ(-1, fresh.readAudioFrame(Hex(c.body), info, frames)) << c.body;
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(fresh.audioSeen) << c.body;
    if (c.log) {
      EXPECT_TRUE(ReaderLogged(c.log, nub::LOG_ERROR)) << c.log;
    }
  }
}

TEST_F(FlvReader, OtherAudioFormats) {
  struct Case {
    const char* name;
    std::vector<std::string> bodies;
    std::vector<int> results;
    uint8_t codec;
    uint32_t rate;
    uint8_t channels;
    uint8_t bits;
  } const cases[] = {
      // 0x72: A-law, 5.5 kHz field, 16 bits, mono.
      {"alaw", {"72 D5 D5", "72 55", "7F 01"}, {0, 0, 0}, 7, 5512, 1, 16},
      // 0x2F: MP3, 44 kHz, 16 bits, stereo.
      {"mp3", {"2F 11 22", "2F 33"}, {0, -1}, 2, 44100, 2, 16},
      // 0x38: ADPCM (3), 22 kHz field, 8 bits, mono.
      {"22 kHz", {"38 01"}, {0}, 3, 22050, 1, 8},
      {"11 kHz", {"36 01"}, {0}, 3, 11025, 1, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rtmp::FlvHelper fresh;
    ms::RtmpCodecInfo info;
    for (size_t i = 0; i < c.bodies.size(); ++i) {
      std::vector<std::string> frames;
      const std::string body = Hex(c.bodies[i]);
      ASSERT_EQ(c.results[i], fresh.readAudioFrame(body, info, frames)) << i;
      if (c.results[i] == 0) {
        ASSERT_EQ(1u, frames.size());
        EXPECT_EQ(body.substr(1), frames[0]);
      } else {
        EXPECT_TRUE(frames.empty());
        EXPECT_TRUE(ReaderLogged("not support audio type:", nub::LOG_ERROR));
      }
    }
    EXPECT_EQ(c.codec, info.codec);
    EXPECT_EQ(c.rate, info.sampleRate);
    EXPECT_EQ(c.channels, info.channels);
    EXPECT_EQ(c.bits, info.sampleBits);
  }
}

TEST_F(FlvReader, DataInfoAndAdtsHeader) {
  uint8_t a = 0, b = 0, c = 0, d = 0;
  EXPECT_EQ(0, flv.readVideoDataInfo(Hex("17 01 00"), a, b, c));
  EXPECT_EQ(1, a);
  EXPECT_EQ(7, b);
  EXPECT_EQ(1, c);
  EXPECT_EQ(-1, flv.readVideoDataInfo(Hex("17 01"), a, b, c));
  EXPECT_EQ(0, flv.readAudioDataInfo(Hex("AF 01"), a, b, c, d));
  EXPECT_EQ(0xA0, a);
  EXPECT_EQ(0x0C, b);
  EXPECT_EQ(0x02, c);
  EXPECT_EQ(0x01, d);
  EXPECT_EQ(-1, flv.readAudioDataInfo(Hex("AF"), a, b, c, d));

  std::string out = "x";
  EXPECT_EQ(-1, flv.writeAacHeader(1, 4, 2, 0, out));
  EXPECT_EQ(-1, flv.writeAacHeader(1, 4, 2, 0x2000, out));
  EXPECT_EQ("x", out);
  EXPECT_EQ(0, flv.writeAacHeader(1, 4, 2, 20, out));
  EXPECT_EQ("FF F1 50 80 03 7F FC", ToHex(out));
  EXPECT_EQ(44100u, rtmp::GetSampleRate(4));
  EXPECT_EQ(0u, rtmp::GetSampleRate(13));
}

}  // namespace
