#include <gtest/gtest.h>

#include <algorithm>

#include <asio/io_context.hpp>
#include <string>
#include <ostream>

#include "vexa_fixtures/pipe_node_test_util.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/fec_pipe_node.h"
#include "vexa/data/pipe_node/fragment_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/pack_buffer.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/data/pipe_node/timestamp_pipe_node.h"

namespace pipe_node_test {
namespace {

using namespace vexa::v1;

// 6-byte header: type u16, length u32, both big-endian.
struct TestPacket {
  static constexpr size_t kHeaderSize = 6;
  struct Header {
    uint16_t type = 0;
    uint32_t length = 0;
    size_t payloadSize = 0;
  };
  struct Helper {
    Bytes PackHeader(const Bytes& body, const nlohmann::json& meta) {
      const uint16_t type = meta.at("type").get<uint16_t>();
      const uint32_t length = static_cast<uint32_t>(body.size());
      return {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type),        static_cast<uint8_t>(length >> 24),
              static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    }
    Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta) {
      ++decodes;
      EXPECT_GE(available, kHeaderSize);
      Header h;
      h.type = static_cast<uint16_t>((data[0] << 8) | data[1]);
      h.length = (static_cast<uint32_t>(data[2]) << 24) | (static_cast<uint32_t>(data[3]) << 16) |
                 (static_cast<uint32_t>(data[4]) << 8) | data[5];
      h.payloadSize = h.length;
      meta["type"] = h.type;
      meta["length"] = h.length;
      return h;
    }
  };
  static int decodes;
};
int TestPacket::decodes = 0;

Cipher MakeCipher(const std::string& method) {
  Cipher c;
  c.method = method;
  for (uint8_t i = 0; i < 16; ++i) {
    c.key.push_back(static_cast<uint8_t>(0x10 + i));
    c.iv.push_back(static_cast<uint8_t>(0xA0 + i));
  }
  return c;
}

TEST(PipeNodeNames, EveryClassHasItsName) {
  asio::io_context io;
  const std::vector<std::pair<std::shared_ptr<IPipeNode>, std::string>> table = {
      {std::make_shared<CryptoPipeNode>(MakeCipher("")), "Crypto"},
      {std::make_shared<FragmentPipeNode>(1400), "Fragment"},
      {std::make_shared<KcpPipeNode>(io, 1), "KCP"},
      {std::make_shared<CustomPacketPipeNode<TestPacket, true>>("Test packet"), "Test packet"},
      {std::make_shared<vexa::OutputPipeNode>(), "Output"},
      {std::make_shared<SequencePipeNode>(0), "Sequence"},
      {std::make_shared<TimestampPipeNode>(), "Timestamp"},
      {std::make_shared<StreamSplitPipeNode<2>>(), "Stream split"},
      {std::make_shared<StreamSplitPipeNode<4>>(), "Stream split"},
      {std::make_shared<SequenceAnalyzerPipeNode>("Video"), "Sequence analyzer"},
      {std::make_shared<FecPipeNode>(), "FEC"},
      {std::make_shared<FecSequencePipeNode>(), "FEC sequence"},
      {std::make_shared<LossrateEvaluatorPipeNode>(), "Lossrate evaluator"},
  };
  for (const auto& row : table) EXPECT_EQ(row.first->GetName(), row.second);
}

// ---- crypto ----

struct CryptoCase {
  std::string method;
  bool antiPacketLoss;
};
// The case's name in GoogleTest's listing.
void PrintTo(const CryptoCase& c, std::ostream* os) {
  *os << (c.method.empty() ? "none" : c.method) << (c.antiPacketLoss ? " with loss protection" : "");
}

class CryptoRoundTrip : public ::testing::TestWithParam<CryptoCase> {};

TEST_P(CryptoRoundTrip, HundredMessagesUpTo3000Bytes) {
  const Cipher cipher = MakeCipher(GetParam().method);
  const bool flag = GetParam().antiPacketLoss;
  Chain a({std::make_shared<SequencePipeNode>(0), std::make_shared<CryptoPipeNode>(cipher, flag)});
  Chain b({std::make_shared<SequencePipeNode>(0), std::make_shared<CryptoPipeNode>(cipher, flag)});
  MemLink link;
  ConnectToLink(a, link);
  std::vector<Bytes> sent;
  for (size_t i = 0; i < 100; ++i) {
    sent.push_back(Pattern(i, i == 99 ? 3000 : i * 30));
    a.Send(sent.back());
  }
  link.Deliver(*b.line);
  ASSERT_EQ(b.received.size(), 100u);
  for (size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(b.received[i].data, sent[i]) << i;
    EXPECT_EQ(b.received[i].meta.at("seq").get<uint32_t>(), i);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, CryptoRoundTrip,
                         ::testing::Values(CryptoCase{"aes-128-ctr-pkcs7", false}, CryptoCase{"aes-128-ctr-pkcs7", true},
                                           CryptoCase{"aes-128-cbc", false}, CryptoCase{"aes-128-cbc", true},
                                           CryptoCase{"aes-128-ctr", false}, CryptoCase{"aes-128-ctr", true},
                                           CryptoCase{"sm4-128-cbc", false}, CryptoCase{"sm4-128-cbc", true},
                                           CryptoCase{"", false}, CryptoCase{"", true}),
                         [](const ::testing::TestParamInfo<CryptoCase>& info) {
                           std::string name = info.param.method.empty() ? "none" : info.param.method;
                           for (auto& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name + (info.param.antiPacketLoss ? "_antiloss" : "");
                         });

// The nodes reuse their output buffers; a message packed from inside the
// line's output, while the outer message's bytes are still being read, must
// not overwrite them. Same sizes, so a shared buffer would be reused in place.
TEST(CryptoPipeNode, PackFromInsideTheLineOutputKeepsTheOuterMessage) {
  const Cipher cipher = MakeCipher("aes-128-ctr-pkcs7");
  Chain a({std::make_shared<SequencePipeNode>(0), std::make_shared<CryptoPipeNode>(cipher)});
  Chain b({std::make_shared<SequencePipeNode>(0), std::make_shared<CryptoPipeNode>(cipher)});
  MemLink link;
  const Bytes first = Pattern(1, 5000);
  const Bytes second = Pattern(2, 5000);
  bool nested = false;
  a.line->SetOutput([&](const Bytes& data, const nlohmann::json& meta, vexa::OutputPipeNode::Done done) {
    if (!nested) {
      nested = true;
      a.Send(second);
    }
    link.Push(data, meta);
    done();
  });
  a.Send(first);
  a.Send(first);
  link.Deliver(*b.line);
  ASSERT_EQ(b.received.size(), 3u);
  EXPECT_EQ(b.received[0].data, first);
  EXPECT_EQ(b.received[1].data, second);
  EXPECT_EQ(b.received[2].data, first);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(b.received[i].meta.at("seq").get<uint32_t>(), i);
}

TEST(CryptoPipeNode, LostMessagesDoNotStopLaterOnesWithAntiPacketLoss) {
  const Cipher cipher = MakeCipher("aes-128-cbc");
  Chain a({std::make_shared<SequencePipeNode>(0), std::make_shared<CryptoPipeNode>(cipher, true)});
  Chain b({std::make_shared<SequencePipeNode>(0), std::make_shared<CryptoPipeNode>(cipher, true)});
  MemLink link;
  link.drop = [](size_t n) { return n % 3 == 1; };
  ConnectToLink(a, link);
  std::vector<Bytes> sent;
  for (size_t i = 0; i < 60; ++i) {
    sent.push_back(Pattern(i, 17 + i * 11));
    a.Send(sent.back());
  }
  link.Deliver(*b.line);
  ASSERT_EQ(b.received.size(), 40u);
  for (const auto& m : b.received) {
    const uint32_t seq = m.meta.at("seq").get<uint32_t>();
    EXPECT_NE(seq % 3, 1u);
    EXPECT_EQ(m.data, sent.at(seq));
  }
}

TEST(CryptoPipeNode, RejectedMessageIsDroppedAndNamesTheChain) {
  // Too short to hold the counter block: the decryptor yields nothing.
  Chain b({std::make_shared<SequencePipeNode>(0), std::make_shared<CryptoPipeNode>(MakeCipher("aes-128-cbc"), true)});
  b.line->Unpack({1, 2, 3, 4, 5}, nlohmann::json::object());
  EXPECT_TRUE(b.received.empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Fail to decrypt, pipe: Output<-->Sequence<-->Crypto<-->Output").empty());
}

TEST(CryptoPipeNode, UnsupportedMethodDropsWithoutPassingPlaintext) {
  auto user = std::make_shared<Probe>();
  auto crypto = std::make_shared<CryptoPipeNode>(MakeCipher("rot13-cbc"));
  auto line = std::make_shared<Probe>();
  Link({user, crypto, line});
  for (int i = 0; i < 3; ++i) {
    crypto->Pack({1, 2, 3}, nlohmann::json::object());
    crypto->Unpack({1, 2, 3}, nlohmann::json::object());
  }
  EXPECT_TRUE(line->packed.empty());
  EXPECT_TRUE(user->unpacked.empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Crypto node without cipher objects, method = rot13-cbc").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("No encryptor for method rot13-cbc").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("No decryptor for method rot13-cbc").empty());
  Unlink({user, crypto, line});
}

// ---- fragment ----

class Fragment : public ::testing::Test {
 protected:
  void SetUp() override { Link({user, node, line}); }
  void TearDown() override { Unlink({user, node, line}); }
  static Bytes Frag(uint16_t seq, uint8_t count, uint8_t index, const Bytes& payload) {
    Bytes out{static_cast<uint8_t>(seq >> 8), static_cast<uint8_t>(seq), count, index};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
  }
  void Receive(const Bytes& fragment, int tag = 0) { node->Unpack(Bytes(fragment), nlohmann::json{{"tag", tag}}); }

  std::shared_ptr<Probe> user = std::make_shared<Probe>();
  std::shared_ptr<FragmentPipeNode> node = std::make_shared<FragmentPipeNode>(1400);
  std::shared_ptr<Probe> line = std::make_shared<Probe>();
};

TEST_F(Fragment, PackSplitsIntoPayloadsOf1396) {
  const Bytes message = Pattern(1, 2792);
  node->Pack(message, nlohmann::json{{"m", 1}});
  ASSERT_EQ(line->packed.size(), 2u);
  for (uint8_t i = 0; i < 2; ++i) {
    const Bytes& f = line->packed[i].data;
    ASSERT_EQ(f.size(), 1400u);
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[1], 1);
    EXPECT_EQ(f[2], 2);
    EXPECT_EQ(f[3], i);
    EXPECT_TRUE(std::equal(f.begin() + 4, f.end(), message.begin() + i * 1396));
    EXPECT_EQ(line->packed[i].meta, (nlohmann::json{{"m", 1}}));
  }
  node->Pack(Pattern(2, 2793), nlohmann::json::object());
  ASSERT_EQ(line->packed.size(), 5u);
  EXPECT_EQ(line->packed[2].data[1], 2);
  EXPECT_EQ(line->packed[2].data[2], 3);
  EXPECT_EQ(line->packed[4].data.size(), 5u);
}

// Every fragment gets the message's meta, whatever the next node did with
// the one before: read it, changed it in place, or moved it out.
TEST_F(Fragment, EachFragmentGetsTheMetaWhateverTheNextNodeDidWithTheLast) {
  class Meddler : public LinkedPipeNode {
   public:
    std::string GetName() const override { return "Meddler"; }
    void Pack(const Bytes&, nlohmann::json&& meta) override {
      seen.push_back(meta);
      const size_t turn = seen.size() % 3;
      if (turn == 1) {
        meta["added"] = seen.size();
      } else if (turn == 2) {
        nlohmann::json taken = std::move(meta);
      }
    }
    void Unpack(Bytes&&, nlohmann::json&&) override {}
    std::vector<nlohmann::json> seen;
  };
  auto meddler = std::make_shared<Meddler>();
  auto fragment = std::make_shared<FragmentPipeNode>(1400);
  fragment->SetNext(meddler);
  const nlohmann::json meta{{"m", 1}, {"list", {1, 2}}};
  fragment->Pack(Pattern(3, 1396 * 7 + 1), nlohmann::json(meta));
  ASSERT_EQ(meddler->seen.size(), 8u);
  for (size_t i = 0; i < meddler->seen.size(); ++i) EXPECT_EQ(meddler->seen[i], meta) << "fragment " << i;
  fragment->SetNext(nullptr);
}

TEST_F(Fragment, EmptyMessageSendsNothingButAdvancesTheSequence) {
  node->Pack({}, nlohmann::json::object());
  EXPECT_TRUE(line->packed.empty());
  node->Pack({9}, nlohmann::json::object());
  ASSERT_EQ(line->packed.size(), 1u);
  EXPECT_EQ(line->packed[0].data, (Bytes{0, 2, 1, 0, 9}));
}

TEST_F(Fragment, SequenceWrapsFrom65534To1) {
  for (int i = 1; i <= 65535; ++i) node->Pack({1}, nlohmann::json::object());
  ASSERT_EQ(line->packed.size(), 65535u);
  EXPECT_EQ(line->packed[65533].data[0], 0xFF);
  EXPECT_EQ(line->packed[65533].data[1], 0xFE);
  EXPECT_EQ(line->packed[65534].data[0], 0);
  EXPECT_EQ(line->packed[65534].data[1], 1);
}

TEST_F(Fragment, MessageOf256FragmentsIsRefused) {
  node->Pack(Bytes(255 * 1396), nlohmann::json::object());
  EXPECT_EQ(line->packed.size(), 255u);
  line->packed.clear();
  node->Pack(Bytes(255 * 1396 + 1), nlohmann::json::object());
  EXPECT_TRUE(line->packed.empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("needs 256 fragments, more than 255: dropped").empty());
}

TEST_F(Fragment, RoundTripDeliversOnceWithTheCompletingMeta) {
  auto sender = std::make_shared<FragmentPipeNode>(1400);
  auto wire = std::make_shared<Probe>();
  Link({sender, wire});
  const Bytes message = Pattern(3, 5000);
  sender->Pack(message, nlohmann::json::object());
  ASSERT_EQ(wire->packed.size(), 4u);
  for (int i = 0; i < 4; ++i) Receive(wire->packed[i].data, i);
  Receive(wire->packed[3].data, 9);  // duplicate
  Receive(wire->packed[1].data, 9);
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].data, message);
  EXPECT_EQ(user->unpacked[0].meta, (nlohmann::json{{"tag", 3}}));
  Unlink({sender, wire});
}

TEST_F(Fragment, AbandonedPacketIsReportedAndOlderOnesDropped) {
  Receive(Frag(5, 2, 0, Pattern(0, 1396)));
  Receive(Frag(6, 2, 0, Pattern(1, 1396)));
  const std::string bits = std::string(63, '0') + "1";
  EXPECT_EQ(testsupport::GrepOwnLog("fragment packet lost: seq = 5, index = " + bits).size(), 1u);
  Receive(Frag(4, 1, 0, {1, 2, 3}));
  EXPECT_TRUE(user->unpacked.empty());
  Receive(Frag(6, 2, 1, {7}));
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].data.size(), 1397u);
}

