// NACK generation on the receive side, key-frame requests both ways, the
// report timer and the checks on incoming RTCP.
#include <gtest/gtest.h>

#include <algorithm>

#include "buffer_support.h"
#include "../utils/log_capture.h"
#include "testsupport/param_names.h"

using namespace rtpbuf;

namespace {

typedef std::vector<std::pair<uint16_t, uint16_t>> Items;

class Feedback : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(h.buf->initBuffer(0x4242, 111, "opus"), 0); }

  // One NACK pass as the io loop runs it, the clock moving along.
  void Step(int ms) {
    h.now += static_cast<uint64_t>(ms);
    RunTimers(ms);
  }
  std::vector<Items> NackPackets() const {
    std::vector<Items> out;
    for (const Sent& s : h.Rtcp()) {
      RtcpReader r;
      r.Read(s.bytes);
      if (!r.nack.empty()) out.push_back(r.nack);
    }
    return out;
  }

  Harness h;
};

struct NackCase {
  const char* name;
  std::vector<uint16_t> received;
  std::vector<Items> expected;  // items of the first pass
};

// The case's name in GoogleTest's listing.

void PrintTo(const NackCase& c, std::ostream* os) { *os << c.name; }

class NackItems : public Feedback, public ::testing::WithParamInterface<NackCase> {};

TEST_P(NackItems, FirstPassAsksForTheGaps) {
  for (uint16_t s : GetParam().received) FeedTagged(*h.buf, s, 1);
  EXPECT_TRUE(h.buf->nackRun);
  Step(5);
  const auto packets = NackPackets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0], GetParam().expected[0]);
  // Media SSRC of the request is the stream's.
  RtcpReader r;
  r.Read(h.Rtcp()[0].bytes);
  ASSERT_EQ(r.types.size(), 1u);
  EXPECT_EQ(r.types[0], static_cast<uint32_t>(RTCP_RTPFB | (RTCP_RTPFB_NACK << 8)));
}

std::vector<uint16_t> Spaced(uint16_t first, int count, int step) {
  std::vector<uint16_t> out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<uint16_t>(first + i * step));
  return out;
}

std::vector<uint16_t> Except(uint16_t first, uint16_t last, const std::vector<uint16_t>& missing) {
  std::vector<uint16_t> out;
  for (uint16_t s = first;; s = static_cast<uint16_t>(s + 1)) {
    if (std::find(missing.begin(), missing.end(), s) == missing.end()) out.push_back(s);
    if (s == last) break;
  }
  return out;
}

Items SpacedItems() {
  Items out;
  for (int i = 0; i < 15; ++i) out.push_back({static_cast<uint16_t>(1 + i * 17), 0});
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, NackItems,
    ::testing::Values(NackCase{"bitmask", Except(9, 31, {10, 11, 13, 30}), {{{10, 5}, {30, 0}}}},
                      NackCase{"wrap", {65533, 2}, {{{65534, 7}}}},
                      NackCase{"fifteen_items", Except(0, 17 * 19 + 2, Spaced(1, 20, 17)), {SpacedItems()}}),
    [](const ::testing::TestParamInfo<NackCase>& i) { return std::string(i.param.name); });

TEST_F(Feedback, GapFilledBeforeThePassSendsNothing) {
  FeedTagged(*h.buf, 1, 1);
  FeedTagged(*h.buf, 3, 1);
  FeedTagged(*h.buf, 2, 1);
  ASSERT_TRUE(h.buf->nackRun);
  Step(5);
  EXPECT_TRUE(h.Rtcp().empty());
  EXPECT_FALSE(h.buf->nackRun);
  EXPECT_FALSE(h.buf->armed());
  EXPECT_TRUE(h.buf->nackSet.empty());
}

TEST_F(Feedback, LostNumberIsAskedThreeTimesThenDropped) {
  FeedTagged(*h.buf, 1, 1);
  FeedTagged(*h.buf, 3, 1);
  std::vector<uint64_t> askedAt;
  for (int i = 0; i < 40; ++i) {
    const size_t before = NackPackets().size();
    Step(5);
    if (NackPackets().size() > before) askedAt.push_back(h.now);
  }
  ASSERT_EQ(askedAt.size(), 3u);
  for (const Items& items : NackPackets()) EXPECT_EQ(items, (Items{{2, 0}}));
  EXPECT_GE(askedAt[1] - askedAt[0], 20u);
  EXPECT_LE(askedAt[1] - askedAt[0], 25u);
  EXPECT_GE(askedAt[2] - askedAt[1], 20u);
  EXPECT_TRUE(h.buf->nackSet.empty());
  EXPECT_FALSE(h.buf->nackRun);
}

TEST_F(Feedback, SpacedNumbersLeaveAfterThreeTries) {
  for (uint16_t s : Except(0, 17 * 19 + 2, Spaced(1, 20, 17))) FeedTagged(*h.buf, s, 1);
  for (int i = 0; i < 40; ++i) Step(5);
  const auto packets = NackPackets();
  ASSERT_EQ(packets.size(), 3u);
  for (const Items& items : packets) EXPECT_EQ(items, SpacedItems());
  EXPECT_TRUE(h.buf->nackSet.empty());
}

TEST_F(Feedback, DisabledNackRequestsNothing) {
  h.buf->enableNack(false);
  FeedTagged(*h.buf, 1, 1);
  FeedTagged(*h.buf, 5, 1);
  EXPECT_TRUE(h.buf->nackSet.empty());
  EXPECT_FALSE(h.buf->nackRun);
  Step(5);
  EXPECT_TRUE(h.Rtcp().empty());
}

