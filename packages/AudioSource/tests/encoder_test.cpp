#include <gtest/gtest.h>
#include <opus/opus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioSource/encoder/file/file_saver.h"
#include "AudioSource/encoder/opus/opus_encoder.h"
#include "AudioSource/encoder/raw/raw_encoder.h"
#include "testsupport/log_file.h"

namespace audiosource {

// The case's name in GoogleTest's listing.
void PrintTo(const PcmFormat& format, std::ostream* os) { *os << (format.bitDepth == 32 ? "Float" : "Short"); }

}  // namespace audiosource

namespace {

using audiosource::PcmFormat;

constexpr PcmFormat kFloatFormat{48000, 2, 960, 32};
constexpr PcmFormat kShortFormat{48000, 2, 960, 16};

// 2 s of a 1 kHz sine at half scale, both channels, interleaved.
std::vector<float> Sine(size_t frames) {
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = out[2 * i + 1] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * double(i) / 48000.0));
  }
  return out;
}

// SNR (dB) of decoded against original after the codec delay, which is
// found by matching a short window over delays up to 2000 frames.
double AlignedSnr(const std::vector<float>& original, const std::vector<float>& decoded) {
  const size_t skip = 4800 * 2;  // leave the codec's start-up out
  const size_t window = 4800 * 2;
  size_t best_delay = 0;
  double best_error = 1e300;
  for (size_t delay = 0; delay <= 2000; ++delay) {
    double error = 0;
    for (size_t i = skip; i < skip + window; ++i) {
      double d = decoded[i + delay * 2] - original[i];
      error += d * d;
    }
    if (error < best_error) {
      best_error = error;
      best_delay = delay;
    }
  }
  double signal = 0, noise = 0;
  for (size_t i = skip; i + best_delay * 2 < decoded.size() && i < original.size(); ++i) {
    double d = decoded[i + best_delay * 2] - original[i];
    signal += double(original[i]) * original[i];
    noise += d * d;
  }
  return noise > 0 ? 10.0 * std::log10(signal / noise) : 200.0;
}

class OpusRoundTrip : public ::testing::TestWithParam<PcmFormat> {};

TEST_P(OpusRoundTrip, OnePacketPerInputDecodesBackToTheSine) {
  const PcmFormat format = GetParam();
  audiosource::OpusEncoder::Builder builder;
  auto encoder = builder.Build("opus", format);
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->GetName(), "Opus");
  std::vector<std::vector<uint8_t>> packets;
  encoder->SetOutput([&](const uint8_t* data, uint32_t size) { packets.emplace_back(data, data + size); });

  const std::vector<float> sine = Sine(96000);
  const size_t samples_per_packet = format.samplesPerPacket * format.channels;
  int err = 0;
  OpusDecoder* decoder = opus_decoder_create(48000, 2, &err);
  ASSERT_EQ(err, OPUS_OK);
  std::vector<float> decoded;
  for (size_t offset = 0; offset < sine.size(); offset += samples_per_packet) {
    const size_t before = packets.size();
    if (format.bitDepth == 32) {
      ASSERT_TRUE(encoder->Encode(reinterpret_cast<const uint8_t*>(&sine[offset]), 7680));
    } else {
      std::vector<int16_t> pcm(samples_per_packet);
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(sine[offset + i] * 32767.0f);
      ASSERT_TRUE(encoder->Encode(reinterpret_cast<const uint8_t*>(pcm.data()), 3840));
    }
    ASSERT_EQ(packets.size(), before + 1);
    ASSERT_LE(packets.back().size(), 1024u);
    std::vector<float> frame(960 * 2);
    int n = opus_decode_float(decoder, packets.back().data(), static_cast<opus_int32>(packets.back().size()),
                              frame.data(), 960, 0);
    ASSERT_EQ(n, 960);
    decoded.insert(decoded.end(), frame.begin(), frame.end());
  }
  opus_decoder_destroy(decoder);
  EXPECT_EQ(packets.size(), 100u);
  EXPECT_GT(AlignedSnr(sine, decoded), 20.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, OpusRoundTrip, ::testing::Values(kFloatFormat, kShortFormat),
                         [](const auto& info) { return info.param.bitDepth == 32 ? "Float" : "Short"; });

