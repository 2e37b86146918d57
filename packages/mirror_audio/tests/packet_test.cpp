// Headers, the UDP check, the message converter and the error categories,
// each node driven directly or through a hand-built chain.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_audio/data/audio_packet.h"
#include "mirror_audio/data/error_code.h"
#include "mirror_audio/data/message_convert_pipe_node.h"
#include "mirror_audio/data/message_packet.h"
#include "mirror_audio/data/udp_packet.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa_fixtures/pipe_node_test_util.h"

namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using pipe_node_test::Chain;
using pipe_node_test::MemLink;
using pipe_node_test::Probe;
using vexa::audio::AudioPacket;
using vexa::audio::MessagePacket;
using vexa::audio::UdpPacket;

using AudioNode = vexa::v1::CustomPacketPipeNode<AudioPacket, true>;
using MessageNode = vexa::v1::CustomPacketPipeNode<MessagePacket, true>;

// Lines of the own log with the text, at the level letter given.
size_t LogCount(const std::string& text, char level = 0) {
  const auto lines = testsupport::GrepOwnLog(text);
  if (level == 0) return lines.size();
  const std::string mark = std::string("[") + level + "]";
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(mark) != std::string::npos; }));
}

Bytes Header16(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Bytes out;
  for (uint32_t v : {a, b, c, d}) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
  }
  return out;
}

// --- audio header ---

TEST(AudioPacket, FirstHeaderCarriesSequenceZeroLengthAndTimestamp) {
  auto probe = std::make_shared<Probe>();
  Chain a({std::make_shared<AudioNode>("Audio packet"), probe});
  a.Send(Bytes(960, 0xAB), {{"timestamp", 0x01020304}});
  a.Send(Bytes(10, 1), {{"timestamp", 7}});
  ASSERT_EQ(probe->packed.size(), 2u);
  const Bytes expected = {0, 0, 0, 0, 0, 0, 0x03, 0xC0, 1, 2, 3, 4, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(probe->packed[0].data.begin(), probe->packed[0].data.begin() + 16), expected);
  EXPECT_EQ(probe->packed[0].data.size(), 16u + 960u);
  EXPECT_EQ(probe->packed[0].meta.at("seq"), 0);
  EXPECT_EQ(probe->packed[1].meta.at("seq"), 1);
  EXPECT_EQ(Bytes(probe->packed[1].data.begin(), probe->packed[1].data.begin() + 4), (Bytes{0, 0, 0, 1}));
  pipe_node_test::Unlink(a.nodes);
}

TEST(AudioPacket, PackWithoutTimestampRaises) {
  vexa::audio::AudioPacketHelper helper;
  json meta = json::object();
  EXPECT_THROW(helper.PackHeader(Bytes(3), meta), json::exception);
}

TEST(AudioPacket, LengthLimitIsInclusiveAndABadLengthEmptiesTheBuffer) {
  Chain b({std::make_shared<AudioNode>("Audio packet")});
  // 384000: a header accepted, waiting for its body.
  b.line->Unpack(Header16(5, 384000, 9, 0), json::object());
  Bytes body(384000, 3);
  b.line->Unpack(std::move(body), json::object());
  ASSERT_EQ(b.received.size(), 1u);
  EXPECT_EQ(b.received[0].data.size(), 384000u);
  EXPECT_EQ(b.received[0].meta.at("seq"), 5);
  EXPECT_EQ(b.received[0].meta.at("timestamp"), 9);

  const size_t before = LogCount("Receive bad packet, data: ", 'E');
  Bytes bad = Header16(1, 384001, 2, 0);
  bad.resize(100, 0x5A);
  b.line->Unpack(std::move(bad), json::object());
  ASSERT_EQ(b.received.size(), 2u);
  // Everything behind the first 16 bytes goes up as one payload, without
  // the header's meta.
  EXPECT_EQ(b.received[1].data, Bytes(84, 0x5A));
  EXPECT_FALSE(b.received[1].meta.contains("seq"));
  const auto lines = testsupport::GrepOwnLog("Receive bad packet, data: ");
  ASSERT_EQ(LogCount("Receive bad packet, data: ", 'E'), before + 1);
  // 50 bytes shown: 16 of header, 34 of 0x5A, nothing more.
  const std::string& line = lines.back();
  EXPECT_NE(line.find("00 00 00 01 00 05 DC 01"), std::string::npos) << line;
  size_t shown = 0;
  for (size_t pos = line.find("5A"); pos != std::string::npos; pos = line.find("5A", pos + 2)) ++shown;
  EXPECT_EQ(shown, 34u) << line;

  // The buffer is empty again: the next packet decodes on its own.
  Bytes next = Header16(2, 3, 4, 0);
  next.insert(next.end(), {7, 8, 9});
  b.line->Unpack(std::move(next), json::object());
  ASSERT_EQ(b.received.size(), 3u);
  EXPECT_EQ(b.received[2].data, (Bytes{7, 8, 9}));
}