TEST_F(Fragment, MalformedFragmentsAreDroppedSilently) {
  const auto before = testsupport::ReadOwnLog().size();
  Receive(Frag(3, 64, 0, {1}));
  Receive(Frag(3, 2, 2, {1}));
  Receive(Frag(3, 0, 0, {1}));
  Receive({0, 3, 1});
  EXPECT_TRUE(user->unpacked.empty());
  EXPECT_EQ(testsupport::ReadOwnLog().size(), before);
}

TEST_F(Fragment, FirstPacketIsTakenWhateverItsSequence) {
  // A peer already far into its numbering when this node starts.
  Receive(Frag(40000, 1, 0, {1}));
  Receive(Frag(40001, 1, 0, {2}));
  Receive(Frag(39999, 1, 0, {3}));
  ASSERT_EQ(user->unpacked.size(), 2u);
  EXPECT_EQ(user->unpacked[1].data, (Bytes{2}));
}

TEST_F(Fragment, SingleFragmentIsDeliveredAtOnce) {
  Receive(Frag(8, 1, 0, {4, 5, 6}), 7);
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].data, (Bytes{4, 5, 6}));
  EXPECT_EQ(user->unpacked[0].meta, (nlohmann::json{{"tag", 7}}));
}

TEST_F(Fragment, OutOfOrderFragmentsArePlacedWhenTheStrideAllows) {
  const Bytes a = Pattern(1, 100), b = Pattern(2, 100), c = Pattern(3, 40);
  Receive(Frag(2, 3, 1, b));
  Receive(Frag(2, 3, 2, c));
  Receive(Frag(2, 3, 0, a));
  ASSERT_EQ(user->unpacked.size(), 1u);
  Bytes whole = a;
  whole.insert(whole.end(), b.begin(), b.end());
  whole.insert(whole.end(), c.begin(), c.end());
  EXPECT_EQ(user->unpacked[0].data, whole);
}

