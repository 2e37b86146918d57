#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "bits_util.h"
#include "testsupport/log_file.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound/toolkit/toolkit.h"
#include "wispcode/code_constants.h"

namespace ultrasound {
namespace {

using testing_util::Bits;
using testing_util::Demodulate;


std::vector<bool> Value(uint64_t value, int count) {
  std::vector<bool> bits;
  for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1u) != 0);
  return bits;
}

TEST(ScreenshareFilterTest, AcceptsTheFourLengthsStartingWithZero) {
  struct Case {
    size_t size;
    bool first;
    bool expected;
  };
  for (const Case& c : {Case{36, false, true}, Case{36, true, false}, Case{37, false, false}, Case{0, false, false},
                        Case{38, false, true}, Case{46, false, true}, Case{48, false, true}, Case{48, true, false}}) {
    std::vector<bool> bits(c.size, true);
    if (!bits.empty()) bits[0] = c.first;
    EXPECT_EQ(ScreenshareInfo::Filter(bits), c.expected) << c.size << " bits, first " << c.first;
  }
}

TEST(PinToBitsTest, TableCodesUseFiveBitPositions) {
  const std::string table = wispcode::v1::kAlphabet;
  for (const std::string& pin : {std::string("W8ZK4R"), std::string("23456789"), std::string("TXJ5DGQ6")}) {
    std::vector<bool> bits = PinToBits(pin);
    ASSERT_EQ(bits.size(), pin.size() * 5) << pin;
    for (size_t i = 0; i < pin.size(); ++i) {
      std::vector<bool> part(bits.begin() + i * 5, bits.begin() + i * 5 + 5);
      EXPECT_EQ(part, Value(table.find(pin[i]), 5)) << pin << " char " << i;
    }
    EXPECT_EQ(BitsToPin(bits), pin);
  }
}

TEST(PinToBitsTest, OtherCodesUseBase38) {
  struct Case {
    std::string pin;
    size_t size;
    uint64_t value;
  };
  // "_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ=": '0' is 1, 'A' is 11, '2' is 3.
  const Case cases[] = {{"A0A0A0", 32, 0},  // value checked by round trip below
                        {"ABCDE", 42, ((((11ull * 38 + 12) * 38 + 13) * 38 + 14) * 38 + 15)},
                        {"", 42, 0},
                        {"1", 42, 2}};
  for (const Case& c : cases) {
    std::vector<bool> bits = PinToBits(c.pin);
    ASSERT_EQ(bits.size(), c.size) << c.pin;
    if (c.pin != "A0A0A0") {
      EXPECT_EQ(bits, Value(c.value, static_cast<int>(c.size))) << c.pin;
    }
    EXPECT_EQ(BitsToPin(bits), c.pin);
  }
}

TEST(PinToBitsTest, CharactersOutsideTheTablesGiveEmptyBits) {
  size_t before = testsupport::GrepOwnLog("PinToBitsNew").size();
  EXPECT_TRUE(PinToBits("W8ZK4RMa").empty());
  EXPECT_EQ(testsupport::GrepOwnLog("PinToBitsNew").size(), before);
  EXPECT_TRUE(PinToBits("AB#CD").empty());
  EXPECT_EQ(testsupport::GrepOwnLog("PinToBitsNew").size(), before + 1);
}

TEST(BitsToPinTest, Table) {
  EXPECT_EQ(BitsToPin(std::vector<bool>(42, false)), "");
  EXPECT_EQ(BitsToPin(Value(1, 32)), "0");
  // A leading underscore (digit 0) is dropped.
  EXPECT_EQ(BitsToPin(PinToBits("_ABC")), "ABC");
  EXPECT_EQ(BitsToPin(std::vector<bool>(35, true)), "");
  EXPECT_FALSE(testsupport::GrepOwnLog("Error: size 35 not 30 or 40").empty());
}

TEST(StartWithTest, PatternPrefix) {
  EXPECT_TRUE(StartWith(Bits("0110"), ""));
  EXPECT_TRUE(StartWith(Bits("0110"), "01"));
  EXPECT_FALSE(StartWith(Bits("0110"), "00"));
  EXPECT_FALSE(StartWith(Bits("0"), "01"));
}

TEST(ScreenshareInfoTest, RoundTripsEachLength) {
  for (const std::string& pin : {std::string("W8ZK4R"), std::string("A0B1C2"), std::string("W8ZK4RMA"),
                                std::string("AB0CD1EF")}) {
    for (bool f1 : {false, true}) {
      std::vector<bool> bits{false, true, true, true, f1, !f1};
      std::vector<bool> code = PinToBits(pin);
      bits.insert(bits.end(), code.begin(), code.end());
      ASSERT_TRUE(ScreenshareInfo::Filter(bits)) << pin;
      ScreenshareInfo info(bits);
      EXPECT_EQ(info.pin_, pin);
      EXPECT_EQ(info.first_flag_, f1);
      EXPECT_EQ(info.second_flag_, !f1);
      std::vector<bool> expected = bits;
      expected[1] = expected[2] = expected[3] = false;
      EXPECT_EQ(info.ToBits(), expected) << pin;
    }
  }
}

class OtherInfo : public IInfo {
 public:
  std::vector<bool> ToBits() const override { return {}; }
  bool operator==(const IInfo&) const override { return false; }
};

TEST(ScreenshareInfoTest, EqualityComparesFlagsAndCode) {
  ScreenshareInfo a(true, false, "W8ZK4R");
  EXPECT_TRUE(a == ScreenshareInfo(true, false, "W8ZK4R"));
  EXPECT_FALSE(a == ScreenshareInfo(true, true, "W8ZK4R"));
  EXPECT_FALSE(a == ScreenshareInfo(true, false, "W8ZK4M"));
  EXPECT_THROW((void)(a == OtherInfo()), std::bad_cast);
}

}  // namespace
}  // namespace ultrasound