// --- UDP check header ---

struct UdpCase {
  Bytes payload;
  Bytes header;
};
// The case's name in GoogleTest's listing.
void PrintTo(const UdpCase& c, std::ostream* os) { *os << "a payload of " << c.payload.size() << " bytes"; }

class UdpCheckHeader : public ::testing::TestWithParam<UdpCase> {};

TEST_P(UdpCheckHeader, IsFirstMiddleLastXorAndMagic) {
  vexa::audio::UdpPacketHelper helper;
  json meta = json::object();
  EXPECT_EQ(helper.PackHeader(GetParam().payload, meta), GetParam().header);
  Bytes datagram = GetParam().header;
  datagram.insert(datagram.end(), GetParam().payload.begin(), GetParam().payload.end());
  const auto header = helper.UnpackHeader(datagram.data(), datagram.size(), meta);
  EXPECT_EQ(header.payloadSize, GetParam().payload.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, UdpCheckHeader,
                         ::testing::Values(UdpCase{{0x10, 0x20, 0x30}, {0x10, 0x20, 0x30, 0x00, 0x6D, 0x61}},
                                           UdpCase{{0x01, 0x02, 0x03, 0x04}, {0x01, 0x03, 0x04, 0x06, 0x6D, 0x61}},
                                           UdpCase{{0x7F}, {0x7F, 0x7F, 0x7F, 0x7F, 0x6D, 0x61}}),
                         [](const ::testing::TestParamInfo<UdpCase>& info) {
                           return "Payload" + std::to_string(info.param.payload.size());
                         });

TEST(UdpCheck, WrongXorOrMagicGivesLengthZeroAndOneInfoLinePerInterval) {
  int64_t now = 100000;
  vexa::audio::UdpPacketHelper helper([&now] { return now; });
  json meta = json::object();
  const Bytes badXor = {0x10, 0x20, 0x30, 0x01, 0x6D, 0x61, 0x10, 0x20, 0x30};
  const Bytes badMagic = {0x10, 0x20, 0x30, 0x00, 0x6D, 0x62, 0x10, 0x20, 0x30};
  const Bytes badMiddle = {0x10, 0x21, 0x30, 0x01, 0x6D, 0x61, 0x10, 0x20, 0x30};
  const std::string line = "Invalid udp packet: first: [16], middle: [32], last: [48], xor: [1]";
  const size_t info = LogCount(line, 'I');
  const size_t trace = LogCount(line, 'T');

  EXPECT_EQ(helper.UnpackHeader(badXor.data(), badXor.size(), meta).payloadSize, 0u);
  EXPECT_EQ(LogCount(line, 'I'), info + 1);
  // An immediate second one: trace.
  EXPECT_EQ(helper.UnpackHeader(badXor.data(), badXor.size(), meta).payloadSize, 0u);
  EXPECT_EQ(LogCount(line, 'I'), info + 1);
  EXPECT_EQ(LogCount(line, 'T'), trace + 1);
  now += 2999;
  EXPECT_EQ(helper.UnpackHeader(badMagic.data(), badMagic.size(), meta).payloadSize, 0u);
  EXPECT_EQ(LogCount("Invalid udp packet: first: [16], middle: [32], last: [48], xor: [0]", 'T'), 1u);
  now += 1;
  EXPECT_EQ(helper.UnpackHeader(badMiddle.data(), badMiddle.size(), meta).payloadSize, 0u);
  EXPECT_EQ(LogCount("Invalid udp packet: first: [16], middle: [33], last: [48], xor: [1]", 'I'), 1u);
}

TEST(UdpCheck, DatagramOfSixBytesOrFewerIsRejectedSilently) {
  vexa::audio::UdpPacketHelper helper;
  json meta = json::object();
  const size_t lines = LogCount("Invalid udp packet");
  const Bytes six = {0x10, 0x20, 0x30, 0x00, 0x6D, 0x61};
  EXPECT_EQ(helper.UnpackHeader(six.data(), six.size(), meta).payloadSize, 0u);
  EXPECT_EQ(LogCount("Invalid udp packet"), lines);
}

// The node drops a failed datagram whole; the next good one still decodes.
TEST(UdpCheck, NodeDropsBadDatagramsWhole) {
  Chain b({std::make_shared<vexa::audio::UdpPacketPipeNode>()});
  EXPECT_EQ(b.nodes[1]->GetName(), "Udp packet");
  b.line->Unpack(Bytes{0x10, 0x20, 0x30, 0x00, 0x6D, 0x61}, json::object());
  b.line->Unpack(Bytes{0x10, 0x20, 0x30, 0x05, 0x6D, 0x61, 0x10, 0x20, 0x30, 1, 2, 3, 4, 5, 6, 7}, json::object());
  b.line->Unpack(Bytes{0x01, 0x03, 0x04, 0x06, 0x6D, 0x61, 1, 2, 3, 4}, json::object());
  ASSERT_EQ(b.received.size(), 1u);
  EXPECT_EQ(b.received[0].data, (Bytes{1, 2, 3, 4}));
}

// --- message header and converter ---

TEST(MessagePacket, ConverterAndHeaderCarryTheBareMessageText) {
  vexa::audio::MessagePacketHelper helper([] { return uint64_t{0x1'2345'6789}; });
  auto probe = std::make_shared<Probe>();
  Chain a({std::make_shared<vexa::audio::MessageConvertPipeNode>(), probe});
  EXPECT_EQ(a.nodes[1]->GetName(), "Message converter");
  const std::string text = R"({"id":1,"message":"{\"codec\":\"opus\"}"})";
  a.Send(Bytes(text.begin(), text.end()), json::object());
  ASSERT_EQ(probe->packed.size(), 1u);
  const std::string body = R"({"codec":"opus"})";
  EXPECT_EQ(probe->packed[0].data, Bytes(body.begin(), body.end()));
  EXPECT_EQ(probe->packed[0].meta.at("id"), 1);

  json meta = probe->packed[0].meta;
  const Bytes header = helper.PackHeader(probe->packed[0].data, meta);
  EXPECT_EQ(header, Header16(1, 16, 0x23456789, 0));
  EXPECT_EQ(meta.at("timestamp"), 0x23456789u);

  // And back: header, then the converter rebuilds the control text.
  Bytes wire = header;
  wire.insert(wire.end(), body.begin(), body.end());
  Chain b({std::make_shared<vexa::audio::MessageConvertPipeNode>(), std::make_shared<MessageNode>("Message packet")});
  b.line->Unpack(std::move(wire), json::object());
  ASSERT_EQ(b.received.size(), 1u);
  EXPECT_EQ(std::string(b.received[0].data.begin(), b.received[0].data.end()), text);
  EXPECT_EQ(b.received[0].meta.at("timestamp"), 0x23456789u);
  pipe_node_test::Unlink(a.nodes);
}

