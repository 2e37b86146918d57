#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/common/byod_packet.h"
#include "byod/common/ntp_client.h"
#include "byod/common/truncate_packet_pipe_node.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"

namespace vexa {
namespace byod {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using PacketNode = vexa::v1::CustomPacketPipeNode<ByodPacket, true>;

// The user's end of a chain: records what comes up, and what goes down.
class Recorder : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Recorder"; }
  void Pack(const Bytes& data, json&& meta) override { packed.push_back({data, meta}); }
  void Unpack(Bytes&& data, json&& meta) override { unpacked.push_back({std::move(data), std::move(meta)}); }
  std::vector<std::pair<Bytes, json>> packed;
  std::vector<std::pair<Bytes, json>> unpacked;
};

json Meta(uint16_t seq, uint8_t type, uint64_t id, uint64_t stamp) {
  return {{"deviceSessionSeq", seq}, {"deviceType", type}, {"deviceId", id}, {"timestamp", stamp}};
}

Bytes Packet(const Bytes& payload, const json& meta) {
  Bytes out = ByodPacketHelper().PackHeader(payload, meta);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

Bytes Range(size_t n, uint8_t first) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}

std::vector<std::string> Lines(const std::string& text) { return testsupport::GrepOwnLog(text); }

TEST(ByodPacketHeader, PackHeaderWritesBigEndianFields) {
  const Bytes header = ByodPacketHelper().PackHeader(Bytes(1000), Meta(1, 1, 7, 5));
  const Bytes expected = {0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x03, 0xE8, 0, 0, 0, 0, 0, 0, 0, 7,
                          0,    0,    0,    0,    0,    0,    0,    5};
  EXPECT_EQ(header, expected);
}

TEST(ByodPacketHeader, UnpackHeaderSetsTheFourKeysAndKeepsOthers) {
  Bytes bytes = ByodPacketHelper().PackHeader(Bytes(1000), Meta(0xBEEF, 2, 0x0102030405060708ull, 123456789012ull));
  bytes[3] = 0x5A;  // reserved: copied, not checked
  json meta = {{"seq", 9}, {"deviceId", 1}};
  const ByodPacketHeader h = ByodPacketHelper().UnpackHeader(bytes.data(), bytes.size(), meta);
  EXPECT_EQ(h.seq, 0xBEEF);
  EXPECT_EQ(h.deviceType, 2);
  EXPECT_EQ(h.reserved, 0x5A);
  EXPECT_EQ(h.length, 1000u);
  EXPECT_EQ(h.size, 1000u);
  EXPECT_EQ(h.deviceId, 0x0102030405060708ull);
  EXPECT_EQ(h.timestamp, 123456789012ull);
  EXPECT_EQ(meta, (json{{"seq", 9}, {"deviceSessionSeq", 0xBEEF}, {"deviceType", 2},
                        {"deviceId", 0x0102030405060708ull}, {"timestamp", 123456789012ull}}));
}

TEST(ByodPacketHeader, MissingOrNonNumericMetaKeyRaisesTheJsonError) {
  for (const char* key : {"deviceSessionSeq", "deviceType", "deviceId", "timestamp"}) {
    SCOPED_TRACE(key);
    json missing = Meta(1, 1, 7, 5);
    missing.erase(key);
    EXPECT_THROW(ByodPacketHelper().PackHeader(Bytes(3), missing), json::exception);
    json text = Meta(1, 1, 7, 5);
    text[key] = "7";
    EXPECT_THROW(ByodPacketHelper().PackHeader(Bytes(3), text), json::exception);
  }
}

TEST(ByodPacketHeader, DeclaredPayloadAboveBoundThrows) {
  Bytes header = ByodPacketHelper().PackHeader(Bytes(0), Meta(1, 1, 7, 5));
  json meta;
  header[4] = 0x01;  // 16 MiB exactly is still accepted
  EXPECT_EQ(ByodPacketHelper().UnpackHeader(header.data(), 24, meta).size, 16u * 1024 * 1024);
  header[7] = 0x01;  // one byte more
  EXPECT_THROW(ByodPacketHelper().UnpackHeader(header.data(), 24, meta), std::length_error);
}

// Packet node, receiving: chunks in, payloads with their header keys out.
TEST(ByodPacketNode, CutsChunksBackIntoPackets) {
  const Bytes a = Packet(Range(5, 1), Meta(1, 1, 7, 100));
  const Bytes b = Packet(Range(3, 50), Meta(2, 2, 9, 200));
  const Bytes ten = Packet(Range(10, 90), Meta(3, 1, 7, 300));
  const Bytes empty = Packet({}, Meta(4, 1, 8, 400));
  Bytes ab = a;
  ab.insert(ab.end(), b.begin(), b.end());
  Bytes tenPlusSix = ten;  // 34 bytes: 24 + 10
  struct Case {
    const char* name;
    std::vector<Bytes> chunks;
    std::vector<std::pair<Bytes, json>> expected;  // after each whole run
    std::vector<size_t> deliveredAfter;            // packets delivered after each chunk
  };
  const std::vector<Case> cases = {
      {"two packets in one chunk", {ab}, {{Range(5, 1), Meta(1, 1, 7, 100)}, {Range(3, 50), Meta(2, 2, 9, 200)}}, {2}},
      {"30 bytes then 4", {Bytes(ten.begin(), ten.begin() + 30), Bytes(ten.begin() + 30, ten.end())},
       {{Range(10, 90), Meta(3, 1, 7, 300)}}, {0, 1}},
      {"header split after 3 bytes", {Bytes(a.begin(), a.begin() + 3), Bytes(a.begin() + 3, a.end())},
       {{Range(5, 1), Meta(1, 1, 7, 100)}}, {0, 1}},
      {"length 0", {empty}, {{Bytes{}, Meta(4, 1, 8, 400)}}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = std::make_shared<PacketNode>("ByodCameraSinkPacket");
    auto user = std::make_shared<Recorder>();
    node->SetPrior(user);
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      node->Unpack(Bytes(c.chunks[i]), json{{"chunk", i}});
      EXPECT_EQ(user->unpacked.size(), c.deliveredAfter[i]) << "after chunk " << i;
    }
    ASSERT_EQ(user->unpacked.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(user->unpacked[i].first, c.expected[i].first) << i;
      json meta = user->unpacked[i].second;
      meta.erase("chunk");
      EXPECT_EQ(meta, c.expected[i].second) << i;
    }
    // Nothing stays buffered: a new packet decodes on its own.
    node->Unpack(Bytes(empty), json::object());
    ASSERT_EQ(user->unpacked.size(), c.expected.size() + 1);
    EXPECT_EQ(user->unpacked.back().second["deviceSessionSeq"], 4);
  }
}

TEST(ByodPacketNode, PackPutsTheHeaderBeforeThePayload) {
  auto node = std::make_shared<PacketNode>("ByodCameraSinkPacket");
  auto line = std::make_shared<Recorder>();
  node->SetNext(line);
  node->Pack(Range(4, 1), Meta(1, 1, 7, 5));
  ASSERT_EQ(line->packed.size(), 1u);
  EXPECT_EQ(line->packed[0].first, Packet(Range(4, 1), Meta(1, 1, 7, 5)));
}

// A corrupt length cannot be resynchronised: the node drops its buffer and,
// with the length-prefixed stream beneath it, the next packet decodes again.
TEST(ByodPacketNode, OversizedHeaderIsDiscardedAndStreamSplitResynchronises) {
  auto node = std::make_shared<PacketNode>("ByodMicSinkPacket");
  auto split = std::make_shared<vexa::v1::StreamSplitPipeNode<4>>();
  auto user = std::make_shared<Recorder>();
  auto line = std::make_shared<Recorder>();
  node->SetPrior(user);
  node->SetNext(split);
  split->SetPrior(node);
  split->SetNext(line);
  Bytes bad = Packet(Range(6, 1), Meta(1, 2, 9, 5));
  bad[4] = 0xFF;  // declares about 4 GiB
  split->Pack(bad, json::object());
  split->Pack(Packet(Range(6, 1), Meta(2, 2, 9, 6)), json::object());
  Bytes stream;
  for (const auto& p : line->packed) stream.insert(stream.end(), p.first.begin(), p.first.end());
  const size_t before = Lines("ByodMicSinkPacket: cannot decode packet header, 30 bytes discarded").size();
  split->Unpack(std::move(stream), json::object());
  EXPECT_EQ(Lines("ByodMicSinkPacket: cannot decode packet header, 30 bytes discarded").size(), before + 1);
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].first, Range(6, 1));
  EXPECT_EQ(user->unpacked[0].second["deviceSessionSeq"], 2);
  split->SetPrior(nullptr);  // the two nodes hold each other
}

