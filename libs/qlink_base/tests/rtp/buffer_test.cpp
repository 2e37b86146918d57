// Stream buffer basics: context records, the dump, initialisation and the
// loss simulation switches.
#include <gtest/gtest.h>

#include "buffer_support.h"
#include "testsupport/param_names.h"

using namespace rtpbuf;

namespace {

struct PortCase {
  unsigned short rtp;
  unsigned short rtcp;
  unsigned short expected;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << "rtp " << c.rtp << " rtcp " << c.rtcp; }

class ContextPorts : public ::testing::TestWithParam<PortCase> {};

TEST_P(ContextPorts, RtcpPortFollowsTheRtpPortUntilKnown) {
  Harness h;
  ASSERT_EQ(h.buf->initBuffer(42, 111, "opus"), 0);
  h.buf->remoteIp = kIp;
  h.buf->remoteRtpPort = GetParam().rtp;
  h.buf->remoteRtcpPort = GetParam().rtcp;
  rtp::RtpBufferCtx ctx;
  h.buf->getContext(ctx);
  EXPECT_EQ(ctx.rtcpPort, GetParam().expected);
  EXPECT_EQ(ctx.rtpPort, GetParam().rtp);
  EXPECT_EQ(ctx.ip, kIp);
  EXPECT_EQ(ctx.ssrc, 42u);
  EXPECT_EQ(ctx.owner, &h);
  EXPECT_EQ(ctx.mimetype, "opus");
  // The send hook sees the same record, marked as RTCP when asked.
  const char byte = 1;
  h.buf->doSendCallback(&byte, 1, true);
  ASSERT_EQ(h.sent.size(), 1u);
  EXPECT_TRUE(h.sent[0].rtcp);
}

INSTANTIATE_TEST_SUITE_P(Ports, ContextPorts,
                         ::testing::Values(PortCase{5004, 0, 5005}, PortCase{0, 0, 0}, PortCase{5004, 7000, 7000},
                                           PortCase{65535, 0, 0}), testsupport::PrintedName());

TEST(RtpBufferDump, NewBufferShowsItsDefaults) {
  Harness h;
  const std::string d = h.buf->dump();
  for (const char* line : {"- capacity:4096\n", "- fir_count:1\n", "- useNack:1\n", "- nackRun:0\n",
                           "- sendFinish:0\n", "- order(0-recv | 1-send):0\n"})
    EXPECT_NE(d.find(line), std::string::npos) << line << " in " << d;
  // The remote line runs straight into the bucket count.
  EXPECT_NE(d.find("- remote: ip:0 port:[0|0]- buckets list:0\n"), std::string::npos) << d;
  EXPECT_EQ(d.find("\n----------------- Buffer Dump BEGIN -------\n"), 0u);
  EXPECT_NE(d.find("----------------- Buffer Dump END -------\n"), std::string::npos);

  ASSERT_EQ(h.buf->initBuffer(7, 111, "opus", 0), 0);
  const std::string s = h.buf->dump();
  for (const char* line : {"- snd_seq:0\n", "- end_seq:0\n", "- sendFinish:1\n", "- order(0-recv | 1-send):1\n",
                           "- ssrc:7\n", "- mimetype:opus\n"})
    EXPECT_NE(s.find(line), std::string::npos) << line << " in " << s;
}

TEST(RtpBufferDump, ListsEachBucketWithItsRange) {
  Harness h;
  ASSERT_EQ(h.buf->initBuffer(1, 111, "opus"), 0);
  FeedTagged(*h.buf, 10, 100);
  FeedTagged(*h.buf, 12, 200);
  FeedTagged(*h.buf, 13, 200);
  const std::string d = h.buf->dump();
  EXPECT_NE(d.find("- buckets list:2\n"), std::string::npos) << d;
  EXPECT_NE(d.find("--- bucket [1] ts:100 ptr:"), std::string::npos) << d;
  EXPECT_NE(d.find(" unhandle size:2 range:[12,13]\n"), std::string::npos) << d;
}

struct InitCase {
  bool send;
  const char* name;
  int pt;
  int result;
};

void PrintTo(const InitCase& c, std::ostream* os) {
  *os << (c.send ? "send " : "receive ") << (*c.name ? c.name : "unnamed") << " pt " << c.pt;
}

class InitBuffer : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitBuffer, UnknownEncodingLeavesNoSession) {
  Harness h;
  const InitCase& c = GetParam();
  const int r = c.send ? h.buf->initBuffer(5, c.pt, c.name, 0) : h.buf->initBuffer(5, c.pt, c.name);
  EXPECT_EQ(r, c.result);
  if (c.result == 0) {
    EXPECT_NE(h.buf->coder, nullptr);
    EXPECT_NE(h.buf->rtpCtx, nullptr);
    EXPECT_EQ(h.buf->order, c.send ? 1 : 0);
  } else {
    EXPECT_EQ(h.buf->coder, nullptr);
    EXPECT_EQ(h.buf->rtpCtx, nullptr);
    // A failed buffer still sends no report and takes no traffic without crashing.
    h.buf->outputReport();
    EXPECT_TRUE(h.sent.empty());
    EXPECT_TRUE(h.buf->inputRawStream(0, "abc", 3, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, InitBuffer,
                         ::testing::Values(InitCase{true, "NOPE", 96, -1}, InitCase{false, "NOPE", 96, -1},
                                           InitCase{true, "H264", 96, 0}, InitCase{false, "H264", 96, 0},
                                           InitCase{false, "", 8, 0}), testsupport::PrintedName());

TEST(RtpBufferSimulation, ReceiveDropsEveryFiftiethAcrossBuffers) {
  Harness a;
  Harness b;
  ASSERT_EQ(a.buf->initBuffer(1, 111, "opus"), 0);
  ASSERT_EQ(b.buf->initBuffer(2, 111, "opus"), 0);
  // Off: nothing dropped and nothing counted.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(FeedTagged(*a.buf, static_cast<uint16_t>(i), 1), 1);
  EXPECT_TRUE(a.buf->enableSimulation(2, 1));
  std::vector<int> dropped;
  for (int i = 0; i < 150; ++i) {
    Harness& h = (i % 2) ? b : a;
    const uint16_t seq = static_cast<uint16_t>(60 + i / 2 + (i % 2 ? 1000 : 0));
    if (FeedTagged(*h.buf, seq, 1) == 0) dropped.push_back(i + 1);
  }
  EXPECT_EQ(dropped, (std::vector<int>{50, 100, 150}));
  a.buf->enableSimulation(2, 0);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(FeedTagged(*a.buf, static_cast<uint16_t>(200 + i), 1), 1);
}

TEST(RtpBufferSimulation, UnknownTypeChangesNothing) {
  Harness h;
  const int send = rtp::s_EnableSendLost;
  const int recv = rtp::s_EnableRecvLost;
  EXPECT_TRUE(h.buf->enableSimulation(3, 1));
  EXPECT_EQ(rtp::s_EnableSendLost, send);
  EXPECT_EQ(rtp::s_EnableRecvLost, recv);
  EXPECT_TRUE(h.buf->enableSimulation(1, 1));
  EXPECT_EQ(rtp::s_EnableSendLost, 1);
  EXPECT_TRUE(h.buf->enableSimulation(1, 0));
  EXPECT_EQ(rtp::s_EnableSendLost, 0);
}

TEST(RtpBufferSource, PacketsFromAnotherSourceAreRefused) {
  Harness h;
  ASSERT_EQ(h.buf->initBuffer(1, 111, "opus"), 0);
  ASSERT_EQ(FeedTagged(*h.buf, 1, 1), 1);
  const std::vector<uint8_t> p = Packet(2, 1, Tag(2));
  EXPECT_EQ(h.buf->inputRtpPacket(2, reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()), 1, kIp,
                                  kPort + 2),
            -2);
  EXPECT_EQ(h.buf->inputRtpPacket(2, reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()), 1,
                                  kIp + 1, kPort),
            -2);
  EXPECT_EQ(h.recv.size(), 1u);
  EXPECT_EQ(h.buf->end_seq, 2);
  // An undecodable datagram is ignored.
  EXPECT_EQ(h.buf->inputRtpPacket(2, "\x80", 1, 1, kIp, kPort), 0);
  EXPECT_EQ(h.buf->end_seq, 2);
}

}  // namespace
