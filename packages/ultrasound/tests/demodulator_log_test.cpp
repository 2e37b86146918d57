// A burst of a known connect code through every demodulator: the code is
// decoded, and no line the case writes, at any level, holds the code or its bits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bits_util.h"
#include "kvlog/log.h"
#include "testsupport/log_file.h"
#include "ultrasound/modem/config/fdm_config.h"
#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/modem/demodulator/fdm_demodulator.h"
#include "ultrasound/modem/demodulator/group_demodulator.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound/toolkit/toolkit.h"
#include "ultrasound_peer/test_modulator.h"

namespace ultrasound {
namespace {

using testing_util::Demodulate;
using ultrasound_peer::Channel;
using ultrasound_peer::TestModulator;

MfskConfig InUse() { return MfskConfig(30, 8, 19000, 3, 0.05, 18500, 10); }

struct Burst {
  std::unique_ptr<IDemodulator> demod;
  std::vector<short> samples;
  std::vector<std::vector<bool>> pieces;  // what the sender split the payload into
};

struct LogCase {
  const char* name;
  const char* pin;
  std::function<Burst(const std::vector<bool>& payload)> make;
  const char* vote_line;  // the kept line, bits masked
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

Channel Clean() {
  Channel channel;
  channel.snr_db = 20;
  channel.offset = 777;
  return channel;
}

Burst MfskBurst(const std::vector<bool>& payload) {
  Burst b;
  b.demod = std::make_unique<MfskDemodulator>(InUse(), -1);
  b.samples = TestModulator::Mfsk(InUse(), {payload}, Clean());
  return b;
}

Burst FdmBurst(const std::vector<bool>& payload) {
  FdmConfig config(30, 16, 4, 3, 10);
  Burst b;
  b.demod = std::make_unique<FdmDemodulator>(config, -1);
  b.samples = TestModulator::Fdm(config, {payload}, Clean());
  return b;
}

Burst GroupBurst(const std::vector<bool>& payload) {
  Burst b;
  b.demod = std::make_unique<GroupDemodulator>(std::make_unique<MfskDemodulator>(InUse(), -1), 48, 16);
  b.pieces = TestModulator::GroupPackets(payload, 16, 2);
  b.samples = TestModulator::Mfsk(InUse(), b.pieces, Clean());
  return b;
}

class DemodulatorLogTest : public ::testing::TestWithParam<LogCase> {
 protected:
  void SetUp() override { kvlog::v3::SetLevel(kvlog::v3::kTrace); }
};

TEST_P(DemodulatorLogTest, NoLineHoldsTheCodeOrItsBits) {
  const LogCase& c = GetParam();
  const std::vector<bool> payload = ScreenshareInfo(true, false, c.pin).ToBits();
  ASSERT_TRUE(ScreenshareInfo::Filter(payload));
  Burst burst = c.make(payload);
  burst.demod->filter_ = ScreenshareInfo::Filter;

  const size_t before = testsupport::ReadOwnLog().size();
  auto out = Demodulate(*burst.demod, burst.samples);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front(), payload);
  EXPECT_EQ(ScreenshareInfo(out.front()).pin_, c.pin);

  std::vector<std::string> secrets = {c.pin, BitText(payload), BitText(PinToBits(c.pin))};
  for (const auto& piece : burst.pieces) {
    secrets.push_back(BitText(piece));
    secrets.push_back(BitText(std::vector<bool>(piece.begin() + 3, piece.end())));  // its data share
  }
  std::vector<std::string> lines = testsupport::ReadOwnLog();
  ASSERT_GE(lines.size(), before);
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
  bool vote_line = false;
  for (const auto& line : lines) {
    vote_line = vote_line || line.find(c.vote_line) != std::string::npos;
    for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in: " << line;
  }
  EXPECT_TRUE(vote_line) << c.vote_line;
}

INSTANTIATE_TEST_SUITE_P(
    Demodulators, DemodulatorLogTest,
    ::testing::Values(LogCase{"Mfsk", "W8ZK4R", MfskBurst, "cnt of *** = "},
                      LogCase{"Fdm", "H3XQ7NMA", FdmBurst, "cnt of *** = "},
                      // 8 characters outside the 32-character table: a 48-bit payload, four packets.
                      LogCase{"Group", "AB12CD34", GroupBurst, "group output is ***"}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ultrasound