TEST_F(Fragment, UnplaceableFragmentsDropThePacket) {
  // The short last fragment first: the full ones cannot follow its stride.
  Receive(Frag(2, 3, 2, Pattern(3, 40)));
  Receive(Frag(2, 3, 0, Pattern(1, 100)));
  Receive(Frag(2, 3, 1, Pattern(2, 100)));
  // A fragment longer than the stride.
  Receive(Frag(3, 2, 0, Pattern(1, 10)));
  Receive(Frag(3, 2, 1, Pattern(2, 500)));
  // A different count for the same packet.
  Receive(Frag(4, 2, 0, Pattern(1, 10)));
  Receive(Frag(4, 3, 1, Pattern(2, 10)));
  EXPECT_TRUE(user->unpacked.empty());
  // The next packet is unaffected.
  Receive(Frag(5, 2, 0, Pattern(1, 10)));
  Receive(Frag(5, 2, 1, Pattern(2, 3)));
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].data.size(), 13u);
}

// ---- custom packet ----

class CustomPacket : public ::testing::Test {
 protected:
  using Node = CustomPacketPipeNode<TestPacket, true>;
  void SetUp() override {
    Link({user, node, line});
    TestPacket::decodes = 0;
  }
  void TearDown() override { Unlink({user, node, line}); }
  Bytes Packed(uint16_t type, const Bytes& body) {
    node->Pack(body, nlohmann::json{{"type", type}});
    Bytes out = line->packed.back().data;
    return out;
  }
  std::shared_ptr<Probe> user = std::make_shared<Probe>();
  std::shared_ptr<Node> node = std::make_shared<Node>("Test packet");
  std::shared_ptr<Probe> line = std::make_shared<Probe>();
};

