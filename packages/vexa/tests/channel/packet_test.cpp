#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"
#include "vexa/base/hex_view.h"
#include "vexa/base/version.h"
#include "vexa/data/packet/heart_beat_packet.h"
#include "vexa/data/packet/vexa_packet.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Be32(const Bytes& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

void Put32(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 24);
  b[at + 1] = uint8_t(v >> 16);
  b[at + 2] = uint8_t(v >> 8);
  b[at + 3] = uint8_t(v);
}

Bytes V1Header(uint32_t seq, uint32_t size, uint64_t timestamp, uint32_t version, uint32_t invert) {
  Bytes h(64, 0);
  Put32(h, 0, seq);
  Put32(h, 4, size);
  Put32(h, 8, uint32_t(timestamp >> 32));
  Put32(h, 12, uint32_t(timestamp));
  Put32(h, 16, version);
  Put32(h, 20, invert);
  return h;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

size_t CountLog(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

TEST(V1Packet, FreshHelperPacksSequenceVersionAndZeroReserved) {
  vexa::VexaV1PacketHelper helper;
  const uint32_t inverted[] = {0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC};
  for (uint32_t seq = 1; seq <= 3; ++seq) {
    const Bytes body = Text("body" + std::to_string(seq));
    const Bytes p = helper.Pack(body);
    ASSERT_EQ(p.size(), 64 + body.size());
    EXPECT_EQ(Be32(p, 0), seq);
    EXPECT_EQ(Be32(p, 4), body.size());
    EXPECT_EQ(Be32(p, 8), 0u) << "upper half of the timestamp";
    EXPECT_EQ(Be32(p, 16), 5u);
    EXPECT_EQ(Be32(p, 16), vexa::GetMajorVersion());
    EXPECT_EQ(Be32(p, 20), inverted[seq - 1]);
    EXPECT_EQ(Bytes(p.begin() + 24, p.begin() + 64), Bytes(40, 0));
    EXPECT_EQ(Bytes(p.begin() + 64, p.end()), body);
  }
}

TEST(V1Packet, StreamCutAtEveryPositionGivesTheSamePackets) {
  vexa::VexaV1PacketHelper sender;
  Bytes stream;
  const std::vector<Bytes> bodies = {Text("first"), Bytes(), Text("third body, a bit longer")};
  for (const auto& b : bodies) {
    const Bytes p = sender.Pack(b);
    stream.insert(stream.end(), p.begin(), p.end());
  }
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    vexa::VexaV1PacketHelper receiver;
    std::error_code ec;
    auto first = receiver.Unpack(Bytes(stream.begin(), stream.begin() + cut), ec);
    ASSERT_FALSE(ec);
    auto second = receiver.Unpack(Bytes(stream.begin() + cut, stream.end()), ec);
    ASSERT_FALSE(ec);
    first.insert(first.end(), second.begin(), second.end());
    ASSERT_EQ(first.size(), bodies.size()) << "cut " << cut;
    for (size_t i = 0; i < bodies.size(); ++i) {
      EXPECT_EQ(first[i].body, bodies[i]);
      EXPECT_EQ(first[i].header.seq, i + 1);
    }
    EXPECT_EQ(receiver.Buffered(), 0u);
  }
}

TEST(V1Packet, TwoAndAHalfPacketsGiveTwoAndTheHalfWaits) {
  vexa::VexaV1PacketHelper sender;
  Bytes stream;
  for (int i = 0; i < 3; ++i) {
    const Bytes p = sender.Pack(Text("0123456789"));
    stream.insert(stream.end(), p.begin(), p.end());
  }
  const size_t half = stream.size() - 37;
  vexa::VexaV1PacketHelper receiver;
  std::error_code ec;
  EXPECT_EQ(receiver.Unpack(Bytes(stream.begin(), stream.begin() + half), ec).size(), 2u);
  EXPECT_EQ(receiver.Buffered(), 74u - 37u);
  auto rest = receiver.Unpack(Bytes(stream.begin() + half, stream.end()), ec);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].header.seq, 3u);
}

struct HeaderCase {
  const char* name;
  Bytes header;
  size_t body;
  bool valid;
};

