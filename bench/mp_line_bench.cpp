// Multipath line on loopback:
// 1. urgent datagrams per second through a line pair beside a bare asio UDP
//    socket pair, both single-threaded on one io_context;
// 2. failover time: from a relay on the best route going silent to the first
//    datagram the client sends on its other route;
// 3. reliable goodput of a line pair beside a bare Kcppp pair over plain asio
//    UDP, each end on its own io_context thread.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "bench_ratio.h"
#include "bench_util.h"
#include "platform/net/interface_addresses.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/modules/kcp/kcppp.h"
#include "vexa/network/line/mp_line.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kDatagram = 1000;
constexpr int kBatch = 64;

template <typename Send>
void RunBatches(benchmark::State& state, asio::io_context& io, int& received, Send send) {
  int64_t items = 0;
  for (auto _ : state) {
    received = 0;
    for (int i = 0; i < kBatch; ++i) send();
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (received < kBatch && std::chrono::steady_clock::now() < end) {
      io.restart();
      io.run_for(std::chrono::milliseconds(1));
    }
    items += received;
  }
  state.SetItemsProcessed(items);
}

void BM_MpLineUrgent(benchmark::State& state) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Config::SetBindIp("127.0.0.1");
  asio::io_context io;
  vexa::MpLine::Options options;
  options.addresses = platform::MakeInterfaceAddresses("simulated");
  vexa::MpLine peer(io, 0x7777, vexa::v1::CreateUdpSocket(io, 0), {}, 0, options);
  vexa::MpLine client(io, 0x7777, vexa::v1::CreateUdpSocket(io, 0), {"127.0.0.1"}, peer.GetLocalEndpoint().second,
                      options);
  int received = 0;
  std::function<void()> arm = [&] {
    peer.Receive([&](const std::error_code& ec, uint8_t stream, const Bytes&) {
      if (!ec && stream == 1) ++received;
      arm();
      return true;
    });
  };
  arm();
  auto datagram = std::make_shared<Bytes>(kDatagram, 0x33);
  RunBatches(state, io, received, [&] { client.Send(true, datagram, nullptr); });
}