TEST_F(CustomPacket, PackPutsTheHeaderInFront) {
  EXPECT_EQ(Hex(Packed(0x0102, {9, 8})), "01 02 00 00 00 02 09 08");
}

// The packed bytes are header and body alone whatever size came before:
// large storage kept from an earlier packet holds nothing of it.
TEST_F(CustomPacket, PackedBytesDoNotDependOnEarlierSizes) {
  const size_t sizes[] = {300000, 5, 400000, 290000, 0, 300000, 1};
  for (size_t size : sizes) {
    const Bytes body = Pattern(size, size);
    const Bytes packed = Packed(9, body);
    ASSERT_EQ(packed.size(), TestPacket::kHeaderSize + size);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + TestPacket::kHeaderSize),
              TestPacket::Helper().PackHeader(body, nlohmann::json{{"type", 9}}));
    EXPECT_TRUE(std::equal(body.begin(), body.end(), packed.begin() + TestPacket::kHeaderSize)) << size;
  }
}

// Storage above the limit stays while messages keep needing it and goes
// with the first message that fits in less; a nested lease gets its own.
TEST(PackBuffer, LargeStorageStaysWhileMessagesNeedIt) {
  PackBuffer buffer;
  const uint8_t* large = nullptr;
  {
    PackBuffer::Lease lease(buffer);
    lease.Bytes().assign(PackBuffer::kKeepAtMost + 1, 1);
    large = lease.Bytes().data();
  }
  {
    PackBuffer::Lease lease(buffer);
    EXPECT_EQ(lease.Bytes().data(), large) << "kept for the next message";
    lease.Bytes().assign(2 * PackBuffer::kKeepAtMost, 2);
    large = lease.Bytes().data();
    PackBuffer::Lease nested(buffer);
    EXPECT_TRUE(nested.Bytes().empty());
    EXPECT_NE(&nested.Bytes(), &lease.Bytes());
  }
  {
    PackBuffer::Lease lease(buffer);
    EXPECT_EQ(lease.Bytes().data(), large);
    lease.Bytes().assign(100, 3);
  }
  PackBuffer::Lease lease(buffer);
  EXPECT_LE(lease.Bytes().capacity(), PackBuffer::kKeepAtMost) << "let go after a small message";
}

