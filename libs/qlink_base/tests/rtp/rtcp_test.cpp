// RTCP: compound parsing, the packets a session builds, report blocks, the
// report interval and feedback round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/deps/rtp/media_server/rtp_member.h"
#include "base/deps/rtp/media_server/rtp_rtcp.h"
#include "base/deps/rtp/media_server/rtp_session.h"
#include "rtcp_recorder.h"
#include "testsupport/param_names.h"

namespace rtcp_cases {

using Bytes = std::vector<uint8_t>;
using rtcp_recorder::Fields;
using rtcp_recorder::RecordingSession;

constexpr uint32_t kSelf = 0x01020304;
constexpr uint32_t kA = 0xA0A0A0A0;
constexpr uint32_t kB = 0xB0B0B0B0;

void Put32(Bytes* b, uint32_t v) {
  for (int i = 3; i >= 0; i--) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v >> 8));
  b->push_back(static_cast<uint8_t>(v));
}

// One packet around a body that is a whole number of words.
Bytes Rtcp(int rc, int pt, const Bytes& body, int version = 2) {
  Bytes b = {static_cast<uint8_t>((version << 6) | rc), static_cast<uint8_t>(pt)};
  Put16(&b, static_cast<uint32_t>(body.size() / 4));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Block(uint32_t ssrc) {
  Bytes b;
  Put32(&b, ssrc);
  Put32(&b, 0x10000005);  // fraction 16, cumulative 5
  Put32(&b, 70000);
  Put32(&b, 33);
  Put32(&b, 0x12345678);
  Put32(&b, 0x9ABC);
  return b;
}

Bytes Sr(uint32_t sender, const std::vector<uint32_t>& blocks) {
  Bytes body;
  Put32(&body, sender);
  for (uint32_t v : {0xE0000001u, 0x80000000u, 1234u, 10u, 1000u}) Put32(&body, v);
  for (uint32_t ssrc : blocks) {
    Bytes b = Block(ssrc);
    body.insert(body.end(), b.begin(), b.end());
  }
  return Rtcp(static_cast<int>(blocks.size()), RTCP_SR, body);
}

Bytes Rr(uint32_t sender, const std::vector<uint32_t>& blocks, int version = 2) {
  Bytes body;
  Put32(&body, sender);
  for (uint32_t ssrc : blocks) {
    Bytes b = Block(ssrc);
    body.insert(body.end(), b.begin(), b.end());
  }
  return Rtcp(static_cast<int>(blocks.size()), RTCP_RR, body, version);
}

Bytes Bye(const std::vector<uint32_t>& ssrcs, int rc) {
  Bytes body;
  for (uint32_t ssrc : ssrcs) Put32(&body, ssrc);
  return Rtcp(rc, RTCP_BYE, body);
}

Bytes Pli(uint32_t sender) {
  Bytes body;
  Put32(&body, sender);
  Put32(&body, kSelf);
  return Rtcp(RTCP_PSFB_PLI, RTCP_PSFB, body);
}

Bytes Cat(std::vector<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct CompoundCase {
  const char* what;
  std::vector<Bytes> before;
  Bytes input;
  std::vector<std::pair<uint32_t, uint32_t>> messages;  // type, ssrc
  int members;
  int senders;
};

void PrintTo(const CompoundCase& c, std::ostream* os) { *os << c.what; }

class RtcpCompound : public ::testing::TestWithParam<CompoundCase> {};

TEST_P(RtcpCompound, DeliversMessagesAndKeepsMembers) {
  const CompoundCase& c = GetParam();
  RecordingSession session(kSelf);
  for (const Bytes& b : c.before) session.Input(b);
  session.recorder.messages.clear();
  session.Input(c.input);
  std::vector<std::pair<uint32_t, uint32_t>> got;
  for (const auto& m : session.recorder.messages) got.emplace_back(m.type, m.ssrc);
  EXPECT_EQ(got, c.messages);
  EXPECT_EQ(rtp_member_list_count(session.s->members), c.members);
  EXPECT_EQ(rtp_member_list_count(session.s->senders), c.senders);
}

Bytes Sdes2() {
  Bytes body;
  Put32(&body, kA);
  for (uint8_t v : Bytes{1, 2, 'a', 'b', 0, 0, 0, 0}) body.push_back(v);  // CNAME "ab", null, pad
  Put32(&body, kB);
  for (uint8_t v : Bytes{1, 1, 'c', 2, 1, 'd', 0, 0}) body.push_back(v);  // CNAME "c", NAME "d"
  return Rtcp(2, RTCP_SDES, body);
}

Bytes TruncatedSr() {
  Bytes sr = Sr(kA, {kB});
  sr[0] = static_cast<uint8_t>(0x80 | 2);  // says two blocks, holds one
  return sr;
}

Bytes LengthPastEnd() {
  Bytes rr = Rr(kB, {});
  rr[3] = 9;
  return rr;
}

Bytes Xr() {
  Bytes body;
  Put32(&body, kB);
  for (uint8_t v : Bytes{4, 0, 0, 2}) body.push_back(v);
  Put32(&body, 1);
  Put32(&body, 2);
  return Rtcp(0, RTCP_XR, body);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RtcpCompound,
    ::testing::Values(
        CompoundCase{"second packet of version 1", {}, Cat({Rr(kA, {kSelf}), Rr(kB, {kSelf}, 1)}), {{201, kA}}, 2, 0},
        CompoundCase{"sender report without blocks", {}, Sr(kA, {}), {}, 2, 1},
        CompoundCase{"sender report with two blocks", {}, Sr(kA, {kSelf, kB}), {{201, kA}, {201, kA}}, 2, 1},
        CompoundCase{"receiver report", {}, Rr(kB, {kSelf}), {{201, kB}}, 2, 0},
        CompoundCase{"bye of two sources", {Rr(kA, {}), Sr(kB, {})}, Bye({kA, kB}, 2), {{203, kA}, {203, kB}}, 1, 0},
        CompoundCase{"bye with count 0", {Rr(kA, {}), Sr(kB, {})}, Bye({kA}, 0), {}, 3, 1},
        CompoundCase{"bye never removes the own source", {}, Bye({kSelf}, 1), {{203, kSelf}}, 1, 0},
        CompoundCase{"sdes of two chunks", {}, Sdes2(), {{202, kA}, {202, kB}, {202, kB}}, 3, 0},
        CompoundCase{"report too short for its count", {}, Cat({TruncatedSr(), Rr(kB, {})}), {}, 2, 0},
        CompoundCase{"length past the end stops", {}, Cat({Rr(kA, {kSelf}), LengthPastEnd()}), {{201, kA}}, 2, 0},
        CompoundCase{"extended report skipped in the walk", {}, Cat({Xr(), Rr(kA, {kSelf})}), {{201, kA}}, 2, 0},
        CompoundCase{"feedback makes a sender", {}, Pli(kA), {{206 + 256, kA}}, 2, 1}), testsupport::PrintedName());

TEST(Rtcp, SenderReportStoresSenderInformation) {
  RecordingSession session(kSelf);
  session.Input(Sr(kA, {}));
  rtp_member_t* a = rtp_member_list_find(session.s->senders, kA);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rtcp_sr.ntpmsw, 0xE0000001u);
  EXPECT_EQ(a->rtcp_sr.ntplsw, 0x80000000u);
  EXPECT_EQ(a->rtcp_sr.rtpts, 1234u);
  EXPECT_EQ(a->rtcp_sr.spc, 10u);
  EXPECT_EQ(a->rtcp_sr.soc, 1000u);
  EXPECT_NE(a->rtcp_clock, 0u);

  session.Input(Sr(kA, {kSelf}));
  ASSERT_EQ(session.recorder.messages.size(), 1u);
  EXPECT_EQ(session.recorder.messages[0].fields, (Fields{kSelf, 16, 5, 70000, 33, 0x12345678, 0x9ABC}));
}

TEST(Rtcp, SdesItemsAreStoredAndReported) {
  RecordingSession session(kSelf);
  Bytes body;
  Put32(&body, kA);
  for (uint8_t v : Bytes{1, 3, 'x', 'y', 'z', 8, 2, 'p', 'q', 6, 1, 't', 0, 0, 0, 0}) body.push_back(v);
  session.Input(Rtcp(1, RTCP_SDES, body));
  ASSERT_EQ(session.recorder.messages.size(), 3u);
  EXPECT_EQ(session.recorder.messages[1].fields, (Fields{8, 2, 'p', 'q'}));
  rtp_member_t* a = rtp_member_list_find(session.s->members, kA);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a->sdes[RTCP_SDES_CNAME].data), a->sdes[RTCP_SDES_CNAME].len), "xyz");
  EXPECT_EQ(a->sdes[RTCP_SDES_TOOL].len, 1);
  EXPECT_EQ(a->sdes[RTCP_SDES_PRIVATE].len, 0);  // reported only

  // An item whose data runs past the packet ends the parse.
  session.recorder.messages.clear();
  Bytes bad;
  Put32(&bad, kB);
  for (uint8_t v : Bytes{1, 1, 'c', 2, 9, 'n', 'n', 'n'}) bad.push_back(v);
  session.Input(Rtcp(1, RTCP_SDES, bad));
  ASSERT_EQ(session.recorder.messages.size(), 1u);
  EXPECT_EQ(session.recorder.messages[0].fields, (Fields{1, 1, 'c'}));
}

