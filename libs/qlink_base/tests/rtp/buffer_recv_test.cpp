// Receive window, ordering, giving up on incomplete frames, H.264 gathering
// and resynchronisation after a sender restart.
#include <gtest/gtest.h>

#include "buffer_support.h"
#include "../utils/log_capture.h"

using namespace rtpbuf;

namespace {

class Receive : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    ASSERT_EQ(h.buf->initBuffer(0x4242, 111, "opus"), 0);
  }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }

  std::vector<uint16_t> Delivered() const {
    std::vector<uint16_t> out;
    for (const Received& r : h.recv) out.push_back(TagOf(r));
    return out;
  }
  // Lines at a level containing text.
  int Logged(int level, const std::string& text) const {
    int n = 0;
    for (const auto& l : qlinktest::Captured())
      if (l.level == level && l.text.find(text) != std::string::npos) ++n;
    return n;
  }

  Harness h;
};

TEST_F(Receive, FirstPacketOpensTheWindow) {
  EXPECT_EQ(FeedTagged(*h.buf, 1000, 90000), 1);
  const auto ev = h.EventsOf(rtp::RTP_EVENT_BEGIN);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].Message(), " begin seq:1000 ts:90000");
  EXPECT_EQ(ev[0].data["ssrc"].asUInt(), 0x4242u);
  EXPECT_EQ(h.buf->rcv_seq, 1000);
  EXPECT_EQ(h.buf->end_seq, 1001);
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1000}));
  EXPECT_EQ(h.recv[0].ctx.ts, 90000u);
  EXPECT_EQ(h.recv[0].ctx.frameType, 0);
  // The first packet fixed the source.
  EXPECT_EQ(h.buf->remoteIp, kIp);
  EXPECT_EQ(h.buf->remoteRtpPort, kPort);
}

TEST_F(Receive, LatePacketIsOrderedBeforeTheHeldOne) {
  FeedTagged(*h.buf, 1000, 5);
  FeedTagged(*h.buf, 1002, 5);
  EXPECT_EQ(Logged(nub::LOG_INFO, "disorder. seq:(1000|1002|1003] ts:5 cur_ts:5"), 1);
  EXPECT_EQ(h.buf->pkg_size, 1);
  EXPECT_EQ(h.buf->nackSet.count(1001), 1u);
  FeedTagged(*h.buf, 1001, 5);
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1000, 1001, 1002}));
  EXPECT_EQ(h.buf->rcv_seq, 1002);
  EXPECT_EQ(h.buf->pkg_size, 0);
  EXPECT_FALSE(h.buf->packets[1002].used);
  EXPECT_EQ(h.buf->packets[1002].capacity, 0) << "held storage is freed once delivered";
  EXPECT_TRUE(h.events.size() == 1u) << "only the begin event";
}

TEST_F(Receive, FramesWithNewTimestampsFinishTheOldBucket) {
  FeedTagged(*h.buf, 1, 100);
  FeedTagged(*h.buf, 2, 100);
  FeedTagged(*h.buf, 4, 200);
  FeedTagged(*h.buf, 5, 300);
  EXPECT_EQ(h.buf->_buckets.size(), 3u);
  FeedTagged(*h.buf, 3, 200);
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(h.buf->cur_ts, 300u);
  EXPECT_EQ(h.buf->_buckets.size(), 1u);
  EXPECT_TRUE(h.EventsOf(rtp::RTP_EVENT_INTERNAL).empty());
}

struct RangeCase {
  const char* name;
  int offset;  // from end_seq when ahead, back from rcv_seq when negative
  bool accepted;
  bool outOfRange;
  int infoExpired;
  int warnExpired;
};

