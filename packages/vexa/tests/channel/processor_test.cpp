#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"
#include "vexa/data/packet/heart_beat_packet.h"
#include "vexa/data/packet/vexa_packet.h"
#include "vexa/network/channel/heart_beat_v1_packet_processor.h"
#include "vexa/network/channel/private_channel_processor.h"
#include "vexa/network/channel/vexa_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/station/port.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pairs = vexa::IProcessor::Pairs;
using vexa::IProcessor;

Bytes ProcBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string ProcString(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::shared_ptr<vexa::Port> MakePort(uint32_t pid, const std::string& consigner, const std::string& consignee) {
  auto port = std::make_shared<vexa::Port>(pid, vexa::v1::Requirement{});
  port->SetConsigner(consigner);
  port->SetConsignee(consignee);
  return port;
}

Bytes V1Body(const Bytes& packet) { return Bytes(packet.begin() + 64, packet.end()); }

Bytes Cat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class V1ProcessorTest : public ::testing::Test {
 protected:
  vexa::PortList ports_{MakePort(1, "VEXA", "VEXA"), MakePort(2, "svcA", "svcB"), MakePort(3, "svcC", "svcD")};
  vexa::VexaV1PacketProcessor processor_{ports_};
  vexa::VexaV1PacketHelper peer_;
};

TEST_F(V1ProcessorTest, PackWrapsFeaturePortsAndPassesVexaPorts) {
  EXPECT_EQ(ProcString(V1Body(processor_.Pack(1, ProcBytes("{\"id\":3}")))), "{\"id\":3}");
  EXPECT_EQ(ProcString(V1Body(processor_.Pack(2, ProcBytes("hi")))), R"({"content":{"message":"hi","serviceId":"svcB"},"id":202})");
  const Bytes third = processor_.Pack(2, ProcBytes("x"));
  EXPECT_EQ(third[3], 3) << "every Pack advances the sequence";
}

TEST_F(V1ProcessorTest, PackOfUnknownPidOrBadUtf8IsDropped) {
  EXPECT_TRUE(processor_.Pack(9, ProcBytes("ab")).empty());
  EXPECT_EQ(testsupport::GrepOwnLog("No transit line(9) found, drop (2) bytes data").size(), 1u);
  Bytes bad = {'a', 0xFF, 0xFE};
  Bytes out;
  EXPECT_NO_THROW(out = processor_.Pack(2, bad));
  EXPECT_TRUE(out.empty());
  const auto lines = testsupport::GrepOwnLog("Cannot write transfer message");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[E]"), std::string::npos);
}

TEST_F(V1ProcessorTest, UnpackMatchesServiceIdAgainstConsigner) {
  const Bytes wire = peer_.Pack(ProcBytes(R"({"content":{"message":"yo","serviceId":"svcC"},"id":202})"));
  std::error_code ec;
  const Pairs pairs = processor_.Unpack(0, wire, ec);
  EXPECT_FALSE(ec);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, 3u);
  EXPECT_EQ(ProcString(pairs[0].second), "yo");
}

TEST_F(V1ProcessorTest, UnknownServiceLosesTheRestOfTheRead) {
  const Bytes wire = Cat({peer_.Pack(ProcBytes(R"({"id":103})")),
                          peer_.Pack(ProcBytes(R"({"content":{"message":"m","serviceId":"x"},"id":202})")),
                          peer_.Pack(ProcBytes(R"({"content":{"message":"later","serviceId":"svcA"},"id":202})"))});
  std::error_code ec;
  const Pairs pairs = processor_.Unpack(0, wire, ec);
  EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kUnknownUdcPortId));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("No service(x) found, drop transfer message: m").size(), 1u);
}

