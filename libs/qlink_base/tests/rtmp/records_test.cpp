#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "base/deps/rtmp/rtmp_bits.h"
#include "base/deps/rtmp/rtmp_client.h"
#include "rtmp_test_util.h"

namespace {

TEST(QlinkRtmpTables, ErrorTexts) {
  struct Case {
    int code;
    const char* text;
  } const cases[] = {
      {0, "success."},
      {-2000, "invalid rtmp url."},
      {-2024, "request param error."},
      {-209, "build flv audio failed."},
      {-2008, "build flv video failed."},
      {-2017, "rtmp client set chunksize started."},
      {-3001, "timeout."},
      {-2009, "unknown error."},
      {-2016, "unknown error."},
      {-2021, "unknown error."},
      {-2025, "unknown error."},
      {-2026, "unknown error."},
      {-2028, "unknown error."},
      {2003, "unknown error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(rtmp::GetErrorMsg(c.code), c.text);
  }
  EXPECT_EQ(rtmp::_errMap.size(), 25u);
}

TEST(QlinkRtmpTables, StatusNames) {
  struct Case {
    int status;
    const char* text;
  } const cases[] = {
      {0, "status: UNKNOWN"},       {1, "status: C0"},       {2, "status: C1"},
      {3, "status: C2"},            {4, "status: HANDSHAKED"}, {5, "status: APPCONNECTED"},
      {6, "status: STREAMCREATED"}, {7, "status: PLAY"},     {8, "status: PAUSE"},
      {9, "status: PUBLISH"},       {10, "status: UNKNOWN"}, {20, "status: CLOSE"},
      {-1, "status: UNKNOWN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(rtmp::PrintStatus(c.status), c.text);
  }
}

TEST(QlinkRtmpTables, CodecRecordFieldTypes) {
  static_assert(std::is_same<decltype(ms::RtmpCodecInfo::codec), uint8_t>::value, "codec is one byte");
  static_assert(std::is_same<decltype(ms::RtmpCodecInfo::sampleRate), uint32_t>::value, "");
  static_assert(std::is_same<decltype(ms::RtmpCodecInfo::timestamp), uint32_t>::value, "");
  ms::RtmpCodecInfo info;
  info.codec = 20;
  EXPECT_EQ(info.codec, 20);
  ms::RtmpCallback callback;
  EXPECT_EQ(callback.streamCallback, nullptr);
  EXPECT_EQ(callback.eventCallback, nullptr);
}

TEST(QlinkRtmpBits, WritesMostSignificantFirst) {
  unsigned char bytes[2] = {0, 0};
  rtmp::BitsBuffer bits;
  bits.data = bytes;
  bits.size = 2;
  rtmp::BitsWrite(&bits, 3, 5);  // 101
  EXPECT_EQ(bytes[0], 0xA0);
  EXPECT_EQ(bits.mask, 0x10);
  EXPECT_EQ(bits.index, 0);
  rtmp::BitsWrite(&bits, 13, 0x1ABC);  // 1 1010 1011 1100
  // 101 1101010111100 = 1011 1010 1011 1100
  EXPECT_EQ(bytes[0], 0xBA);
  EXPECT_EQ(bytes[1], 0xBC);
  EXPECT_EQ(bits.index, 2);
  EXPECT_EQ(bits.mask, 0x80);
}

TEST(QlinkRtmpBits, ClearsBitsAndIgnoresEmptyWrites) {
  unsigned char bytes[9];
  for (auto& b : bytes) b = 0xFF;
  rtmp::BitsBuffer bits;
  bits.data = bytes;
  rtmp::BitsWrite(&bits, 0, 0);
  rtmp::BitsWrite(&bits, -5, 0);
  EXPECT_EQ(bits.mask, 0x80);
  EXPECT_EQ(bits.index, 0);
  EXPECT_EQ(bytes[0], 0xFF);
  rtmp::BitsWrite(&bits, 2, 0x6);  // only the low bits: 10
  rtmp::BitsWrite(&bits, 4, 0);
  EXPECT_EQ(bytes[0], 0x83);
  rtmp::BitsWrite(&bits, 2, 1);
  rtmp::BitsWrite(&bits, 64, 0x0123456789ABCDEFULL);
  EXPECT_EQ(rtmptest::ToHex(std::string(reinterpret_cast<char*>(bytes), 9)), "81 01 23 45 67 89 AB CD EF");
  EXPECT_EQ(bits.index, 9);
}

TEST(QlinkRtmpBits, TransformBitEndianSwapsBytes) {
  EXPECT_EQ(rtmp::TransformBitEndian(0x01020304u), 0x04030201u);
  EXPECT_EQ(rtmp::TransformBitEndian(0xFF000080u), 0x800000FFu);
  EXPECT_EQ(rtmp::TransformBitEndian(rtmp::TransformBitEndian(0xDEADBEEFu)), 0xDEADBEEFu);
}

}  // namespace