// The case's name in GoogleTest's listing.

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ReceiveRange : public Receive, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ReceiveRange, WindowDecides) {
  const RangeCase& c = GetParam();
  FeedTagged(*h.buf, 1000, 5);  // rcv_seq 1000, end_seq 1001
  const uint16_t seq = static_cast<uint16_t>(c.offset >= 0 ? 1001 + c.offset : 1000 + c.offset);
  EXPECT_EQ(FeedTagged(*h.buf, seq, 6), 1);
  EXPECT_EQ(h.buf->end_seq, c.accepted ? static_cast<uint16_t>(seq + 1) : 1001);
  EXPECT_EQ(h.buf->packets[seq].used, c.accepted && c.offset > 0);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_OUT_OF_RANGE).size(), c.outOfRange ? 1u : 0u);
  if (c.outOfRange) {
    EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_OUT_OF_RANGE)[0].Message().rfind(
                  "recv out of range seq:" + std::to_string(seq) + "\n----------------- Buffer Dump BEGIN", 0),
              0u);
  }
  const std::string expired = "discard expired seq:" + std::to_string(seq) + " delay offset:";
  EXPECT_EQ(Logged(nub::LOG_INFO, expired), c.infoExpired);
  EXPECT_EQ(Logged(nub::LOG_WARN, expired), c.warnExpired);
  if (c.accepted && c.offset > 0) {
    // The gap is requested.
    EXPECT_EQ(h.buf->nackSet.size(), static_cast<size_t>(c.offset));
    EXPECT_TRUE(h.buf->nackRun);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, ReceiveRange,
    ::testing::Values(RangeCase{"next", 0, true, false, 0, 0}, RangeCase{"ahead_2000", 2000, true, false, 0, 0},
                      RangeCase{"ahead_2001", 2001, false, true, 0, 0},
                      RangeCase{"behind_1500", -1500, false, false, 1, 0},
                      RangeCase{"behind_1501", -1501, false, false, 1, 1},
                      RangeCase{"behind_2000", -2000, false, false, 1, 1},
                      RangeCase{"behind_2001", -2001, false, true, 0, 0}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

TEST_F(Receive, DuplicatesAreDiscarded) {
  FeedTagged(*h.buf, 1000, 5);
  FeedTagged(*h.buf, 1002, 5);
  FeedTagged(*h.buf, 1002, 5);
  EXPECT_EQ(Logged(nub::LOG_INFO, "discard duplicate seq:1002"), 1);
  EXPECT_EQ(h.buf->pkg_size, 1);
  EXPECT_EQ(h.buf->_buckets.at(5)->count, 1u);
  // A duplicate of a delivered packet is expired.
  FeedTagged(*h.buf, 1000, 5);
  EXPECT_EQ(Logged(nub::LOG_INFO, "discard expired seq:1000 delay offset:0"), 1);
  FeedTagged(*h.buf, 1001, 5);
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1000, 1001, 1002}));
}

TEST_F(Receive, IncompleteFrameWaitsForItsAge) {
  FeedTagged(*h.buf, 1, 100);
  FeedTagged(*h.buf, 3, 100);  // 2 is missing
  FeedTagged(*h.buf, 4, 200);
  h.now += 200;
  FeedTagged(*h.buf, 5, 200);
  EXPECT_TRUE(h.EventsOf(rtp::RTP_EVENT_DISCARD_BUCKET).empty());
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1}));
  h.now += 1;
  FeedTagged(*h.buf, 6, 200);
  const auto ev = h.EventsOf(rtp::RTP_EVENT_DISCARD_BUCKET);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].data["discard_bucket"].asUInt(), 100u);
  EXPECT_TRUE(h.EventsOf(rtp::RTP_EVENT_JUMP).empty());
  EXPECT_EQ(Logged(nub::LOG_ERROR, "discard packet seq(no recv):2"), 1);
  // The rest of the incomplete frame still reached the unpacker; the next
  // frame follows with the next packet.
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1, 3}));
  FeedTagged(*h.buf, 7, 300);
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1, 3, 4, 5, 6, 7}));
}

