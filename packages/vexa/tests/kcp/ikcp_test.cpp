#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kcp_test_util.h"

using kcp_test::Encode;
using kcp_test::Endpoint;
using kcp_test::Parse;
using kcp_test::Segment;

namespace {

std::vector<Segment> AllSegments(const std::vector<std::string>& datagrams) {
  std::vector<Segment> all;
  for (const auto& d : datagrams) {
    auto s = Parse(d);
    all.insert(all.end(), s.begin(), s.end());
  }
  return all;
}

Segment Push(uint32_t conv, uint32_t sn, const std::string& data, uint32_t una = 0) {
  return Segment{conv, IKCP_CMD_PUSH, 0, 128, 1000, sn, una, static_cast<uint32_t>(data.size()), data};
}

std::string Pattern(size_t n, uint32_t seed = 1) {
  std::string s(n, '\0');
  std::mt19937 rng(seed);
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(IkcpWire, FirstUpdateSendsKnownBytes) {
  Endpoint a(0x01020304);
  ikcp_nodelay(a.kcp, 1, 10, 2, 1);
  ASSERT_EQ(ikcp_send(a.kcp, "abc", 3), 0);
  ikcp_update(a.kcp, 1000);
  const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0x51, 0x00, 0x80, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63};
  ASSERT_EQ(a.out.size(), 1u);
  EXPECT_EQ(std::vector<uint8_t>(a.out[0].begin(), a.out[0].end()), expected);
  EXPECT_EQ(ikcp_getconv(a.out[0].data()), 0x01020304u);
}

struct InputCase {
  const char* name;
  std::string datagram;
  int result;
  int delivered;  // bytes of the valid push in front that must be received
};

TEST(IkcpInput, RefusalsKeepEarlierSegments) {
  const std::string ok = Encode(Push(7, 0, "hey"));
  Segment bad_len = Push(7, 1, "xy");
  bad_len.len = 3;
  Segment huge_len = Push(7, 1, "xy");
  huge_len.len = 0x80000000u;
  Segment max_len = Push(7, 1, "xy");
  max_len.len = 0xffffffffu;
  Segment bad_cmd = Push(7, 1, "");
  bad_cmd.cmd = 85;
  const std::vector<InputCase> cases = {
      {"23 bytes", std::string(23, '\0'), -1, 0},
      {"other conv", Encode(Push(8, 0, "hey")), -1, 0},
      {"push then other conv", ok + Encode(Push(8, 1, "x")), -1, 3},
      {"length beyond datagram", ok + Encode(bad_len), -2, 3},
      {"length 2^31", ok + Encode(huge_len), -2, 3},
      {"length 2^32-1", Encode(max_len), -2, 0},
      {"command 85", ok + Encode(bad_cmd), -3, 3},
      {"trailing bytes ignored", ok + std::string(10, 'z'), 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Endpoint b(7);
    EXPECT_EQ(b.Input(c.datagram), c.result);
    EXPECT_EQ(ikcp_peeksize(b.kcp), c.delivered == 0 ? -1 : c.delivered);
  }
  Endpoint b(7);
  EXPECT_EQ(ikcp_input(b.kcp, nullptr, 24), -1);
}

TEST(IkcpInput, PushOutsideWindowRules) {
  Endpoint b(7);
  ikcp_update(b.kcp, 1000);
  ASSERT_EQ(b.Input(Encode(Push(7, 0, "a"))), 0);
  ASSERT_EQ(b.DrainMessages(), std::vector<std::string>{"a"});
  ikcp_flush(b.kcp);
  b.out.clear();

  // Below rcv_nxt: acknowledged again, not stored.
  ASSERT_EQ(b.Input(Encode(Push(7, 0, "a"))), 0);
  EXPECT_EQ(ikcp_peeksize(b.kcp), -1);
  ikcp_flush(b.kcp);
  auto segs = AllSegments(b.out);
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].cmd, IKCP_CMD_ACK);
  EXPECT_EQ(segs[0].sn, 0u);
  b.out.clear();

  // At rcv_nxt + rcv_wnd: neither.
  const uint32_t edge = b.kcp->rcv_nxt + b.kcp->rcv_wnd;
  ASSERT_EQ(b.Input(Encode(Push(7, edge, "z"))), 0);
  EXPECT_EQ(b.kcp->nrcv_buf, 0u);
  ikcp_flush(b.kcp);
  EXPECT_TRUE(b.out.empty());

