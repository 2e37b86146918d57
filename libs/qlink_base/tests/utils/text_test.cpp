#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/utils/nub_datetime.h"
#include "qlink_base/nub_string.h"
#include "qlink_base/nub_uuid.h"
#include "base/deps/utils/nub_varint.h"
#include "log_capture.h"

namespace {

TEST(QlinkText, HexDumpAndFormatting) {
  const unsigned char bytes[] = {0x01, 0xAB};
  EXPECT_EQ(nub::toHexString(bytes, 2), "01 AB ");
  EXPECT_EQ(nub::toHexString(bytes, 0), "");
  for (size_t n : {size_t{0}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{5000}}) {
    SCOPED_TRACE(n);
    const std::string body(n, 'k');
    EXPECT_EQ(nub::toString("%s", body.c_str()), body);
  }
  EXPECT_EQ(nub::toString("%d-%s-%.1f", -3, "x", 2.25), "-3-x-2.2");
}

TEST(QlinkText, TenMebibytesGiveTheEmptyString) {
  const std::string body(10485760, 'k');
  EXPECT_EQ(nub::toString("%s", body.c_str()), "");
  const std::string below(10485759, 'k');
  EXPECT_EQ(nub::toString("%s", below.c_str()).size(), below.size());
}

TEST(QlinkText, AtollReadsLeadingDigitsOnly) {
  struct Case {
    const char* text;
    int64_t value;
  } const cases[] = {
      {"", 0},
      {"x12", 0},
      {"9223372036854775808", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775807", -INT64_MAX},
      {"-9223372036854775808", 0},
      {"99999999999999999999999", 0},
      {"-17", -17},
      {"--5", 5},
      {"-", 0},
      {"12ab", 12},
      {"007", 7},
      {" 1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nub::atoll(c.text), c.value) << "'" << c.text << "'";
  EXPECT_EQ(nub::atoll(nullptr), 0);
  // Many signs do not recurse.
  const std::string signs = std::string(1000000, '-') + "3";
  EXPECT_EQ(nub::atoll(signs.c_str()), 3);
}

TEST(QlinkText, DigitTestReplaceAndTrim) {
  EXPECT_TRUE(nub::isNumeric(""));
  EXPECT_TRUE(nub::isNumeric("0123"));
  EXPECT_FALSE(nub::isNumeric("12a"));
  EXPECT_FALSE(nub::isNumeric("-1"));

  struct ReplaceCase {
    const char* text;
    const char* find;
    const char* with;
    const char* result;
  } const replaces[] = {
      {"aba", "a", "aa", "aabaa"},
      {"aaa", "a", "", ""},
      {"abc", "", "x", "abc"},
      {"abc", "b", "b", "abc"},
      {"a.b.c", ".", "::", "a::b::c"},
  };
  for (const auto& c : replaces) {
    std::string s = c.text;
    nub::replace(s, c.find, c.with);
    EXPECT_EQ(s, c.result) << c.text;
  }

  struct TrimCase {
    const char* text;
    const char* set;
    const char* result;
  } const trims[] = {
      {"  ab  ", " ", "ab"},
      {"   ", " ", "   "},
      {"", " ", ""},
      {" ab ", "", " ab "},
      {"\t a b\n", " \t\n", "a b"},
      {"xxabyx", "xy", "ab"},
  };
  for (const auto& c : trims) {
    std::string s = c.text;
    nub::trim(s, c.set);
    EXPECT_EQ(s, c.result) << "'" << c.text << "'";
  }
}

TEST(QlinkVarint, WritesAndSizes) {
  uint8_t buf[10];
  EXPECT_EQ(nub::Varint::write_u32(300, buf), 2);
  EXPECT_EQ(buf[0], 0xAC);
  EXPECT_EQ(buf[1], 0x02);
  struct SizeCase {
    uint64_t value;
    int size;
  } const sizes[] = {{0, 1}, {127, 1}, {128, 2}, {UINT32_MAX, 5}, {UINT64_MAX, 10}};
  for (const auto& c : sizes) {
    EXPECT_EQ(nub::Varint::varint_size64(c.value), c.size) << c.value;
    EXPECT_EQ(nub::Varint::write_u64(c.value, buf), c.size) << c.value;
    uint64_t back = 0;
    EXPECT_EQ(nub::Varint::read_u64(buf, c.size, back), c.size);
    EXPECT_EQ(back, c.value);
  }
  EXPECT_EQ(nub::Varint::varint_size32(UINT32_MAX), 5);
  EXPECT_EQ(nub::Varint::varint_size32(300), 2);
}

struct ReadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  size_t length;  // given to the reader
  int consumed;
  int64_t value;  // when consumed
};

TEST(QlinkVarint, ReadersStopAtTheGivenLength) {
  const ReadCase cases[] = {
      {"zigzag 3 is -2", {0x03}, 1, 1, -2},
      {"zigzag 4 is 2", {0x04}, 1, 1, 2},
      {"truncated by length", {0x80}, 1, 0, 0},
      {"length 0", {0x01}, 0, 0, 0},
      {"continues past the length", {0x80, 0x01}, 1, 0, 0},
      {"two bytes", {0xAC, 0x02}, 2, 2, 150},
      {"over-long", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 11, 0, 0},
      {"ten bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 10, 10, INT64_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t out = 77;
    EXPECT_EQ(nub::Varint::read(c.bytes.data(), c.length, out), c.consumed);
    EXPECT_EQ(out, c.consumed ? c.value : 77);
  }
}

TEST(QlinkVarint, ThirtyTwoBitReadSkipsAWideEncoding) {
  uint8_t buf[10];
  const int n = nub::Varint::write_u64(0x1234567890ULL, buf);
  uint32_t out = 0;
  EXPECT_EQ(nub::Varint::read_u32(buf, n, out), n);
  EXPECT_EQ(out, 0x34567890u);
  EXPECT_EQ(nub::Varint::write_u32(UINT32_MAX, buf), 5);
  EXPECT_EQ(nub::Varint::read_u32(buf, 5, out), 5);
  EXPECT_EQ(out, UINT32_MAX);
  // Sixth to tenth bytes all continue: refused.
  const uint8_t endless[10] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  out = 5;
  EXPECT_EQ(nub::Varint::read_u32(endless, 10, out), 0);
  EXPECT_EQ(out, 5u);
  EXPECT_EQ(nub::Varint::read_u32(buf, 4, out), 0);
  uint64_t wide = 9;
  EXPECT_EQ(nub::Varint::read_u64(endless, 10, wide), 0);
  EXPECT_EQ(wide, 9u);
}

std::string Fields(const nub::DateTime& t) {
  return t.format("%Y-%m-%d %H:%M:%S") + " w" + std::to_string(t.getWDay());
}

TEST(QlinkDateTime, NormalisesAndFormats) {
  qlinktest::UseUtc();
  struct Case {
    int y, mo, d, h, mi, s;
    const char* fields;
  } const cases[] = {
      {2023, 12, 31, 23, 59, 60, "2024-01-01 00:00:00 w1"},
      {2024, 2, 30, 0, 0, 0, "2024-03-01 00:00:00 w5"},
      {2024, 5, 6, 7, 8, 9, "2024-05-06 07:08:09 w1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fields(nub::DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)), c.fields);

  const nub::DateTime t(2024, 3, 1, 5, 7, 9);
  EXPECT_EQ(t.format("%d.%m.%Y %H:%M"), "01.03.2024 05:07");
  EXPECT_EQ(t.format("%d/%d %S"), "01/%d 09");
  EXPECT_EQ(nub::DateTime(2024, 5, 6, 7, 8, 9).getTimeS(), 1714979289);
  EXPECT_EQ(Fields(nub::DateTime(static_cast<time_t>(1714979289))), "2024-05-06 07:08:09 w1");
  nub::DateTime now;
  EXPECT_LE(std::llabs(static_cast<long long>(now.getTimeS() - time(nullptr))), 2);
}

TEST(QlinkDateTime, ParsesTextByItsFormat) {
  qlinktest::UseUtc();
  struct Case {
    const char* text;
    const char* format;
    const char* fields;
  } const cases[] = {
      {"2024-03-01 05:07:09", "%Y-%m-%d %H:%M:%S", "2024-03-01 05:07:09 w5"},
      {"20240229 235960", "%Y%m%d %H%M%S", "2024-03-01 00:00:00 w5"},
      {"2024-03-01 05:07", "%Y-%m-%d %H:%M", "0000-00-00 00:00:00 w0"},
      {"2024-03-01", "%Y-%m-%d %H:%M:%S", "0000-00-00 00:00:00 w0"},
      {"garbage", "%Y-%m-%d %H:%M:%S", "0000-00-00 00:00:00 w0"},
      {"x 2024-03-01 05:07:09", "%s %Y-%m-%d %H:%M:%S", "0000-00-00 00:00:00 w0"},
      {"2024-03-01 05:07:09 7", "%Y-%m-%d %H:%M:%S %n", "0000-00-00 00:00:00 w0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fields(nub::DateTime(c.text, c.format)), c.fields) << c.text;
}

bool IsIdShape(const std::string& id) {
  if (id.size() != 24 || id[10] != '4') return false;
  if (std::string("89ab").find(id[14]) == std::string::npos) return false;
  for (char ch : id)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

TEST(QlinkUuid, IdsHaveTheirShapeAndNeverRepeat) {
  const std::string a = nub::createUuid();
  const std::string b = nub::createUuid();
  EXPECT_TRUE(IsIdShape(a)) << a;
  EXPECT_NE(a, b);

  std::mutex m;
  std::set<std::string> ids;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      std::vector<std::string> mine;
      for (int i = 0; i < 1250; ++i) mine.push_back(nub::createUuid());
      std::lock_guard<std::mutex> lock(m);
      for (auto& id : mine) {
        EXPECT_TRUE(IsIdShape(id)) << id;
        ids.insert(id);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(ids.size(), 10000u);
}

TEST(QlinkUuid, XorshiftStepFollowsItsShifts) {
  uint64_t state[2] = {1, 2};
  EXPECT_EQ(nub::Uuid::xorshift128plus(state), 0x800025u);
  EXPECT_EQ(state[0], 2u);
  EXPECT_EQ(state[1], 0x800023u);
  // A zero state stays zero: every id is then the same text.
  uint64_t zero[2] = {0, 0};
  EXPECT_EQ(nub::Uuid::xorshift128plus(zero), 0u);
  EXPECT_EQ(zero[0] | zero[1], 0u);
}

}  // namespace
