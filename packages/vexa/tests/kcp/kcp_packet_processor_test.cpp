#include "vexa/network/line/kcp_packet_processor.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "io_loop.h"
#include "testsupport/log_file.h"

namespace {

using kcp_test::IoLoop;
using kcp_test::UdpEnd;
using vexa::KcpPacketProcessor;

std::vector<uint8_t> OffsetPattern(size_t n, size_t offset = 0) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t k = i + offset;
    v[i] = static_cast<uint8_t>((k * 7 + k / 253 + k / 65521) & 0xff);
  }
  return v;
}

std::vector<uint8_t> PayloadBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Two processors over loopback UDP; a's datagrams are held until released.
struct HeldPair {
  explicit HeldPair(asio::io_context& io) : a(io, 11), b(io, 11), ua(io), ub(io) {
    ua.Connect(ub.Local());
    ub.Connect(ua.Local());
    a.SetOutput([this](const std::vector<uint8_t>& d) {
      if (hold_a) {
        held.push_back(d);
      } else {
        ua.Send(d);
      }
    });
    b.SetOutput([this](const std::vector<uint8_t>& d) { ub.Send(d); });
    ua.Start([this](const std::vector<uint8_t>& d) {
      in_a_input = true;
      a.Input("127.0.0.1", ub.Local().port(), d);
      in_a_input = false;
    });
    ub.Start([this](const std::vector<uint8_t>& d) {
      b.Input("127.0.0.1", ua.Local().port(), d);
      received_b.push_back(b.Read());
    });
  }
  ~HeldPair() {
    ua.Close();
    ub.Close();
  }
  void Release() {
    hold_a = false;
    for (const auto& d : held) ua.Send(d);
    held.clear();
  }
  std::vector<uint8_t> AllReceivedByB() const {
    std::vector<uint8_t> all;
    for (const auto& r : received_b) all.insert(all.end(), r.begin(), r.end());
    return all;
  }
  KcpPacketProcessor a, b;
  UdpEnd ua, ub;
  bool hold_a = true;
  bool in_a_input = false;
  std::vector<std::vector<uint8_t>> held, received_b;
};