  // Just inside the window: acknowledged and buffered.
  ASSERT_EQ(b.Input(Encode(Push(7, edge - 1, "y"))), 0);
  EXPECT_EQ(b.kcp->nrcv_buf, 1u);
}

TEST(IkcpInput, ReceiveBufferBoundedByWindow) {
  Endpoint b(7);
  ikcp_update(b.kcp, 1000);
  // Every sn from 1 to 1000 (0 is missing), twice.
  for (int round = 0; round < 2; ++round)
    for (uint32_t sn = 1; sn <= 1000; ++sn) b.Input(Encode(Push(7, sn, "d")));
  EXPECT_EQ(b.kcp->nrcv_buf, b.kcp->rcv_wnd - 1);
  b.Input(Encode(Push(7, 0, "d")));
  EXPECT_EQ(b.kcp->nrcv_que, b.kcp->rcv_wnd);
}

// A fresh control block starts with a congestion window of 0; these cases
// switch it off to see every segment on the first flush.
void NoCwnd(Endpoint& e) { ikcp_nodelay(e.kcp, -1, -1, -1, 1); }

TEST(IkcpMessages, MessageModeFragments) {
  Endpoint a(1), b(1);
  NoCwnd(a);
  const std::string msg = Pattern(3000);
  ASSERT_EQ(ikcp_send(a.kcp, msg.data(), 3000), 0);
  ikcp_update(a.kcp, 0);
  auto segs = AllSegments(a.out);
  ASSERT_EQ(segs.size(), 3u);
  EXPECT_EQ(segs[0].frg, 2u);
  EXPECT_EQ(segs[1].frg, 1u);
  EXPECT_EQ(segs[2].frg, 0u);
  // Deliver last first: nothing complete until all three are in.
  ASSERT_EQ(a.out.size(), 3u);
  for (int i : {2, 0}) {
    b.Input(a.out[i]);
    EXPECT_EQ(ikcp_peeksize(b.kcp), -1);
  }
  b.Input(a.out[1]);
  EXPECT_EQ(ikcp_peeksize(b.kcp), 3000);
  EXPECT_EQ(b.DrainMessages(), std::vector<std::string>{msg});
}

TEST(IkcpMessages, StreamModeFragmentsZero) {
  Endpoint a(1), b(1);
  NoCwnd(a);
  a.kcp->stream = 1;
  b.kcp->stream = 1;
  const std::string msg = Pattern(3000);
  ASSERT_EQ(ikcp_send(a.kcp, msg.data(), 3000), 0);
  ikcp_update(a.kcp, 0);
  auto segs = AllSegments(a.out);
  ASSERT_EQ(segs.size(), 3u);
  for (const auto& s : segs) EXPECT_EQ(s.frg, 0u);
  for (const auto& d : a.out) b.Input(d);
  auto got = b.DrainMessages();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].size(), 1376u);
  EXPECT_EQ(got[1].size(), 1376u);
  EXPECT_EQ(got[2].size(), 248u);
  EXPECT_EQ(got[0] + got[1] + got[2], msg);
}

TEST(IkcpMessages, StreamModeMergesShortTail) {
  Endpoint a(1);
  NoCwnd(a);
  a.kcp->stream = 1;
  ASSERT_EQ(ikcp_send(a.kcp, "0123456789", 10), 0);
  ASSERT_EQ(ikcp_send(a.kcp, "abc", 3), 0);
  ASSERT_EQ(ikcp_send(a.kcp, nullptr, 0), 0);
  EXPECT_EQ(ikcp_waitsnd(a.kcp), 1);
  ikcp_update(a.kcp, 0);
  auto segs = AllSegments(a.out);
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].data, "0123456789abc");
}

TEST(IkcpMessages, SendLimits) {
  Endpoint a(1);
  const std::string big(128 * 1376, 'x');
  EXPECT_EQ(ikcp_send(a.kcp, big.data(), 128 * 1376), -2);
  EXPECT_EQ(ikcp_waitsnd(a.kcp), 0);
  EXPECT_EQ(ikcp_send(a.kcp, big.data(), 127 * 1376), 0);
  EXPECT_EQ(ikcp_waitsnd(a.kcp), 127);
  EXPECT_EQ(ikcp_send(a.kcp, big.data(), -1), -1);
}

