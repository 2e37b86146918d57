#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bits_util.h"
#include "testsupport/log_file.h"
#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound/toolkit/toolkit.h"
#include "ultrasound_peer/test_modulator.h"

namespace ultrasound {
namespace {

using testing_util::Bits;
using testing_util::Demodulate;

using ultrasound_peer::Channel;
using ultrasound_peer::TestModulator;


// The configuration text "mfsk,30,8,3,0.05,10,19000,18500".
MfskConfig DefaultConfig() { return MfskConfig(30, 8, 19000, 3, 0.05, 18500, 10); }

std::vector<short> Tone(double freq, int count, double amplitude = 8000) {
  std::vector<short> out(count);
  for (int i = 0; i < count; ++i) out[i] = static_cast<short>(amplitude * std::sin(2 * M_PI * freq * i / 48000.0));
  return out;
}

// The two sounds played at once, clipped to 16 bits.
std::vector<short> Overlay(const std::vector<short>& a, const std::vector<short>& b) {
  std::vector<short> out(std::max(a.size(), b.size()), 0);
  for (size_t i = 0; i < out.size(); ++i) {
    int v = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
    out[i] = static_cast<short>(std::clamp(v, -32768, 32767));
  }
  return out;
}

std::vector<bool> Payload(const std::string& pin, bool f1, bool f2) {
  return ScreenshareInfo(f1, f2, pin).ToBits();
}

TEST(MfskConfigTest, DefaultTonePlan) {
  MfskConfig config = DefaultConfig();
  EXPECT_EQ(config.GetSampleRate(), 48000);
  EXPECT_EQ(config.GetOneSymbolSampleSize(), 1440);
  EXPECT_EQ(config.GetCheckSumLen(), 10);
  EXPECT_EQ(config.GetDuplicateFlag(), 8);
  EXPECT_EQ(config.GetStartFlag(), 9);
  EXPECT_EQ(config.GetSymbolBitLen(), 3);
  ASSERT_EQ(config.GetIndexes().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(config.GetIndexes()[i], 570 + 3 * i);
    EXPECT_DOUBLE_EQ(config.GetFrequencies()[i], 19000 + 100 * i);
  }
  EXPECT_FALSE(testsupport::GrepOwnLog("start_frep = 19000, delta_freq = 100").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("static_cast<int>(start_frep / delta_freq) = 190 -> 190").empty());
  MfskDemodulator demod(config, -1);
  EXPECT_EQ(demod.parser_count(), 6);
  EXPECT_EQ(demod.step(), 240);
  EXPECT_FALSE(testsupport::GrepOwnLog("parser_size: 6").empty());
}

TEST(MfskParserTest, SameToneIsNotDecidedTwice) {
  MfskConfig config = DefaultConfig();
  MfskDemodulator::Parser parser(0, &config);
  std::vector<short> tone = Tone(19300, 1440);
  std::vector<double> mags = Fft(tone.data(), 1440, config.GetIndexes());
  auto first = parser.Parse(mags);
  EXPECT_TRUE(first.second.empty());
  EXPECT_EQ(parser.previous(), 3);
  mags = Fft(tone.data(), 1440, config.GetIndexes());
  parser.Parse(mags);
  EXPECT_NE(parser.previous(), 3);
  EXPECT_EQ(mags[3], 0.0);
}

TEST(MfskDemodulatorTest, ZerosDecideSymbolZeroAndNeverOutput) {
  MfskConfig config = DefaultConfig();
  MfskDemodulator::Parser parser(0, &config);
  std::vector<double> zeros(10, 0.0);
  for (int i = 0; i < 3; ++i) {
    std::vector<double> mags = zeros;
    parser.Parse(mags);
    // The previous symbol's bin is zeroed; all equal, the first index wins.
    EXPECT_EQ(parser.previous(), 0);
  }
  MfskDemodulator demod(config, -1);
  int outputs = 0;
  demod.output_ = [&](std::vector<bool>) { ++outputs; };
  std::vector<short> silence(480, 0);
  for (int i = 0; i < 200; ++i) demod.Feed(silence.data(), static_cast<int>(silence.size()));
  EXPECT_EQ(outputs, 0);
}

TEST(FrameFunctionsTest, Table) {
  std::vector<unsigned char> symbols{5, 8, 2};
  RestoreDuplicate(symbols, 8);
  EXPECT_EQ(symbols, (std::vector<unsigned char>{5, 5, 2}));
  symbols = {8, 3, 8, 8};
  RestoreDuplicate(symbols, 8);
  EXPECT_EQ(symbols, (std::vector<unsigned char>{8, 3, 3, 3}));

  struct CropCase {
    std::string in, out;
  };
  for (const CropCase& c : {CropCase{"101100", "101"}, CropCase{"100", ""}, CropCase{"01", "0"}, CropCase{"", ""},
                            CropCase{"1", ""}}) {
    std::vector<bool> bits = Bits(c.in);
    Crop1000(bits);
    EXPECT_EQ(BitText(bits), c.out) << c.in;
  }
  EXPECT_EQ(BitText(GetCheckSum(Bits("1101"), 2)), "10");
  EXPECT_EQ(BitText(GetCheckSum(Bits("101"), 2)), "00");
  // Exactly L bits after cropping: nothing is left for the payload.
  EXPECT_TRUE(CheckedPayload(Bits("00"), 2).empty());
  EXPECT_EQ(BitText(CheckedPayload(Bits("110110"), 2)), "1101");
  EXPECT_TRUE(CheckedPayload(Bits("110111"), 2).empty());
}


TEST(MfskDemodulatorTest, VoteOutputsTheStrongerFrameOnce) {
  MfskConfig config = DefaultConfig();
  std::vector<bool> a = Payload("W8ZK4R", false, false);
  std::vector<bool> b = Payload("W8ZK4M", false, false);
  // Frame b sounds softer, half a symbol later, over frame a: the parsers'
  // decodes end up in one vote, which outputs a once.
  Channel loud;
  Channel soft;
  soft.amplitude = 6800;
  soft.offset = 720;
  auto burst_a = TestModulator::Mfsk(config, {a}, loud);
  auto burst_b = TestModulator::Mfsk(config, {b}, soft);
  std::vector<short> samples = Overlay(burst_a, burst_b);
  MfskDemodulator demod(config, -1);
  demod.filter_ = ScreenshareInfo::Filter;
  auto out = Demodulate(demod, samples);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.front(), a);
  // The vote line is kept with its bits masked.
  auto lines = testsupport::GrepOwnLog("cnt of *** = ");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(", average_snr: "), std::string::npos);
  EXPECT_TRUE(testsupport::GrepOwnLog(BitText(a)).empty());
}

