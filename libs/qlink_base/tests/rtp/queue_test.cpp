// The reorder queue on its own, and the demuxer in front of it: ordering,
// waiting for a missing packet, held jumps, refusals, and that every packet
// the queue drops goes back to its owner.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/deps/rtp/media_server/rtp_demuxer.h"
#include "base/deps/rtp/media_server/rtp_queue.h"
#include "buffer_support.h"
#include "testsupport/param_names.h"

namespace rtp_queue_cases {

// Packets owned by the test until the queue accepts them; the queue's
// free callback and the reader hand them back.
class Pool {
 public:
  ~Pool() {
    for (rtp_packet_t* p : live_) free(p);
  }
  rtp_packet_t* Make(uint16_t seq, uint32_t ts) {
    rtp_packet_t* p = static_cast<rtp_packet_t*>(calloc(1, sizeof(rtp_packet_t)));
    p->rtp.v = 2;
    p->rtp.seq = seq;
    p->timestamp = ts;
    live_.insert(p);
    return p;
  }
  void Release(rtp_packet_t* p) {
    live_.erase(p);
    free(p);
  }
  static void Free(void* param, rtp_packet_t* p) {
    Pool* pool = static_cast<Pool*>(param);
    pool->freed++;
    pool->Release(p);
  }
  size_t live() const { return live_.size(); }
  int freed = 0;

 private:
  std::set<rtp_packet_t*> live_;
};

struct Write {
  uint16_t seq;
  uint32_t ts;
  int result;
};

struct QueueCase {
  const char* what;
  int threshold;  // ms at 90 kHz
  std::vector<Write> writes;
  std::vector<uint16_t> read;  // what the reader gives after the writes
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.what; }

class RtpQueueOrder : public ::testing::TestWithParam<QueueCase> {};

TEST_P(RtpQueueOrder, ReadsInOrder) {
  const QueueCase& c = GetParam();
  Pool pool;
  rtp_queue_t* q = rtp_queue_create(c.threshold, 90000, &Pool::Free, &pool);
  ASSERT_NE(q, nullptr);
  std::vector<uint16_t> got;
  for (const Write& w : c.writes) {
    rtp_packet_t* p = pool.Make(w.seq, w.ts);
    const int r = rtp_queue_write(q, p);
    EXPECT_EQ(r, w.result) << "seq " << w.seq;
    if (r < 1) pool.Release(p);  // refused: still ours
  }
  while (rtp_packet_t* p = rtp_queue_read(q)) {
    got.push_back(static_cast<uint16_t>(p->rtp.seq));
    pool.Release(p);
  }
  EXPECT_EQ(got, c.read);
  EXPECT_EQ(rtp_queue_destroy(q), 0);
  EXPECT_EQ(pool.live(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtpQueueOrder,
    ::testing::Values(
        QueueCase{"in_order", 100, {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}}, {1, 2, 3}},
        QueueCase{"swapped", 100, {{1, 0, 1}, {3, 0, 1}, {2, 0, 1}}, {1, 2, 3}},
        // 100 ms at 90 kHz is 9000 ticks of span from the oldest waiting.
        QueueCase{"gap_below_threshold", 100, {{1, 0, 1}, {3, 3000, 1}, {4, 11999, 1}}, {1}},
        QueueCase{"gap_at_threshold", 100, {{1, 0, 1}, {3, 3000, 1}, {4, 12000, 1}}, {1, 3, 4}},
        QueueCase{"duplicate_queued", 100, {{1, 0, 1}, {3, 0, 1}, {3, 0, -1}, {2, 0, 1}}, {1, 2, 3}},
        QueueCase{"duplicate_last", 100, {{1, 0, 1}, {1, 0, -1}}, {1}},
        QueueCase{"far_behind_first", 100, {{1000, 0, 1}, {800, 0, -1}}, {1000}},
        QueueCase{"jump_held_until_fourth", 0, {{100, 0, 1}, {5000, 10, 1}, {5001, 20, 1}, {5002, 30, 1}}, {100}},
        QueueCase{"jump_released_by_fourth",
                  0,
                  {{100, 0, 1}, {5000, 10, 1}, {5001, 20, 1}, {5002, 30, 1}, {5003, 40, 1}},
                  {100, 5000, 5001, 5002, 5003}},
        QueueCase{
            "jump_run_broken", 0, {{100, 0, 1}, {5000, 10, 1}, {5001, 20, 1}, {7000, 30, 1}, {101, 40, 1}}, {100, 101}},
        QueueCase{"wraps", 100, {{65534, 0, 1}, {65535, 0, 1}, {1, 0, 1}, {0, 0, 1}}, {65534, 65535, 0, 1}}),
        testsupport::PrintedName());

TEST(RtpQueue, GapIsGivenUpOnceTheSpanReachesTheThreshold) {
  Pool pool;
  rtp_queue_t* q = rtp_queue_create(100, 90000, &Pool::Free, &pool);
  ASSERT_EQ(rtp_queue_write(q, pool.Make(1, 0)), 1);
  rtp_packet_t* p = rtp_queue_read(q);
  ASSERT_NE(p, nullptr);
  pool.Release(p);
  ASSERT_EQ(rtp_queue_write(q, pool.Make(3, 1000)), 1);
  EXPECT_EQ(rtp_queue_read(q), nullptr);
  ASSERT_EQ(rtp_queue_write(q, pool.Make(4, 9999)), 1);
  EXPECT_EQ(rtp_queue_read(q), nullptr) << "span 8999 ticks is under 100 ms";
  ASSERT_EQ(rtp_queue_write(q, pool.Make(5, 10000)), 1);
  p = rtp_queue_read(q);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->rtp.seq, 3u);
  pool.Release(p);
  // Given up on 2: it is now too late.
  rtp_packet_t* late = pool.Make(2, 500);
  EXPECT_EQ(rtp_queue_write(q, late), -1);
  pool.Release(late);
  rtp_queue_destroy(q);
  EXPECT_EQ(pool.freed, 2);  // 4 and 5, still queued
  EXPECT_EQ(pool.live(), 0u);
}

TEST(RtpQueue, FullRingRefusesWithoutTakingThePacket) {
  Pool pool;
  rtp_queue_t* q = rtp_queue_create(100, 90000, &Pool::Free, &pool);
  for (int i = 1; i <= 3000; i++) ASSERT_EQ(rtp_queue_write(q, pool.Make(static_cast<uint16_t>(i), 0)), 1) << i;
  rtp_packet_t* extra = pool.Make(3001, 0);
  EXPECT_EQ(rtp_queue_write(q, extra), -7);
  pool.Release(extra);
  // Still ordered after the growth steps.
  for (int i = 1; i <= 3000; i++) {
    rtp_packet_t* p = rtp_queue_read(q);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->rtp.seq, static_cast<uint32_t>(i));
    pool.Release(p);
  }
  rtp_queue_destroy(q);
  EXPECT_EQ(pool.live(), 0u);
}