TEST(IkcpMessages, RecvResults) {
  Endpoint a(1), b(1);
  NoCwnd(a);
  char buf[4000];
  EXPECT_EQ(ikcp_recv(b.kcp, buf, sizeof(buf)), -1);
  const std::string msg = Pattern(3000);
  ikcp_send(a.kcp, msg.data(), 3000);
  ikcp_update(a.kcp, 0);
  ASSERT_EQ(a.out.size(), 3u);
  b.Input(a.out[0]);
  EXPECT_EQ(ikcp_recv(b.kcp, buf, sizeof(buf)), -2);
  b.Input(a.out[1]);
  b.Input(a.out[2]);
  EXPECT_EQ(ikcp_recv(b.kcp, buf, 2999), -3);
  EXPECT_EQ(ikcp_recv(b.kcp, buf, -4000), 3000);  // peek
  EXPECT_EQ(std::string(buf, 3000), msg);
  EXPECT_EQ(ikcp_peeksize(b.kcp), 3000);
  EXPECT_EQ(ikcp_recv(b.kcp, buf, 3000), 3000);
  EXPECT_EQ(ikcp_recv(b.kcp, buf, 3000), -1);
}

struct RtoCase {
  int nodelay;
  uint32_t first_resend;
  uint32_t second_gap;
};
// The case's name in GoogleTest's listing.
void PrintTo(const RtoCase& c, std::ostream* os) { *os << "nodelay " << c.nodelay; }

class IkcpRetransmit : public ::testing::TestWithParam<RtoCase> {};

TEST_P(IkcpRetransmit, TimerBackOff) {
  const RtoCase c = GetParam();
  Endpoint a(1);
  ikcp_nodelay(a.kcp, c.nodelay, 10, 0, 1);
  ASSERT_EQ(a.kcp->rx_rto, 200);
  ikcp_send(a.kcp, "x", 1);
  const uint32_t t0 = 5000;
  std::vector<uint32_t> sent;
  for (uint32_t t = t0; t <= t0 + 1200; ++t) {
    a.out.clear();
    ikcp_update(a.kcp, t);
    ikcp_flush(a.kcp);
    for (const auto& s : AllSegments(a.out))
      if (s.cmd == IKCP_CMD_PUSH) sent.push_back(t - t0);
  }
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0], 0u);
  EXPECT_EQ(sent[1], c.first_resend);
  EXPECT_EQ(sent[2] - sent[1], c.second_gap);
  EXPECT_EQ(a.kcp->xmit, sent.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, IkcpRetransmit,
                         ::testing::Values(RtoCase{0, 225, 400}, RtoCase{1, 200, 300}, RtoCase{2, 200, 300}),
                         [](const ::testing::TestParamInfo<RtoCase>& info) {
                           return "Nodelay" + std::to_string(info.param.nodelay);
                         });

TEST(IkcpFastResend, TwoLaterAcksResendEarly) {
  Endpoint a(1), b(1);
  a.UseEndpointSettings();
  b.UseEndpointSettings();
  const std::string data = Pattern(3 * 1376);
  ikcp_send(a.kcp, data.data(), static_cast<int>(data.size()));
  uint32_t t = 1000;
  ikcp_update(a.kcp, t);
  ikcp_update(b.kcp, t);
  ASSERT_EQ(a.out.size(), 3u);  // full-size segments, one per datagram
  const auto pushes = a.out;
  a.out.clear();

  // sn 0 is lost; 1 and 2 are acknowledged in separate datagrams.
  for (int i = 1; i <= 2; ++i) {
    t += 5;
    b.Input(pushes[i]);
    ikcp_update(b.kcp, t);
    ikcp_flush(b.kcp);
    ASSERT_EQ(b.out.size(), 1u);
    ikcp_update(a.kcp, t);
    a.Input(b.out[0]);
    b.out.clear();
    ikcp_flush(a.kcp);
    auto segs = AllSegments(a.out);
    a.out.clear();
    if (i == 1) {
      EXPECT_TRUE(segs.empty());
    } else {
      ASSERT_EQ(segs.size(), 1u);
      EXPECT_EQ(segs[0].cmd, IKCP_CMD_PUSH);
      EXPECT_EQ(segs[0].sn, 0u);
    }
  }
  EXPECT_LT(t - 1000, static_cast<uint32_t>(a.kcp->rx_rto));
  EXPECT_EQ(a.kcp->xmit, 0u);  // not a timeout
}

