// Send ring, waiting packets and retransmission from NACKs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "buffer_support.h"
#include "../utils/log_capture.h"

using namespace rtpbuf;

namespace {

const unsigned int kSsrc = 0x5000;

class SendRing : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    ASSERT_EQ(h.buf->initBuffer(kSsrc, 111, "opus", 0), 0);
    h.buf->remoteIp = kIp;
    h.buf->remoteRtpPort = kPort;
  }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }

  // One frame small enough for one packet.
  void SendOne(uint32_t ts = 1) {
    const std::vector<char> frame(100, 'x');
    ASSERT_FALSE(h.buf->inputRawStream(0, frame.data(), static_cast<int>(frame.size()), ts));
  }
  void SendMany(int n) {
    for (int i = 0; i < n; ++i) SendOne(static_cast<uint32_t>(i));
  }
  std::vector<uint16_t> SentSeqs(size_t from = 0) const {
    std::vector<uint16_t> out;
    for (size_t i = from; i < h.sent.size(); ++i)
      if (!h.sent[i].rtcp) out.push_back(h.sent[i].Seq());
    return out;
  }
  void Nack(const std::vector<std::pair<uint16_t, uint16_t>>& items) {
    InputRtcp(*h.buf, NackPacket(kSsrc, items));
  }
  bool Logged(const std::string& text) const {
    for (const std::string& t : qlinktest::CapturedTexts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  Harness h;
};

TEST_F(SendRing, FrameOfThreePacketsIsSentInOrder) {
  const std::vector<char> frame(3000, 'f');
  ASSERT_FALSE(h.buf->inputRawStream(0, frame.data(), static_cast<int>(frame.size()), 90));
  EXPECT_EQ(SentSeqs(), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(h.buf->snd_seq, 3);
  EXPECT_EQ(h.buf->end_seq, 3);
  EXPECT_EQ(h.buf->pkg_size, 3);
  EXPECT_TRUE(h.buf->sendFinish);
  // Sent packets keep their bytes for retransmission.
  EXPECT_FALSE(h.buf->packets[1].used);
  EXPECT_EQ(h.buf->packets[1].seq, 1);
  EXPECT_EQ(std::vector<uint8_t>(h.buf->packets[1].data, h.buf->packets[1].data + h.buf->packets[1].size),
            h.sent[1].bytes);
}

TEST_F(SendRing, BusySocketKeepsPacketsWaitingUntilWritable) {
  h.sendResult = 0;
  SendMany(3);
  EXPECT_EQ(h.buf->snd_seq, 0);
  EXPECT_EQ(h.buf->end_seq, 3);
  EXPECT_FALSE(h.buf->sendFinish);
  EXPECT_TRUE(Logged("send queue full. retry after. seq:0"));
  h.sent.clear();
  h.sendResult = -1;
  EXPECT_TRUE(h.buf->outputRtpPacket(false));
  EXPECT_EQ(SentSeqs(), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_TRUE(h.buf->sendFinish);
}

TEST_F(SendRing, FullRingDropsTheOldestSixteenth) {
  h.sendResult = 0;
  SendMany(4096);
  EXPECT_TRUE(h.EventsOf(rtp::RTP_EVENT_DISCARD_UNSENT).empty());
  EXPECT_EQ(h.buf->pkg_size, 4096);
  SendOne(4096);
  const auto ev = h.EventsOf(rtp::RTP_EVENT_DISCARD_UNSENT);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].Message(), "discard unsend pkg, range:[0,4096] discard sum:256");
  EXPECT_EQ(ev[0].data["ssrc"].asUInt(), kSsrc);
  EXPECT_EQ(h.buf->snd_seq, 256);
  EXPECT_EQ(h.buf->end_seq, 4097);
  EXPECT_EQ(h.buf->pkg_size, 3841);
  EXPECT_TRUE(h.buf->packets[0].used);
  EXPECT_EQ(h.buf->packets[0].seq, 4096);
  EXPECT_FALSE(h.buf->packets[255].used);
  // The first packet handed over afterwards is 256; the dropped ones cannot be asked for.
  h.sent.clear();
  h.sendResult = -1;
  EXPECT_TRUE(h.buf->outputRtpPacket(false));
  ASSERT_FALSE(SentSeqs().empty());
  EXPECT_EQ(SentSeqs().front(), 256);
  EXPECT_EQ(SentSeqs().back(), 4096);
  h.sent.clear();
  Nack({{100, 0}});
  EXPECT_TRUE(SentSeqs().empty());
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_DISCARD_NACK).size(), 1u);
}

TEST_F(SendRing, NackResendsTheNamedPackets) {
  SendMany(200);
  h.sent.clear();
  Nack({{100, 5}});
  EXPECT_EQ(SentSeqs(), (std::vector<uint16_t>{100, 101, 103}));
  EXPECT_TRUE(Logged("handle nack: 100|5 "));
  EXPECT_TRUE(h.buf->querySet.empty());
  // Resent bytes are the packet as first sent.
  EXPECT_EQ(h.sent[0].bytes.size(), 112u);
  EXPECT_TRUE(h.EventsOf(rtp::RTP_EVENT_DISCARD_NACK).empty());
}

