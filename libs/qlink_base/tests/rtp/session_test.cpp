// Sources, member lists and the session's receive statistics.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/deps/rtp/media_server/rtp_member.h"
#include "base/deps/rtp/media_server/rtp_packet.h"
#include "base/deps/rtp/media_server/rtp_session.h"
#include "testsupport/param_names.h"

namespace rtp_session_cases {

constexpr uint32_t kSelf = 0x01020304;
constexpr uint32_t kPeer = 0x0A0B0C0D;

std::vector<uint8_t> Packet(uint16_t seq, uint32_t ts = 0, uint32_t ssrc = kPeer, int payload = 10) {
  std::vector<uint8_t> p(12 + payload, 0x33);
  p[0] = 0x80;
  p[1] = 96;
  p[2] = static_cast<uint8_t>(seq >> 8);
  p[3] = static_cast<uint8_t>(seq);
  for (int i = 0; i < 4; i++) {
    p[4 + i] = static_cast<uint8_t>(ts >> (24 - 8 * i));
    p[8 + i] = static_cast<uint8_t>(ssrc >> (24 - 8 * i));
  }
  return p;
}

struct Session {
  rtp_session_t* s;
  Session() : s(rtp_create(nullptr, nullptr, kSelf, 1000, 90000, 1000000, 0)) {}
  ~Session() { rtp_destroy(s); }
  int Receive(uint16_t seq) {
    auto p = Packet(seq);
    return rtp_onreceived(s, p.data(), static_cast<int>(p.size()));
  }
  rtp_member_t* Peer() { return rtp_member_list_find(s->senders, kPeer); }
};

struct SequenceCase {
  const char* what;
  std::vector<uint16_t> seqs;
  std::vector<int> counted;  // result of each
  uint16_t max_seq;
  uint32_t packets;
  uint32_t cycles;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.what; }

class RtpReceiveStatistics : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(RtpReceiveStatistics, CountsAsRfc3550AppendixA1) {
  const SequenceCase& c = GetParam();
  Session session;
  ASSERT_NE(session.s, nullptr);
  std::vector<int> got;
  for (uint16_t seq : c.seqs) got.push_back(session.Receive(seq));
  EXPECT_EQ(got, c.counted) << c.what;
  rtp_member_t* peer = session.Peer();
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->rtp_seq, c.max_seq) << c.what;
  EXPECT_EQ(peer->rtp_packets, c.packets) << c.what;
  EXPECT_EQ(peer->rtp_seq_cycles, c.cycles) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RtpReceiveStatistics,
    ::testing::Values(
        SequenceCase{"three sequential validate", {100, 101, 102}, {0, 0, 1}, 102, 1, 0},
        // 0 after 65535 does not continue probation: it starts again.
        SequenceCase{"wrap on probation", {65534, 65535, 0, 1, 2}, {0, 0, 0, 0, 1}, 2, 1, 0},
        SequenceCase{"out of order on probation", {100, 101, 99, 100, 101}, {0, 0, 0, 0, 1}, 101, 1, 0},
        SequenceCase{"jump then next restarts", {98, 99, 100, 5000, 5001}, {0, 0, 1, 0, 1}, 5001, 1, 0},
        SequenceCase{"jump then a gap stays out", {98, 99, 100, 5000, 5002, 101}, {0, 0, 1, 0, 0, 1}, 101, 2, 0},
        // d = 65500: reordered by 36, counted, the highest stays.
        SequenceCase{"reordered by 36", {998, 999, 1000, 964}, {0, 0, 1, 1}, 1000, 2, 0},
        SequenceCase{"wrap after validation", {65533, 65534, 65535, 0, 1}, {0, 0, 1, 1, 1}, 1, 3, 65536},
        SequenceCase{"gap below the dropout", {5, 6, 7, 406}, {0, 0, 1, 1}, 406, 2, 0},
        SequenceCase{"one follows the initial zero", {1, 2}, {0, 1}, 2, 1, 0}), testsupport::PrintedName());

TEST(RtpSession, RestartResetsTheBase) {
  Session session;
  for (uint16_t seq : {98, 99, 100, 101}) session.Receive(seq);
  EXPECT_EQ(session.Receive(5000), 0);
  EXPECT_EQ(session.Receive(5001), 1);
  rtp_member_t* peer = session.Peer();
  EXPECT_EQ(peer->rtp_seq_base, 5001);
  EXPECT_EQ(peer->rtp_seq_bad, 65537u);
  EXPECT_EQ(peer->rtp_packets, 1u);
  EXPECT_EQ(peer->rtp_bytes, 10u);
  EXPECT_EQ(peer->jitter, 0.0);
}

TEST(RtpSession, JitterGrowsWithTimestampSpread) {
  Session session;
  // Timestamps running back 9000 per packet: D = 9000 plus the time between
  // the calls, so the jitter is at least 9000 / 16 after the second count.
  uint32_t ts = 100000;
  for (uint16_t seq = 10; seq < 14; seq++, ts -= 9000) {
    auto p = Packet(seq, ts);
    rtp_onreceived(session.s, p.data(), static_cast<int>(p.size()));
  }
  rtp_member_t* peer = session.Peer();
  ASSERT_EQ(peer->rtp_packets, 2u);
  EXPECT_GE(peer->jitter, 9000.0 / 16);
}

TEST(RtpSession, UndecodablePacketsChangeNothing) {
  Session session;
  const uint8_t junk[11] = {0x80};
  EXPECT_EQ(rtp_onreceived(session.s, junk, sizeof(junk)), -1);
  EXPECT_EQ(rtp_member_list_count(session.s->senders), 0);
  EXPECT_EQ(rtp_member_list_count(session.s->members), 1);
}