TEST_F(CustomPacket, TwoPacketsInOneChunk) {
  Bytes chunk = Packed(1, {1, 2, 3});
  const Bytes second = Packed(2, {4});
  chunk.insert(chunk.end(), second.begin(), second.end());
  node->Unpack(std::move(chunk), nlohmann::json::object());
  ASSERT_EQ(user->unpacked.size(), 2u);
  EXPECT_EQ(user->unpacked[0].data, (Bytes{1, 2, 3}));
  EXPECT_EQ(user->unpacked[0].meta, (nlohmann::json{{"type", 1}, {"length", 3}}));
  EXPECT_EQ(user->unpacked[1].data, (Bytes{4}));
  EXPECT_EQ(user->unpacked[1].meta, (nlohmann::json{{"type", 2}, {"length", 1}}));
}

TEST_F(CustomPacket, PacketSplitOverThreeChunks) {
  const Bytes body = Pattern(4, 30);
  const Bytes packet = Packed(7, body);
  node->Unpack(Bytes(packet.begin(), packet.begin() + 10), nlohmann::json::object());
  node->Unpack(Bytes(packet.begin() + 10, packet.begin() + 20), nlohmann::json::object());
  EXPECT_TRUE(user->unpacked.empty());
  node->Unpack(Bytes(packet.begin() + 20, packet.end()), nlohmann::json::object());
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].data, body);
  EXPECT_EQ(user->unpacked[0].meta.at("type"), 7);
}