struct UnservedCase {
  const char* name;
  int produced;
  uint16_t asked;
  bool servedLater;  // the next packet made makes it available
};

// The case's name in GoogleTest's listing.

void PrintTo(const UnservedCase& c, std::ostream* os) { *os << c.name; }

class UnservedNack : public SendRing, public ::testing::WithParamInterface<UnservedCase> {};

TEST_P(UnservedNack, RaisesAndStaysPending) {
  SendMany(GetParam().produced);
  h.sent.clear();
  Nack({{GetParam().asked, 0}});
  EXPECT_TRUE(SentSeqs().empty());
  const auto ev = h.EventsOf(rtp::RTP_EVENT_DISCARD_NACK);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].Message(), "discard not send nack. size:1");
  EXPECT_EQ(h.buf->querySet, (std::set<unsigned short>{GetParam().asked}));
  // Looked up again at the next send.
  h.sent.clear();
  SendOne();
  if (GetParam().servedLater) {
    EXPECT_EQ(SentSeqs(), (std::vector<uint16_t>{GetParam().asked, GetParam().asked}));
    EXPECT_TRUE(h.buf->querySet.empty());
  } else {
    EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_DISCARD_NACK).size(), 2u);
    EXPECT_EQ(h.buf->querySet.count(GetParam().asked), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, UnservedNack,
                         ::testing::Values(UnservedCase{"next_number", 10, 10, true},
                                           UnservedCase{"overwritten", 5000, 500, false},
                                           UnservedCase{"never_made", 10, 40000, false},
                                           UnservedCase{"oldest_gone", 4200, 103, false}),
                         [](const ::testing::TestParamInfo<UnservedCase>& i) { return std::string(i.param.name); });

TEST_F(SendRing, TooManyPendingAreDroppedBeforeNewOnes) {
  SendMany(5000);
  // 150 numbers no longer held stay pending.
  std::vector<std::pair<uint16_t, uint16_t>> old;
  for (uint16_t n = 0; n < 150; ++n) old.push_back({n, 0});
  Nack(old);
  ASSERT_EQ(h.buf->querySet.size(), 150u);
  h.events.clear();
  h.sent.clear();
  std::vector<std::pair<uint16_t, uint16_t>> fresh;
  for (uint16_t n = 4900; n < 4960; ++n) fresh.push_back({n, 0});
  Nack(fresh);
  const auto ev = h.EventsOf(rtp::RTP_EVENT_DISCARD_NACK);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].Message(), "discard not send nack. size:150");
  EXPECT_EQ(SentSeqs().size(), 60u);
  EXPECT_EQ(SentSeqs().front(), 4900);
  EXPECT_TRUE(h.buf->querySet.empty());
}

TEST_F(SendRing, RefusedResendWaitsForTheNextCall) {
  SendMany(20);
  h.sent.clear();
  h.sendResult = 3;
  Nack({{5, 0}, {9, 0}});
  EXPECT_EQ(h.buf->querySet, (std::set<unsigned short>{5, 9}));
  EXPECT_TRUE(Logged("resend rtp fail. seq:5 size:112 send:3"));
  h.sent.clear();
  h.sendResult = -1;
  EXPECT_TRUE(h.buf->outputRtpPacket(false));
  EXPECT_EQ(SentSeqs(), (std::vector<uint16_t>{5, 9}));
  EXPECT_TRUE(h.buf->querySet.empty());
}

TEST_F(SendRing, SimulatedSendLossIsAnsweredFromTheRing) {
  h.buf->enableSimulation(1, 1);
  SendMany(120);
  h.buf->enableSimulation(1, 0);
  std::vector<uint16_t> seqs = SentSeqs();
  EXPECT_EQ(seqs.size(), 118u);
  for (uint16_t lost : {49, 99}) EXPECT_EQ(std::count(seqs.begin(), seqs.end(), lost), 0) << lost;
  EXPECT_TRUE(h.buf->sendFinish);
  EXPECT_EQ(h.buf->snd_seq, 120);
  h.sent.clear();
  Nack({{49, 0}});
  EXPECT_EQ(SentSeqs(), (std::vector<uint16_t>{49}));
}

TEST_F(SendRing, SlotHoldingAnotherNumberIsNeverResent) {
  SendMany(20);
  h.sent.clear();
  h.buf->packets[7].seq = 4103;  // as if the slot had been reused
  Nack({{7, 0}});
  EXPECT_TRUE(SentSeqs().empty());
  const auto internal = h.EventsOf(rtp::RTP_EVENT_INTERNAL);
  ASSERT_EQ(internal.size(), 1u);
  EXPECT_EQ(internal[0].Message().rfind("getPacket happen unmatch. find:7 real:4103\n", 0), 0u);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_DISCARD_NACK).size(), 1u);
  EXPECT_EQ(h.buf->querySet.count(7), 1u);
}

TEST_F(SendRing, DisabledNackAnswersNothing) {
  SendMany(10);
  h.sent.clear();
  h.buf->enableNack(false);
  Nack({{3, 0}});
  EXPECT_TRUE(h.sent.empty());
  EXPECT_TRUE(h.buf->querySet.empty());
  EXPECT_TRUE(Logged("use nack:false"));
}

}  // namespace