TEST(MfskDemodulatorTest, VoteOutputsThePayloadMostParsersAccepted) {
  MfskConfig config = DefaultConfig();
  std::vector<bool> first = Payload("W8ZK4R", false, false);
  std::vector<bool> second = Payload("H3XQ7N", true, false);
  // Both orders, so the vote's walk order cannot pick the winner.
  for (const auto& [a, b] : {std::pair(first, second), std::pair(second, first)}) {
    SCOPED_TRACE(BitText(a));
    // Frame b, a little softer and a third of a symbol later, over frame a:
    // three parsers decode a and two decode b, all within one vote.
    Channel loud;
    Channel soft;
    soft.amplitude = 7000;
    soft.offset = 480;
    auto burst_a = TestModulator::Mfsk(config, {a}, loud);
    auto burst_b = TestModulator::Mfsk(config, {b}, soft);
    std::vector<short> samples = Overlay(burst_a, burst_b);
    MfskDemodulator demod(config, -1);
    int accepted_a = 0;
    int accepted_b = 0;
    int accepted_other = 0;
    demod.filter_ = [&, &a = a, &b = b](const std::vector<bool>& bits) {
      if (!ScreenshareInfo::Filter(bits)) return false;
      ++(bits == a ? accepted_a : bits == b ? accepted_b : accepted_other);
      return true;
    };
    auto out = Demodulate(demod, samples);
    EXPECT_EQ(accepted_a, 3);
    EXPECT_EQ(accepted_b, 2);
    EXPECT_EQ(accepted_other, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front(), a);
  }
}