TEST(Rtcp, ByeReasonAndAppData) {
  RecordingSession session(kSelf);
  Bytes bye;
  Put32(&bye, kA);
  for (uint8_t v : Bytes{3, 'b', 'y', 'e'}) bye.push_back(v);
  Bytes app;
  Put32(&app, kB);
  for (uint8_t v : Bytes{'N', 'A', 'M', 'E', 1, 2, 3, 4}) app.push_back(v);
  // APP with four bytes of padding: the data stops before them.
  Bytes padded = Rtcp(5, RTCP_APP, Cat({app, {0, 0, 0, 4}}));
  padded[0] |= 0x20;
  session.Input(Cat({Rtcp(1, RTCP_BYE, bye), padded}));
  ASSERT_EQ(session.recorder.messages.size(), 2u);
  EXPECT_EQ(session.recorder.messages[0].fields, (Fields{1, 3, 'b', 'y', 'e'}));
  EXPECT_EQ(session.recorder.messages[1].type, 204u);
  EXPECT_EQ(session.recorder.messages[1].fields, (Fields{5, 'N', 'A', 'M', 'E', 1, 2, 3, 4}));
}

TEST(Rtcp, AverageSizeFollowsEveryPacket) {
  RecordingSession session(kSelf);
  Bytes app;
  Put32(&app, kB);
  app.resize(96, 0);
  const Bytes packet = Rtcp(0, RTCP_APP, app);
  ASSERT_EQ(packet.size(), 100u);
  session.Input(packet);
  EXPECT_EQ(session.s->avg_rtcp_size, 6);
  session.Input(Xr());  // skipped types count too
  EXPECT_EQ(session.s->avg_rtcp_size, (20 + 15 * 6) / 16);
}

