#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "testsupport/log_file.h"
#include "virtual_device/utils/resample/audio_resample.h"

namespace virtual_device {
namespace {

const AudioFormat kDriver{48000, kPcm, kFlt, 32, 2, 960};

size_t ResampleLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

AudioFormat Pcm(int rate, int channels) { return AudioFormat{rate, kPcm, kS16, 16, channels, 960}; }

// Collects every delivery.
class ResampleTest : public ::testing::Test {
 protected:
  void Start(const AudioFormat& in) {
    ASSERT_TRUE(resample_.Init(in, kDriver));
    resample_.SetOutput([this](const void* data, uint64_t size, const AudioFormat& format) {
      sizes_.push_back(size);
      const auto* f = static_cast<const float*>(data);
      samples_.insert(samples_.end(), f, f + size / sizeof(float));
      EXPECT_EQ(format.formatType, kFlt);
      EXPECT_EQ(format.sampleRate, 48000);
    });
  }
  // Feeds the bytes in pieces, returning the deliveries each call made.
  std::vector<size_t> Feed(const void* data, size_t size, size_t piece) {
    std::vector<size_t> perCall;
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t off = 0; off < size; off += piece) {
      const size_t before = sizes_.size();
      EXPECT_TRUE(resample_.Resample(b + off, std::min(piece, size - off)));
      perCall.push_back(sizes_.size() - before);
    }
    return perCall;
  }

