// The RTP packet record's wire form and the process-wide packet size.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "base/deps/rtp/media_server/rtp_packet.h"
#include "testsupport/param_names.h"

namespace rtp_packet_cases {

std::vector<uint8_t> Header(uint8_t first, uint8_t second = 96, uint16_t seq = 7) {
  return {first, second, static_cast<uint8_t>(seq >> 8), static_cast<uint8_t>(seq), 0, 0, 0x12, 0x34,
          0xAA,  0xBB,   0xCC,                          0xDD};
}

rtp_packet_t Poisoned() {
  rtp_packet_t pkt;
  memset(&pkt, 0x5A, sizeof(pkt));
  return pkt;
}

struct RejectCase {
  const char* what;
  std::vector<uint8_t> bytes;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.what; }

class RtpPacketRejects : public ::testing::TestWithParam<RejectCase> {};

// Every refused packet leaves the caller's record exactly as it was.
TEST_P(RtpPacketRejects, FailsAndLeavesTheRecord) {
  const RejectCase& c = GetParam();
  rtp_packet_t pkt = Poisoned();
  const rtp_packet_t before = pkt;
  // A copy of exactly the given size, so a read past it is caught by sanitizers.
  std::vector<uint8_t> exact(c.bytes);
  EXPECT_EQ(rtp_packet_deserialize(&pkt, exact.data(), static_cast<int>(exact.size())), -1) << c.what;
  EXPECT_EQ(memcmp(&pkt, &before, sizeof(pkt)), 0) << c.what;
}

std::vector<RejectCase> Rejects() {
  std::vector<RejectCase> cases;
  std::vector<uint8_t> eleven = Header(0x80);
  eleven.pop_back();
  cases.push_back({"11 bytes", eleven});
  cases.push_back({"version 1", Header(0x40)});
  cases.push_back({"version 3", Header(0xC0)});
  std::vector<uint8_t> padded = Header(0xA0);
  padded.insert(padded.end(), {1, 2, 3, 5});  // padding count 5, payload 4 bytes
  cases.push_back({"padding beyond the payload", padded});
  cases.push_back({"padding flag without a byte", Header(0xA0)});
  std::vector<uint8_t> csrc15 = Header(0x8F);
  csrc15.resize(71, 1);
  cases.push_back({"15 CSRCs in 71 bytes", csrc15});
  std::vector<uint8_t> ext = Header(0x90);
  ext.insert(ext.end(), {0xBE, 0xDE, 0x00, 0x02, 1, 2, 3, 4});  // says 8 bytes, has 4
  cases.push_back({"extension past the end", ext});
  std::vector<uint8_t> ext_header = Header(0x90);
  ext_header.insert(ext_header.end(), {0xBE, 0xDE});
  cases.push_back({"extension header cut", ext_header});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RtpPacketRejects, ::testing::ValuesIn(Rejects()), testsupport::PrintedName());

TEST(RtpPacket, PaddingEqualToThePayloadLeavesItEmpty) {
  std::vector<uint8_t> bytes = Header(0xA0);
  bytes.insert(bytes.end(), {9, 9, 9, 4});
  rtp_packet_t pkt{};
  ASSERT_EQ(rtp_packet_deserialize(&pkt, bytes.data(), static_cast<int>(bytes.size())), 0);
  EXPECT_EQ(pkt.payloadlen, 0);
  EXPECT_EQ(pkt.payload, bytes.data() + 12);
}

TEST(RtpPacket, FifteenCsrcsNeedSeventyTwoBytes) {
  std::vector<uint8_t> bytes = Header(0x8F);
  for (uint8_t i = 0; i < 15; i++) bytes.insert(bytes.end(), {0, 0, 0, static_cast<uint8_t>(i + 1)});
  ASSERT_EQ(bytes.size(), 72u);
  rtp_packet_t pkt{};
  ASSERT_EQ(rtp_packet_deserialize(&pkt, bytes.data(), 72), 0);
  EXPECT_EQ(pkt.rtp.cc, 15u);
  for (uint32_t i = 0; i < 15; i++) EXPECT_EQ(pkt.csrc[i], i + 1);
  EXPECT_EQ(pkt.payloadlen, 0);
}

TEST(RtpPacket, ReadsTheFixedHeaderAndTheExtension) {
  std::vector<uint8_t> bytes = Header(0x91, 0x80 | 111, 0xFFFE);
  bytes.insert(bytes.end(), {0xCA, 0xFE, 0xBA, 0xBE});                      // CSRC
  bytes.insert(bytes.end(), {0xBE, 0xDE, 0x00, 0x02, 1, 2, 3, 4, 5, 6, 7, 8});  // extension, 2 words
  bytes.insert(bytes.end(), {0x61, 0x62, 0x63});                            // payload
  rtp_packet_t pkt{};
  ASSERT_EQ(rtp_packet_deserialize(&pkt, bytes.data(), static_cast<int>(bytes.size())), 0);
  EXPECT_EQ(pkt.rtp.v, 2u);
  EXPECT_EQ(pkt.rtp.x, 1u);
  EXPECT_EQ(pkt.rtp.m, 1u);
  EXPECT_EQ(pkt.rtp.pt, 111u);
  EXPECT_EQ(pkt.rtp.seq, 0xFFFEu);
  EXPECT_EQ(pkt.timestamp, 0x1234u);
  EXPECT_EQ(pkt.ssrc, 0xAABBCCDDu);
  EXPECT_EQ(pkt.csrc[0], 0xCAFEBABEu);
  EXPECT_EQ(pkt.extprofile, 0xBEDE);
  EXPECT_EQ(pkt.extlen, 8);
  EXPECT_EQ(pkt.extension, bytes.data() + 20);
  EXPECT_EQ(pkt.payload, bytes.data() + 28);
  EXPECT_EQ(pkt.payloadlen, 3);
  EXPECT_EQ(rtp_packet_getsize_exclude_payload(&pkt), 28);

  // Serialising the decoded record gives the same bytes; one byte short fails.
  std::vector<uint8_t> out(bytes.size());
  EXPECT_EQ(rtp_packet_serialize(&pkt, out.data(), static_cast<int>(out.size())), static_cast<int>(bytes.size()));
  EXPECT_EQ(out, bytes);
  EXPECT_EQ(rtp_packet_serialize(&pkt, out.data(), static_cast<int>(out.size()) - 1), -1);
  EXPECT_EQ(rtp_packet_serialize_header(&pkt, out.data(), 27), -1);
  EXPECT_EQ(rtp_packet_serialize_header(&pkt, out.data(), 28), 28);
}

TEST(RtpPacket, SerialiseRefusesABadRecord) {
  rtp_packet_t pkt{};
  uint8_t out[64];
  pkt.rtp.v = 1;
  EXPECT_EQ(rtp_packet_serialize_header(&pkt, out, sizeof(out)), -1);
  pkt.rtp.v = 2;
  pkt.rtp.x = 1;
  pkt.extlen = 6;  // not whole words
  const uint8_t ext[8] = {};
  pkt.extension = ext;
  EXPECT_EQ(rtp_packet_serialize_header(&pkt, out, sizeof(out)), -1);
  pkt.extlen = 8;
  EXPECT_EQ(rtp_packet_serialize_header(&pkt, out, sizeof(out)), 24);
}

TEST(RtpPacket, PacketSizeDefaultsAndFloor) {
  EXPECT_EQ(rtp_packet_getsize(), 1434);
  EXPECT_EQ(rtp_packet_setsize(100), 564);
  EXPECT_EQ(rtp_packet_getsize(), 564);
  EXPECT_EQ(rtp_packet_setsize(565), 565);
  EXPECT_EQ(rtp_packet_getsize(), 565);
  EXPECT_EQ(rtp_packet_setsize(1434), 1434);
}

}  // namespace rtp_packet_cases