TEST(OpusEncoder, EmptyPacketLogsTheLibraryErrorAndDeliversNothing) {
  audiosource::OpusEncoder encoder;
  ASSERT_TRUE(encoder.Init("opus", kFloatFormat));
  int calls = 0;
  encoder.SetOutput([&](const uint8_t*, uint32_t) { ++calls; });
  uint8_t byte = 0;
  EXPECT_FALSE(encoder.Encode(&byte, 0));
  EXPECT_EQ(calls, 0);
  const std::string line = std::string("Error(") + std::to_string(OPUS_BAD_ARG) + ") when opus_encode, " +
                           opus_strerror(OPUS_BAD_ARG);
  EXPECT_FALSE(testsupport::GrepOwnLog(line).empty());
}

TEST(OpusEncoder, InitRefusesOtherCodecsAndBadFormats) {
  audiosource::OpusEncoder encoder;
  EXPECT_FALSE(encoder.Init("OPUS", kFloatFormat));
  EXPECT_FALSE(encoder.Init("opus ", kFloatFormat));
  EXPECT_FALSE(encoder.Init("opus", PcmFormat{44100, 2, 960, 32}));  // not an Opus rate
  EXPECT_TRUE(encoder.Init("opus", kFloatFormat));
}

TEST(EncoderBuilders, NamesPrioritiesAndCodecs) {
  audiosource::OpusEncoder::Builder opus;
  audiosource::RawEncoder::Builder raw;
  audiosource::FileSaver::Builder file;
  EXPECT_EQ(opus.GetName(), "Opus");
  EXPECT_EQ(opus.GetPriority(), 60);
  EXPECT_EQ(opus.GetSupportedCodecs(), std::vector<std::string>{"opus"});
  EXPECT_EQ(raw.GetName(), "RAW");
  EXPECT_EQ(raw.GetPriority(), 1);
  EXPECT_EQ(raw.GetSupportedCodecs(), std::vector<std::string>{"pcm"});
  EXPECT_EQ(file.GetName(), "FileSaver");
  EXPECT_EQ(file.GetPriority(), 0);
  EXPECT_EQ(file.GetSupportedCodecs(), std::vector<std::string>{"opus"});
}