TEST(V1Packet, HeaderTable) {
  const HeaderCase cases[] = {
      {"max size", V1Header(1, 20971520, 9, 5, ~1u), 0, true},
      {"size over max", V1Header(1, 20971521, 9, 5, ~1u), 0, false},
      {"version 504", V1Header(77, 3, 9, 504, ~77u), 3, true},
      {"version 505 bad invert", V1Header(77, 3, 9, 505, 77), 3, false},
      {"version 4, invert 0", V1Header(7, 3, 9, 4, 0), 3, true},
      {"version 4, size 0", V1Header(7, 0, 9, 4, 0), 0, false},
      {"version 4, timestamp 0", V1Header(7, 3, 0, 4, 0), 3, false},
      {"empty body own version", V1Header(3, 0, 9, 5, ~3u), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::VexaV1PacketHelper helper;
    Bytes stream = c.header;
    stream.resize(stream.size() + c.body, 'x');
    std::error_code ec;
    auto packets = helper.Unpack(stream, ec);
    if (c.valid) {
      EXPECT_FALSE(ec);
      // The 20 MiB case only checks the header: its body is not there.
      if (c.body == 0 && Be32(c.header, 4) != 0) {
        EXPECT_TRUE(packets.empty());
      } else {
        EXPECT_EQ(packets.size(), 1u);
      }
    } else {
      EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kIllegalMessage));
      EXPECT_TRUE(packets.empty());
      EXPECT_EQ(helper.Buffered(), stream.size()) << "the bad bytes stay";
      // The same bytes fail again on the next call.
      helper.Unpack({}, ec);
      EXPECT_TRUE(ec);
    }
  }
  EXPECT_EQ(CountLog("Abnormal body size: 20971521"), 2u);
  EXPECT_GE(CountLog("Received a illegal message packet header: seq = 1, size = 20971521"), 1u);
}

TEST(V1Packet, PacketsBeforeABadHeaderAreReturnedWithTheError) {
  vexa::VexaV1PacketHelper sender;
  Bytes stream = sender.Pack(Text("good"));
  const Bytes bad = V1Header(9, 1, 1, 5, 9);
  stream.insert(stream.end(), bad.begin(), bad.end());
  vexa::VexaV1PacketHelper receiver;
  std::error_code ec;
  auto packets = receiver.Unpack(stream, ec);
  EXPECT_TRUE(ec);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].body, Text("good"));
  EXPECT_EQ(receiver.Buffered(), 64u);
}

TEST(V2Packet, GoldenHeader) {
  vexa::VexaV2PacketHelper helper;
  const Bytes p = helper.Pack(0x01020304, Text("hey"));
  const Bytes expected = {0, 0, 0, 3, 1, 2, 3, 4, 'V', 'E', 'X', 'A', 'h', 'e', 'y'};
  EXPECT_EQ(p, expected);
}

TEST(V2Packet, StreamsStayApartAndIndex255MakesAllBuffers) {
  vexa::VexaV2PacketHelper sender;
  const Bytes a = sender.Pack(3, Text("three"));
  const Bytes b = sender.Pack(7, Text("seven"));
  vexa::VexaV2PacketHelper receiver;
  std::error_code ec;
  EXPECT_TRUE(receiver.Unpack(3, Bytes(a.begin(), a.begin() + 10), ec).empty());
  EXPECT_TRUE(receiver.Unpack(7, Bytes(b.begin(), b.begin() + 14), ec).empty());
  EXPECT_EQ(receiver.BufferCount(), 8u);
  auto got7 = receiver.Unpack(7, Bytes(b.begin() + 14, b.end()), ec);
  ASSERT_EQ(got7.size(), 1u);
  EXPECT_EQ(got7[0].header.pid, 7u);
  EXPECT_EQ(got7[0].body, Text("seven"));
  auto got3 = receiver.Unpack(3, Bytes(a.begin() + 10, a.end()), ec);
  ASSERT_EQ(got3.size(), 1u);
  EXPECT_EQ(got3[0].body, Text("three"));
  EXPECT_FALSE(ec);
  receiver.Unpack(255, {}, ec);
  EXPECT_EQ(receiver.BufferCount(), 256u);
}

