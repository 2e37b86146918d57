// TLV items and the box: byte layouts, ordering, refusals, stream parsing.
#include "beacon/utils/tlv/tlv_box.h"

#include <gtest/gtest.h>

#include "testsupport/log_file.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(TlvTest, IntegersAreBigEndianUnlessAlreadyInNetworkOrder) {
  EXPECT_EQ(Tlv(1, static_cast<unsigned short>(0x1234), false).GetBytes(), (Bytes{0x12, 0x34}));
  EXPECT_EQ(Tlv(1, 0x12345678u, false).GetBytes(), (Bytes{0x12, 0x34, 0x56, 0x78}));
  // With the flag the bytes stay as they lie in memory.
  const unsigned short s = 0x1234;
  const unsigned int i = 0x12345678u;
  const Tlv ts(1, s, true);
  const Tlv ti(1, i, true);
  EXPECT_EQ(ts.GetBytes(),
            Bytes(reinterpret_cast<const unsigned char*>(&s), reinterpret_cast<const unsigned char*>(&s) + 2));
  EXPECT_EQ(ti.GetBytes(),
            Bytes(reinterpret_cast<const unsigned char*>(&i), reinterpret_cast<const unsigned char*>(&i) + 4));
  EXPECT_EQ(Tlv(1, static_cast<unsigned short>(0x1234), false).GetUint16(), 0x1234);
  EXPECT_EQ(Tlv(1, 0xA1B2C3D4u, false).GetUint32(), 0xA1B2C3D4u);
}

TEST(TlvTest, ShortValuesReadAsZero) {
  const Tlv empty(7, Bytes{});
  EXPECT_EQ(empty.GetUint8(), 0);
  EXPECT_EQ(empty.GetUint16(), 0);
  const Tlv one(7, static_cast<unsigned char>(0xAB));
  EXPECT_EQ(one.GetUint8(), 0xAB);
  EXPECT_EQ(one.GetUint16(), 0);
  const Tlv three(7, Bytes{1, 2, 3});
  EXPECT_EQ(three.GetUint16(), 0x0102);
  EXPECT_EQ(three.GetUint32(), 0u);
  EXPECT_EQ(Tlv().GetType(), 0);
  EXPECT_TRUE(Tlv().GetBytes().empty());
}

TEST(TlvTest, TextKeepsEmbeddedNulAndLengthWrapsAt256) {
  const std::string text("a\0b", 3);
  EXPECT_EQ(Tlv(5, text).GetString(), text);
  const unsigned char raw[] = {'x', 'y'};
  EXPECT_EQ(Tlv(5, raw, 2).GetString(), "xy");
  EXPECT_EQ(Tlv(5, Bytes(300, 1)).GetLength(), 300 % 256);
}

TEST(TlvBoxTest, SerializesInAscendingTypeOrderKeepingInsertionOrderAmongEqualTypes) {
  TlvBox box;
  box.Put(Tlv(9, static_cast<unsigned char>(0x99)));
  box.Put(Tlv(1, std::string("first")));
  box.Put(Tlv(3, static_cast<unsigned char>(0x33)));
  box.Put(Tlv(1, std::string("second")));
  const Bytes expected = {1, 5, 'f', 'i', 'r', 's', 't', 1, 6, 's', 'e', 'c', 'o', 'n', 'd', 3, 1, 0x33, 9, 1, 0x99};
  EXPECT_EQ(box.Serialize(), expected);
  EXPECT_EQ(box.Get(1).GetString(), "first");
  const auto all = box.GetAll(1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].GetString(), "second");
  EXPECT_TRUE(box.GetAll(2).empty());
  EXPECT_FALSE(box.Contains(2));
  EXPECT_EQ(box.Get(2).GetType(), 0);
}

TEST(TlvBoxTest, StringsRefuseEmptyAndTooLongAndAbsentLeavesOutUntouched) {
  TlvBox box;
  EXPECT_FALSE(box.PutString(5, ""));
  EXPECT_FALSE(box.Contains(5));
  EXPECT_FALSE(box.PutString(5, std::string(256, 'a')));
  EXPECT_FALSE(box.Contains(5));
  EXPECT_TRUE(box.PutString(5, std::string(255, 'a')));
  EXPECT_EQ(box.Get(5).GetBytes().size(), 255u);

  EXPECT_FALSE(box.Put(Tlv(6, Bytes(256, 0))));
  EXPECT_FALSE(box.Contains(6));
  EXPECT_FALSE(testsupport::GrepOwnLog("TlvBox::Put: type=6 value size 256 is over 255, refused").empty());

  std::string out = "untouched";
  EXPECT_FALSE(box.GetString(7, out));
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(box.GetString(5, out));
  EXPECT_EQ(out, std::string(255, 'a'));
}

struct ParseCase {
  const char* name;
  Bytes data;
  std::vector<std::pair<unsigned char, Bytes>> items;  // in serialize order
};

// The case's name in GoogleTest's listing.

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class TlvParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TlvParseTest, ParsesTheCompleteItems) {
  const ParseCase& c = GetParam();
  const TlvBox box = TlvBox::Parse(c.data);
  ASSERT_EQ(box.Count(), c.items.size());
  Bytes reserialized;
  for (const auto& item : c.items) {
    reserialized.push_back(item.first);
    reserialized.push_back(static_cast<unsigned char>(item.second.size()));
    reserialized.insert(reserialized.end(), item.second.begin(), item.second.end());
  }
  EXPECT_EQ(box.Serialize(), reserialized);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, TlvParseTest,
    ::testing::Values(ParseCase{"Empty", {}, {}}, ParseCase{"OneByte", {5}, {}},
                      ParseCase{"ZeroLengthValue", {4, 0}, {{4, {}}}},
                      ParseCase{"TwoItems", {1, 1, 0xAA, 2, 2, 0xBB, 0xCC}, {{1, {0xAA}}, {2, {0xBB, 0xCC}}}},
                      ParseCase{"LastClaimsTooMuch", {1, 1, 0xAA, 2, 5, 0xBB}, {{1, {0xAA}}}},
                      ParseCase{"FirstClaimsTooMuch", {1, 200, 0xAA}, {}},
                      ParseCase{"TrailingByte", {1, 1, 0xAA, 9}, {{1, {0xAA}}}},
                      ParseCase{"MaxLength",
                                [] {
                                  Bytes d{7, 255};
                                  d.resize(257, 0x5A);
                                  return d;
                                }(),
                                {{7, Bytes(255, 0x5A)}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(TlvParseLogTest, TellsWhereAnIncompleteItemStopsTheWalk) {
  TlvBox::Parse({1, 1, 0xAA, 2, 5, 0xBB});
  EXPECT_FALSE(
      testsupport::GrepOwnLog("TlvBox::Parse: incomplete TLV at offset 3, type=2, length=5, remaining=1, stopping")
          .empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("TlvBox::Parse: done, parsed 1 TLVs, total bytes consumed=3").empty());
  TlvBox::Parse({});
  EXPECT_FALSE(testsupport::GrepOwnLog("TlvBox::Parse: empty data, returning empty box").empty());
}

}  // namespace
