#include "vexa/modules/kcp/kcppp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "io_loop.h"
#include "kcp_test_util.h"
#include "testsupport/log_file.h"

namespace vexa {
// Reads the engine's counters.
struct KcpppProbe {
  static const IKCPCB* Kcp(const Kcppp& k) { return k.kcp_; }
};
}  // namespace vexa

namespace {

using kcp_test::IoLoop;
using kcp_test::UdpEnd;
using vexa::Kcppp;
using vexa::KcpppProbe;

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xff);
  return v;
}

// Two endpoints over two loopback UDP sockets.
struct UdpPair {
  UdpPair(asio::io_context& io, uint32_t conv_a, uint32_t conv_b)
      : a(std::make_unique<Kcppp>(io, conv_a)), b(std::make_unique<Kcppp>(io, conv_b)), ua(io), ub(io) {
    ua.Connect(ub.Local());
    ub.Connect(ua.Local());
    a->SetOutput([this](const std::vector<uint8_t>& d) { ua.Send(d); });
    b->SetOutput([this](const std::vector<uint8_t>& d) { ub.Send(d); });
    ua.Start([this](const std::vector<uint8_t>& d) { a->Input(d); });
    ub.Start([this](const std::vector<uint8_t>& d) { b->Input(d); });
    b->SetReader([this](std::vector<uint8_t>&& chunk) { chunks.push_back(std::move(chunk)); });
    a->SetReader([](std::vector<uint8_t>&&) {});
  }
  ~UdpPair() {
    ua.Close();
    ub.Close();
  }
  size_t Received() const {
    size_t n = 0;
    for (const auto& c : chunks) n += c.size();
    return n;
  }
  std::unique_ptr<Kcppp> a, b;
  UdpEnd ua, ub;
  std::vector<std::vector<uint8_t>> chunks;
};

TEST(Kcppp, LogsCreation) {
  IoLoop loop;
  loop.Run([&] { Kcppp k(loop.io, 7); });
  EXPECT_FALSE(testsupport::GrepOwnLog("create kcp node, conv = 7").empty());
}

TEST(Kcppp, LargeWriteArrivesWholeInSegmentChunks) {
  IoLoop loop;
  std::unique_ptr<UdpPair> pair;
  loop.Run([&] { pair = std::make_unique<UdpPair>(loop.io, 5, 5); });
  const auto data = Pattern(400000);
  loop.Run([&] { pair->a->Write(data); });
  ASSERT_TRUE(loop.WaitFor([&] { return pair->Received() >= data.size(); }));
  loop.Run([&] {
    std::vector<uint8_t> got;
    for (const auto& c : pair->chunks) {
      EXPECT_LE(c.size(), 1376u);
      got.insert(got.end(), c.begin(), c.end());
    }
    EXPECT_TRUE(got == data);
    pair.reset();
  });
  EXPECT_TRUE(testsupport::GrepOwnLog("Error(").empty());
}

TEST(Kcppp, WritesWaitingBehindFullWindowMerge) {
  IoLoop loop;
  std::unique_ptr<Kcppp> a, b;
  std::vector<std::vector<uint8_t>> held, chunks;
  bool hold = true;
  loop.Run([&] {
    a = std::make_unique<Kcppp>(loop.io, 3);
    b = std::make_unique<Kcppp>(loop.io, 3);
    // Delivery is posted: an endpoint is never entered from its own flush.
    a->SetOutput([&](const std::vector<uint8_t>& d) {
      if (hold) {
        held.push_back(d);
      } else {
        asio::post(loop.io, [&, d] { b->Input(d); });
      }
    });
    b->SetOutput([&](const std::vector<uint8_t>& d) { asio::post(loop.io, [&, d] { a->Input(d); }); });
    a->SetReader([](std::vector<uint8_t>&&) {});
    b->SetReader([&](std::vector<uint8_t>&& c) { chunks.push_back(std::move(c)); });
    a->Write(Pattern(32 * 1376));
    EXPECT_EQ(KcpppProbe::Kcp(*a)->nsnd_buf, 32u);
    EXPECT_EQ(ikcp_waitsnd(KcpppProbe::Kcp(*a)), 32);
    a->Write(std::vector<uint8_t>(100, 1));
    a->Write(std::vector<uint8_t>(100, 2));
    EXPECT_EQ(ikcp_waitsnd(KcpppProbe::Kcp(*a)), 33);
    hold = false;
    for (const auto& d : held) b->Input(d);
    held.clear();
  });
  ASSERT_TRUE(loop.WaitFor([&] {
    size_t n = 0;
    for (const auto& c : chunks) n += c.size();
    return n >= 32 * 1376 + 200;
  }));
  loop.Run([&] {
    ASSERT_FALSE(chunks.empty());
    std::vector<uint8_t> tail(100, 1);
    tail.insert(tail.end(), 100, 2);
    EXPECT_EQ(chunks.back(), tail);
    a.reset();
    b.reset();
  });
}

// Ten segments reach the receiving endpoint one datagram at a time; what it
// sends back depends on whether each datagram is flushed on its own.
struct AckCase {
  const char* name;
  bool feed;  // Feed each, then one Flush; else Input each
  size_t datagrams;  // acknowledgement datagrams sent back
  size_t first_size;
};