// ---- building ----

Bytes Rtp(uint16_t seq, uint32_t ssrc) {
  Bytes p(22, 0);
  p[0] = 0x80;
  p[1] = 96;
  p[2] = static_cast<uint8_t>(seq >> 8);
  p[3] = static_cast<uint8_t>(seq);
  for (int i = 0; i < 4; i++) p[8 + i] = static_cast<uint8_t>(ssrc >> (24 - 8 * i));
  return p;
}

TEST(RtcpBuild, ReportIntoExactBufferLeavesSdesOut) {
  RecordingSession session(kSelf, 1);
  rtp_set_info(session.s, "0123456789", nullptr);
  uint8_t buf[256];
  EXPECT_EQ(rtp_rtcp_report(session.s, buf, 28), 28);
  EXPECT_EQ(session.s->init, 0);
  EXPECT_EQ(buf[1], RTCP_SR);
  EXPECT_EQ(rtp_rtcp_report(session.s, buf, sizeof(buf)), 28 + 24);
  EXPECT_EQ(buf[28 + 1], RTCP_SDES);
  EXPECT_EQ(rtp_rtcp_report(session.s, buf, 40), 28);  // SDES does not fit whole

  RecordingSession receiver(kSelf);
  rtp_set_info(receiver.s, "0123456789", nullptr);
  EXPECT_EQ(rtp_rtcp_report(receiver.s, buf, sizeof(buf)), 8 + 24);
  EXPECT_EQ(buf[1], RTCP_RR);
}

TEST(RtcpBuild, SenderReportBlocksOnlyForCountedSenders) {
  RecordingSession session(kSelf, 1);
  session.Input(Pli(kA));  // feedback only: a sender without RTP
  uint8_t buf[256];
  EXPECT_EQ(rtcp_sr_pack(session.s, buf, sizeof(buf)), 28);
  EXPECT_EQ(buf[0] & 0x1F, 0);
  EXPECT_EQ(buf[3], 6);

  for (uint16_t seq = 1; seq <= 5; seq++) {
    Bytes p = Rtp(seq, kB);
    rtp_onreceived(session.s, p.data(), static_cast<int>(p.size()));
  }
  memset(buf, 0xEE, sizeof(buf));
  EXPECT_EQ(rtcp_sr_pack(session.s, buf, 51), 52);  // too small: nothing written
  EXPECT_EQ(buf[0], 0xEE);
  ASSERT_EQ(rtcp_sr_pack(session.s, buf, sizeof(buf)), 52);
  EXPECT_EQ(buf[0], 0x81);
  RecordingSession peer(kA);
  peer.Input(Bytes(buf, buf + 52));
  ASSERT_EQ(peer.recorder.messages.size(), 1u);
  // Packets 2..5 counted after probation: highest 5, nothing lost.
  EXPECT_EQ(peer.recorder.messages[0].fields[0], kB);
  EXPECT_EQ(peer.recorder.messages[0].fields[2], 0u);
  EXPECT_EQ(peer.recorder.messages[0].fields[3], 5u);
}

struct SdesSizeCase {
  const char* cname;
  int buffer;
  int result;
  int cycle_after;
};
// The case's name in GoogleTest's listing.
void PrintTo(const SdesSizeCase& c, std::ostream* os) {
  *os << (c.cname ? c.cname : "no cname") << " in " << c.buffer << " bytes";
}

class RtcpSdesSize : public ::testing::TestWithParam<SdesSizeCase> {};