TEST_F(V1ProcessorTest, OtherIdsGoToPid1AndMissingContentIsAnError) {
  std::error_code ec;
  Pairs pairs = processor_.Unpack(0, peer_.Pack(ProcBytes(R"({"id":103})")), ec);
  EXPECT_FALSE(ec);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0], (std::pair<uint32_t, Bytes>(1, ProcBytes(R"({"id":103})"))));
  pairs = processor_.Unpack(0, peer_.Pack(ProcBytes(R"({"id":202})")), ec);
  EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kIllegalMessage));
  EXPECT_TRUE(pairs.empty());
  const auto lines = testsupport::GrepOwnLog("Exception when ParseMessage, ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("msg = [7B 22 69 64 22"), std::string::npos) << lines[0];
}

TEST_F(V1ProcessorTest, BadJsonAndBadHeaders) {
  const char* texts[] = {"not json", "[1,2]", R"({"id":"x"})", R"({"id":202,"content":{"serviceId":5,"message":"m"}})"};
  for (const char* t : texts) {
    vexa::VexaV1PacketProcessor p(ports_);
    std::error_code ec;
    EXPECT_TRUE(p.Unpack(0, peer_.Pack(ProcBytes(t)), ec).empty()) << t;
    EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kIllegalMessage)) << t;
  }
  Bytes bad(64, 0xFF);
  std::error_code ec;
  EXPECT_TRUE(processor_.Unpack(0, bad, ec).empty());
  EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kIllegalMessage));
}

TEST(V2Processor, BadHeaderStrictAndLenient) {
  const Bytes bad(20, 0xFF);
  vexa::VexaV2PacketProcessor strict(IProcessor::kStrict);
  std::error_code ec;
  EXPECT_TRUE(strict.Unpack(0, bad, ec).empty());
  EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kIllegalMessage));

  vexa::VexaV2PacketProcessor lenient(IProcessor::kLenient);
  std::error_code caller = vexa::make_error_code(vexa::Errc::kUnknownError);
  EXPECT_TRUE(lenient.Unpack(0, bad, caller).empty());
  EXPECT_EQ(caller, vexa::make_error_code(vexa::Errc::kUnknownError)) << "untouched";
  // The stray bytes are gone: the next packet on that stream gets through.
  vexa::VexaV2PacketHelper peer;
  const Pairs pairs = lenient.Unpack(0, peer.Pack(7, ProcBytes("beat")), caller);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, 7u);
}

TEST(V2Processor, ThreePidsInOneReadAndSplitPackets) {
  vexa::VexaV2PacketProcessor processor(IProcessor::kStrict);
  vexa::VexaV2PacketHelper peer;
  std::error_code ec;
  const Pairs three =
      processor.Unpack(0, Cat({peer.Pack(5, ProcBytes("a")), peer.Pack(6, ProcBytes("bb")), peer.Pack(7, ProcBytes("ccc"))}), ec);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].first, 5u);
  EXPECT_EQ(three[1].first, 6u);
  EXPECT_EQ(ProcString(three[2].second), "ccc");

  const Bytes whole = peer.Pack(8, ProcBytes("split body"));
  const Bytes head(whole.begin(), whole.begin() + 15);
  const Bytes tail(whole.begin() + 15, whole.end());
  EXPECT_TRUE(processor.Unpack(1, head, ec).empty());
  const Pairs same = processor.Unpack(1, tail, ec);
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(ProcString(same[0].second), "split body");

  vexa::VexaV2PacketProcessor other(IProcessor::kStrict);
  EXPECT_TRUE(other.Unpack(1, head, ec).empty());
  EXPECT_TRUE(other.Unpack(2, tail, ec).empty()) << "not across streams";
}

TEST(V2Processor, PackIsTheV2Packet) {
  vexa::VexaV2PacketProcessor processor(IProcessor::kStrict);
  EXPECT_EQ(processor.Pack(3, ProcBytes("z")), (Bytes{0, 0, 0, 1, 0, 0, 0, 3, 'V', 'E', 'X', 'A', 'z'}));
}