// A message holding one whole packet reaches the user in its own storage;
// a packet and the start of the next keeps the rest for the next message.
TEST_F(CustomPacket, WholePacketMessageIsHandedOverInItsOwnStorage) {
  const Bytes body = Pattern(3, 5000);
  Bytes packet = Packed(4, body);
  const uint8_t* storage = packet.data();
  node->Unpack(std::move(packet), nlohmann::json::object());
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].data, body);
  EXPECT_EQ(user->unpacked[0].data.data(), storage);
  EXPECT_EQ(user->unpacked[0].meta, (nlohmann::json{{"type", 4}, {"length", 5000}}));

  Bytes chunk = Packed(5, {1, 2});
  const Bytes next = Packed(6, {7, 8, 9});
  chunk.insert(chunk.end(), next.begin(), next.begin() + 4);
  node->Unpack(std::move(chunk), nlohmann::json::object());
  ASSERT_EQ(user->unpacked.size(), 2u);
  EXPECT_EQ(user->unpacked[1].data, (Bytes{1, 2}));
  node->Unpack(Bytes(next.begin() + 4, next.end()), nlohmann::json::object());
  ASSERT_EQ(user->unpacked.size(), 3u);
  EXPECT_EQ(user->unpacked[2].data, (Bytes{7, 8, 9}));
  EXPECT_EQ(user->unpacked[2].meta, (nlohmann::json{{"type", 6}, {"length", 3}}));
}

TEST_F(CustomPacket, HeaderSplitAfterThreeBytesWaitsWithoutDecoding) {
  const Bytes packet = Packed(3, {5, 6});
  node->Unpack(Bytes(packet.begin(), packet.begin() + 3), nlohmann::json::object());
  EXPECT_EQ(TestPacket::decodes, 0);
  node->Unpack(Bytes(packet.begin() + 3, packet.begin() + 5), nlohmann::json::object());
  EXPECT_EQ(TestPacket::decodes, 0);
  node->Unpack(Bytes(packet.begin() + 5, packet.end()), nlohmann::json::object());
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(user->unpacked[0].data, (Bytes{5, 6}));
  EXPECT_EQ(user->unpacked[0].meta, (nlohmann::json{{"type", 3}, {"length", 2}}));
}

