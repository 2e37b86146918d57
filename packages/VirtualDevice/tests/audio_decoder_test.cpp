#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "testsupport/log_file.h"
#include "virtual_device/decoder/audio_decoder/audio_decoder_set.h"
#include "virtual_device/decoder/audio_decoder/opus/opus_audio_decoder.h"

namespace virtual_device {
namespace {

size_t DecoderLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct Delivery {
  std::vector<uint8_t> bytes;
  AudioFormat format;
};

std::shared_ptr<IAudioDecoder> OpusFromSet() {
  AudioDecoderSet set;
  return set.FindDecoder(kOpus);
}

TEST(AudioDecoderSet, FindsOpusOnly) {
  const size_t loaded = DecoderLogCount("Load Audio Decoder opus");
  AudioDecoderSet set;
  EXPECT_EQ(DecoderLogCount("Load Audio Decoder opus"), loaded + 1);
  auto opus = set.FindDecoder(kOpus);
  ASSERT_NE(opus, nullptr);
  EXPECT_EQ(opus->GetName(), "opus");
  EXPECT_EQ(opus->GetSupportedCodecs(), std::vector<AudioFormatID>{kOpus});
  EXPECT_EQ(set.FindDecoder(kOpus), opus);
  EXPECT_EQ(set.FindDecoder(kPcm), nullptr);
}

TEST(OpusAudioDecoder, Init) {
  const auto packets = audiofixture::EncodeOpus(48000, 2, 960, 1);
  struct Case {
    const char* name;
    AudioFormat format;
    bool ok;
    const char* line;
  } cases[] = {
      {"pcm", {48000, kPcm, kS16, 16, 2, 960}, false, "opus decoder init failed, format codec not valid"},
      {"44100", {44100, kOpus, kS16, 16, 2, 960}, false, "create opus decoder failed, error = -1"},
      {"3 channels", {48000, kOpus, kS16, 16, 3, 960}, false, "create opus decoder failed, error = -1"},
      {"24 bits", {48000, kOpus, kS16, 24, 2, 960}, false, nullptr},
      {"frame 100000", {48000, kOpus, kS16, 16, 2, 100000}, false, nullptr},
      {"frame 0", {48000, kOpus, kS16, 16, 2, 0}, false, nullptr},
      {"frame -960", {48000, kOpus, kS16, 16, 2, -960}, false, nullptr},
      {"frame 5760", {48000, kOpus, kS16, 16, 2, 5760}, true, nullptr},
      {"default", AudioFormat{}, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoder = OpusFromSet();
    ASSERT_NE(decoder, nullptr);
    const size_t before = c.line ? DecoderLogCount(c.line) : 0;
    EXPECT_EQ(decoder->Init(c.format), c.ok);
    EXPECT_EQ(decoder->IsAvaliable(), c.ok);
    if (c.line) { EXPECT_EQ(DecoderLogCount(c.line), before + 1); }
    int calls = 0;
    decoder->SetOutput([&](const void*, uint64_t, const AudioFormat&) { ++calls; });
    EXPECT_EQ(decoder->Decode(packets[0].data(), packets[0].size()), c.ok);
    EXPECT_EQ(calls, c.ok ? 1 : 0);
  }
}

TEST(OpusAudioDecoder, Decode) {
  const auto p20 = audiofixture::EncodeOpus(48000, 2, 960, 1);
  const auto p10 = audiofixture::EncodeOpus(48000, 2, 480, 1);
  const auto p40 = audiofixture::EncodeOpus(48000, 2, 1920, 1);
  std::vector<uint8_t> noise(200);
  std::mt19937 rng(1);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  AudioFormat f32;
  f32.bitDepth = 32;
  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
    AudioFormat format;
    bool callback;
    bool ok;
    size_t bytes;
    bool sizeLine;
  } cases[] = {
      {"20 ms", p20[0], AudioFormat{}, true, true, 3840, false},
      {"20 ms float", p20[0], f32, true, true, 7680, false},
      {"10 ms", p10[0], AudioFormat{}, true, true, 1920, true},
      {"40 ms", p40[0], AudioFormat{}, true, false, 0, false},
      {"noise", noise, AudioFormat{}, true, false, 0, false},
      {"20 ms, no callback", p20[0], AudioFormat{}, false, true, 0, false},
  };
  const std::string sizeLine = "opus decode framesize no valid, maybe error occured";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoder = OpusFromSet();
    ASSERT_TRUE(decoder->Init(c.format));
    std::vector<Delivery> got;
    if (c.callback) {
      decoder->SetOutput([&](const void* data, uint64_t size, const AudioFormat& format) {
        const auto* b = static_cast<const uint8_t*>(data);
        got.push_back({std::vector<uint8_t>(b, b + size), format});
      });
    }
    const size_t before = DecoderLogCount(sizeLine);
    EXPECT_EQ(decoder->Decode(c.packet.data(), c.packet.size()), c.ok);
    EXPECT_EQ(DecoderLogCount(sizeLine), before + (c.sizeLine ? 1 : 0));
    int result = 0;
    const auto reference = audiofixture::ReferenceDecode({c.packet}, 48000, 2, 960, c.format.bitDepth == 32, &result);
    EXPECT_EQ(result >= 0, c.ok) << "libopus itself";
    if (!c.ok || !c.callback) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes.size(), c.bytes);
    EXPECT_EQ(got[0].bytes, reference);
    EXPECT_EQ(got[0].format.bitDepth, c.format.bitDepth);
    EXPECT_EQ(got[0].format.frameSize, 960);
  }
}

TEST(OpusAudioDecoder, ShortPacketAfterFullOneDeliversOnlyItsOwnSamples) {
  const auto p20 = audiofixture::EncodeOpus(48000, 2, 960, 1);
  const auto p10 = audiofixture::EncodeOpus(48000, 2, 480, 1);
  auto decoder = OpusFromSet();
  ASSERT_TRUE(decoder->Init(AudioFormat{}));
  std::vector<uint8_t> last;
  decoder->SetOutput([&](const void* data, uint64_t size, const AudioFormat&) {
    last.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  });
  ASSERT_TRUE(decoder->Decode(p20[0].data(), p20[0].size()));
  ASSERT_TRUE(decoder->Decode(p10[0].data(), p10[0].size()));
  int result = 0;
  EXPECT_EQ(last, audiofixture::ReferenceDecode({p20[0], p10[0]}, 48000, 2, 960, false, &result));
  EXPECT_EQ(last.size(), 1920u);
}

TEST(OpusAudioDecoder, FailureLinesAreThinned) {
  auto decoder = OpusFromSet();
  ASSERT_TRUE(decoder->Init(AudioFormat{}));
  const uint8_t bad[] = {0x03, 0x00};  // code 3 with no frames
  const size_t before = DecoderLogCount("opus decode failed");
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(decoder->Decode(bad, sizeof bad));
  const size_t written = DecoderLogCount("opus decode failed") - before;
  EXPECT_GE(written, 1u);
  EXPECT_LE(written, 2u);
}

}  // namespace
}  // namespace virtual_device