struct KeyFrameCase {
  const char* name;
  int format;
  std::vector<uint8_t> fci;
  bool raised;
};

// The case's name in GoogleTest's listing.

void PrintTo(const KeyFrameCase& c, std::ostream* os) { *os << c.name; }

class KeyFrameRequest : public Feedback, public ::testing::WithParamInterface<KeyFrameCase> {};

TEST_P(KeyFrameRequest, RaisesOnlyForPliAndFir) {
  h.buf->remoteIp = kIp;
  InputRtcp(*h.buf, PsfbPacket(GetParam().format, 1234, GetParam().fci));
  const auto ev = h.EventsOf(rtp::RTP_EVENT_KEYFRAME_REQUEST);
  if (!GetParam().raised) {
    EXPECT_TRUE(h.events.empty());
    return;
  }
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].data["onrtcp_ssrc"].asUInt(), 1234u);
  EXPECT_EQ(ev[0].data["onrtcp_type"].asInt(), GetParam().format);
  EXPECT_EQ(ev[0].data["ssrc"].asUInt(), 0x4242u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, KeyFrameRequest,
    ::testing::Values(KeyFrameCase{"pli", 1, {}, true}, KeyFrameCase{"fir", 4, {0, 0, 0x12, 0x34, 7, 0, 0, 0}, true},
                      KeyFrameCase{"remb", 15, {'R', 'E', 'M', 'B', 1, 0x04, 0, 0, 0, 0, 0x04, 0xD2}, false},
                      KeyFrameCase{"sli", 2, {0, 0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<KeyFrameCase>& i) { return std::string(i.param.name); });

TEST_F(Feedback, FirSequenceAdvancesOnlyWhenSent) {
  // Hook results in turn; -1 takes everything.
  const std::vector<int> results = {-1, -1, 0, -1};
  for (int r : results) {
    h.sendResult = r;
    EXPECT_EQ(h.buf->outputFir(), r < 0);
  }
  std::vector<uint8_t> seqs;
  for (const Sent& s : h.Rtcp()) {
    RtcpReader reader;
    reader.Read(s.bytes);
    seqs.insert(seqs.end(), reader.firSeqs.begin(), reader.firSeqs.end());
  }
  EXPECT_EQ(seqs, (std::vector<uint8_t>{1, 2, 3, 3}));
  EXPECT_EQ(h.buf->fir_count, 4);
  h.sendResult = -1;
  EXPECT_TRUE(h.buf->outputPli());
  RtcpReader reader;
  reader.Read(h.Rtcp().back().bytes);
  ASSERT_EQ(reader.types.size(), 1u);
  EXPECT_EQ(reader.types[0], static_cast<uint32_t>(RTCP_PSFB | (RTCP_PSFB_PLI << 8)));
}

struct ReportCase {
  bool send;
  int type;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << (c.send ? "sender" : "receiver") << " type " << c.type; }

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, LeaveEveryTenSeconds) {
  Harness h;
  ASSERT_EQ(GetParam().send ? h.buf->initBuffer(9, 111, "opus", 0) : h.buf->initBuffer(9, 111, "opus"), 0);
  std::vector<int> reportsAt;
  for (int ms = 100; ms <= 30000; ms += 100) {
    const size_t before = h.Rtcp().size();
    RunTimers(100);
    if (h.Rtcp().size() > before) reportsAt.push_back(ms);
  }
  EXPECT_EQ(reportsAt, (std::vector<int>{10000, 20000, 30000}));
  for (const Sent& s : h.Rtcp()) EXPECT_EQ(s.RtcpType(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Directions, Reports, ::testing::Values(ReportCase{true, 200}, ReportCase{false, 201}),
    testsupport::PrintedName());

TEST_F(Feedback, RtcpFromAnotherIpIsIgnored) {
  qlinktest::CaptureStore().clear();
  nub::Log::setLogCallback(qlinktest::CaptureA, "");
  h.buf->remoteIp = kIp;
  h.buf->remoteRtpPort = 5004;
  EXPECT_FALSE(InputRtcp(*h.buf, PsfbPacket(1, 1, {}), kIp + 1, 5005));
  EXPECT_TRUE(h.events.empty());
  EXPECT_EQ(h.buf->remoteRtcpPort, 0);
  bool warned = false;
  for (const auto& l : qlinktest::Captured())
    if (l.level == nub::LOG_WARN && l.text.find("unknow rtcp remote ip:") != std::string::npos) warned = true;
  EXPECT_TRUE(warned);
  nub::Log::setLogCallback(nullptr, "");

  // The first datagram from the right address, on any port, sets the RTCP port once.
  InputRtcp(*h.buf, PsfbPacket(1, 1, {}), kIp, 6100);
  EXPECT_EQ(h.buf->remoteRtcpPort, 6100);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_KEYFRAME_REQUEST).size(), 1u);
  InputRtcp(*h.buf, PsfbPacket(1, 1, {}), kIp, 6200);
  EXPECT_EQ(h.buf->remoteRtcpPort, 6100);
  h.buf->outputPli();
  rtp::RtpBufferCtx ctx;
  h.buf->getContext(ctx);
  EXPECT_EQ(ctx.rtcpPort, 6100);
}

}  // namespace
