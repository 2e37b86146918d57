// KCP throughput.
// 1. The engine over an in-memory link with a fake clock (5 ms each way) and
//    the endpoint's settings, at 0, 2 and 10 % seeded loss in each direction:
//    goodput in virtual time, wall-clock cost, retransmissions, and the ratio
//    to the window ceiling snd_wnd * mss / RTT.
// 2. Two KcpPacketProcessors on two io_context threads over loopback UDP
//    against bare asio over loopback TCP, 64 MiB each in 64 KiB writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "bench_ratio.h"
#include "bench_util.h"
#include "vexa/modules/kcp/ikcp.h"
#include "vexa/network/line/kcp_packet_processor.h"

namespace {

constexpr size_t kTotal = 64u << 20;
constexpr size_t kWrite = 64u << 10;
constexpr IUINT32 kOneWay = 5;

uint8_t PatternAt(size_t i) { return static_cast<uint8_t>((i * 7 + i / 509) & 0xff); }

struct SimEnd {
  ikcpcb* kcp = nullptr;
  std::vector<std::vector<char>> out;
};

int SimOutput(const char* buf, int len, ikcpcb*, void* user) {
  static_cast<SimEnd*>(user)->out.emplace_back(buf, buf + len);
  return 0;
}

void Configure(SimEnd& e, IUINT32 conv) {
  e.kcp = ikcp_create(conv, &e);
  ikcp_setoutput(e.kcp, &SimOutput);
  ikcp_setmtu(e.kcp, 1400);
  ikcp_nodelay(e.kcp, 1, 10, 2, 1);
  e.kcp->stream = 1;
}

void BM_KcpEngine(benchmark::State& state) {
  const double loss = static_cast<double>(state.range(0)) / 100.0;
  double virtual_ms = 0, wall_s = 0;
  uint64_t pushes = 0, xmit = 0, needed = 0;
  bool intact = true;
  for (auto _ : state) {
    SimEnd a, b;
    Configure(a, 1);
    Configure(b, 1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coin(0, 1);
    std::deque<std::pair<IUINT32, std::vector<char>>> ab, ba;
    std::vector<char> chunk(kWrite), rbuf(1 << 16);
    size_t sent = 0, received = 0;
    pushes = 0;
    IUINT32 now = 0;
    const auto start = std::chrono::steady_clock::now();
    auto carry = [&](SimEnd& from, std::deque<std::pair<IUINT32, std::vector<char>>>& link, bool count) {
      for (auto& d : from.out) {
        if (count) {
          // Count push segments inside the datagram.
          size_t at = 0;
          while (d.size() - at >= 24) {
            const uint32_t len = static_cast<uint8_t>(d[at + 20]) | (static_cast<uint8_t>(d[at + 21]) << 8) |
                                 (static_cast<uint8_t>(d[at + 22]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 23])) << 24);
            if (static_cast<uint8_t>(d[at + 4]) == IKCP_CMD_PUSH) ++pushes;
            at += 24 + len;
          }
        }
        if (coin(rng) < loss) continue;
        link.emplace_back(now + kOneWay, std::move(d));
      }
      from.out.clear();
    };
    while (received < kTotal) {
      // Keep the sender filled up to the busy threshold (65 segments).
      bool wrote = false;
      while (sent < kTotal && static_cast<uint32_t>(ikcp_waitsnd(a.kcp) + 1) * a.kcp->mss <= 90000) {
        const size_t n = std::min<size_t>(a.kcp->mss, kTotal - sent);
        for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<char>(PatternAt(sent + i));
        ikcp_send(a.kcp, chunk.data(), static_cast<int>(n));
        sent += n;
        wrote = true;
      }
      if (wrote) {
        ikcp_update(a.kcp, now);
        ikcp_flush(a.kcp);
      }
      ikcp_update(a.kcp, now);
      ikcp_update(b.kcp, now);
      carry(a, ab, true);
      carry(b, ba, false);
      while (!ab.empty() && ab.front().first <= now) {
        auto d = std::move(ab.front().second);
        ab.pop_front();
        ikcp_input(b.kcp, d.data(), static_cast<long>(d.size()));
        ikcp_update(b.kcp, now);
        ikcp_flush(b.kcp);
        for (;;) {
          const int r = ikcp_recv(b.kcp, rbuf.data(), static_cast<int>(rbuf.size()));
          if (r <= 0) break;
          for (int i = 0; i < r; ++i) intact = intact && static_cast<uint8_t>(rbuf[i]) == PatternAt(received + i);
          received += static_cast<size_t>(r);
        }
        carry(b, ba, false);
      }
      while (!ba.empty() && ba.front().first <= now) {
        auto d = std::move(ba.front().second);
        ba.pop_front();
        ikcp_input(a.kcp, d.data(), static_cast<long>(d.size()));
        ikcp_update(a.kcp, now);
        ikcp_flush(a.kcp);
        carry(a, ab, true);
      }
      ++now;
    }
    wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    virtual_ms = now;
    xmit = a.kcp->xmit;
    needed = a.kcp->snd_nxt;
    ikcp_release(a.kcp);
    ikcp_release(b.kcp);
  }
  const double goodput = kTotal / (virtual_ms / 1000.0) / 1e6;
  const double ceiling = 32.0 * 1376.0 / 0.010 / 1e6;
  state.counters["virtual_MBps"] = goodput;
  state.counters["wall_MBps"] = kTotal / wall_s / 1e6;
  state.counters["xmit"] = static_cast<double>(xmit);
  state.counters["extra_push"] = static_cast<double>(pushes - needed);
  state.counters["of_ceiling"] = goodput / ceiling;
  state.counters["intact"] = intact ? 1 : 0;
  if (!intact) state.SkipWithError("data corrupted");
}
BENCHMARK(BM_KcpEngine)->Arg(0)->Arg(2)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