void BM_BareUdp(benchmark::State& state) {
  asio::io_context io;
  asio::ip::udp::socket a(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  asio::ip::udp::socket b(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto to = b.local_endpoint();
  int received = 0;
  Bytes room(1500);
  asio::ip::udp::endpoint from;
  std::function<void()> arm = [&] {
    b.async_receive_from(asio::buffer(room), from, [&](const std::error_code& ec, size_t) {
      if (!ec) ++received;
      arm();
    });
  };
  arm();
  Bytes datagram(kDatagram + 8, 0x33);
  RunBatches(state, io, received, [&] {
    std::error_code ec;
    a.send_to(asio::buffer(datagram), to, 0, ec);
  });
}

BENCHMARK(BM_MpLineUrgent)->UseRealTime();
BENCHMARK(BM_BareUdp)->UseRealTime();

using Clock = std::chrono::steady_clock;

uint32_t Le32(const Bytes& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Listens on ip:port and forwards datagrams between the client and the peer
// at 127.0.0.2:port while on, each one delayed by `delay`.
class Relay {
 public:
  Relay(asio::io_context& io, const std::string& ip, uint16_t port, std::chrono::milliseconds delay)
      : io_(io), socket_(io), peer_(asio::ip::make_address("127.0.0.2"), port), delay_(delay) {
    std::error_code ec;
    socket_.open(asio::ip::udp::v4(), ec);
    if (!ec) socket_.bind(asio::ip::udp::endpoint(asio::ip::make_address(ip), port), ec);
    ok = !ec;
    if (ok) Read();
  }
  bool ok = false;
  bool on = true;

 private:
  void Read() {
    socket_.async_receive_from(asio::buffer(buf_), from_, [this](const std::error_code& ec, size_t n) {
      if (ec) return;
      if (on) {
        if (from_ == peer_) {
          if (client_.port() != 0) Forward(n, client_);
        } else {
          client_ = from_;
          Forward(n, peer_);
        }
      }
      Read();
    });
  }
  void Forward(size_t n, const asio::ip::udp::endpoint& to) {
    auto data = std::make_shared<Bytes>(buf_.begin(), buf_.begin() + static_cast<long>(n));
    auto timer = std::make_shared<asio::steady_timer>(io_, delay_);
    timer->async_wait([this, timer, data, to](const std::error_code& ec) {
      std::error_code ignored;
      if (!ec && on) socket_.send_to(asio::buffer(*data), to, 0, ignored);
    });
  }
  asio::io_context& io_;
  asio::ip::udp::socket socket_;
  asio::ip::udp::endpoint peer_, from_, client_;
  std::chrono::milliseconds delay_;
  std::array<uint8_t, 2048> buf_{};
};

// The client's socket: notes where its urgent datagrams go.
class WatchedSocket : public vexa::v1::IUdpSocket {
 public:
  explicit WatchedSocket(std::unique_ptr<vexa::v1::IUdpSocket> inner) : inner_(std::move(inner)) {}
  std::error_code Bind(const std::string& a, uint16_t p) override { return inner_->Bind(a, p); }
  std::error_code Connect(const std::string& a, uint16_t p) override { return inner_->Connect(a, p); }
  Endpoint GetLocalEndpoint() const override { return inner_->GetLocalEndpoint(); }
  std::error_code Receive(Bytes& b, std::string& a, uint16_t& p, size_t& n) override {
    return inner_->Receive(b, a, p, n);
  }
  void AsyncReceive(std::shared_ptr<Bytes> b, DatagramCallback&& cb) override {
    inner_->AsyncReceive(b, std::move(cb));
  }
  std::error_code SendTo(const Bytes& d, const std::string& a, uint16_t p) override {
    if (d.size() >= 8 && Le32(d, 4) == 0x00010000u) {
      last_data_to = a;
      if (a == "127.0.0.3" && first_other == Clock::time_point{}) first_other = Clock::now();
    }
    return inner_->SendTo(d, a, p);
  }
  void Cancel() override { inner_->Cancel(); }
  void SetOutboundInterface(const std::string& i) override { inner_->SetOutboundInterface(i); }
  void JoinMulticastGroup(const std::string& g, const std::string& i) override { inner_->JoinMulticastGroup(g, i); }
  void LeaveMulticastGroup(const std::string& g, const std::string& i) override { inner_->LeaveMulticastGroup(g, i); }

  std::string last_data_to;
  Clock::time_point first_other{};

 private:
  std::unique_ptr<vexa::v1::IUdpSocket> inner_;
};

// The peer listens on 127.0.0.2:P; the client's routes are two relays to it:
// 127.0.0.1:P, plain, and 127.0.0.3:P, adding 3 ms each way, so the first
// carries the data (sample sums of about 0 and 20 x 6 ms, both well below
// the 500 a missed pong adds). The client sends an urgent datagram every 2 ms. After
// the warm-up the first relay goes silent at a random point of the 500 ms
// tick; the iteration time is the wait for the first urgent datagram sent
// to 127.0.0.3.
void BM_MpLineFailover(benchmark::State& state) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Config::SetBindIp("127.0.0.2");
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> phase(0, 499);
  double worst_ms = 0;
  for (auto _ : state) {
    asio::io_context io;
    vexa::MpLine::Options options;
    options.addresses = platform::MakeInterfaceAddresses("simulated");
    auto peer = std::make_unique<vexa::MpLine>(io, 0x5151, vexa::v1::CreateUdpSocket(io, 0), std::vector<std::string>{},
                                               0, options);
    const uint16_t port = peer->GetLocalEndpoint().second;
    Relay fast(io, "127.0.0.1", port, std::chrono::milliseconds(0));
    Relay slow(io, "127.0.0.3", port, std::chrono::milliseconds(3));
    if (!fast.ok || !slow.ok) {
      state.SkipWithError("relay port taken");
      break;
    }
    auto watched = std::make_unique<WatchedSocket>(vexa::v1::CreateUdpSocket(io, 0));
    WatchedSocket* socket = watched.get();
    auto client = std::make_unique<vexa::MpLine>(io, 0x5151, std::move(watched),
                                                 std::vector<std::string>{"127.0.0.1", "127.0.0.3"}, port, options);
    std::function<void()> drain = [&] {
      peer->Receive([&](const std::error_code& ec, uint8_t, const Bytes&) {
        if (!ec) drain();
        return true;
      });
    };
    drain();
    auto datagram = std::make_shared<Bytes>(200, 0x44);
    asio::steady_timer pacer(io);
    std::function<void()> pace = [&] {
      client->Send(true, datagram, nullptr);
      pacer.expires_after(std::chrono::milliseconds(2));
      pacer.async_wait([&](const std::error_code& ec) {
        if (!ec) pace();
      });
    };
    pace();
    auto run_for = [&](std::chrono::milliseconds d, const std::function<bool()>& stop) {
      const auto end = Clock::now() + d;
      while (Clock::now() < end && !(stop && stop())) {
        io.restart();
        io.run_for(std::chrono::milliseconds(1));
      }
    };
    // Warm-up: a few probes answered on both routes.
    run_for(std::chrono::milliseconds(1600), nullptr);
    run_for(std::chrono::seconds(12), [&] { return socket->last_data_to == "127.0.0.1"; });
    if (socket->last_data_to != "127.0.0.1") {
      state.SkipWithError("the first relay's route never carried the data");
      break;
    }
    run_for(std::chrono::milliseconds(phase(rng)), nullptr);
    socket->first_other = {};
    fast.on = false;
    const auto silent = Clock::now();
    run_for(std::chrono::seconds(5), [&] { return socket->first_other != Clock::time_point{}; });
    if (socket->first_other == Clock::time_point{}) {
      state.SkipWithError("no failover within 5 s");
      break;
    }
    const double s = std::chrono::duration<double>(socket->first_other - silent).count();
    worst_ms = std::max(worst_ms, s * 1000);
    state.SetIterationTime(s);
    pacer.cancel();
    client.reset();
    peer.reset();
  }
  state.counters["worst_ms"] = worst_ms;
  vexa::v1::Config::SetBindIp("127.0.0.1");
}
BENCHMARK(BM_MpLineFailover)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr size_t kTotal = 32u << 20;
constexpr size_t kWrite = 64u << 10;
constexpr uint32_t kGoodputConv = 0x00C0FFEE;

using benchutil::IoThread;

void FinishGoodput(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTotal));
  state.counters["MBps"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kTotal) / 1e6, benchmark::Counter::kIsRate);
}