// A line end that takes a message in pieces and keeps them as they came.
class PiecesProbe : public Probe {
 public:
  bool TakesPieces() const override { return true; }
  void PackPieces(const PackPiece* pieces, size_t count, nlohmann::json&& meta) override {
    std::vector<Bytes> parts;
    for (size_t i = 0; i < count; ++i) parts.emplace_back(pieces[i].data, pieces[i].data + pieces[i].size);
    pieced.push_back({std::move(parts), std::move(meta)});
  }
  struct Pieced {
    std::vector<Bytes> parts;
    nlohmann::json meta;
  };
  std::vector<Pieced> pieced;
};

Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Before a line end that takes pieces, the header and the body go apart:
// the same bytes and meta as the joined packet; a node between that adds no
// bytes passes them on.
TEST_F(CustomPacket, HeaderAndBodyReachALineEndThatTakesPiecesApart) {
  auto analyzer = std::make_shared<SequenceAnalyzerPipeNode>("Test");
  auto pieces = std::make_shared<PiecesProbe>();
  Unlink({user, node, line});
  Link({user, node, analyzer, pieces});
  EXPECT_TRUE(analyzer->TakesPieces());
  const Bytes body = Pattern(5, 70000);
  node->Pack(body, nlohmann::json{{"type", 3}});
  Unlink({user, node, analyzer, pieces});
  Link({user, node, line});
  const Bytes joined = Packed(3, body);
  ASSERT_EQ(pieces->pieced.size(), 1u);
  ASSERT_EQ(pieces->pieced[0].parts.size(), 2u);
  EXPECT_EQ(pieces->pieced[0].parts[1], body);
  EXPECT_EQ(Joined(pieces->pieced[0].parts), joined);
  EXPECT_EQ(pieces->pieced[0].meta, line->packed.back().meta);
}

// A helper whose header needs the body's size alone lets the node take a
// body in pieces; the packet is the same as from one vector.
struct SizedPacket {
  static constexpr size_t kHeaderSize = TestPacket::kHeaderSize;
  using Header = TestPacket::Header;
  struct Helper : TestPacket::Helper {
    Bytes PackHeaderForSize(size_t size, nlohmann::json& meta) { return PackHeader(Bytes(size), meta); }
  };
};

TEST(CustomPacketPieces, BodyInPiecesPacksLikeOneVector) {
  using Node = CustomPacketPipeNode<SizedPacket, true>;
  auto node = std::make_shared<Node>("Sized");
  auto plain = std::make_shared<Node>("Sized");
  EXPECT_TRUE(node->TakesPieces());
  EXPECT_FALSE((CustomPacketPipeNode<TestPacket, true>("Test").TakesPieces()));
  auto pieces = std::make_shared<PiecesProbe>();
  auto line = std::make_shared<Probe>();
  Link({node, pieces});
  Link({plain, line});
  const Bytes a = Pattern(1, 1000), b = Pattern(2, 3);
  Bytes ab = a;
  ab.insert(ab.end(), b.begin(), b.end());
  const PackPiece parts[2] = {{a.data(), a.size()}, {b.data(), b.size()}};
  node->PackPieces(parts, 2, nlohmann::json{{"type", 8}});
  plain->Pack(ab, nlohmann::json{{"type", 8}});
  ASSERT_EQ(pieces->pieced.size(), 1u);
  EXPECT_EQ(pieces->pieced[0].parts.size(), 3u);
  EXPECT_EQ(Joined(pieces->pieced[0].parts), line->packed.at(0).data);
  // Before a line end that wants one vector, the node joins them itself.
  Link({node, line});
  node->PackPieces(parts, 2, nlohmann::json{{"type", 8}});
  ASSERT_EQ(line->packed.size(), 2u);
  EXPECT_EQ(line->packed[1].data, line->packed[0].data);
  Unlink({node, pieces, plain, line});
}