void PrintTo(const AckCase& c, std::ostream* os) { *os << c.name; }

class KcpppAcks : public ::testing::TestWithParam<AckCase> {};

TEST_P(KcpppAcks, RunOfDatagramsIsAcknowledgedPerFlush) {
  const AckCase c = GetParam();
  IoLoop loop;
  loop.Run([&] {
    Kcppp a(loop.io, 9), b(loop.io, 9);
    std::vector<std::vector<uint8_t>> sent, acks;
    a.SetOutput([&](const std::vector<uint8_t>& d) { sent.push_back(d); });
    b.SetOutput([&](const std::vector<uint8_t>& d) { acks.push_back(d); });
    a.SetReader([](std::vector<uint8_t>&&) {});
    std::vector<uint8_t> got;
    b.SetReader([&](std::vector<uint8_t>&& chunk) { got.insert(got.end(), chunk.begin(), chunk.end()); });
    const auto data = Pattern(10 * 1376);
    a.Write(data);
    ASSERT_EQ(sent.size(), 10u);
    for (const auto& d : sent) {
      if (c.feed) {
        b.Feed(d);
      } else {
        b.Input(d);
      }
    }
    // The data is up before any flush.
    EXPECT_TRUE(got == data);
    if (c.feed) {
      EXPECT_TRUE(acks.empty());
      b.Flush();
    }
    ASSERT_EQ(acks.size(), c.datagrams);
    EXPECT_EQ(acks.front().size(), c.first_size);
    // Every acknowledgement counts: the sender's window is empty again.
    for (const auto& d : acks) a.Input(d);
    EXPECT_EQ(ikcp_waitsnd(KcpppProbe::Kcp(a)), 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Runs, KcpppAcks,
                         ::testing::Values(AckCase{"InputFlushesEach", false, 10, 24},
                                           AckCase{"FeedThenFlushPacksAll", true, 1, 240}),
                         [](const ::testing::TestParamInfo<AckCase>& info) { return std::string(info.param.name); });

TEST(Kcppp, BusyFromSixtySixWaitingSegments) {
  IoLoop loop;
  loop.Run([&] {
    Kcppp a(loop.io, 4);
    int out = 0;
    a.SetOutput([&](const std::vector<uint8_t>&) { ++out; });
    a.SetReader([](std::vector<uint8_t>&&) {});
    a.Write(Pattern(65 * 1376));
    EXPECT_EQ(ikcp_waitsnd(KcpppProbe::Kcp(a)), 65);
    EXPECT_FALSE(a.IsBusy());
    a.Write(std::vector<uint8_t>(1, 9));
    EXPECT_EQ(ikcp_waitsnd(KcpppProbe::Kcp(a)), 66);
    EXPECT_TRUE(a.IsBusy());
    EXPECT_GT(out, 0);
  });
}

TEST(Kcppp, OtherConversationIsRefused) {
  IoLoop loop;
  std::unique_ptr<UdpPair> pair;
  loop.Run([&] { pair = std::make_unique<UdpPair>(loop.io, 7, 8); });
  loop.Run([&] { pair->a->Write(std::vector<uint8_t>(50, 1)); });
  EXPECT_TRUE(loop.WaitFor([&] { return !testsupport::GrepOwnLog("Error(-1) when ikcp_input").empty(); },
                           std::chrono::seconds(5)));
  loop.Run([&] {
    EXPECT_TRUE(pair->chunks.empty());
    pair.reset();
  });
}

TEST(Kcppp, ConversationZeroIsInert) {
  IoLoop loop;
  loop.Run([&] {
    Kcppp a(loop.io, 0);
    int out = 0, read = 0;
    a.SetOutput([&](const std::vector<uint8_t>&) { ++out; });
    a.SetReader([&](std::vector<uint8_t>&&) { ++read; });
    a.Write(std::vector<uint8_t>(10, 1));
    kcp_test::Segment push{0, IKCP_CMD_PUSH, 0, 128, 1, 0, 0, 3, "abc"};
    const std::string d = kcp_test::Encode(push);
    a.Input(std::vector<uint8_t>(d.begin(), d.end()));
    EXPECT_EQ(out, 0);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(ikcp_waitsnd(KcpppProbe::Kcp(a)), 0);
  });
}

TEST(Kcppp, DestroyedWithPendingTimerRunsNoUpdate) {
  IoLoop loop;
  loop.Run([&] { Kcppp a(loop.io, 6); });
  const size_t status_lines = testsupport::GrepOwnLog("KCP status").size();
  EXPECT_GE(status_lines, 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  loop.Run([] {});
  EXPECT_EQ(testsupport::GrepOwnLog("KCP status").size(), status_lines);
  EXPECT_TRUE(testsupport::GrepOwnLog("Error(").empty());
}

TEST(Kcppp, ClockKeepsTicking) {
  IoLoop loop;
  std::unique_ptr<Kcppp> a;
  loop.Run([&] { a = std::make_unique<Kcppp>(loop.io, 6); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  loop.Run([&] { a.reset(); });
  // About one status line per 10 ms tick.
  EXPECT_GE(testsupport::GrepOwnLog("KCP status").size(), 4u);
}

}  // namespace