TEST(MessagePacket, ConverterPackRaisesOnTextItCannotRead) {
  vexa::audio::MessageConvertPipeNode node;
  for (const std::string text : {"not json", R"({"id":1})", R"({"message":"{}"})", R"({"id":"1","message":"{}"})"}) {
    EXPECT_THROW(node.Pack(Bytes(text.begin(), text.end()), json::object()), json::exception) << text;
  }
}

TEST(MessagePacket, ConverterDropsInvalidUtf8AndKeepsWorking) {
  Chain b({std::make_shared<vexa::audio::MessageConvertPipeNode>(), std::make_shared<MessageNode>("Message packet")});
  const size_t drops = LogCount("Drop received message of 2 bytes", 'E');
  Bytes bad = Header16(7, 2, 0, 0);
  bad.insert(bad.end(), {0xC3, 0x28});
  EXPECT_NO_THROW(b.line->Unpack(std::move(bad), json::object()));
  EXPECT_TRUE(b.received.empty());
  EXPECT_EQ(LogCount("Drop received message of 2 bytes", 'E'), drops + 1);
  Bytes good = Header16(8, 2, 0, 0);
  good.insert(good.end(), {'{', '}'});
  b.line->Unpack(std::move(good), json::object());
  ASSERT_EQ(b.received.size(), 1u);
  EXPECT_EQ(json::parse(b.received[0].data), (json{{"id", 8}, {"message", "{}"}}));
}