TEST(CryptoPieces, ASinglePieceEncryptsLikeTheVector) {
  const Cipher cipher = MakeCipher("aes-128-ctr-pkcs7");
  auto by_piece = std::make_shared<CryptoPipeNode>(cipher, false);
  auto by_vector = std::make_shared<CryptoPipeNode>(cipher, false);
  auto line_a = std::make_shared<Probe>();
  auto line_b = std::make_shared<Probe>();
  Link({by_piece, line_a});
  Link({by_vector, line_b});
  EXPECT_TRUE(by_piece->TakesPieces());
  const Bytes message = Pattern(6, 5000);
  const PackPiece piece{message.data(), message.size()};
  by_piece->PackPieces(&piece, 1, nlohmann::json{{"k", 1}});
  by_vector->Pack(message, nlohmann::json{{"k", 1}});
  ASSERT_EQ(line_a->packed.size(), 1u);
  ASSERT_EQ(line_b->packed.size(), 1u);
  EXPECT_EQ(line_a->packed[0].data, line_b->packed[0].data);
  EXPECT_NE(line_a->packed[0].data, message);
  Unlink({by_piece, line_a, by_vector, line_b});
}

// Large packets arrive cut at every kind of place; each comes out whole,
// byte for byte, with its header's meta, and so do the small ones around it.
struct Cut {
  const char* name;
  std::vector<size_t> bodies;  // packet body sizes, in order
  std::vector<size_t> chunks;  // message sizes the stream is cut into; the rest goes last
};

void PrintTo(const Cut& cut, std::ostream* os) { *os << cut.name; }

class CustomPacketCuts : public CustomPacket, public ::testing::WithParamInterface<Cut> {};

TEST_P(CustomPacketCuts, LargePacketsReassembleByteForByte) {
  const Cut& cut = GetParam();
  Bytes stream;
  std::vector<Bytes> bodies;
  for (size_t i = 0; i < cut.bodies.size(); ++i) {
    bodies.push_back(Pattern(i + 1, cut.bodies[i]));
    const Bytes packet = Packed(static_cast<uint16_t>(i + 1), bodies.back());
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  size_t pos = 0;
  for (size_t size : cut.chunks) {
    ASSERT_LE(pos + size, stream.size());
    node->Unpack(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(pos),
                       stream.begin() + static_cast<std::ptrdiff_t>(pos + size)),
                 nlohmann::json::object());
    pos += size;
  }
  if (pos < stream.size()) {
    node->Unpack(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(pos), stream.end()), nlohmann::json::object());
  }
  ASSERT_EQ(user->unpacked.size(), bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_TRUE(user->unpacked[i].data == bodies[i]) << "packet " << i;
    EXPECT_EQ(user->unpacked[i].meta, (nlohmann::json{{"type", i + 1}, {"length", bodies[i].size()}})) << i;
  }
  // Nothing is left over: a following packet comes out on its own.
  node->Unpack(Packed(9, {7}), nlohmann::json::object());
  ASSERT_EQ(user->unpacked.size(), bodies.size() + 1);
  EXPECT_EQ(user->unpacked.back().data, (Bytes{7}));
}

constexpr size_t kLarge = 300000;
constexpr size_t kHead = TestPacket::kHeaderSize;

INSTANTIATE_TEST_SUITE_P(
    Cuts, CustomPacketCuts,
    ::testing::Values(
        Cut{"ManyEvenReads", {kLarge}, std::vector<size_t>(kLarge / 51200, 51200)},
        Cut{"HeaderOnlyFirst", {kLarge}, {kHead, 100, 200000}},
        Cut{"HeaderSplit", {kLarge}, {3, 3, 70000}},
        Cut{"OneByteOfBodyThenTheRest", {kLarge}, {kHead + 1}},
        Cut{"WholeInOneMessage", {kLarge}, {}},
        Cut{"EndAndNextHeaderTogether", {kLarge, 5, kLarge}, {kHead + 1000, kLarge - 1000 + kHead + 5 + kHead + 10}},
        Cut{"EndWithSmallAndPartOfNext", {kLarge, 3, 4, kLarge}, {1000, kLarge + kHead - 1000 + kHead + 3 + kHead + 2}},
        Cut{"SmallThenLargeStartInOneMessage", {2, kLarge}, {kHead + 2 + kHead + 10, 100}},
        Cut{"JustBelowTheGatherSize", {CustomPacketPipeNode<TestPacket, true>::kGatherFrom - 1}, {kHead + 5, 30000}},
        Cut{"ExactlyTheGatherSize", {CustomPacketPipeNode<TestPacket, true>::kGatherFrom}, {kHead + 5, 30000}},
        Cut{"ByteByByteAroundTheEnd", {kLarge, 1}, {kHead, kLarge - 2, 1, 1, 1, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pipe_node_test
