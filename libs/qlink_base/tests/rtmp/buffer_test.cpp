#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "base/deps/rtmp/rtmp_buffer.h"
#include "rtmp_test_util.h"

namespace {

using rtmptest::Hex;
using rtmptest::ToHex;

// Runs op and checks it threw the buffer's error.
void ExpectInvalid(const std::function<void()>& op) {
  try {
    op();
    ADD_FAILURE() << "no exception";
  } catch (const rtmp::RtmpException& e) {
    EXPECT_EQ(e.code(), -2028);
    EXPECT_STREQ(e.what(), "invalid amf data.");
  }
}

TEST(QlinkRtmpBuffer, ReadsEachWidthAndOrder) {
  struct Case {
    const char* bytes;
    const char* op;
    std::function<int64_t(rtmp::Buffer&)> read;
    int64_t value;
    int left;
  } const cases[] = {
      {"FF FE", "read2Bytes", [](rtmp::Buffer& b) { return b.read2Bytes(); }, -2, 0},
      {"FF FE", "read2BytesLe", [](rtmp::Buffer& b) { return b.read2BytesLe(); }, -257, 0},
      {"FF FF FF", "read3Bytes", [](rtmp::Buffer& b) { return b.read3Bytes(); }, 16777215, 0},
      {"FF FF FF", "read3BytesLe", [](rtmp::Buffer& b) { return b.read3BytesLe(); }, 16777215, 0},
      {"01 02 03", "read3BytesLe", [](rtmp::Buffer& b) { return b.read3BytesLe(); }, 0x030201, 0},
      {"FF", "read1Bytes", [](rtmp::Buffer& b) { return b.read1Bytes(); }, -1, 0},
      {"80 00 00 01 AA", "read4Bytes", [](rtmp::Buffer& b) { return b.read4Bytes(); }, INT32_MIN + 1, 1},
      {"01 00 00 80", "read4BytesLe", [](rtmp::Buffer& b) { return b.read4BytesLe(); }, INT32_MIN + 1, 0},
      {"01 02 03 04 05 06 07 08", "read8Bytes", [](rtmp::Buffer& b) { return b.read8Bytes(); },
       0x0102030405060708LL, 0},
      {"08 07 06 05 04 03 02 01", "read8BytesLe", [](rtmp::Buffer& b) { return b.read8BytesLe(); },
       0x0102030405060708LL, 0},
      {"FF FF FF FF FF FF FF FE", "read8Bytes", [](rtmp::Buffer& b) { return b.read8Bytes(); }, -2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bytes) + " " + c.op);
    std::string bytes = Hex(c.bytes);
    rtmp::Buffer b(bytes);
    EXPECT_EQ(c.read(b), c.value);
    EXPECT_EQ(b.left(), c.left);
    EXPECT_EQ(b.pos(), b.size() - c.left);
  }
}

TEST(QlinkRtmpBuffer, ShortReadThrowsAndKeepsTheHead) {
  std::string bytes = Hex("01 02 03 04 05");
  rtmp::Buffer b(bytes);
  b.skip(1);
  EXPECT_EQ(b.read4Bytes(), 0x02030405);
  EXPECT_EQ(b.left(), 0);
  EXPECT_TRUE(b.empty());

  b.skip(-3);
  char* head = b.head();
  ExpectInvalid([&] { b.read4Bytes(); });
  ExpectInvalid([&] { b.read4BytesLe(); });
  ExpectInvalid([&] { b.read8Bytes(); });
  ExpectInvalid([&] { b.readString(4); });
  ExpectInvalid([&] { b.readString(-1); });
  char out[8] = {};
  ExpectInvalid([&] { b.readBytes(out, 4); });
  ExpectInvalid([&] { b.readBytes(out, -1); });
  EXPECT_EQ(b.head(), head);
  EXPECT_EQ(b.left(), 3);
  EXPECT_EQ(b.readString(3), Hex("03 04 05"));
}