// --- chunked streams ---

template <typename Node>
void RunChunkedStream(const std::vector<std::pair<Bytes, json>>& sent, uint32_t seed,
                      const std::function<void(size_t, const pipe_node_test::Message&)>& check) {
  Chain a({std::make_shared<Node>("Header")});
  Chain b({std::make_shared<Node>("Header")});
  MemLink link;
  ConnectToLink(a, link);
  for (const auto& s : sent) a.Send(s.first, s.second);
  Bytes stream;
  for (const auto& m : link.queue) stream.insert(stream.end(), m.data.begin(), m.data.end());
  std::mt19937 rng(seed);
  size_t pos = 0;
  size_t chunks = 0;
  while (pos < stream.size()) {
    const size_t take = std::min(std::uniform_int_distribution<size_t>(1, 2048)(rng), stream.size() - pos);
    b.line->Unpack(Bytes(stream.begin() + pos, stream.begin() + pos + take), json::object());
    pos += take;
    ++chunks;
  }
  EXPECT_GT(chunks, sent.size() / 4);
  ASSERT_EQ(b.received.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_EQ(b.received[i].data, sent[i].first) << i;
    check(i, b.received[i]);
  }
}

class Chunked : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Chunked, AudioPacketsComeOutWholeAndInOrder) {
  std::mt19937 rng(GetParam());
  std::vector<std::pair<Bytes, json>> sent;
  for (size_t i = 0; i < 300; ++i) {
    const size_t size = std::uniform_int_distribution<size_t>(0, 1500)(rng);
    sent.push_back({pipe_node_test::Pattern(i, size), {{"timestamp", 0xFFFFFF00u + i}}});
  }
  RunChunkedStream<AudioNode>(sent, GetParam() * 13 + 1, [](size_t i, const pipe_node_test::Message& m) {
    EXPECT_EQ(m.meta.at("seq"), i);
    EXPECT_EQ(m.meta.at("timestamp"), static_cast<uint32_t>(0xFFFFFF00u + i));
  });
}

TEST_P(Chunked, MessagePacketsComeOutWholeAndInOrder) {
  std::mt19937 rng(GetParam());
  std::vector<std::pair<Bytes, json>> sent;
  for (size_t i = 0; i < 300; ++i) {
    const size_t size = std::uniform_int_distribution<size_t>(0, 3000)(rng);
    sent.push_back({pipe_node_test::Pattern(i, size), {{"id", 100 + i}}});
  }
  RunChunkedStream<MessageNode>(sent, GetParam() * 13 + 2, [](size_t i, const pipe_node_test::Message& m) {
    EXPECT_EQ(m.meta.at("id"), 100 + i);
  });
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chunked, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

// --- errors ---

TEST(MirrorAudioErrors, MessagesCategoryAndErrorSource) {
  const struct {
    int value;
    const char* text;
  } table[] = {{0, "Ok"},
               {-2000, "No session found with specific id"},
               {-2001, "Unrecognized error"},
               {-2002, "Received illegal message"},
               {-2003, "No audio player"},
               {-2004, "Unknown mirror audio error"},
               {7, "Unrecognized error"},
               {-1000, "Unrecognized error"}};
  for (const auto& row : table) {
    const std::error_code ec = vexa::audio::MakeErrorCode(row.value);
    EXPECT_STREQ(ec.category().name(), "mirror_audio");
    EXPECT_EQ(ec.message(), row.text) << row.value;
  }
  const std::error_code session = vexa::audio::Errc::kSessionNotFound;
  EXPECT_EQ(session.value(), -2000);
  EXPECT_EQ(&session.category(), &vexa::audio::MirrorAudioErrorCategory::Instance());

  const auto& source = vexa::audio::ErrorSourceCategory::Instance();
  EXPECT_STREQ(source.name(), "vexa error source");
  EXPECT_EQ(source.message(0), "Mirror audio error");
  EXPECT_EQ(source.message(1), "Unrecognized error");
  const std::error_condition any(0, source);
  EXPECT_TRUE(vexa::audio::MakeErrorCode(7) == any);
  EXPECT_TRUE(vexa::audio::MakeErrorCode(0) == any);
  EXPECT_FALSE(std::error_code(7, std::generic_category()) == any);
  EXPECT_FALSE(vexa::audio::MakeErrorCode(7) == std::error_condition(1, source));
}

}  // namespace