TEST_P(RtcpSdesSize, PadsToWords) {
  const SdesSizeCase& c = GetParam();
  RecordingSession session(kSelf);
  if (c.cname) rtp_set_info(session.s, c.cname, nullptr);
  uint8_t buf[64];
  memset(buf, 0xEE, sizeof(buf));
  EXPECT_EQ(rtcp_sdes_pack(session.s, buf, c.buffer), c.result);
  EXPECT_EQ(session.s->rtcp_cycle, c.cycle_after);
  if (c.result > c.buffer || c.result == 0) {
    EXPECT_EQ(buf[0], 0xEE);
    return;
  }
  EXPECT_EQ(buf[0], 0x81);
  EXPECT_EQ((buf[2] << 8 | buf[3]) * 4 + 4, c.result);
  const int cname = static_cast<int>(strlen(c.cname));
  for (int i = 8 + 2 + cname; i < c.result; i++) EXPECT_EQ(buf[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, RtcpSdesSize,
                         ::testing::Values(SdesSizeCase{"0123456789", 64, 24, 1}, SdesSizeCase{"012345678", 64, 20, 1},
                                           SdesSizeCase{"0123456789", 23, 24, 0}, SdesSizeCase{nullptr, 64, 0, 0}),
                         testsupport::PrintedName());

TEST(RtcpBuild, SdesRotatesOptionalItems) {
  RecordingSession session(kSelf);
  rtp_set_info(session.s, "cname", nullptr);
  for (int item = RTCP_SDES_NAME; item <= RTCP_SDES_PRIVATE; item++) {
    if (item == RTCP_SDES_PHONE) continue;  // the own member lacks this one
    const std::string text(static_cast<size_t>(item), static_cast<char>('a' + item));
    rtp_member_setvalue(session.s->self, item, reinterpret_cast<const uint8_t*>(text.data()),
                        static_cast<int>(text.size()));
  }
  for (int k = 0; k < 27; k++) {
    uint8_t buf[64];
    const int n = rtcp_sdes_pack(session.s, buf, sizeof(buf));
    ASSERT_GT(n, 0);
    const int optional = 8 + 2 + 5;  // after the CNAME item
    const int cycle = k % 24;
    int expect = 0;
    if (cycle != 0 && cycle % 3 == 0 && cycle / 3 + 1 != RTCP_SDES_PHONE) expect = cycle / 3 + 1;
    EXPECT_EQ(buf[optional], expect) << "packet " << k + 1;
    if (expect) { EXPECT_EQ(buf[optional + 1], expect) << "packet " << k + 1; }
  }
}

TEST(RtcpBuild, ByeAndApp) {
  RecordingSession session(kSelf);
  uint8_t buf[64];
  EXPECT_EQ(rtp_rtcp_bye(session.s, buf, 7), 8);
  ASSERT_EQ(rtp_rtcp_bye(session.s, buf, sizeof(buf)), 8);
  EXPECT_EQ(Bytes(buf, buf + 8), (Bytes{0x81, 0xCB, 0x00, 0x01, 0x01, 0x02, 0x03, 0x04}));
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(rtp_rtcp_app(session.s, buf, 19, "TEST", data, 5), 20);
  ASSERT_EQ(rtp_rtcp_app(session.s, buf, sizeof(buf), "TEST", data, 5), 20);
  RecordingSession peer(kA);
  peer.Input(Bytes(buf, buf + 20));
  ASSERT_EQ(peer.recorder.messages.size(), 1u);
  EXPECT_EQ(peer.recorder.messages[0].ssrc, kSelf);
  EXPECT_EQ(peer.recorder.messages[0].fields, (Fields{0, 'T', 'E', 'S', 'T', 1, 2, 3, 4, 5, 0, 0, 0}));
}

// ---- report blocks ----

struct BlockCase {
  const char* what;
  uint16_t base, max;
  uint32_t cycles, packets, expected0, packets0;
  uint32_t fraction, cumulative;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }

class RtcpReportBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RtcpReportBlock, FollowsTheStatistics) {
  const BlockCase& c = GetParam();
  rtp_member_t* m = rtp_member_create(kA);
  m->rtp_seq_base = c.base;
  m->rtp_seq = c.max;
  m->rtp_seq_cycles = c.cycles;
  m->rtp_packets = c.packets;
  m->rtp_expected0 = c.expected0;
  m->rtp_packets0 = c.packets0;
  m->jitter = 77.9;
  uint8_t buf[24];
  EXPECT_EQ(rtcp_report_block(m, buf, 23), 0);
  ASSERT_EQ(rtcp_report_block(m, buf, sizeof(buf)), 24);
  EXPECT_EQ(buf[4], c.fraction);
  EXPECT_EQ(static_cast<uint32_t>(buf[5] << 16 | buf[6] << 8 | buf[7]), c.cumulative);
  EXPECT_EQ(static_cast<uint32_t>(buf[8] << 24 | buf[9] << 16 | buf[10] << 8 | buf[11]), c.cycles + c.max);
  EXPECT_EQ(buf[15], 77);
  for (int i = 16; i < 24; i++) EXPECT_EQ(buf[i], 0) << "no prior SR: LSR and DLSR are 0";
  EXPECT_EQ(m->rtp_packets0, c.packets);
  EXPECT_EQ(m->rtp_expected0, c.cycles + c.max - c.base + 1);
  rtp_member_release(m);
}

INSTANTIATE_TEST_SUITE_P(Table, RtcpReportBlock,
                         ::testing::Values(BlockCase{"nothing lost", 100, 109, 0, 10, 0, 0, 0, 0},
                                           BlockCase{"a quarter lost", 1, 100, 0, 75, 0, 0, 64, 25},
                                           // Ten expected since the last block, none received.
                                           BlockCase{"everything lost in the interval", 1, 20, 0, 10, 10, 10, 255, 10},
                                           BlockCase{"duplicates make loss negative", 1, 10, 0, 15, 0, 0, 0, 0},
                                           BlockCase{"cumulative loss clamps", 0, 0, 1u << 30, 0, 0, 0, 255, 0x7FFFFF},
                                           BlockCase{"across a wrap", 65530, 9, 65536, 16, 0, 0, 0, 0}),
                         testsupport::PrintedName());

TEST(RtcpReportBlock, DelaySinceLastSenderReport) {
  RecordingSession session(kSelf);
  session.Input(Sr(kA, {}));
  rtp_member_t* a = rtp_member_list_find(session.s->senders, kA);
  ASSERT_NE(a, nullptr);
  a->rtcp_clock = rtpclock() - 2000000;  // two seconds ago
  uint8_t buf[24];
  ASSERT_EQ(rtcp_report_block(a, buf, sizeof(buf)), 24);
  const uint32_t lsr = static_cast<uint32_t>(buf[16] << 24 | buf[17] << 16 | buf[18] << 8 | buf[19]);
  const uint32_t dlsr = static_cast<uint32_t>(buf[20] << 24 | buf[21] << 16 | buf[22] << 8 | buf[23]);
  EXPECT_EQ(lsr, 0x00018000u);  // middle 32 bits of 0xE0000001.80000000
  EXPECT_GE(dlsr, 2u * 65536);
  EXPECT_LT(dlsr, 600u * 65536);
}

// ---- timing ----

TEST(RtcpInterval, InitialIntervalStaysInItsRange) {
  const double low = 2.5 * 0.5 / 1.21828, high = 2.5 * 1.5 / 1.21828;
  double min = 1e9, max = 0;
  for (int i = 0; i < 1000; i++) {
    const double t = rtcp_interval(2, 1, 1, 1, 1000, 100);
    min = std::min(min, t);
    max = std::max(max, t);
  }
  EXPECT_GE(min, low);
  EXPECT_LE(max, high);
  EXPECT_LT(min, max);  // randomised

  // Many members: the bandwidth share, not the minimum, sets the interval.
  for (int i = 0; i < 100; i++) {
    const double t = rtcp_interval(1000, 10, 0, 0, 1000, 100);
    EXPECT_GE(t, 990 * 100 / 750.0 * 0.5 / 1.21828);
    EXPECT_LE(t, 990 * 100 / 750.0 * 1.5 / 1.21828);
  }

  RecordingSession session(kSelf);
  const uint32_t ms = rtp_rtcp_interval(session.s);
  EXPECT_GE(ms, static_cast<uint32_t>(low * 1000) - 1);
  EXPECT_LE(ms, static_cast<uint32_t>(high * 1000) + 1);
}

// ---- feedback sizes ----

struct SizeCase {
  const char* what;
  std::function<int(rtp_session_t*, uint8_t*, int)> pack;
  int buffer;
  int result;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

class RtcpFeedbackSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RtcpFeedbackSize, ReturnsTheSize) {
  const SizeCase& c = GetParam();
  RecordingSession session(kSelf);
  std::vector<uint8_t> buf(static_cast<size_t>(c.buffer) + 16, 0xEE);
  const int n = c.pack(session.s, buf.data(), c.buffer);
  EXPECT_EQ(n, c.result);
  EXPECT_EQ(buf[static_cast<size_t>(c.buffer)], 0xEE);  // nothing past the buffer
  if (n >= 12 && n <= c.buffer) { EXPECT_EQ((buf[2] << 8 | buf[3]) * 4 + 4, n); }
  if (n < 0 || n > c.buffer) { EXPECT_EQ(buf[0], 0xEE); }
}

int Fir(rtp_session_t* s, uint8_t* p, int n, int format) {
  rtcp_fir_t fir = {kA, 7};
  rtcp_psfb_t fb = {};
  fb.media = kA;
  fb.u.fir.fir = &fir;
  fb.u.fir.count = 1;
  return rtcp_psfb_pack(s, p, n, format, &fb);
}

int Nack(rtp_session_t* s, uint8_t* p, int n) {
  std::vector<rtcp_nack_t> items(100);
  for (int i = 0; i < 100; i++) items[i] = {static_cast<uint16_t>(i * 17), 0};
  rtcp_rtpfb_t fb = {};
  fb.media = kA;
  fb.u.nack.nack = items.data();
  fb.u.nack.count = 100;
  return rtcp_rtpfb_pack(s, p, n, RTCP_RTPFB_NACK, &fb);
}

int Remb(rtp_session_t* s, uint8_t* p, int n, int count) {
  rtcp_remb_t items[3] = {{1, 2, 1000}, {2, 2, 1000}, {3, 2, 1000}};
  rtcp_psfb_t fb = {};
  fb.u.remb.remb = items;
  fb.u.remb.count = count;
  return rtcp_psfb_pack(s, p, n, RTCP_PSFB_REMB, &fb);
}

int Xr(rtp_session_t* s, uint8_t* p, int n, int block) {
  rtcp_dlrr_t items[2] = {{1, 2, 3}, {4, 5, 6}};
  rtcp_xr_t xr = {};
  if (block == RTCP_XR_DLRR) {
    xr.u.dlrr.dlrr = items;
    xr.u.dlrr.count = 2;
  }
  return rtcp_xr_pack(s, p, n, block, &xr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RtcpFeedbackSize,
    ::testing::Values(
        SizeCase{"FIR with one item", [](rtp_session_t* s, uint8_t* p, int n) { return Fir(s, p, n, 4); }, 1000, 20},
        SizeCase{"unsupported format 9", [](rtp_session_t* s, uint8_t* p, int n) { return Fir(s, p, n, 9); }, 1000, -1},
        SizeCase{"format 0", [](rtp_session_t* s, uint8_t* p, int n) { return Fir(s, p, n, 0); }, 1000, -1},
        SizeCase{"buffer below 12", [](rtp_session_t* s, uint8_t* p, int n) { return Fir(s, p, n, 4); }, 10, 12},
        SizeCase{"FIR item does not fit", [](rtp_session_t* s, uint8_t* p, int n) { return Fir(s, p, n, 4); }, 19, 12},
        SizeCase{"NACK cut to what fits", Nack, 256, 256},
        SizeCase{"REMB with three SSRCs", [](rtp_session_t* s, uint8_t* p, int n) { return Remb(s, p, n, 3); }, 100,
                 32},
        SizeCase{"REMB that does not fit", [](rtp_session_t* s, uint8_t* p, int n) { return Remb(s, p, n, 3); }, 31,
                 12},
        SizeCase{"REMB without SSRCs", [](rtp_session_t* s, uint8_t* p, int n) { return Remb(s, p, n, 0); }, 100, 12},
        SizeCase{"XR below 8", [](rtp_session_t* s, uint8_t* p, int n) { return Xr(s, p, n, RTCP_XR_RRT); }, 7, 8},
        SizeCase{"XR receiver time", [](rtp_session_t* s, uint8_t* p, int n) { return Xr(s, p, n, RTCP_XR_RRT); }, 20,
                 20},
        SizeCase{"XR block too big", [](rtp_session_t* s, uint8_t* p, int n) { return Xr(s, p, n, RTCP_XR_DLRR); }, 35,
                 8},
        SizeCase{"XR DLRR of two", [](rtp_session_t* s, uint8_t* p, int n) { return Xr(s, p, n, RTCP_XR_DLRR); }, 36,
                 36},
        SizeCase{"XR loss RLE not built", [](rtp_session_t* s, uint8_t* p, int n) { return Xr(s, p, n, 1); }, 100,
                 -1}), testsupport::PrintedName());

TEST(RtcpFeedback, NackWritesWhatFits) {
  RecordingSession session(kSelf);
  uint8_t buf[256];
  ASSERT_EQ(Nack(session.s, buf, sizeof(buf)), 256);
  RecordingSession peer(kA);
  peer.Input(Bytes(buf, buf + 256));
  ASSERT_EQ(peer.recorder.messages.size(), 1u);
  const Fields& f = peer.recorder.messages[0].fields;
  ASSERT_EQ(f[1], 61u);
  EXPECT_EQ(f[2 + 2 * 60], 60u * 17);
}

TEST(RtcpFeedback, RembCarriesOneBitrateForEveryItem) {
  RecordingSession session(kSelf);
  uint8_t buf[64];
  ASSERT_EQ(Remb(session.s, buf, sizeof(buf), 3), 32);
  RecordingSession peer(kA);
  peer.Input(Bytes(buf, buf + 32));
  ASSERT_EQ(peer.recorder.messages.size(), 1u);
  EXPECT_EQ(peer.recorder.messages[0].type, 206u + 15 * 256);
  EXPECT_EQ(peer.recorder.messages[0].fields, (Fields{0, 3, 1, 2, 1000, 2, 2, 1000, 3, 2, 1000}));
}

// ---- round trips ----

struct RoundTripCase {
  const char* what;
  uint32_t type;  // kind | format << 8
  // Writes the packet (whole, with its header) and returns the fields the
  // parsed message must have.
  std::function<Fields(rtp_session_t*, Bytes*)> make;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

class RtcpRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RtcpRoundTrip, ParsesToTheSameFields) {
  const RoundTripCase& c = GetParam();
  RecordingSession sender(kSelf);
  Bytes packet;
  const Fields expected = c.make(sender.s, &packet);
  ASSERT_GE(packet.size(), 8u);
  ASSERT_EQ(packet.size() % 4, 0u);
  ASSERT_EQ((packet[2] << 8 | packet[3]) * 4 + 4, static_cast<int>(packet.size()));

  RecordingSession receiver(kB);
  if ((c.type & 0xFF) == RTCP_XR) {
    rtcp_header_t header = {};
    header.v = 2;
    header.pt = RTCP_XR;
    header.rc = packet[0] & 0x1F;
    rtcp_xr_unpack(receiver.s, &header, packet.data() + 4, static_cast<int>(packet.size()) - 4);
  } else {
    receiver.Input(packet);
  }
  ASSERT_EQ(receiver.recorder.messages.size(), 1u);
  const auto& m = receiver.recorder.messages[0];
  EXPECT_EQ(m.type, c.type);
  EXPECT_EQ(m.ssrc, kSelf);
  EXPECT_EQ(m.fields, expected);
  EXPECT_NE(rtp_member_list_find(receiver.s->senders, kSelf), nullptr);
}

template <int Format>
Fields BuildRtpfb(rtp_session_t* s, Bytes* out, rtcp_rtpfb_t fb) {
  out->assign(2048, 0);
  const int n = rtcp_rtpfb_pack(s, out->data(), static_cast<int>(out->size()), Format, &fb);
  out->resize(n > 0 ? static_cast<size_t>(n) : 0);
  return rtcp_recorder::FlattenRtpfb(Format, fb);
}

template <int Format>
Fields BuildPsfb(rtp_session_t* s, Bytes* out, rtcp_psfb_t fb) {
  out->assign(2048, 0);
  const int n = rtcp_psfb_pack(s, out->data(), static_cast<int>(out->size()), Format, &fb);
  out->resize(n > 0 ? static_cast<size_t>(n) : 0);
  return rtcp_recorder::FlattenPsfb(Format, fb);
}

template <int Block>
Fields BuildXr(rtp_session_t* s, Bytes* out, rtcp_xr_t xr) {
  out->assign(2048, 0);
  const int n = rtcp_xr_pack(s, out->data(), static_cast<int>(out->size()), Block, &xr);
  out->resize(n > 0 ? static_cast<size_t>(n) : 0);
  return rtcp_recorder::FlattenXr(Block, xr);
}

rtcp_nack_t g_nack[40];
rtcp_tmmbr_t g_tmmbr[5] = {{1, 63, 131071, 511}, {2, 0, 1, 0}, {3, 17, 99999, 40}, {4, 1, 2, 3}, {5, 5, 5, 5}};
rtcp_ccfb_t g_ccfb[5] = {{100, 1, 2, 8191}, {101, 0, 0, 0}, {102, 1, 1, 17}, {103, 1, 3, 4000}, {104, 0, 0, 0}};
rtcp_sli_t g_sli[2] = {{8191, 1, 63}, {5, 8000, 0}};
rtcp_fir_t g_fir[3] = {{1, 0}, {2, 255}, {3, 9}};
rtcp_tstr_t g_tstr[2] = {{7, 200, 0, 31}, {8, 1, 0, 0}};
uint32_t g_pslei[3] = {11, 22, 33};
rtcp_lrr_t g_lrr[2] = {{9, 3, 1, 96, 0, 0, 5, 200, 0, 2, 7}, {10, 255, 0, 127, 0, 0, 7, 255, 0, 7, 255}};
rtcp_remb_t g_remb[2] = {{1, 63, 262143}, {2, 63, 262143}};
rtcp_dlrr_t g_dlrr[3] = {{1, 2, 3}, {4, 5, 6}, {0xFFFFFFFF, 0x80000000, 7}};
const uint8_t g_bytes[12] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xFF, 0x80};

Bytes Fb(int pt, int format, uint32_t media, const Bytes& fci) {
  Bytes body;
  Put32(&body, kSelf);
  Put32(&body, media);
  body.insert(body.end(), fci.begin(), fci.end());
  return Rtcp(format, pt, body);
}

Bytes XrPacket(const Bytes& blocks) {
  Bytes body;
  Put32(&body, kSelf);
  body.insert(body.end(), blocks.begin(), blocks.end());
  return Rtcp(0, RTCP_XR, body);
}

std::vector<RoundTripCase> RoundTrips() {
  for (int i = 0; i < 40; i++) g_nack[i] = {static_cast<uint16_t>(65500 + i * 3), static_cast<uint16_t>(i * 1111)};
  std::vector<RoundTripCase> cases = {
      {"NACK", 205 + 1 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_rtpfb_t fb = {};
         fb.media = 0x55;
         fb.u.nack = {g_nack, 40};  // more than the parser keeps on its stack
         return BuildRtpfb<1>(s, o, fb);
       }},
      {"TMMBR", 205 + 3 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_rtpfb_t fb = {};
         fb.u.tmmbr = {g_tmmbr, 5};
         return BuildRtpfb<3>(s, o, fb);
       }},
      {"TMMBN", 205 + 4 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_rtpfb_t fb = {};
         fb.u.tmmbr = {g_tmmbr, 2};
         return BuildRtpfb<4>(s, o, fb);
       }},
      {"TLLEI", 205 + 7 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_rtpfb_t fb = {};
         fb.u.nack = {g_nack, 3};
         return BuildRtpfb<7>(s, o, fb);
       }},
      {"ECN", 205 + 8 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_rtpfb_t fb = {};
         fb.media = 3;
         fb.u.ecn = {0x10002, {5, 6}, 7, 8, 9, 65535};
         return BuildRtpfb<8>(s, o, fb);
       }},
      {"PAUSE/RESUME", 205 + 9 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_rtpfb_t fb = {};
         fb.u.ps.target = 0x77;
         fb.u.ps.type = 3;
         fb.u.ps.len = 2;
         fb.u.ps.pauseid = 0xBEEF;
         fb.u.ps.payload = g_bytes;
         return BuildRtpfb<9>(s, o, fb);
       }},
      {"congestion-control feedback", 205 + 11 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_rtpfb_t fb = {};
         fb.u.ccfb.ccfb = g_ccfb;
         fb.u.ccfb.count = 5;
         fb.u.ccfb.timestamp = 0xCAFEBABE;
         fb.u.ccfb.begin = 100;
         fb.u.ccfb.ssrc = 0x12;
         Fields f = BuildRtpfb<11>(s, o, fb);
         return f;
       }},
      {"PLI", 206 + 1 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.media = 0x99;
         return BuildPsfb<1>(s, o, fb);
       }},
      {"SLI", 206 + 2 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.sli = {g_sli, 2};
         return BuildPsfb<2>(s, o, fb);
       }},
      {"RPSI", 206 + 3 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.rpsi = {96, 40, g_bytes};
         return BuildPsfb<3>(s, o, fb);
       }},
      {"FIR", 206 + 4 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.fir = {g_fir, 3};
         return BuildPsfb<4>(s, o, fb);
       }},
      {"TSTR", 206 + 5 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.tstr = {g_tstr, 2};
         return BuildPsfb<5>(s, o, fb);
       }},
      {"TSTN", 206 + 6 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.tstr = {g_tstr, 1};
         return BuildPsfb<6>(s, o, fb);
       }},
      {"VBCM", 206 + 7 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.vbcm.ssrc = 4;
         fb.u.vbcm.sn = 9;
         fb.u.vbcm.pt = 100;
         fb.u.vbcm.len = 5;
         fb.u.vbcm.payload = g_bytes;
         return BuildPsfb<7>(s, o, fb);
       }},
      {"PSLEI", 206 + 8 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.pslei = {g_pslei, 3};
         return BuildPsfb<8>(s, o, fb);
       }},
      {"LRR", 206 + 10 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.lrr = {g_lrr, 2};
         return BuildPsfb<10>(s, o, fb);
       }},
      {"REMB", 206 + 15 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_psfb_t fb = {};
         fb.u.remb = {g_remb, 2};
         return BuildPsfb<15>(s, o, fb);
       }},
      {"XR receiver reference time", 207 + 4 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_xr_t xr = {};
         xr.u.rrt = 0xE1234567890ABCDEull;
         return BuildXr<4>(s, o, xr);
       }},
      {"XR DLRR", 207 + 5 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_xr_t xr = {};
         xr.u.dlrr = {g_dlrr, 3};
         return BuildXr<5>(s, o, xr);
       }},
      {"XR ECN summary", 207 + 13 * 256,
       [](rtp_session_t* s, Bytes* o) {
         rtcp_xr_t xr = {};
         xr.u.ecn = {0x42, {1, 2}, 3, 4, 5, 6};
         return BuildXr<13>(s, o, xr);
       }},
      // Parsed only: packets written by hand.
      {"delay budget", 205 + 10 * 256,
       [](rtp_session_t*, Bytes* o) {
         *o = Fb(RTCP_RTPFB, 10, 0x31, {0x01, 0x23, 0x80, 0x00});
         return Fields{0x31, 0x0123, 1, 0};
       }},
      {"XR loss run lengths", 207 + 1 * 256,
       [](rtp_session_t*, Bytes* o) {
         // Five received, three lost, then a vector with positions 8 and 22.
         *o = XrPacket({1, 0, 0, 4, 0, 0, 0, 0x42, 0, 10, 0, 40, 0x40, 0x05, 0x00, 0x03, 0xC0, 0x01, 0x00, 0x00});
         return Fields{0x42, 10, 40, 30, 0xF8, 0x80, 0x02, 0x00};
       }},
      {"XR duplicate run lengths across the wrap", 207 + 2 * 256,
       [](rtp_session_t*, Bytes* o) {
         *o = XrPacket({2, 0, 0, 3, 0, 0, 0, 0x43, 0xFF, 0xFA, 0, 2, 0x40, 0x03, 0x00, 0x00});
         return Fields{0x43, 65530, 2, 8, 0xE0};
       }},
      {"XR receipt times", 207 + 3 * 256,
       [](rtp_session_t*, Bytes* o) {
         *o = XrPacket({3, 0, 0, 5, 0, 0, 0, 0x44, 0, 100, 0, 103, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0});
         return Fields{0x44, 100, 103, 3, 1, 2, 256};
       }},
      {"XR receipt times beyond the block", 207 + 3 * 256,
       [](rtp_session_t*, Bytes* o) {
         *o = XrPacket({3, 0, 0, 3, 0, 0, 0, 0x44, 0, 100, 0, 200, 0, 0, 0, 9});
         return Fields{0x44, 100, 200, 1, 9};
       }},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, RtcpRoundTrip, ::testing::ValuesIn(RoundTrips()), testsupport::PrintedName());