TEST(V2Packet, WrongMagicByteIsRejectedAndKept) {
  vexa::VexaV2PacketHelper sender;
  Bytes p = sender.Pack(9, Text("x"));
  p[10] = 'Y';
  vexa::VexaV2PacketHelper receiver;
  std::error_code ec;
  EXPECT_TRUE(receiver.Unpack(0, p, ec).empty());
  EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kIllegalMessage));
  EXPECT_EQ(receiver.Buffered(0), p.size());
  EXPECT_EQ(CountLog("Invalid VexaV2Packet header, VexaV2Packet Header: size = 1, pid = 9, magic = 56455941"), 1u);
}

// However the line cuts a stream, the same packets come out, and what the
// helper holds is exactly what it has read and not yet returned.
TEST(V2Packet, EveryCutOfAStreamGivesTheSamePacketsAndHoldsTheRest) {
  const std::vector<std::pair<uint32_t, size_t>> sent = {{1, 0}, {2, 1}, {3, 3000}, {4, 11}, {5, 70000}, {6, 5}};
  vexa::VexaV2PacketHelper sender;
  Bytes stream;
  for (const auto& [pid, size] : sent) {
    Bytes body(size);
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(i * 7 + pid);
    const Bytes packet = sender.Pack(pid, body);
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  for (size_t cut :
       {size_t{1}, size_t{5}, size_t{12}, size_t{13}, size_t{1400}, size_t{4099}, size_t{51200}, stream.size()}) {
    SCOPED_TRACE(cut);
    vexa::VexaV2PacketHelper receiver;
    std::vector<vexa::VexaV2Packet> got;
    size_t fed = 0;
    size_t returned = 0;
    for (size_t at = 0; at < stream.size(); at += cut) {
      const size_t end = std::min(stream.size(), at + cut);
      std::error_code ec;
      for (auto& packet : receiver.Unpack(2, Bytes(stream.begin() + at, stream.begin() + end), ec)) {
        returned += vexa::VexaV2Packet::kHeaderSize + packet.body.size();
        got.push_back(std::move(packet));
      }
      ASSERT_FALSE(ec);
      fed = end;
      ASSERT_EQ(receiver.Buffered(2), fed - returned);
    }
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(got[i].header.pid, sent[i].first);
      ASSERT_EQ(got[i].body.size(), sent[i].second);
      for (size_t b = 0; b < got[i].body.size(); ++b) {
        ASSERT_EQ(got[i].body[b], static_cast<uint8_t>(b * 7 + sent[i].first)) << "packet " << i << " byte " << b;
      }
    }
  }
}

TEST(V2Packet, DiscardDropsABodyHalfRead) {
  vexa::VexaV2PacketHelper sender;
  const Bytes first = sender.Pack(4, Bytes(500, 'a'));
  const Bytes second = sender.Pack(5, Text("next"));
  vexa::VexaV2PacketHelper receiver;
  std::error_code ec;
  EXPECT_TRUE(receiver.Unpack(0, Bytes(first.begin(), first.begin() + 100), ec).empty());
  EXPECT_EQ(receiver.Buffered(0), 100u);
  receiver.Discard(0);
  EXPECT_EQ(receiver.Buffered(0), 0u);
  auto got = receiver.Unpack(0, second, ec);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].header.pid, 5u);
  EXPECT_EQ(got[0].body, Text("next"));
}

TEST(V2Packet, OversizeBodyIsRejected) {
  Bytes h(12, 0);
  Put32(h, 0, 20971521);
  Put32(h, 4, 1);
  std::memcpy(h.data() + 8, "VEXA", 4);
  vexa::VexaV2PacketHelper receiver;
  std::error_code ec;
  receiver.Unpack(0, h, ec);
  EXPECT_TRUE(ec);
  EXPECT_EQ(CountLog("Abnormal body size, VexaV2Packet Header: size = 20971521"), 1u);
}

