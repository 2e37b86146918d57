// The MAC address and system version helpers.
#include "mac/utils/utils.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/system_version.h"
#include "testsupport/log_file.h"
#include "testsupport/param_names.h"

namespace {

struct CompareCase {
  platform::SystemVersion system;
  const char* target;
  int expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << c.target << " on " << c.system.major << "." << c.system.minor << "." << c.system.patch;
}

class CompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, ComparesEveryComponentAndLogs) {
  const CompareCase& c = GetParam();
  platform::ScopedSystemVersion version(c.system);
  EXPECT_EQ(utils::Compare(c.target), c.expected);
  EXPECT_EQ(utils::Available(c.target), c.expected >= 0);
  const std::string line = fmt::format("system_version = {}.{}.{}, target_version = {}, compare result = {}",
                                       c.system.major, c.system.minor, c.system.patch, c.target, c.expected);
  const auto lines = testsupport::GrepOwnLog(line);
  ASSERT_EQ(lines.size(), 2u) << line;
  EXPECT_NE(lines[0].find("NetworkConfiguration"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("Compare"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Versions, CompareTest,
                         ::testing::Values(CompareCase{{13, 5, 2}, "13.5", 1},
                                           CompareCase{{13, 5, 0}, "13.5.0.1", -1},
                                           CompareCase{{13, 5, 1}, "13.5.0.1", 1},
                                           CompareCase{{13, 6, 0}, "14", -1},
                                           CompareCase{{13, 0, 0}, "12.6.9", 1},
                                           CompareCase{{13, 5, 0}, "13.5.0.0", 0},
                                           CompareCase{{13, 5, 0}, "13.5.0.0.2", -1},
                                           CompareCase{{14, 0, 0}, "14.0.0", 0}), testsupport::PrintedName());

struct MacCase {
  const char* text;
  std::vector<uint16_t> expected;
};

void PrintTo(const MacCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ConvertMacAddressTest : public ::testing::TestWithParam<MacCase> {};

TEST_P(ConvertMacAddressTest, ReadsEachPieceAsHex) {
  EXPECT_EQ(utils::ConvertMacAddress(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertMacAddressTest,
    ::testing::Values(MacCase{"a4:5e:60:c1:0:ff", {0xA4, 0x5E, 0x60, 0xC1, 0x00, 0xFF}},
                      MacCase{"aa:bb:", {0xAA, 0xBB}}, MacCase{"", {}}, MacCase{":aa", {0x00, 0xAA}},
                      MacCase{"aa::bb", {0xAA, 0x00, 0xBB}}, MacCase{" 1f:zz:3g", {0x1F, 0x00, 0x03}},
                      MacCase{"A4:5E", {0xA4, 0x5E}}),
    // Named by the text itself: each colon a '_', a blank "sp".
    [](const ::testing::TestParamInfo<MacCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.text)) {
        name += c == ':' ? std::string("_") : c == ' ' ? std::string("sp") : std::string(1, c);
      }
      return name.empty() ? std::string("empty") : name;
    });

}  // namespace