TEST(RtpSession, CreateAndSend) {
  Session session;
  ASSERT_NE(session.s, nullptr);
  EXPECT_EQ(session.s->role, RTP_RECEIVER);
  EXPECT_EQ(session.s->rtcp_bw, 50000);
  EXPECT_EQ(session.s->init, 1);
  EXPECT_EQ(rtp_member_list_get(session.s->members, 0), session.s->self);
  EXPECT_EQ(session.s->self->rtp_timestamp, 1000u);

  const uint8_t junk[3] = {};
  EXPECT_EQ(rtp_onsend(session.s, junk, sizeof(junk)), -1);
  EXPECT_EQ(session.s->role, RTP_SENDER);  // switched before decoding
  auto p = Packet(5, 4242, kSelf, 100);
  EXPECT_EQ(rtp_onsend(session.s, p.data(), static_cast<int>(p.size())), 0);
  EXPECT_EQ(session.s->self->rtp_packets, 1u);
  EXPECT_EQ(session.s->self->rtp_bytes, 100u);
  EXPECT_EQ(session.s->self->rtp_timestamp, 4242u);
}

TEST(RtpSession, SetInfoSkipsOverlongTexts) {
  Session session;
  EXPECT_EQ(rtp_set_info(session.s, std::string(300, 'c').c_str(), "alice"), 0);
  EXPECT_EQ(rtp_get_cname(session.s, kSelf), nullptr);
  const rtcp_sdes_item_t* name = rtp_get_name(session.s, kSelf);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name->data), name->len), "alice");

  EXPECT_EQ(rtp_set_info(session.s, std::string(255, 'x').c_str(), "bob"), 0);
  const rtcp_sdes_item_t* cname = rtp_get_cname(session.s, kSelf);
  ASSERT_NE(cname, nullptr);
  EXPECT_EQ(cname->len, 255);
  EXPECT_EQ(cname->pt, RTCP_SDES_CNAME);
  name = rtp_get_name(session.s, kSelf);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name->data), name->len), "bob");
  EXPECT_EQ(rtp_get_cname(session.s, kPeer), nullptr);
}

TEST(RtpMember, SetValueLimits) {
  rtp_member_t* m = rtp_member_create(9);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rtcp_sr.ssrc, 9u);
  EXPECT_EQ(m->rtp_probation, 2);
  const uint8_t text[256] = {'a', 'b', 'c'};
  EXPECT_EQ(rtp_member_setvalue(m, 9, text, 3), -1);
  EXPECT_EQ(rtp_member_setvalue(m, 3, text, 256), -1);
  EXPECT_EQ(rtp_member_setvalue(m, 3, text, 3), 0);
  EXPECT_EQ(rtp_member_setvalue(m, 3, text, 1), 0);  // shrinks in place
  EXPECT_EQ(m->sdes[3].len, 1);
  EXPECT_EQ(m->sdes[3].data[0], 'a');
  rtp_member_release(m);
}

TEST(RtpMemberList, KeepsOrderAcrossInlineAndHeapEntries) {
  rtp_member_list_t* list = rtp_member_list_create();
  ASSERT_NE(list, nullptr);
  for (uint32_t ssrc = 1; ssrc <= 12; ssrc++) {
    rtp_member_t* m = rtp_member_create(ssrc);
    ASSERT_EQ(rtp_member_list_add(list, m), 0);
    EXPECT_EQ(m->ref, 2);
    rtp_member_release(m);
  }
  EXPECT_EQ(rtp_member_list_count(list), 12);
  EXPECT_EQ(rtp_member_list_get(list, 12), nullptr);
  EXPECT_EQ(rtp_member_list_get(list, -1), nullptr);
  EXPECT_EQ(rtp_member_list_delete(list, 2), 0);
  EXPECT_EQ(rtp_member_list_delete(list, 7), 0);
  EXPECT_EQ(rtp_member_list_delete(list, 7), -1);
  std::vector<uint32_t> order;
  for (int i = 0; i < rtp_member_list_count(list); i++) order.push_back(rtp_member_list_get(list, i)->ssrc);
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 4, 5, 6, 8, 9, 10, 11, 12}));
  EXPECT_EQ(rtp_member_list_find(list, 11)->ssrc, 11u);
  EXPECT_EQ(rtp_member_list_find(list, 2), nullptr);
  rtp_member_list_destroy(list);
}

TEST(RtpClock, NtpConversion) {
  const uint64_t ntp = clock2ntp(1500000);
  EXPECT_EQ(ntp >> 32, 2208988801u);
  EXPECT_EQ(ntp & 0xFFFFFFFFu, 2147483648u);
  EXPECT_EQ(ntp2clock(ntp), 1500000u);
  // Both ways truncate: a round trip may lose one microsecond, never more.
  for (uint64_t clock : {0ull, 999999ull, 86400000000ull + 123456}) {
    const uint64_t back = ntp2clock(clock2ntp(clock));
    EXPECT_LE(back, clock) << clock;
    EXPECT_LE(clock - back, 1u) << clock;
  }
  const uint64_t a = rtpclock();
  const uint64_t b = rtpclock();
  EXPECT_LE(a, b);
}

TEST(RtpClock, SsrcsVary) {
  const uint32_t first = rtp_ssrc();
  bool differs = false;
  for (int i = 0; i < 8 && !differs; i++) differs = rtp_ssrc() != first;
  EXPECT_TRUE(differs);
}

}  // namespace rtp_session_cases