TEST(QlinkRtmpBuffer, WritesRoundTripInBothOrders) {
  std::string bytes(30, '\0');
  rtmp::Buffer w(&bytes[0], static_cast<int>(bytes.size()));
  w.write1Bytes(-1);
  w.write2Bytes(-2);
  w.write3Bytes(0x7ABCDEF);  // only the low 24 bits
  w.write4Bytes(0x01020304);
  w.write8Bytes(-3);
  w.write2BytesLe(0x0102);
  w.write3BytesLe(0x010203);
  w.write4BytesLe(0x01020304);
  w.writeString("xy");
  EXPECT_EQ(w.left(), 1);
  EXPECT_EQ(ToHex(bytes.substr(0, 29)), "FF FF FE AB CD EF 01 02 03 04 FF FF FF FF FF FF FF FD 02 01 03 02 01 04 03 02 01 78 79");

  // A failing write leaves bytes and head alone.
  ExpectInvalid([&] { w.write2Bytes(7); });
  ExpectInvalid([&] { w.writeBytes("ab", 2); });
  ExpectInvalid([&] { w.writeBytes("ab", -1); });
  ExpectInvalid([&] { w.writeString("ab"); });
  EXPECT_EQ(w.left(), 1);
  EXPECT_EQ(bytes[29], '\0');

  rtmp::Buffer r(bytes);
  EXPECT_EQ(r.read1Bytes(), -1);
  EXPECT_EQ(r.read2Bytes(), -2);
  EXPECT_EQ(r.read3Bytes(), 0xABCDEF);
  EXPECT_EQ(r.read4Bytes(), 0x01020304);
  EXPECT_EQ(r.read8Bytes(), -3);
  EXPECT_EQ(r.read2BytesLe(), 0x0102);
  EXPECT_EQ(r.read3BytesLe(), 0x010203);
  EXPECT_EQ(r.read4BytesLe(), 0x01020304);

  std::string le(8, '\0');
  rtmp::Buffer w8(&le[0], 8);
  w8.write8BytesLe(0x0102030405060708LL);
  EXPECT_EQ(ToHex(le), "08 07 06 05 04 03 02 01");
}

TEST(QlinkRtmpBuffer, SkipStaysInsideTheRange) {
  std::string bytes = Hex("01 02 03 04");
  rtmp::Buffer b(bytes);
  ExpectInvalid([&] { b.skip(-1); });
  ExpectInvalid([&] { b.skip(5); });
  EXPECT_EQ(b.pos(), 0);
  b.skip(2);
  ExpectInvalid([&] { b.skip(-3); });
  ExpectInvalid([&] { b.skip(3); });
  EXPECT_EQ(b.pos(), 2);
  b.skip(b.left());
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.left(), 0);
  b.skip(-4);
  EXPECT_EQ(b.pos(), 0);
  EXPECT_FALSE(b.empty());

  rtmp::Buffer none(nullptr, 0);
  ExpectInvalid([&] { none.skip(0); });
}

TEST(QlinkRtmpBuffer, RequireAndEmptyBuffers) {
  std::string empty_text;
  rtmp::Buffer from_string(empty_text);
  rtmp::Buffer from_null(nullptr, 0);
  for (rtmp::Buffer* b : {&from_string, &from_null}) {
    EXPECT_TRUE(b->empty());
    EXPECT_FALSE(b->require(-1));
    EXPECT_TRUE(b->require(0));
    EXPECT_FALSE(b->require(1));
    ExpectInvalid([&] { b->read1Bytes(); });
    ExpectInvalid([&] { b->read2Bytes(); });
    ExpectInvalid([&] { b->read3Bytes(); });
    ExpectInvalid([&] { b->read4Bytes(); });
    ExpectInvalid([&] { b->read8Bytes(); });
    ExpectInvalid([&] { b->read2BytesLe(); });
    ExpectInvalid([&] { b->read3BytesLe(); });
    ExpectInvalid([&] { b->read4BytesLe(); });
    ExpectInvalid([&] { b->read8BytesLe(); });
    ExpectInvalid([&] { b->readString(1); });
    ExpectInvalid([&] { b->write1Bytes(0); });
    EXPECT_EQ(b->pos(), 0);
  }
  std::string two = Hex("00 00");
  rtmp::Buffer b(two);
  EXPECT_FALSE(b.require(-1));
  EXPECT_TRUE(b.require(2));
  EXPECT_FALSE(b.require(3));
  // The size is the buffer's own view of the range.
  b.setSize(1);
  EXPECT_FALSE(b.require(2));
  ExpectInvalid([&] { b.read2Bytes(); });
}

TEST(QlinkRtmpBuffer, CopySharesTheBytes) {
  std::string bytes(4, '\0');
  rtmp::Buffer b(&bytes[0], 4);
  b.write1Bytes(1);
  std::unique_ptr<rtmp::Buffer> c(b.copy());
  EXPECT_EQ(c->data(), b.data());
  EXPECT_EQ(c->pos(), 1);
  EXPECT_EQ(c->size(), 4);
  c->write1Bytes(2);
  b.write1Bytes(3);  // same position as the copy's write: overwrites it
  EXPECT_EQ(ToHex(bytes), "01 03 00 00");
  c->write2Bytes(0x0405);
  b.skip(-2);
  EXPECT_EQ(b.read1Bytes(), 1);
  EXPECT_EQ(b.read1Bytes(), 3);
  EXPECT_EQ(b.read2Bytes(), 0x0405);
  EXPECT_EQ(c->left(), 0);
}

TEST(QlinkRtmpBuffer, ExceptionWithoutTextTakesTheSystemText) {
  rtmp::RtmpException e(2, "");
  EXPECT_EQ(e.code(), 2);
  EXPECT_EQ(std::string(e.what()), std::string(std::strerror(ENOENT)));
  rtmp::RtmpException f(-2028, "invalid amf data.");
  EXPECT_STREQ(f.what(), "invalid amf data.");
}

}  // namespace