TEST(EncoderBuilders, UpperCaseCodecIsRefusedWithTheLogLine) {
  audiosource::OpusEncoder::Builder opus;
  audiosource::RawEncoder::Builder raw;
  EXPECT_EQ(opus.Build("OPUS", kFloatFormat), nullptr);
  EXPECT_EQ(raw.Build("OPUS", kFloatFormat), nullptr);
  EXPECT_EQ(raw.Build("PCM", kFloatFormat), nullptr);
  EXPECT_FALSE(testsupport::GrepOwnLog("Fail to create Opus encoder").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Fail to create RAW encoder").empty());
  EXPECT_NE(raw.Build("pcm", kFloatFormat), nullptr);
}

struct RawCase {
  float in;
  int16_t out;
};

TEST(RawEncoder, FloatSamplesScaleTruncateAndClamp) {
  const RawCase cases[] = {{1.0f, 32767},   {-1.0f, -32767}, {0.5f, 16383},  {-0.5f, -16383},
                           {1.5f, 32767},   {-2.0f, -32767}, {0.0f, 0},      {1e30f, 32767},
                           {-1e30f, -32767}, {NAN, 0},       {INFINITY, 32767}};
  audiosource::RawEncoder::Builder builder;
  auto encoder = builder.Build("pcm", kFloatFormat);
  ASSERT_NE(encoder, nullptr);
  std::vector<uint8_t> got;
  encoder->SetOutput([&](const uint8_t* data, uint32_t size) { got.assign(data, data + size); });
  std::vector<float> in;
  for (const auto& c : cases) in.push_back(c.in);
  ASSERT_TRUE(encoder->Encode(reinterpret_cast<const uint8_t*>(in.data()), uint32_t(in.size() * 4)));
  ASSERT_EQ(got.size(), in.size() * 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    int16_t s;
    std::memcpy(&s, &got[i * 2], 2);
    EXPECT_EQ(s, cases[i].out) << "input " << cases[i].in;
  }
}

TEST(RawEncoder, PacketSizes) {
  audiosource::RawEncoder encoder;
  ASSERT_TRUE(encoder.Init("pcm", kFloatFormat));
  std::vector<uint32_t> sizes;
  std::vector<uint8_t> last;
  encoder.SetOutput([&](const uint8_t* data, uint32_t size) {
    sizes.push_back(size);
    last.assign(data, data + size);
  });
  std::vector<uint8_t> packet(7680, 0);
  EXPECT_TRUE(encoder.Encode(packet.data(), 7680));
  EXPECT_TRUE(encoder.Encode(packet.data(), 0));
  ASSERT_EQ(sizes, (std::vector<uint32_t>{3840, 0}));

  audiosource::RawEncoder shorts;
  ASSERT_TRUE(shorts.Init("pcm", kShortFormat));
  shorts.SetOutput([&](const uint8_t* data, uint32_t size) { last.assign(data, data + size); });
  std::vector<uint8_t> pcm(3840);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 7);
  EXPECT_TRUE(shorts.Encode(pcm.data(), 3840));
  EXPECT_EQ(last, pcm);
  EXPECT_FALSE(shorts.Init("opus", kShortFormat));
}

class FileSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/file_saver_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
    unlink((dir_ + "/out.pcm").c_str());
    chmod(dir_.c_str(), 0700);
    rmdir(dir_.c_str());
  }
  std::string dir_;
  std::string old_cwd_;
};

TEST_F(FileSaverTest, AnyCodecWritesTheBytesAndNeverCallsTheOutput) {
  audiosource::FileSaver::Builder builder;
  std::vector<uint8_t> expected;
  {
    auto saver = builder.Build("whatever", kFloatFormat);
    ASSERT_NE(saver, nullptr);
    int calls = 0;
    saver->SetOutput([&](const uint8_t*, uint32_t) { ++calls; });
    for (int p = 0; p < 3; ++p) {
      std::vector<uint8_t> packet(1000 + p);
      for (size_t i = 0; i < packet.size(); ++i) packet[i] = uint8_t(i + p);
      EXPECT_TRUE(saver->Encode(packet.data(), uint32_t(packet.size())));
      expected.insert(expected.end(), packet.begin(), packet.end());
    }
    // A second Init while the file is open fails; the file stays in use.
    EXPECT_FALSE(saver->Init("opus", kFloatFormat));
    uint8_t tail = 0xAB;
    EXPECT_TRUE(saver->Encode(&tail, 1));
    expected.push_back(tail);
    EXPECT_EQ(calls, 0);
  }
  std::ifstream in("./out.pcm", std::ios::binary);
  std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, expected);
}

TEST_F(FileSaverTest, UnwritableDirectoryBuildsNothing) {
  if (geteuid() == 0) {
    // root ignores directory modes; a missing directory fails for everyone.
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_EQ(mkdir((dir_ + "/gone").c_str(), 0700), 0);
    ASSERT_EQ(chdir((dir_ + "/gone").c_str()), 0);
    ASSERT_EQ(rmdir((dir_ + "/gone").c_str()), 0);
  } else {
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
  }
  audiosource::FileSaver::Builder builder;
  EXPECT_EQ(builder.Build("opus", kFloatFormat), nullptr);
  EXPECT_FALSE(testsupport::GrepOwnLog("Fail to create FileSaver encoder").empty());
}

}  // namespace