TEST_F(Receive, NineBucketsGiveUpAtOnce) {
  FeedTagged(*h.buf, 1, 100);
  FeedTagged(*h.buf, 3, 100);
  for (uint16_t i = 0; i < 7; ++i) FeedTagged(*h.buf, static_cast<uint16_t>(4 + i), 200 + 100 * i);
  EXPECT_EQ(h.buf->_buckets.size(), 8u);
  EXPECT_TRUE(h.EventsOf(rtp::RTP_EVENT_DISCARD_BUCKET).empty());
  FeedTagged(*h.buf, 11, 900);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_DISCARD_BUCKET).size(), 1u);
  EXPECT_EQ(h.buf->cur_ts, 200u);
}

TEST_F(Receive, JumpOverLostPacketsIsReported) {
  FeedTagged(*h.buf, 8, 100);
  FeedTagged(*h.buf, 9, 100);
  FeedTagged(*h.buf, 13, 300);  // 10 to 12 lost
  h.now += 201;
  FeedTagged(*h.buf, 14, 300);
  const auto jump = h.EventsOf(rtp::RTP_EVENT_JUMP);
  ASSERT_EQ(jump.size(), 1u);
  EXPECT_EQ(jump[0].data["discard_seq"].asInt(), 10);
  EXPECT_EQ(jump[0].Message(), "jump pkg seq:(9,13) ts:100");
  // -201 comes before -202.
  ASSERT_GE(h.events.size(), 3u);
  EXPECT_EQ(h.events[h.events.size() - 2].code, rtp::RTP_EVENT_JUMP);
  EXPECT_EQ(h.events.back().code, rtp::RTP_EVENT_DISCARD_BUCKET);
  EXPECT_EQ(h.events.back().data["discard_bucket"].asUInt(), 100u);
  EXPECT_EQ(h.buf->rcv_seq, 12);
  EXPECT_EQ(h.buf->cur_ts, 300u);
  FeedTagged(*h.buf, 15, 300);
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{8, 9, 13, 14, 15}));
}

TEST_F(Receive, MissingCurrentBucketGivesNothingUp) {
  FeedTagged(*h.buf, 1, 100);
  FeedTagged(*h.buf, 3, 200);
  h.buf->_buckets.erase(100);
  h.now += 1000;
  FeedTagged(*h.buf, 4, 300);
  const auto internal = h.EventsOf(rtp::RTP_EVENT_INTERNAL);
  ASSERT_FALSE(internal.empty());
  EXPECT_EQ(internal.back().Message().rfind("err:_buckets[_cur_ts]=0. ", 0), 0u);
  EXPECT_TRUE(h.EventsOf(rtp::RTP_EVENT_DISCARD_BUCKET).empty());
  EXPECT_EQ(h.buf->rcv_seq, 1);
  EXPECT_EQ(h.buf->pkg_size, 2);
}

TEST_F(Receive, SenderRestartReopensTheWindow) {
  FeedTagged(*h.buf, 1000, 100);
  FeedTagged(*h.buf, 1001, 200);
  for (uint16_t s : {6001, 6002}) FeedTagged(*h.buf, s, 9000);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_OUT_OF_RANGE).size(), 2u);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_BEGIN).size(), 1u);
  FeedTagged(*h.buf, 6003, 9000);
  const auto begin = h.EventsOf(rtp::RTP_EVENT_BEGIN);
  ASSERT_EQ(begin.size(), 2u);
  EXPECT_EQ(begin[1].Message(), " begin seq:6003 ts:9000");
  EXPECT_EQ(h.buf->rcv_seq, 6003);
  EXPECT_EQ(h.buf->end_seq, 6004);
  for (uint16_t s = 6004; s < 6008; ++s) FeedTagged(*h.buf, s, 9000 + s);
  EXPECT_EQ(Delivered(), (std::vector<uint16_t>{1000, 1001, 6003, 6004, 6005, 6006, 6007}));
  EXPECT_TRUE(h.buf->nackSet.empty());
}