TEST(TruncatePacketNode, CutsDropsAndThrottlesItsLine) {
  std::atomic<uint64_t> now{1000};
  auto node = std::make_shared<TruncatePacketPipeNode>([&now] { return now.load(); });
  auto user = std::make_shared<Recorder>();
  auto line = std::make_shared<Recorder>();
  node->SetPrior(user);
  node->SetNext(line);
  EXPECT_EQ(node->GetName(), "TruncatePacket");
  auto prefixed = [](uint32_t length, Bytes body) {
    Bytes out = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                 static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
  };
  struct Case {
    const char* name;
    Bytes in;
    uint64_t at;
    bool delivered;
    Bytes out;
    const char* line;  // the drop's line, or null
    const char* level;
  };
  const std::vector<Case> cases = {
      {"prefix 10, 12 bytes", prefixed(10, Range(12, 1)), 1000, true, Range(10, 1), nullptr, nullptr},
      {"prefix 10, 10 bytes", prefixed(10, Range(10, 3)), 1000, true, Range(10, 3), nullptr, nullptr},
      {"prefix 10, 8 bytes", prefixed(10, Range(8, 1)), 1000, false, {}, "recv packet is incomplete, 8/10", "[I]"},
      {"again within 5000 ms", prefixed(10, Range(9, 1)), 5999, false, {}, "recv packet is incomplete, 9/10", "[T]"},
      {"2-byte packet", Bytes{0, 0}, 6000, false, {}, "recv packet is incomplete, 2/4", "[I]"},
      {"prefix 0, no body", prefixed(0, {}), 6000, true, Bytes{}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    now = c.at;
    const size_t got = user->unpacked.size();
    const size_t lines = c.line ? Lines(c.line).size() : 0;
    node->Unpack(Bytes(c.in), json{{"k", 1}});
    ASSERT_EQ(user->unpacked.size(), got + (c.delivered ? 1 : 0));
    if (c.delivered) {
      EXPECT_EQ(user->unpacked.back().first, c.out);
      EXPECT_EQ(user->unpacked.back().second, (json{{"k", 1}}));
    }
    if (c.line) {
      const auto found = Lines(c.line);
      ASSERT_EQ(found.size(), lines + 1);
      EXPECT_NE(found.back().find(c.level), std::string::npos) << found.back();
    }
  }
  node->Pack(Range(3, 7), json{{"k", 2}});
  ASSERT_EQ(line->packed.size(), 1u);
  EXPECT_EQ(line->packed[0].first, prefixed(3, Range(3, 7)));
  EXPECT_EQ(line->packed[0].second, (json{{"k", 2}}));
}

TEST(NtpArithmetic, RttAndOffsetOfOneExchange) {
  struct Case {
    uint64_t t0, t1, t2, t3;
    int32_t rtt, offset;
  };
  const Case cases[] = {
      {1000, 5010, 5011, 1021, 20, 4000},
      {5000, 1003, 1004, 5010, 9, -4002},  // -8003 halves toward minus infinity
      {5000, 1003, 1005, 5010, 8, -4001},
  };
  for (const auto& c : cases) {
    int32_t rtt = 0, offset = 0;
    NtpClient::Measure(c.t0, c.t1, c.t2, c.t3, &rtt, &offset);
    EXPECT_EQ(rtt, c.rtt) << c.t0 << " " << c.t1;
    EXPECT_EQ(offset, c.offset) << c.t0 << " " << c.t1;
  }
}

TEST(NtpArithmetic, ChooseTheBest) {
  struct Case {
    const char* name;
    NtpClient::ProbeTable table;
    std::string best;
  };
  const std::vector<Case> cases = {
      {"text order wins on equal means",
       {{"127.0.0.2", std::vector<int32_t>(20, 5)}, {"127.0.0.10", std::vector<int32_t>(20, 5)}},
       "127.0.0.10"},
      {"10 samples at 50 beat 9 at 1",
       {{"127.0.0.1", std::vector<int32_t>(9, 1)}, {"127.0.0.2", std::vector<int32_t>(10, 50)}},
       "127.0.0.2"},
      {"lower mean wins", {{"a", {4, 4, 4, 4, 4, 4, 4, 4, 4, 5}}, {"b", std::vector<int32_t>(10, 4)}}, "b"},
      {"no qualified entry", {{"127.0.0.1", std::vector<int32_t>(9, 1)}, {"127.0.0.2", {}}}, ""},
      {"empty table", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NtpClient::ChooseTheBest(c.table), c.best) << c.name;
}

}  // namespace
}  // namespace byod
}  // namespace vexa