// Transport-wide feedback over random sets: long runs, mixed runs, large
// and negative deltas and every padding length.
TEST(RtcpTransportWide, RandomSetsRoundTrip) {
  std::mt19937 rng(20240611);
  int padded = 0, large = 0;
  for (int round = 0; round < 1000; round++) {
    const int count = 1 + static_cast<int>(rng() % 400);
    std::vector<rtcp_ccfb_t> items(static_cast<size_t>(count));
    const uint16_t base = static_cast<uint16_t>(rng());
    for (int i = 0; i < count;) {
      const int run = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 200 : 10));
      const bool received = rng() % 3 != 0;
      for (int k = 0; k < run && i < count; k++, i++) {
        rtcp_ccfb_t& it = items[static_cast<size_t>(i)];
        it.seq = static_cast<uint16_t>(base + i);
        it.received = received;
        int delta = 0;
        const int kind = static_cast<int>(rng() % 10);
        if (kind < 7)
          delta = static_cast<int>(rng() % 64);
        else if (kind < 9)
          delta = 64 + static_cast<int>(rng() % (8191 - 64));
        else
          delta = -1 - static_cast<int>(rng() % 8192);
        it.ato = received ? static_cast<uint16_t>(delta) : 0;
        large += received && (delta >= 64 || delta < 0);
      }
    }
    rtcp_rtpfb_t fb = {};
    fb.media = rng();
    fb.u.tcc01.ccfb = items.data();
    fb.u.tcc01.count = count;
    fb.u.tcc01.ref_time = static_cast<int32_t>(rng() % (1 << 24)) - (1 << 23);
    fb.u.tcc01.seq = base;
    fb.u.tcc01.fb_count = static_cast<uint8_t>(round);

    RecordingSession sender(kSelf);
    Bytes packet(4096);
    const int n = rtcp_rtpfb_pack(sender.s, packet.data(), static_cast<int>(packet.size()), RTCP_RTPFB_TCC01, &fb);
    ASSERT_GT(n, 20);
    packet.resize(static_cast<size_t>(n));
    ASSERT_EQ(n % 4, 0);
    if (packet[0] & 0x20) {
      ++padded;
      ASSERT_GE(packet.back(), 1);
      ASSERT_LE(packet.back(), 3);
    }

    RecordingSession receiver(kB);
    receiver.Input(packet);
    ASSERT_EQ(receiver.recorder.messages.size(), 1u) << "round " << round;
    ASSERT_EQ(receiver.recorder.messages[0].fields, rtcp_recorder::FlattenRtpfb(RTCP_RTPFB_TCC01, fb))
        << "round " << round;
  }
  EXPECT_GT(padded, 100);
  EXPECT_GT(large, 1000);
}

}  // namespace rtcp_cases