TEST(IkcpProbe, ClosedWindowProbesWithGrowingGaps) {
  Endpoint a(1);
  uint32_t t = 1000;
  ikcp_update(a.kcp, t);
  Segment tell{1, IKCP_CMD_WINS, 0, 0, t, 0, 0, 0, ""};
  ASSERT_EQ(a.Input(Encode(tell)), 0);
  ASSERT_EQ(a.kcp->rmt_wnd, 0u);
  const uint32_t start = t;
  std::vector<uint32_t> probes;
  for (; probes.size() < 10; t += 1) {
    a.out.clear();
    ikcp_update(a.kcp, t);
    ikcp_flush(a.kcp);
    for (const auto& s : AllSegments(a.out))
      if (s.cmd == IKCP_CMD_WASK) probes.push_back(t);
  }
  EXPECT_EQ(probes[0] - start, 7000u);
  EXPECT_EQ(probes[1] - probes[0], 10500u);
  EXPECT_EQ(probes[2] - probes[1], 15750u);
  for (size_t i = 2; i < probes.size(); ++i) {
    EXPECT_GE(probes[i] - probes[i - 1], probes[i - 1] - (i >= 2 ? probes[i - 2] : start));
    EXPECT_LE(probes[i] - probes[i - 1], 120000u);
  }
  EXPECT_EQ(probes.back() - probes[probes.size() - 2], 120000u);
}

TEST(IkcpProbe, ReceivedProbeGetsWindowTell) {
  Endpoint b(1);
  ikcp_update(b.kcp, 1000);
  Segment ask{1, IKCP_CMD_WASK, 0, 128, 1000, 0, 0, 0, ""};
  ASSERT_EQ(b.Input(Encode(ask)), 0);
  ikcp_flush(b.kcp);
  auto segs = AllSegments(b.out);
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].cmd, IKCP_CMD_WINS);
  EXPECT_EQ(segs[0].wnd, 128u);
}

TEST(IkcpState, DeadLinkAfterTwentyTransmissions) {
  Endpoint a(1);
  a.UseEndpointSettings();
  ikcp_send(a.kcp, "x", 1);
  uint32_t t = 1000;
  ikcp_update(a.kcp, t);
  ASSERT_EQ(AllSegments(a.out).size(), 1u);
  a.out.clear();
  int transmissions = 1;
  while (transmissions < 25 && t < 10000000) {
    const uint32_t next = ikcp_check(a.kcp, t);
    t = next == t ? t + 1 : next;
    ikcp_update(a.kcp, t);
    for (const auto& s : AllSegments(a.out)) {
      if (s.cmd != IKCP_CMD_PUSH) continue;
      ++transmissions;
      EXPECT_EQ(a.kcp->state, transmissions >= 20 ? 0xffffffffu : 0u) << transmissions;
    }
    a.out.clear();
  }
  EXPECT_GE(transmissions, 25);  // keeps running
}

TEST(IkcpState, CheckAfterFlushWithinInterval) {
  Endpoint a(1);
  a.UseEndpointSettings();
  const std::string data = Pattern(5000);
  ikcp_send(a.kcp, data.data(), 5000);
  for (uint32_t t = 100; t < 2000; t += 7) {
    ikcp_update(a.kcp, t);
    ikcp_flush(a.kcp);
    const uint32_t next = ikcp_check(a.kcp, t);
    EXPECT_GE(next, t);
    EXPECT_LE(next, t + a.kcp->interval);
  }
}

TEST(IkcpState, SetMtu) {
  Endpoint a(1);
  EXPECT_EQ(ikcp_setmtu(a.kcp, 49), -1);
  EXPECT_EQ(a.kcp->mtu, 1400u);
  EXPECT_EQ(ikcp_setmtu(a.kcp, 50), 0);
  EXPECT_EQ(a.kcp->mss, 26u);
  // Small segments still carry the data.
  Endpoint b(1);
  NoCwnd(a);
  ikcp_setmtu(b.kcp, 50);
  const std::string msg = Pattern(500);
  ikcp_send(a.kcp, msg.data(), 500);
  ikcp_update(a.kcp, 0);
  ASSERT_FALSE(a.out.empty());
  for (const auto& d : a.out) {
    EXPECT_LE(d.size(), 50u);
    b.Input(d);
  }
  EXPECT_EQ(b.DrainMessages(), std::vector<std::string>{msg});
}

// Segments queued at the old mss still go out, alone, after the mtu shrank.
TEST(IkcpState, MtuShrinkWithQueuedSegments) {
  Endpoint a(1), b(1);
  NoCwnd(a);
  const std::string msg = Pattern(3000);
  ikcp_send(a.kcp, msg.data(), 3000);
  ASSERT_EQ(ikcp_setmtu(a.kcp, 50), 0);
  ikcp_update(a.kcp, 0);
  ASSERT_EQ(AllSegments(a.out).size(), 3u);
  for (const auto& d : a.out) b.Input(d);
  EXPECT_EQ(b.DrainMessages(), std::vector<std::string>{msg});
}