  AudioResample resample_;
  std::vector<uint64_t> sizes_;
  std::vector<float> samples_;
};

TEST_F(ResampleTest, SameRateConvertsAndReblocks) {
  Start(Pcm(48000, 2));
  const auto pcm = audiofixture::Sine(48000, 2, 960 * 3, 0.5, 440, 880);
  // One 3840-byte input: one frame, samples / 32768.
  EXPECT_EQ(Feed(pcm.data(), 3840, 3840), std::vector<size_t>{1});
  ASSERT_EQ(sizes_, std::vector<uint64_t>{7680});
  for (size_t i = 0; i < 1920; ++i) ASSERT_EQ(samples_[i], pcm[i] / 32768.0f) << i;

  // Four 1000-byte inputs: the fourth completes a frame and leaves 160 bytes.
  const uint8_t* next = reinterpret_cast<const uint8_t*>(pcm.data()) + 3840;
  EXPECT_EQ(Feed(next, 4000, 1000), (std::vector<size_t>{0, 0, 0, 1}));
  EXPECT_EQ(Feed(next + 4000, 3679, 3679), std::vector<size_t>{0});
  EXPECT_EQ(Feed(next + 7679, 1, 1), std::vector<size_t>{1});
  ASSERT_EQ(sizes_.size(), 3u);
  for (size_t i = 0; i < 3 * 1920; ++i) ASSERT_EQ(samples_[i], pcm[i] / 32768.0f) << i;
}

TEST_F(ResampleTest, OneInputOfTwoFramesDeliversBothInTheCall) {
  Start(Pcm(48000, 2));
  const auto pcm = audiofixture::Sine(48000, 2, 1920, 0.5, 440, 880);
  EXPECT_EQ(Feed(pcm.data(), 7680, 7680), std::vector<size_t>{2});
  EXPECT_EQ(sizes_, (std::vector<uint64_t>{7680, 7680}));
}

TEST(AudioResample, NoCallbackConsumesInput) {
  AudioResample r;
  ASSERT_TRUE(r.Init(Pcm(48000, 2), kDriver));
  std::vector<uint8_t> pcm(7680, 1);
  EXPECT_TRUE(r.Resample(pcm.data(), pcm.size()));
  int calls = 0;
  r.SetOutput([&](const void*, uint64_t, const AudioFormat&) { ++calls; });
  EXPECT_TRUE(r.Resample(pcm.data(), 3840));
  EXPECT_EQ(calls, 1);
}

TEST(AudioResample, InitLogsChunkSizes) {
  struct Case {
    AudioFormat in;
    const char* line;
  } cases[] = {
      {Pcm(44100, 2),
       "init success, src(rate:44100 bitDepth:16 channels:2 framesize:882) to dst(rate:48000 bitDepth:32 channels:2 "
       "framesize:960)"},
      {Pcm(16000, 1),
       "init success, src(rate:16000 bitDepth:16 channels:1 framesize:320) to dst(rate:48000 bitDepth:32 channels:2 "
       "framesize:960)"},
      {Pcm(11025, 2),
       "init success, src(rate:11025 bitDepth:16 channels:2 framesize:221) to dst(rate:48000 bitDepth:32 channels:2 "
       "framesize:960)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const size_t before = ResampleLogCount(c.line);
    AudioResample r;
    EXPECT_TRUE(r.Init(c.in, kDriver));
    EXPECT_EQ(ResampleLogCount(c.line), before + 1);
  }
}

TEST(AudioResample, RefusedFormatsDeliverNothing) {
  struct Case {
    const char* name;
    AudioFormat in;
    const char* line;
  } cases[] = {
      {"rate 0", Pcm(0, 2), "Failed to initialize the resampling context"},
      {"16-bit samples said to be 32 bits", {48000, kPcm, kS16, 32, 2, 960}, nullptr},
      {"float said to be 16 bits", {48000, kPcm, kFlt, 16, 2, 960}, nullptr},
      {"no channels", Pcm(48000, 0), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = c.line ? ResampleLogCount(c.line) : 0;
    AudioResample r;
    EXPECT_FALSE(r.Init(c.in, kDriver));
    if (c.line) { EXPECT_EQ(ResampleLogCount(c.line), before + 1); }
    int calls = 0;
    r.SetOutput([&](const void*, uint64_t, const AudioFormat&) { ++calls; });
    std::vector<uint8_t> pcm(4 * 7680, 7);
    EXPECT_TRUE(r.Resample(pcm.data(), pcm.size()));
    EXPECT_EQ(calls, 0);
    r.FreeData();
    r.FreeData();
  }
}

double SnrDb(const float* got, const float* want, size_t n) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < n; ++i) {
    signal += static_cast<double>(want[i]) * want[i];
    noise += (static_cast<double>(got[i]) - want[i]) * (static_cast<double>(got[i]) - want[i]);
  }
  return noise == 0 ? 300.0 : 10.0 * std::log10(signal / noise);
}

struct RateCase {
  int rate;
  int channels;
};
// The case's name in GoogleTest's listing.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.rate << " Hz, " << c.channels << " channels"; }

class ResampleReference : public ResampleTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ResampleReference, PiecesMatchOneConversionOfTheWhole) {
  const auto [rate, channels] = GetParam();
  Start(Pcm(rate, channels));
  const auto pcm = audiofixture::Sine(rate, channels, rate * 2, 0.5, 1000, 1000);
  Feed(pcm.data(), pcm.size() * sizeof(int16_t), 1000);
  const auto reference = audiofixture::ReferenceResample(pcm.data(), rate * 2, rate, channels);
  const size_t referenceFrames = reference.size() / 1920;
  ASSERT_FALSE(sizes_.empty());
  for (uint64_t s : sizes_) ASSERT_EQ(s, 7680u);
  EXPECT_LE(sizes_.size(), referenceFrames);
  EXPECT_GE(sizes_.size() + 1, referenceFrames);
  EXPECT_GT(SnrDb(samples_.data(), reference.data(), samples_.size()), 60.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampleReference,
                         ::testing::Values(RateCase{44100, 2}, RateCase{16000, 1}, RateCase{11025, 2}),
                         [](const auto& info) {
                           return std::to_string(info.param.rate) + "_" + std::to_string(info.param.channels);
                         });

TEST_F(ResampleTest, LongStreamKeepsPace) {
  // 60 s at 11025 Hz: 3,000 frames of output, less at most the filter's delay.
  Start(Pcm(11025, 1));
  const auto pcm = audiofixture::Sine(11025, 1, 11025 * 60, 0.5, 1000, 1000);
  Feed(pcm.data(), pcm.size() * sizeof(int16_t), 1000);
  EXPECT_GE(sizes_.size(), 2999u);
  EXPECT_LE(sizes_.size(), 3000u);
}

}  // namespace
}  // namespace virtual_device