TEST(RtpQueue, DestroyFreesHeldPackets) {
  Pool pool;
  rtp_queue_t* q = rtp_queue_create(0, 90000, &Pool::Free, &pool);
  ASSERT_EQ(rtp_queue_write(q, pool.Make(100, 0)), 1);
  ASSERT_EQ(rtp_queue_write(q, pool.Make(5000, 0)), 1);
  ASSERT_EQ(rtp_queue_write(q, pool.Make(5001, 0)), 1);
  EXPECT_EQ(rtp_queue_destroy(q), 0);
  EXPECT_EQ(pool.freed, 3);
  EXPECT_EQ(pool.live(), 0u);
}

// ---- demuxer

std::vector<uint8_t> RtpDatagram(uint16_t seq, uint32_t ts, const std::vector<uint8_t>& payload, bool marker = true) {
  return rtpbuf::Packet(seq, ts, payload, 96, marker, 0x0A0B0C0D);
}

struct FrameLog {
  std::vector<std::vector<uint8_t>> frames;
  static int Packet(void* param, const void* data, int bytes, uint32_t, int) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    static_cast<FrameLog*>(param)->frames.emplace_back(p, p + bytes);
    return 0;
  }
};

int Input(rtp_demuxer_t* d, const std::vector<uint8_t>& b) {
  return rtp_demuxer_input(d, b.data(), static_cast<int>(b.size()));
}

TEST(RtpDemuxer, FrequencyZeroMeans90kHz) {
  FrameLog log;
  rtp_demuxer_t* d = rtp_demuxer_create(100, 0, 96, "H264", &FrameLog::Packet, &log);
  ASSERT_NE(d, nullptr);
  // Single NAL units, one per frame; 2 is missing.
  EXPECT_EQ(Input(d, RtpDatagram(1, 0, {0x65, 1})), 0);
  EXPECT_EQ(Input(d, RtpDatagram(3, 3000, {0x41, 3})), 0);
  EXPECT_EQ(Input(d, RtpDatagram(4, 11999, {0x41, 4})), 0);
  // At 90 kHz, 8999 ticks are under 100 ms: only 1 has come out (it is
  // delivered once the next timestamp begins, or at once as a whole NAL).
  const size_t before = log.frames.size();
  EXPECT_LE(before, 1u);
  EXPECT_EQ(Input(d, RtpDatagram(5, 12000, {0x41, 5})), 0);
  EXPECT_GT(log.frames.size(), before) << "the span reached 100 ms at 90 kHz";
  EXPECT_EQ(rtp_demuxer_destroy(d), 0);
}