TEST(KcpPacketProcessor, WriteWhileFreeCompletesAtOnce) {
  IoLoop loop;
  loop.Run([&] {
    HeldPair p(loop.io);
    bool done = false;
    p.a.Write(PayloadBytes("hello"), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(p.held.empty());
  });
}

TEST(KcpPacketProcessor, HeldWriteLeavesInsideInput) {
  IoLoop loop;
  std::unique_ptr<HeldPair> p;
  bool done = false, done_in_input = false;
  const auto first = OffsetPattern(66 * 1376);
  loop.Run([&] {
    p = std::make_unique<HeldPair>(loop.io);
    bool first_done = false;
    p->a.Write(first, [&] { first_done = true; });
    EXPECT_TRUE(first_done);
    p->a.Write(PayloadBytes("second"), [&] {
      done = true;
      done_in_input = p->in_a_input;
    });
    EXPECT_FALSE(done);
    p->Release();
  });
  ASSERT_TRUE(loop.WaitFor([&] { return p->AllReceivedByB().size() >= first.size() + 6; }));
  loop.Run([&] {
    EXPECT_TRUE(done);
    EXPECT_TRUE(done_in_input);
    auto expected = first;
    expected.insert(expected.end(), {'s', 'e', 'c', 'o', 'n', 'd'});
    EXPECT_TRUE(p->AllReceivedByB() == expected);
    p.reset();
  });
}

TEST(KcpPacketProcessor, SecondHeldWriteReplacesFirst) {
  IoLoop loop;
  std::unique_ptr<HeldPair> p;
  int done1 = 0, done2 = 0;
  const auto first = OffsetPattern(66 * 1376);
  loop.Run([&] {
    p = std::make_unique<HeldPair>(loop.io);
    p->a.Write(first, [] {});
    p->a.Write(PayloadBytes("lost"), [&] { ++done1; });
    p->a.Write(PayloadBytes("kept"), [&] { ++done2; });
    p->Release();
  });
  ASSERT_TRUE(loop.WaitFor([&] { return p->AllReceivedByB().size() >= first.size() + 4; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  loop.Run([&] {
    EXPECT_EQ(done1, 0);
    EXPECT_EQ(done2, 1);
    auto expected = first;
    expected.insert(expected.end(), {'k', 'e', 'p', 't'});
    EXPECT_TRUE(p->AllReceivedByB() == expected);
    p.reset();
  });
}

TEST(KcpPacketProcessor, ReadConcatenatesMessages) {
  IoLoop loop;
  loop.Run([&] {
    HeldPair p(loop.io);
    p.a.Write(PayloadBytes("hello"), [] {});
    p.a.Write(PayloadBytes(" world"), [] {});
    ASSERT_EQ(p.held.size(), 2u);  // each write flushed on its own
    for (const auto& d : p.held) EXPECT_TRUE(p.b.Input("127.0.0.1", 1, d));
    EXPECT_EQ(p.b.Read(), PayloadBytes("hello world"));
    EXPECT_TRUE(p.b.Read().empty());
  });
}

TEST(KcpPacketProcessor, ConsumesEveryDatagram) {
  IoLoop loop;
  loop.Run([&] {
    KcpPacketProcessor p(loop.io, 11);
    p.SetOutput([](const std::vector<uint8_t>&) {});
    EXPECT_TRUE(p.Input("127.0.0.1", 9, std::vector<uint8_t>(10, 0xab)));
    EXPECT_TRUE(p.Input("10.0.0.1", 9, {}));
    EXPECT_TRUE(p.Read().empty());
  });
}

// Two processors over loopback UDP, 10 % of one side's datagrams dropped;
// each write is issued from the previous completion.
TEST(KcpPacketProcessor, EightMebibytesOverLossyLoopback) {
  constexpr size_t kTotal = 8u << 20;
  constexpr size_t kChunk = 64u << 10;
  IoLoop loop;
  struct Side {
    std::unique_ptr<KcpPacketProcessor> proc;
    std::unique_ptr<UdpEnd> udp;
  } a, b;
  std::mt19937 rng(42);
  size_t written = 0, completions = 0, held_back = 0;
  int write_depth = 0;
  std::vector<uint8_t> got;
  bool order_ok = true;
  std::function<void()> next;
  loop.Run([&] {
    for (Side* s : {&a, &b}) {
      s->proc = std::make_unique<KcpPacketProcessor>(loop.io, 21);
      s->udp = std::make_unique<UdpEnd>(loop.io);
    }
    a.udp->Connect(b.udp->Local());
    b.udp->Connect(a.udp->Local());
    a.proc->SetOutput([&](const std::vector<uint8_t>& d) {
      if (rng() % 10 == 0) return;  // dropped
      a.udp->Send(d);
    });
    b.proc->SetOutput([&](const std::vector<uint8_t>& d) { b.udp->Send(d); });
    a.udp->Start([&](const std::vector<uint8_t>& d) { a.proc->Input("127.0.0.1", 0, d); });
    b.udp->Start([&](const std::vector<uint8_t>& d) {
      b.proc->Input("127.0.0.1", 0, d);
      const auto r = b.proc->Read();
      got.insert(got.end(), r.begin(), r.end());
    });
    next = [&] {
      ++completions;
      if (write_depth == 0) ++held_back;  // released later, not inside its Write
      if (written >= kTotal) return;
      const size_t n = std::min(kChunk, kTotal - written);
      const size_t at = written;
      written += n;
      ++write_depth;
      a.proc->Write(OffsetPattern(n, at), next);
      --write_depth;
    };
    written = std::min(kChunk, kTotal);
    ++write_depth;
    a.proc->Write(OffsetPattern(written, 0), next);
    --write_depth;
  });
  ASSERT_TRUE(loop.WaitFor([&] { return got.size() >= kTotal; }, std::chrono::seconds(100)))
      << loop.Run([&] { return got.size(); });
  loop.Run([&] {
    EXPECT_EQ(got.size(), kTotal);
    order_ok = got == OffsetPattern(kTotal, 0);
    EXPECT_TRUE(order_ok);
    EXPECT_EQ(completions, kTotal / kChunk);
    EXPECT_GT(held_back, 0u);
    a.udp->Close();
    b.udp->Close();
    a.proc.reset();
    b.proc.reset();
    a.udp.reset();
    b.udp.reset();
  });
}

}  // namespace