TEST(HeartBeat, V1Golden) {
  const Bytes b = vexa::Serialize(vexa::HeartBeatV1Packet(7, 1));
  EXPECT_EQ(vexa::GetHexView(b), "00 00 00 07 00 00 00 01 FF FF FF FE 05 00 00 00");
  vexa::HeartBeatV1Packet back;
  ASSERT_TRUE(vexa::Deserialize(b.data(), b.size(), back));
  EXPECT_EQ(vexa::ToString(back), "conv = 7, seq_num = 1, invert_seq_num = 4294967294, version = 5");
}

TEST(HeartBeat, V1WrongSizesAndIllegalValues) {
  Bytes b = vexa::Serialize(vexa::HeartBeatV1Packet(7, 1));
  Bytes longer = b;
  longer.push_back(0xAB);
  vexa::HeartBeatV1Packet out;
  EXPECT_FALSE(vexa::Deserialize(longer.data(), longer.size(), out));
  EXPECT_EQ(CountLog("Received packet size is 17, expect size is 16: 00 00 00 07"), 1u);
  EXPECT_EQ(CountLog("Cannot deserialize"), 0u);
  EXPECT_FALSE(vexa::Deserialize(b.data(), 15, out));
  EXPECT_EQ(CountLog("Cannot deserialize the buffer as a heart beat packet: 00 00 00 07"), 1u);
  EXPECT_FALSE(vexa::Deserialize(nullptr, 16, out));
  b[11] ^= 1;
  EXPECT_FALSE(vexa::Deserialize(b.data(), b.size(), out));
  EXPECT_EQ(CountLog("Received illegal heart beat: conv = 7"), 1u);
  vexa::HeartBeatV1Packet illegal(7, 1);
  illegal.invert_seq_num = 0;
  EXPECT_TRUE(vexa::Serialize(illegal).empty());
  EXPECT_EQ(CountLog("Cannot serialize a illegal heart beat packet conv = 7"), 1u);
  // An unknown version passes when invert is zero.
  vexa::HeartBeatV1Packet old(7, 1);
  old.version = 4;
  old.invert_seq_num = 0;
  EXPECT_EQ(vexa::Serialize(old).size(), 16u);
}

TEST(HeartBeat, V2) {
  EXPECT_TRUE(vexa::Serialize(vexa::HeartBeatV2Packet(0)).empty());
  EXPECT_EQ(vexa::Serialize(vexa::HeartBeatV2Packet(0x01020304)), (Bytes{1, 2, 3, 4}));
  vexa::HeartBeatV2Packet out;
  const Bytes zero(4, 0);
  EXPECT_FALSE(vexa::Deserialize(zero.data(), zero.size(), out));
  const Bytes seven = {0, 0, 0, 7};
  ASSERT_TRUE(vexa::Deserialize(seven.data(), seven.size(), out));
  EXPECT_EQ(out.seq, 7u);
  const Bytes five = {0, 0, 0, 7, 1};
  EXPECT_FALSE(vexa::Deserialize(five.data(), five.size(), out));
  EXPECT_EQ(CountLog("Received packet size is 5, expect size is 4: 00 00 00 07"), 1u);
  EXPECT_FALSE(vexa::Deserialize(seven.data(), 3, out));
}

TEST(HexView, Table) {
  const uint8_t byte = 0x0A;
  EXPECT_EQ(vexa::GetHexView(byte), "0A");
  const Bytes bytes = {0x00, 0x7F, 0xA0};
  EXPECT_EQ(vexa::GetHexView(bytes), "00 7F A0");
  EXPECT_EQ(vexa::GetHexView(bytes.data(), bytes.size()), "00 7F A0");
  EXPECT_EQ(vexa::GetHexView(std::string("AB")), "41 42");
  EXPECT_EQ(vexa::GetHexView(Bytes()), "");
}

TEST(HexView, ConvertToHexRestoresFlags) {
  std::ostringstream os;
  os << std::hex;
  const auto flags = os.flags();
  vexa::ConvertToHex(static_cast<char>(0xFF), os);
  EXPECT_EQ(os.str(), "ff ");
  EXPECT_EQ(os.flags(), flags);
  EXPECT_EQ(os.fill(), '0');
}

}  // namespace
