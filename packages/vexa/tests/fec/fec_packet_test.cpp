#include "vexa/modules/fec/fec_packet.h"

#include <gtest/gtest.h>

#include "fec_test_util.h"

namespace {

using vexa::FecPacket;
using vexa::FecPacketHeader;

FecPacket MakePacket(uint32_t group_id, uint8_t index, uint8_t k, uint16_t length) {
  FecPacket p;
  p.header = {group_id, index, k, length};
  p.data.resize(length);
  for (size_t i = 0; i < p.data.size(); ++i) p.data[i] = static_cast<uint8_t>(i * 3);
  return p;
}

TEST(FecPacketTest, HeaderIsBigEndian) {
  const FecPacket p = MakePacket(0x01020304, 2, 3, 0x0102);
  const auto bytes = vexa::Serialize(p);
  ASSERT_EQ(bytes.size(), 8u + 258u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x02, 0x03, 0x01, 0x02}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), p.data);

  FecPacket back;
  ASSERT_TRUE(vexa::Deserialize(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.header.group_id, 0x01020304u);
  EXPECT_EQ(back.header.index, 2);
  EXPECT_EQ(back.header.k, 3);
  EXPECT_EQ(back.header.length, 0x0102);
  EXPECT_EQ(back.data, p.data);
}

struct LegalCase {
  FecPacketHeader header;
  bool legal;
};

TEST(FecPacketTest, Legality) {
  const LegalCase cases[] = {
      {{0, 0, 1, 0}, true},  {{0, 0, 3, 0}, true},  {{0, 0, 5, 0}, true},  // k-change requests
      {{0, 1, 3, 0}, false}, {{0, 0, 0, 5}, false}, {{0, 0, 0, 0}, false},
      {{0, 2, 3, 7}, true},  {{1, 0, 0, 0}, true},  {{0xFFFFFFFF, 4, 5, 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vexa::ToString(FecPacket{c.header, {}}));
    EXPECT_EQ(vexa::IsLegal(c.header), c.legal);
    FecPacket p = MakePacket(c.header.group_id, c.header.index, c.header.k, c.header.length);
    const auto bytes = vexa::Serialize(p);
    EXPECT_EQ(bytes.empty(), !c.legal);
    uint8_t raw[8];
    vexa::WriteHeader(c.header, raw);
    FecPacketHeader back;
    EXPECT_EQ(vexa::Deserialize(raw, sizeof raw, back), c.legal);
    EXPECT_EQ(back.k, c.header.k);  // fields are filled even when illegal
    EXPECT_EQ(back.index, c.header.index);
  }
  FecPacket request;
  request.header = {0, 0, 3, 0};
  EXPECT_EQ(vexa::Serialize(request), (std::vector<uint8_t>{0, 0, 0, 0, 0, 3, 0, 0}));
}

TEST(FecPacketTest, ToStringText) {
  const FecPacket p = MakePacket(1, 0, 3, 10);
  EXPECT_EQ(vexa::ToString(p), "group id: [1], index: [0], k: [3], length: [10], data size: [10]");
}

TEST(FecPacketTest, SerializeRefusesSizeMismatch) {
  const std::string line =
      "Cannot serialize a illegal Fec packet, packet: group id: [4], index: [1], k: [3], length: [10], data size: [9]";
  const size_t before = fectest::CountLog(line);
  FecPacket p = MakePacket(4, 1, 3, 10);
  p.data.resize(9);
  EXPECT_TRUE(vexa::Serialize(p).empty());
  EXPECT_EQ(fectest::CountLog(line), before + 1);
}

struct BadBuffer {
  const char* name;
  std::vector<uint8_t> bytes;
  bool null_pointer;
  const char* log;
};

// Each failure returns false, leaves the packet untouched and logs its line.
TEST(FecPacketTest, DeserializeFailures) {
  const BadBuffer cases[] = {
      {"null", {1, 2, 3, 4, 5, 6, 7, 8}, true, "Cannot deserialize the buffer as a Fec packet header: "},
      {"seven bytes",
       {0, 0, 0, 1, 0, 3, 0},
       false,
       "Cannot deserialize the buffer as a Fec packet header: 00 00 00 01 00 03 00"},
      {"empty", {}, false, "Cannot deserialize the buffer as a Fec packet header: "},
      {"illegal",
       {0, 0, 0, 0, 1, 3, 0, 0},
       false,
       "Received a illegal fec packet header: group id: [0], index: [1], k: [3], length: [0]"},
      {"length beyond buffer",
       {0, 0, 0, 1, 0, 3, 0, 4, 0xAA, 0xBB, 0xCC},
       false,
       "buffer is too short to deserialize as a fec packet: 00 00 00 01 00 03 00 04 AA BB CC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = fectest::CountLog(c.log);
    FecPacket packet = MakePacket(9, 1, 2, 3);
    const FecPacket original = packet;
    const uint8_t* data = c.null_pointer ? nullptr : c.bytes.data();
    EXPECT_FALSE(vexa::Deserialize(data, c.bytes.size(), packet));
    EXPECT_EQ(packet.data, original.data);
    EXPECT_EQ(packet.header.group_id, 9u);
    EXPECT_EQ(packet.header.length, 3);
    EXPECT_EQ(fectest::CountLog(c.log), before + 1);
  }
}

TEST(FecPacketTest, BytesBeyondLengthAreIgnored) {
  const std::vector<uint8_t> bytes{0, 0, 0, 2, 1, 3, 0, 2, 0x10, 0x20, 0x30, 0x40};
  FecPacket p;
  ASSERT_TRUE(vexa::Deserialize(bytes.data(), bytes.size(), p));
  EXPECT_EQ(p.data, (std::vector<uint8_t>{0x10, 0x20}));
}

}  // namespace