// Datagrams in flight with a delivery time; drops and reorders.
struct LossyLink {
  std::mt19937 rng;
  double loss;
  std::multimap<uint32_t, std::string> in_flight;
  std::map<uint32_t, int> push_count;  // by sn
  void Carry(std::vector<std::string>& out, uint32_t now) {
    for (auto& d : out) {
      for (const auto& s : Parse(d))
        if (s.cmd == IKCP_CMD_PUSH) push_count[s.sn]++;
      if (std::uniform_real_distribution<double>(0, 1)(rng) < loss) continue;
      in_flight.emplace(now + 5 + rng() % 15, std::move(d));
    }
    out.clear();
  }
  void Deliver(Endpoint& to, uint32_t now) {
    while (!in_flight.empty() && in_flight.begin()->first <= now) {
      EXPECT_EQ(to.Input(in_flight.begin()->second), 0);
      in_flight.erase(in_flight.begin());
    }
  }
};

TEST(IkcpBulk, OneMebibyteOverLossyReorderingLink) {
  Endpoint a(9), b(9);
  a.UseEndpointSettings();
  b.UseEndpointSettings();
  LossyLink ab{std::mt19937(1), 0.10, {}, {}};
  LossyLink ba{std::mt19937(2), 0.10, {}, {}};
  const std::string data = Pattern(1 << 20, 3);
  size_t sent = 0;
  std::string got;
  uint32_t t = 0;
  for (; got.size() < data.size() && t < 600000; ++t) {
    while (sent < data.size() && ikcp_waitsnd(a.kcp) < 65) {
      const size_t n = std::min<size_t>(4000, data.size() - sent);
      ASSERT_EQ(ikcp_send(a.kcp, data.data() + sent, static_cast<int>(n)), 0);
      sent += n;
    }
    ikcp_update(a.kcp, t);
    ikcp_update(b.kcp, t);
    ab.Carry(a.out, t);
    ba.Carry(b.out, t);
    ab.Deliver(b, t);
    ba.Deliver(a, t);
    for (const auto& m : b.DrainMessages()) got += m;
  }
  ASSERT_EQ(got.size(), data.size());
  EXPECT_TRUE(got == data);
  int repeated = 0;
  for (const auto& kv : ab.push_count)
    if (kv.second > 1) ++repeated;
  EXPECT_GT(repeated, 0);
  EXPECT_GT(a.kcp->xmit + 0u, 0u);
}

// The output callback queues more data and flushes again, in the middle of
// the outer flush.
TEST(IkcpReentry, SendAndFlushFromOutput) {
  struct Ctx {
    std::vector<std::string> out;
    std::string feed;
    size_t fed = 0;
  } ctx;
  ctx.feed = Pattern(200000, 5);
  ikcpcb* a = ikcp_create(3, &ctx);
  ikcp_setmtu(a, 1400);
  ikcp_nodelay(a, 1, 10, 2, 1);
  a->stream = 1;
  ikcp_setoutput(a, [](const char* buf, int len, ikcpcb* kcp, void* user) {
    auto* c = static_cast<Ctx*>(user);
    c->out.emplace_back(buf, static_cast<size_t>(len));
    if (c->fed < c->feed.size() && ikcp_waitsnd(kcp) < 40) {
      const size_t n = std::min<size_t>(3000, c->feed.size() - c->fed);
      ikcp_send(kcp, c->feed.data() + c->fed, static_cast<int>(n));
      c->fed += n;
      ikcp_update(kcp, kcp->current);
      ikcp_flush(kcp);
    }
    return 0;
  });
  Endpoint b(3);
  b.UseEndpointSettings();
  std::string got;
  ikcp_send(a, ctx.feed.data(), 3000);
  ctx.fed = 3000;
  for (uint32_t t = 0; got.size() < ctx.feed.size() && t < 100000; ++t) {
    ikcp_update(a, t);
    ikcp_update(b.kcp, t);
    auto out = std::move(ctx.out);
    ctx.out.clear();
    for (const auto& d : out) b.Input(d);
    for (const auto& d : b.out) ikcp_input(a, d.data(), static_cast<long>(d.size()));
    b.out.clear();
    for (const auto& m : b.DrainMessages()) got += m;
  }
  EXPECT_TRUE(got == ctx.feed);
  ikcp_release(a);
}

}  // namespace