// 32 MiB in 64 KiB sends, the next one when the line has taken the last,
// timed once the peer has a route of its own.
void BM_MpLineGoodput(benchmark::State& state) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Config::SetBindIp("127.0.0.1");
  for (auto _ : state) {
    IoThread ta, tb;
    std::unique_ptr<vexa::MpLine> client, peer;
    vexa::MpLine::Options options;
    options.addresses = platform::MakeInterfaceAddresses("simulated");
    tb.Run([&] {
      peer = std::make_unique<vexa::MpLine>(tb.io, kGoodputConv, vexa::v1::CreateUdpSocket(tb.io, 0),
                                            std::vector<std::string>{}, 0, options);
    });
    const uint16_t port = peer->GetLocalEndpoint().second;
    ta.Run([&] {
      client = std::make_unique<vexa::MpLine>(ta.io, kGoodputConv, vexa::v1::CreateUdpSocket(ta.io, 0),
                                              std::vector<std::string>{"127.0.0.1"}, port, options);
    });
    const auto ready_by = Clock::now() + std::chrono::seconds(10);
    bool ready = false;
    while (!ready && Clock::now() < ready_by) {
      tb.Run([&] { ready = peer->Score(vexa::v1::Requirement{}) == 95; });
      if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ready) {
      state.SkipWithError("the peer found no route");
      break;
    }
    std::promise<void> finished;
    size_t received = 0, written = 0;
    std::function<void()> arm = [&] {
      peer->Receive([&](const std::error_code& ec, uint8_t stream, const Bytes& bytes) {
        if (ec) return true;
        if (stream == 0) {
          const size_t before = received;
          received += bytes.size();
          if (before < kTotal && received >= kTotal) finished.set_value();
        }
        arm();
        return true;
      });
    };
    tb.Run(arm);
    auto block = std::make_shared<Bytes>(kWrite, 0x5a);
    std::function<void()> next = [&] {
      if (written >= kTotal) return;
      written += kWrite;
      client->Send(false, block, [&](const std::error_code&) { next(); });
    };
    const auto start = Clock::now();
    ta.Run(next);
    auto done = finished.get_future();
    if (done.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
      state.SkipWithError("transfer stalled");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    ta.Run([&] { client.reset(); });
    tb.Run([&] { peer.reset(); });
  }
  FinishGoodput(state);
}
BENCHMARK(BM_MpLineGoodput)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The anchor: two Kcppp ends over plain asio UDP sockets, the sender holding
// back while KCP is busy as the line's KCP processor does.
struct KcpEnd {
  KcpEnd(asio::io_context& io)
      : kcp(io, kGoodputConv),
        socket(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0)),
        buffer(1500) {}
  void Read(std::function<void()> after) {
    socket.async_receive_from(asio::buffer(buffer), from, [this, after](const std::error_code& ec, size_t n) {
      if (ec) return;
      kcp.Input(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(n)));
      after();
      Read(after);
    });
  }
  vexa::Kcppp kcp;
  asio::ip::udp::socket socket;
  asio::ip::udp::endpoint remote, from;
  Bytes buffer;
};