TEST_F(Receive, ScatteredOutOfRangePacketsDoNotReopen) {
  FeedTagged(*h.buf, 1000, 100);
  for (uint16_t s : {6001, 6003, 6004, 40000, 40001, 6005}) FeedTagged(*h.buf, s, 9000);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_OUT_OF_RANGE).size(), 6u);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_BEGIN).size(), 1u);
  EXPECT_EQ(h.buf->end_seq, 1001);
  // An accepted packet in between breaks a run.
  FeedTagged(*h.buf, 7000, 1);
  FeedTagged(*h.buf, 7001, 1);
  FeedTagged(*h.buf, 1001, 100);
  FeedTagged(*h.buf, 7002, 1);
  EXPECT_EQ(h.EventsOf(rtp::RTP_EVENT_BEGIN).size(), 1u);
}

// H.264 access units are gathered into one Annex B frame.
class ReceiveH264 : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(h.buf->initBuffer(0x264, 96, "H264"), 0); }
  Harness h;
};

std::vector<uint8_t> Annexb(const std::vector<std::vector<uint8_t>>& units) {
  std::vector<uint8_t> out;
  for (const auto& u : units) {
    out.insert(out.end(), {0, 0, 0, 1});
    out.insert(out.end(), u.begin(), u.end());
  }
  return out;
}

TEST_F(ReceiveH264, AccessUnitLeavesAsOneFrame) {
  const std::vector<uint8_t> sps = {0x67, 0x42, 0x00, 0x1f};
  const std::vector<uint8_t> pps = {0x68, 0xce, 0x38, 0x80};
  const std::vector<uint8_t> idr1 = {0x65, 0x88, 0x84, 0x01};
  const std::vector<uint8_t> idr2 = {0x65, 0x88, 0x84, 0x02};
  const std::vector<uint8_t> p = {0x41, 0x9a, 0x02};
  Feed(*h.buf, 1, 1, sps, 96);
  Feed(*h.buf, 2, 1, pps, 96);
  Feed(*h.buf, 3, 1, idr1, 96);
  Feed(*h.buf, 4, 1, idr2, 96, true);
  Feed(*h.buf, 5, 2, p, 96, true);
  ASSERT_EQ(h.recv.size(), 3u);
  EXPECT_EQ(h.recv[0].bytes, Annexb({sps}));
  EXPECT_EQ(h.recv[0].ctx.frameType, 7);
  EXPECT_EQ(h.recv[1].bytes, Annexb({pps}));
  EXPECT_EQ(h.recv[1].ctx.frameType, 8);
  EXPECT_EQ(h.recv[2].bytes, Annexb({idr1, idr2}));
  EXPECT_EQ(h.recv[2].ctx.frameType, 5);
  EXPECT_EQ(h.recv[2].ctx.ts, 1u);
  EXPECT_EQ(h.recv[2].ctx.ssrc, 0x264u);
  EXPECT_EQ(h.recv[2].ctx.mimetype, "H264");
  // The P frame leaves when a unit of another timestamp arrives.
  Feed(*h.buf, 6, 3, p, 96, true);
  ASSERT_EQ(h.recv.size(), 4u);
  EXPECT_EQ(h.recv[3].bytes, Annexb({p}));
  EXPECT_EQ(h.recv[3].ctx.frameType, 0);
  EXPECT_EQ(h.recv[3].ctx.ts, 2u);
}

TEST_F(ReceiveH264, OversizedFrameIsDroppedWithAnEvent) {
  h.buf->frameMax = 4096;
  std::vector<uint8_t> big(1000, 0x11);
  big[0] = 0x41;
  for (uint16_t s = 1; s <= 6; ++s) Feed(*h.buf, s, 1, big, 96);
  const auto ev = h.EventsOf(rtp::RTP_EVENT_NO_MEMORY);
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev[0].Message().rfind("malloc fail. buffer size:", 0), 0u);
  EXPECT_LE(h.buf->frameCap, 4096);
  // Gathering starts again with the next unit.
  Feed(*h.buf, 7, 2, {0x41, 0x01}, 96);
  Feed(*h.buf, 8, 3, {0x41, 0x02}, 96);
  ASSERT_FALSE(h.recv.empty());
  EXPECT_EQ(h.recv.back().bytes, Annexb({{0x41, 0x01}}));
}

}  // namespace