class HeartBeatProcessorTest : public ::testing::Test {
 protected:
  vexa::PortList ports_{MakePort(4, "VEXA", "VEXA"), MakePort(7, "HeartBeat", "HeartBeat")};
};

TEST_F(HeartBeatProcessorTest, PackLearnsThePidAndConvertsBothWays) {
  vexa::HeartBeatV1PacketProcessor processor(ports_);
  const Bytes v1 = processor.Pack(7, vexa::Serialize(vexa::HeartBeatV2Packet(7)));
  EXPECT_EQ(v1, vexa::Serialize(vexa::HeartBeatV1Packet(7, 7)));
  EXPECT_EQ(v1.size(), 16u);
  EXPECT_TRUE(processor.Pack(7, Bytes{0, 0, 0, 0}).empty());
  std::error_code ec;
  const Pairs pairs = processor.Unpack(0, vexa::Serialize(vexa::HeartBeatV1Packet(0, 7)), ec);
  EXPECT_FALSE(ec);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, 7u);
  EXPECT_EQ(pairs[0].second, vexa::Serialize(vexa::HeartBeatV2Packet(7)));
}

TEST_F(HeartBeatProcessorTest, UnpackFindsThePortAndRejectsForeignConv) {
  vexa::HeartBeatV1PacketProcessor processor(ports_);
  std::error_code ec;
  EXPECT_EQ(processor.Unpack(0, vexa::Serialize(vexa::HeartBeatV1Packet(7, 3)), ec).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Consigner = VEXA").size(), 1u);
  EXPECT_TRUE(processor.Unpack(0, vexa::Serialize(vexa::HeartBeatV1Packet(99, 4)), ec).empty());
  EXPECT_FALSE(ec) << "lenient by default";
  EXPECT_EQ(testsupport::GrepOwnLog("[7] Receive wrong conv heart beat: `conv = 99, seq_num = 4").size(), 1u);
  processor.SetValidityCheckPolicy(IProcessor::kStrict);
  EXPECT_TRUE(processor.Unpack(0, vexa::Serialize(vexa::HeartBeatV1Packet(99, 4)), ec).empty());
  EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kIllegalPacket));
  for (size_t n : {0, 3, 15, 17, 40}) {
    std::error_code e;
    EXPECT_TRUE(processor.Unpack(0, Bytes(n, 0x5A), e).empty()) << n;
    EXPECT_EQ(e, vexa::make_error_code(vexa::Errc::kIllegalPacket)) << n;
  }
}

TEST(HeartBeatProcessor, NoHeartBeatPortGives22EitherWay) {
  vexa::PortList ports{MakePort(4, "VEXA", "VEXA")};
  for (auto policy : {IProcessor::kLenient, IProcessor::kStrict}) {
    vexa::HeartBeatV1PacketProcessor processor(ports);
    processor.SetValidityCheckPolicy(policy);
    std::error_code ec;
    EXPECT_TRUE(processor.Unpack(0, vexa::Serialize(vexa::HeartBeatV1Packet(7, 1)), ec).empty());
    EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kUnknownUdcPortId));
  }
  EXPECT_EQ(testsupport::GrepOwnLog("Heart beat line id is not found, drop heart beat ").size(), 2u);
}

TEST(PrivateProcessor, OnePairEvenForNothing) {
  vexa::PrivateChannelProcessor processor(12);
  std::error_code ec = vexa::make_error_code(vexa::Errc::kUnknownError);
  const Pairs pairs = processor.Unpack(3, {}, ec);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, 12u);
  EXPECT_TRUE(pairs[0].second.empty());
  EXPECT_EQ(ec, vexa::make_error_code(vexa::Errc::kUnknownError));
  EXPECT_EQ(processor.Pack(99, ProcBytes("raw")), ProcBytes("raw"));
  EXPECT_EQ(processor.GetName(), "PrivateChannelProcessor");
}

}  // namespace
