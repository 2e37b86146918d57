#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bits_util.h"
#include "testsupport/log_file.h"
#include "ultrasound/modem/config/fdm_config.h"
#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/modem/demodulator/fdm_demodulator.h"
#include "ultrasound/modem/demodulator/group_demodulator.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/toolkit/toolkit.h"
#include "ultrasound_peer/test_modulator.h"

namespace ultrasound {
namespace {

using testing_util::Bits;
using testing_util::Demodulate;

using ultrasound_peer::Channel;
using ultrasound_peer::TestModulator;



TEST(CombinationIndexTest, RanksPatterns) {
  EXPECT_EQ(GetCombinationIndex(Bits("1100")), 0u);
  EXPECT_EQ(GetCombinationIndex(Bits("1010")), 1u);
  EXPECT_EQ(GetCombinationIndex(Bits("0011")), 5u);
  EXPECT_EQ(GetCombinationIndex(Bits("")), 0u);
  // Lookups past the 60 x 60 table add 0: only C(j - 1, 1) for j up to 59 count.
  std::vector<bool> wide(100, false);
  wide[99] = true;
  wide[98] = true;
  EXPECT_EQ(GetCombinationIndex(wide), 58u * 59 / 2 - 1);
  EXPECT_EQ(Combination(59, 3), 0u);
  EXPECT_EQ(Combination(58, 2), 58u * 57 / 2);
}

TEST(FdmConfigTest, TonePlanAndParsers) {
  FdmConfig config(30, 16, 4, 3, 10);
  ASSERT_EQ(config.GetIndexs().size(), 16u);
  for (int j = 0; j < 16; ++j) {
    EXPECT_EQ(config.GetIndexs()[j], 570 + 3 * j);
    EXPECT_DOUBLE_EQ(config.GetFrequencies()[j], 19000 + 100 * j);
  }
  EXPECT_EQ(config.GetSymbolBitLen(), 10);
  EXPECT_EQ(config.GetOneSymbolSampleSize(), 1440);
  FdmDemodulator demod(config, -1);
  EXPECT_EQ(demod.parser_count(), 30);
  EXPECT_EQ(demod.step(), 48);
}

TEST(FdmParserTest, LoudestTonesGiveTheSymbol) {
  FdmConfig config(30, 16, 4, 3, 10);
  FdmDemodulator::Parser parser(&config);
  std::vector<double> mags(16, 0.1);
  for (int i : {0, 1, 2, 3}) mags[i] = 5;
  EXPECT_TRUE(parser.Parse(mags).empty());
  EXPECT_EQ(parser.symbols().back(), 0u);
  mags.assign(16, 0.1);
  for (int i : {0, 1, 2, 4}) mags[i] = 5;
  parser.Parse(mags);
  // Symbol 1 ends the frame: the symbols are cleared.
  EXPECT_TRUE(parser.symbols().empty());
}

TEST(FdmParserTest, FrameBitsDropTheEndFlag) {
  // With a 3-bit symbol (2 data bits): 4 -> 2 -> 10, 7 -> 3 -> 11; 1011 -> 101 after cropping.
  FdmConfig three(30, 5, 2, 3, 1);  // C(5, 2) = 10: 3 bits
  ASSERT_EQ(three.GetSymbolBitLen(), 3);
  FdmDemodulator::Parser parser(&three);
  auto decide = [&](uint64_t symbol) {
    std::vector<bool> pattern = TestModulator::FdmPattern(three, symbol);
    std::vector<double> mags;
    for (bool on : pattern) mags.push_back(on ? 5 : 0.1);
    return parser.Parse(mags);
  };
  EXPECT_TRUE(decide(4).empty());
  EXPECT_EQ(parser.symbols(), (std::vector<uint64_t>{4}));
  // 1011 -> crop -> 101; checksum of 10 with L 1 is 1: the payload is 10.
  EXPECT_EQ(BitText(decide(7)), "10");
}

TEST(FdmDemodulatorTest, ModulatedBurstDecodes) {
  FdmConfig config(30, 16, 4, 3, 10);
  std::vector<bool> payload = Bits("010011010111000101101100111010");
  Channel channel;
  channel.snr_db = 10;
  channel.offset = 1234;
  FdmDemodulator demod(config, -1);
  auto out = Demodulate(demod, TestModulator::Fdm(config, {payload}, channel));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front(), payload);
  EXPECT_FALSE(testsupport::GrepOwnLog("cnt of *** = ").empty());
  EXPECT_TRUE(testsupport::GrepOwnLog(BitText(payload)).empty());
}

TEST(DemodulatorBufferTest, StaysBoundedOverLongNoise) {
  // 20 s of loud noise in blocks of 480: the buffers are compacted above
  // 10 symbol lengths, and noise never yields a frame that passes the filters.
  std::vector<short> noise(480);
  std::mt19937 rng(7);
  MfskDemodulator mfsk(MfskConfig(30, 8, 19000, 3, 0.05, 18500, 10), -1);
  FdmDemodulator fdm(FdmConfig(30, 16, 4, 3, 10), -1);
  int outputs = 0;
  mfsk.filter_ = [](const std::vector<bool>& bits) { return bits.size() == 36; };
  mfsk.output_ = [&outputs](std::vector<bool>) { ++outputs; };
  size_t most_mfsk = 0;
  size_t most_fdm = 0;
  for (int block = 0; block < 2000; ++block) {
    for (short& s : noise) s = static_cast<short>(static_cast<int>(rng() % 65536) - 32768);
    mfsk.Feed(noise.data(), static_cast<int>(noise.size()));
    fdm.Feed(noise.data(), static_cast<int>(noise.size()));
    most_mfsk = std::max(most_mfsk, mfsk.buffered());
    most_fdm = std::max(most_fdm, fdm.buffered());
  }
  EXPECT_LE(most_mfsk, 11u * 1440 + 480);
  EXPECT_LE(most_fdm, 11u * 1440 + 480);
  EXPECT_EQ(outputs, 0);
}

std::vector<bool> Packet(int index, bool tail, const std::string& data13) {
  std::vector<bool> bits{(index & 2) != 0, (index & 1) != 0, tail};
  std::vector<bool> data = Bits(data13);
  bits.insert(bits.end(), data.begin(), data.end());
  return bits;
}

TEST(CombinatorTest, CompletesAGroupFromItsTail) {
  Combinator combinator(48, 16);
  EXPECT_EQ(combinator.index_len(), 2);
  EXPECT_TRUE(combinator.AddBits(Packet(0, false, "1111000011110")).empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("fill 0: [+---] (1/4)").empty());
  EXPECT_TRUE(combinator.AddBits(Packet(1, false, "0000111100001")).empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("fill 1: [O+--] (2/4)").empty());
  std::vector<bool> out = combinator.AddBits(Packet(2, true, "1010101000000"));
  EXPECT_FALSE(testsupport::GrepOwnLog("tail packet receved, group_size_ = 3").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("fill 2: [OO+ ] (3/3)").empty());
  EXPECT_EQ(BitText(out), "1111000011110" "0000111100001" "101010");
  EXPECT_FALSE(testsupport::GrepOwnLog("pase ret = ***").empty());
  EXPECT_TRUE(testsupport::GrepOwnLog(BitText(out)).empty());

  // Next group: packet 1 before packet 0 waits; a repeat replaces the stored one.
  EXPECT_TRUE(combinator.AddBits(Packet(1, false, "1111111111111")).empty());
  EXPECT_TRUE(combinator.AddBits(Packet(1, false, "0000000000000")).empty());
  EXPECT_TRUE(combinator.AddBits(Packet(2, true, "1000000000000")).empty());
  out = combinator.AddBits(Packet(0, false, "0110000000000"));
  EXPECT_EQ(BitText(out), "0110000000000" "0000000000000");
}

TEST(CombinatorTest, RefusesWrongSizesAndTooSmallPackets) {
  Combinator combinator(48, 16);
  EXPECT_TRUE(combinator.AddBits(std::vector<bool>(15, true)).empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("size (15) error").empty());
  Combinator tiny(48, 2);
  EXPECT_EQ(tiny.index_len(), 0);
  EXPECT_FALSE(testsupport::GrepOwnLog("per_size too small").empty());
  // Without an index, a packet with its tail flag completes a group on its own.
  EXPECT_EQ(BitText(tiny.AddBits(Bits("11"))), "");
  Combinator huge(2147483647, 40);
  EXPECT_GT(huge.index_len(), 0);
}

TEST(GroupDemodulatorTest, InnerFilterAcceptsPacketSizeOnly) {
  auto inner = std::make_unique<MfskDemodulator>(MfskConfig(30, 8, 19000, 3, 0.05, 18500, 10), -1);
  GroupDemodulator group(std::move(inner), 48, 16);
  EXPECT_TRUE(group.inner().filter_(std::vector<bool>(16, false)));
  EXPECT_FALSE(group.inner().filter_(std::vector<bool>(15, false)));
  EXPECT_FALSE(group.inner().filter_(std::vector<bool>(17, false)));
}

TEST(GroupDemodulatorTest, MfskBurstOfPacketsGivesThePayload) {
  MfskConfig config(30, 8, 19000, 3, 0.05, 18500, 10);
  GroupDemodulator group(std::make_unique<MfskDemodulator>(config, -1), 48, 16);
  std::vector<bool> payload = Bits("011010011100101011110000110101001011100011010110");
  ASSERT_EQ(payload.size(), 48u);
  auto packets = TestModulator::GroupPackets(payload, 16, 2);
  ASSERT_EQ(packets.size(), 4u);
  Channel channel;
  channel.snr_db = 10;
  channel.offset = 777;
  auto out = Demodulate(group, TestModulator::Mfsk(config, packets, channel));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.front(), payload);
  EXPECT_FALSE(testsupport::GrepOwnLog("group output is ***").empty());
  EXPECT_TRUE(testsupport::GrepOwnLog(BitText(payload)).empty());
}

}  // namespace
}  // namespace ultrasound