TEST(RtpDemuxer, RtcpGoesToTheSessionByItsSecondByte) {
  FrameLog log;
  rtp_demuxer_t* d = rtp_demuxer_create(100, 90000, 96, "H264", &FrameLog::Packet, &log);
  ASSERT_NE(d, nullptr);
  // Past the session's own probation, so the source is counted.
  for (uint16_t seq = 1; seq <= 4; ++seq) EXPECT_EQ(Input(d, RtpDatagram(seq, seq * 3000u, {0x41, 1})), 0);
  // An SR without report blocks from the stream's SSRC, NTP time 1.2.
  const std::vector<uint8_t> sr = {0x80, 200, 0, 6, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 1, 0, 0,
                                   0,    2,   0, 0, 0,    3,    0,    0,    0, 4, 0, 0, 0, 5};
  EXPECT_EQ(Input(d, sr), 200);
  // The session took the SR: the report block about that SSRC carries its
  // middle NTP bits as LSR.
  std::vector<uint8_t> report(1500);
  int n = 0;
  for (int i = 0; i < 2000 && n == 0; ++i) {
    n = rtp_demuxer_rtcp(d, report.data(), static_cast<int>(report.size()));
    if (n == 0) usleep(5000);
  }
  ASSERT_GE(n, 32);
  EXPECT_EQ(report[1], 201);       // RR
  EXPECT_EQ(report[0] & 0x1F, 1);  // one report block
  EXPECT_EQ(std::vector<uint8_t>(report.begin() + 8, report.begin() + 12), (std::vector<uint8_t>{10, 11, 12, 13}));
  EXPECT_EQ(std::vector<uint8_t>(report.begin() + 24, report.begin() + 28), (std::vector<uint8_t>{0, 1, 0, 0}));

  testing::internal::CaptureStdout();
  const std::vector<uint8_t> bye = {0x81, 203, 0, 1, 1, 2, 3, 4, 0, 0, 0, 0};
  EXPECT_EQ(Input(d, bye), 203);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("finished"), std::string::npos);
  EXPECT_EQ(rtp_demuxer_destroy(d), 0);
}

TEST(RtpDemuxer, BadDatagramsGetAResultAndLoseNothing) {
  FrameLog log;
  rtp_demuxer_t* d = rtp_demuxer_create(100, 90000, 96, "H264", &FrameLog::Packet, &log);
  ASSERT_NE(d, nullptr);
  const std::vector<uint8_t> tiny = {0x80, 96, 0, 1};
  EXPECT_EQ(Input(d, tiny), -22);
  EXPECT_EQ(rtp_demuxer_input(d, tiny.data(), 0), -22);
  std::vector<uint8_t> v1 = RtpDatagram(1, 0, {0x65, 1});
  v1[0] = 0x40;  // version 1
  EXPECT_EQ(Input(d, v1), -12);
  EXPECT_EQ(Input(d, RtpDatagram(1, 0, {0x65, 1})), 0);
  EXPECT_EQ(Input(d, RtpDatagram(1, 0, {0x65, 1})), -1);  // duplicate
  std::vector<uint8_t> big = RtpDatagram(2, 0, std::vector<uint8_t>(5000, 0x41));
  big[12] = 0x41;
  EXPECT_EQ(Input(d, big), 0);
  EXPECT_EQ(rtp_demuxer_destroy(d), 0);
  EXPECT_EQ(rtp_demuxer_destroy(nullptr), 0);
}

TEST(RtpDemuxer, WithoutFrameCallbackTheUnpackerResultComesBack) {
  rtp_demuxer_t* d = rtp_demuxer_create(100, 90000, 96, "H264", nullptr, nullptr);
  ASSERT_NE(d, nullptr);
  int r = Input(d, RtpDatagram(1, 0, {0x65, 1}));
  if (r == 0) r = Input(d, RtpDatagram(2, 3000, {0x65, 2}));
  EXPECT_EQ(r, -1);
  rtp_demuxer_destroy(d);
}

}  // namespace rtp_queue_cases