using benchutil::IoThread;

struct UdpSide {
  explicit UdpSide(asio::io_context& io)
      : socket(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), buffer(65536) {
    socket.set_option(asio::socket_base::receive_buffer_size(1 << 21));
  }
  void Receive(std::function<void(const std::vector<uint8_t>&)> handler) {
    socket.async_receive_from(asio::buffer(buffer), sender,
                              [this, handler, alive = std::weak_ptr<bool>(alive)](const std::error_code& ec, size_t n) {
      if (ec || alive.expired()) return;
      handler(std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(n)));
      Receive(handler);
    });
  }
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  asio::ip::udp::socket socket;
  asio::ip::udp::endpoint remote, sender;
  std::vector<uint8_t> buffer;
};

void BM_KcpProcessorUdp(benchmark::State& state) {
  for (auto _ : state) {
    IoThread ta, tb;
    std::unique_ptr<vexa::KcpPacketProcessor> a, b;
    std::unique_ptr<UdpSide> ua, ub;
    std::promise<void> finished;
    size_t written = 0, received = 0;
    const std::vector<uint8_t> block(kWrite, 0x5a);
    std::function<void()> next;
    ta.Run([&] {
      a = std::make_unique<vexa::KcpPacketProcessor>(ta.io, 9);
      ua = std::make_unique<UdpSide>(ta.io);
    });
    tb.Run([&] {
      b = std::make_unique<vexa::KcpPacketProcessor>(tb.io, 9);
      ub = std::make_unique<UdpSide>(tb.io);
    });
    ua->remote = ub->socket.local_endpoint();
    ub->remote = ua->socket.local_endpoint();
    tb.Run([&] {
      b->SetOutput([&](const std::vector<uint8_t>& d) {
        std::error_code ec;
        ub->socket.send_to(asio::buffer(d), ub->remote, 0, ec);
      });
      ub->Receive([&](const std::vector<uint8_t>& d) {
        b->Input("127.0.0.1", 0, d);
        const size_t before = received;
        received += b->Read().size();
        if (before < kTotal && received >= kTotal) finished.set_value();
      });
    });
    const auto start = std::chrono::steady_clock::now();
    ta.Run([&] {
      a->SetOutput([&](const std::vector<uint8_t>& d) {
        std::error_code ec;
        ua->socket.send_to(asio::buffer(d), ua->remote, 0, ec);
      });
      ua->Receive([&](const std::vector<uint8_t>& d) { a->Input("127.0.0.1", 0, d); });
      next = [&] {
        if (written >= kTotal) return;
        written += kWrite;
        a->Write(block, next);
      };
      next();
    });
    finished.get_future().wait();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    ta.Run([&] {
      ua.reset();
      a.reset();
    });
    tb.Run([&] {
      ub.reset();
      b.reset();
    });
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTotal));
  state.counters["MBps"] = benchmark::Counter(static_cast<double>(state.iterations() * kTotal) / 1e6,
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KcpProcessorUdp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TcpAsio(benchmark::State& state) {
  for (auto _ : state) {
    IoThread ta, tb;
    asio::ip::tcp::acceptor acceptor(tb.io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    asio::ip::tcp::socket server(tb.io), client(ta.io);
    std::promise<void> accepted, finished;
    acceptor.async_accept(server, [&](const std::error_code&) { accepted.set_value(); });
    client.connect(acceptor.local_endpoint());
    accepted.get_future().wait();
    std::vector<uint8_t> block(kWrite, 0x5a), rbuf(kWrite);
    size_t written = 0, received = 0;
    std::function<void()> next;
    std::function<void()> read;
    const auto start = std::chrono::steady_clock::now();
    tb.Run([&] {
      read = [&] {
        server.async_read_some(asio::buffer(rbuf), [&](const std::error_code& ec, size_t n) {
          if (ec) return;
          received += n;
          if (received >= kTotal) {
            finished.set_value();
            return;
          }
          read();
        });
      };
      read();
    });
    ta.Run([&] {
      next = [&] {
        if (written >= kTotal) return;
        written += kWrite;
        asio::async_write(client, asio::buffer(block), [&](const std::error_code& ec, size_t) {
          if (!ec) next();
        });
      };
      next();
    });
    finished.get_future().wait();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    ta.Run([&] { client.close(); });
    tb.Run([&] {
      server.close();
      acceptor.close();
    });
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTotal));
  state.counters["MBps"] = benchmark::Counter(static_cast<double>(state.iterations() * kTotal) / 1e6,
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TcpAsio)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchratio::RunWithRatios(argc, argv, {{"BM_KcpProcessorUdp/iterations:1/manual_time", "BM_TcpAsio/iterations:1/manual_time"}});
}