TEST(MfskDemodulatorTest, VoteClosesOneSymbolAfterTheLastAcceptedFrame) {
  MfskDemodulator demod(DefaultConfig(), -1);
  // The first 4 windows are accepted (as empty frames); none after.
  int windows = 0;
  demod.filter_ = [&windows](const std::vector<bool>&) { return ++windows <= 4; };
  std::vector<int> output_windows;
  std::vector<size_t> output_sizes;
  demod.output_ = [&](std::vector<bool> bits) {
    output_windows.push_back(windows);
    output_sizes.push_back(bits.size());
  };
  std::vector<short> step(240, 0);
  std::vector<short> first(1440 - 240, 0);
  demod.Feed(first.data(), static_cast<int>(first.size()));
  for (int i = 0; i < 20; ++i) demod.Feed(step.data(), static_cast<int>(step.size()));
  // Last accept at 20 ms of stream time; 5 ms per window: closes at 55 ms.
  EXPECT_EQ(output_windows, (std::vector<int>{11}));
  EXPECT_EQ(output_sizes, (std::vector<size_t>{0}));
}

struct EndToEndCase {
  std::string pin;
  size_t payload_bits;
};

// The case's name in GoogleTest's listing.

void PrintTo(const EndToEndCase& c, std::ostream* os) { *os << c.pin; }

class MfskEndToEndTest : public ::testing::TestWithParam<EndToEndCase> {};

TEST_P(MfskEndToEndTest, DecodesAtRandomOffsetsWithNoise) {
  MfskConfig config = DefaultConfig();
  std::vector<bool> payload = Payload(GetParam().pin, true, false);
  ASSERT_EQ(payload.size(), GetParam().payload_bits);
  std::mt19937 rng(1234);
  for (int run = 0; run < 20; ++run) {
    Channel channel;
    channel.snr_db = 10;
    channel.offset = static_cast<int>(rng() % 4800);
    channel.seed = rng();
    MfskDemodulator demod(config, -1);
    demod.filter_ = ScreenshareInfo::Filter;
    auto out = Demodulate(demod, TestModulator::Mfsk(config, {payload}, channel));
    ASSERT_FALSE(out.empty()) << "run " << run << " offset " << channel.offset;
    for (const auto& bits : out) EXPECT_EQ(bits, payload) << "run " << run;
  }
  // Far below the noise: decoding may fail, but never yields other bits.
  for (int run = 0; run < 20; ++run) {
    Channel channel;
    channel.snr_db = -5;
    channel.offset = static_cast<int>(rng() % 4800);
    channel.seed = rng();
    MfskDemodulator demod(config, -1);
    demod.filter_ = ScreenshareInfo::Filter;
    for (const auto& bits : Demodulate(demod, TestModulator::Mfsk(config, {payload}, channel))) {
      EXPECT_EQ(bits, payload) << "noisy run " << run;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, MfskEndToEndTest,
                         ::testing::Values(EndToEndCase{"W8ZK4R", 36}, EndToEndCase{"W8ZK4RMA", 46}),
                         [](const ::testing::TestParamInfo<EndToEndCase>& info) { return info.param.pin; });

TEST(MfskDemodulatorTest, DuplicateMarkCarriesRepeatedSymbols) {
  MfskConfig config = DefaultConfig();
  // Repeated characters give repeated symbols: sent as the duplicate mark.
  std::vector<bool> payload = Payload("222222", false, false);
  std::vector<int> symbols = TestModulator::MfskFrameSymbols(config, payload);
  EXPECT_NE(std::find(symbols.begin(), symbols.end(), config.GetDuplicateFlag()), symbols.end());
  MfskDemodulator demod(config, -1);
  demod.filter_ = ScreenshareInfo::Filter;
  auto out = Demodulate(demod, TestModulator::Mfsk(config, {payload}, Channel{}));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front(), payload);
}

}  // namespace
}  // namespace ultrasound
