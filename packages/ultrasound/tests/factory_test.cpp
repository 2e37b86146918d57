#include <gtest/gtest.h>

#include <string>

#include "testsupport/log_file.h"
#include "ultrasound/modem/demodulator/fdm_demodulator.h"
#include "ultrasound/modem/demodulator/group_demodulator.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/modem_factory.h"
#include "ultrasound/version.h"

namespace ultrasound {
namespace {

constexpr char kInUse[] = "mfsk,30,8,3,0.05,10,19000,18500";

void ExpectInUseMfsk(IDemodulator* demod) {
  auto* mfsk = dynamic_cast<MfskDemodulator*>(demod);
  ASSERT_NE(mfsk, nullptr);
  const MfskConfig& config = mfsk->config();
  EXPECT_EQ(config.GetOneSymbolDurationMs(), 30);
  EXPECT_EQ(config.GetCheckSumLen(), 10);
  ASSERT_EQ(config.GetFrequencies().size(), 10u);
  EXPECT_DOUBLE_EQ(config.GetFrequencies().front(), 19000);
  EXPECT_DOUBLE_EQ(config.GetFrequencies().back(), 19900);
  EXPECT_DOUBLE_EQ(config.GetFrequencies()[1], 19100);
  EXPECT_EQ(mfsk->parser_count(), 6);
}

TEST(DemodulatorFactoryTest, TextInUseGivesMfskAfterVersionAndConfigLines) {
  EXPECT_STREQ(GetVersion(), "R.1.1.7-6803cc");
  auto demod = CreateDemodulator(kInUse);
  ExpectInUseMfsk(demod.get());
  EXPECT_EQ(testsupport::GrepOwnLog("version = R.1.1.7-6803cc").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog(std::string("config = `") + kInUse + "`").size(), 1u);
}

TEST(DemodulatorFactoryTest, GroupPrefixWrapsTheMfskOfTheRest) {
  auto demod = CreateDemodulator(std::string("group,48,16,") + kInUse);
  auto* group = dynamic_cast<GroupDemodulator*>(demod.get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->total_bits(), 48);
  EXPECT_EQ(group->per_size(), 16);
  ExpectInUseMfsk(&group->inner());
  EXPECT_EQ(testsupport::GrepOwnLog(std::string("now config = ") + kInUse).size(), 1u);
  // The inner text logs its own two lines.
  EXPECT_EQ(testsupport::GrepOwnLog("version = R.1.1.7-6803cc").size(), 2u);
  EXPECT_EQ(testsupport::GrepOwnLog(std::string("config = `") + kInUse + "`").size(), 1u);
}

TEST(DemodulatorFactoryTest, FdmText) {
  auto demod = CreateDemodulator("fdm,30,16,4,3,10");
  auto* fdm = dynamic_cast<FdmDemodulator*>(demod.get());
  ASSERT_NE(fdm, nullptr);
  const FdmConfig& config = fdm->config();
  EXPECT_DOUBLE_EQ(config.GetOneSymbolDurationMs(), 30);
  EXPECT_EQ(config.GetN(), 16);
  EXPECT_EQ(config.GetM(), 4);
  EXPECT_EQ(config.GetCheckSumLen(), 10);
  ASSERT_EQ(config.GetFrequencies().size(), 16u);
  // 3 bins of a 30 ms window: 100 Hz.
  EXPECT_DOUBLE_EQ(config.GetFrequencies()[1] - config.GetFrequencies()[0], 100);
}

struct RefusedCase {
  const char* name;
  const char* text;
  const char* error;  // part of the error line, or null for none
};

// The case's name in GoogleTest's listing.

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedConfigTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedConfigTest, GivesNoDemodulator) {
  const RefusedCase& c = GetParam();
  EXPECT_EQ(CreateDemodulator(c.text), nullptr);
  EXPECT_EQ(testsupport::GrepOwnLog(std::string("config = `") + c.text + "`").size(), 1u);
  if (c.error != nullptr) {
    EXPECT_FALSE(testsupport::GrepOwnLog(c.error).empty()) << c.error;
  } else {
    EXPECT_TRUE(testsupport::GrepOwnLog("[E][tid").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedConfigTest,
    ::testing::Values(RefusedCase{"NoModem", "xyz", nullptr},
                      RefusedCase{"MissingFields", "mfsk,30,8,3", "fields do not parse"},
                      RefusedCase{"LetterInField", "mfsk,30,x,3,0.05,10,19000,18500", "fields do not parse"},
                      RefusedCase{"ShortSymbol", "mfsk,4,8,3,0.05,10,19000,18500", "symbol duration out of range"},
                      RefusedCase{"NoChecksum", "mfsk,30,8,3,0.05,0,19000,18500", "checksum length out of range"},
                      RefusedCase{"ZeroSpacing", "mfsk,30,8,0,0.05,10,19000,18500", "tone spacing out of range"},
                      RefusedCase{"TooManyTones", "mfsk,30,1000000000,3,0.05,10,19000,18500",
                                  "tone count out of range"},
                      RefusedCase{"FdmMissingField", "fdm,30,16,4,3", "fields do not parse"},
                      RefusedCase{"FdmMAboveN", "fdm,30,4,16,3,10", "tone counts out of range"},
                      RefusedCase{"FdmNoChecksum", "fdm,30,16,4,3,0", "checksum length out of range"},
                      RefusedCase{"FdmZeroDuration", "fdm,0,16,4,3,10", "symbol duration out of range"},
                      RefusedCase{"GroupMissingSize", "group,48", "group config: fields do not parse"},
                      RefusedCase{"GroupZeroSize", "group,0,16,mfsk,30,8,3,0.05,10,19000,18500",
                                  "out of range"},
                      RefusedCase{"GroupUnknownInner", "group,48,16,xyz", "no inner demodulator"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(DemodulatorFactoryTest, ConfigFunctionsFallBackToTheTextInUse) {
  MfskConfig mfsk = CreateMfskConfig("30,8");
  EXPECT_EQ(mfsk.GetOneSymbolDurationMs(), 30);
  EXPECT_EQ(mfsk.GetCheckSumLen(), 10);
  EXPECT_EQ(mfsk.GetFrequencies().size(), 10u);
  EXPECT_FALSE(testsupport::GrepOwnLog("mfsk config `30,8`: fields do not parse").empty());
  MfskConfig other = CreateMfskConfig("20,4,2,0,6,18000,0");
  EXPECT_EQ(other.GetOneSymbolDurationMs(), 20);
  EXPECT_EQ(other.GetCheckSumLen(), 6);
  EXPECT_EQ(other.GetFrequencies().size(), 6u);
  FdmConfig fdm = CreateFdmConfig("30,4,16,3,10");
  EXPECT_EQ(fdm.GetN(), 16);
  EXPECT_EQ(fdm.GetM(), 4);
}

}  // namespace
}  // namespace ultrasound