void BM_BareKcpGoodput(benchmark::State& state) {
  for (auto _ : state) {
    IoThread ta, tb;
    std::unique_ptr<KcpEnd> a, b;
    ta.Run([&] { a = std::make_unique<KcpEnd>(ta.io); });
    tb.Run([&] { b = std::make_unique<KcpEnd>(tb.io); });
    a->remote = b->socket.local_endpoint();
    b->remote = a->socket.local_endpoint();
    std::promise<void> finished;
    size_t received = 0, written = 0;
    const Bytes block(kWrite, 0x5a);
    tb.Run([&] {
      b->kcp.SetOutput([&](const Bytes& d) {
        std::error_code ec;
        b->socket.send_to(asio::buffer(d), b->remote, 0, ec);
      });
      b->kcp.SetReader([&](Bytes&& bytes) {
        const size_t before = received;
        received += bytes.size();
        if (before < kTotal && received >= kTotal) finished.set_value();
      });
      b->Read([] {});
    });
    // Like the processor: the held-back write is tried after every input and
    // every output datagram; writing flushes, so it must not recurse.
    bool held = false, filling = false;
    auto fill = [&] {
      if (filling) return;
      filling = true;
      while (written < kTotal && !a->kcp.IsBusy()) {
        written += kWrite;
        a->kcp.Write(block);
      }
      held = written < kTotal;
      filling = false;
    };
    const auto start = Clock::now();
    ta.Run([&] {
      a->kcp.SetOutput([&](const Bytes& d) {
        std::error_code ec;
        a->socket.send_to(asio::buffer(d), a->remote, 0, ec);
        if (held) fill();
      });
      a->Read([&] {
        if (held) fill();
      });
      fill();
    });
    auto done = finished.get_future();
    if (done.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
      state.SkipWithError("transfer stalled");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    ta.Run([&] { a.reset(); });
    tb.Run([&] { b.reset(); });
  }
  FinishGoodput(state);
}
BENCHMARK(BM_BareKcpGoodput)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/mp-line-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  return benchratio::RunWithRatios(
      argc, argv,
      {{"BM_MpLineUrgent/real_time", "BM_BareUdp/real_time"},
       {"BM_MpLineGoodput/iterations:3/manual_time", "BM_BareKcpGoodput/iterations:3/manual_time"}});
}
