// TcpLine and UdpLine against bare asio sockets over loopback, in the same
// run and on the same executor Io thread: 64 KiB and 1,400-byte TCP blocks,
// one in flight at a time as a channel sends them, and 1,400-byte UDP
// datagrams. Prints the ratios, then the memory a TCP line holds after
// sending 20 MiB.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/write.hpp>

#include "bench_ratio.h"
#include "bench_util.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/line/tcp_line.h"
#include "vexa/network/line/udp_line.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kDatagram = 1400;
constexpr int kDatagramsPerRound = 64;
constexpr size_t kBytesPerTcpRound = 1024 * 1024;
constexpr size_t kReadRoom = 51200;

// Sends blocks one at a time and reads on the other end until all arrived.
struct TcpEnds {
  std::function<void(const std::shared_ptr<Bytes>&, std::function<void()>)> send;
  std::function<void(std::function<void(size_t)>)> read;  // 0: error
};

struct Round : std::enable_shared_from_this<Round> {
  TcpEnds ends;
  std::shared_ptr<Bytes> block;
  std::function<std::shared_ptr<Bytes>()> make_block;  // fresh block per send when set
  size_t blocks = 0;
  size_t sent = 0;
  size_t received = 0;
  std::promise<bool> finished;

  void SendNext() {
    if (sent == blocks) return;
    ++sent;
    auto self = shared_from_this();
    ends.send(make_block ? make_block() : block, [self] { self->SendNext(); });
  }
  void ReadNext() {
    auto self = shared_from_this();
    ends.read([self](size_t n) {
      if (n == 0) {
        self->finished.set_value(false);
        return;
      }
      self->received += n;
      if (self->received >= self->blocks * self->block->size()) {
        self->finished.set_value(true);
        return;
      }
      self->ReadNext();
    });
  }
};

bool RunRound(vexa::v1::Executor& executor, const TcpEnds& ends, const std::shared_ptr<Bytes>& block, size_t blocks,
              std::function<std::shared_ptr<Bytes>()> make_block = nullptr) {
  auto round = std::make_shared<Round>();
  round->ends = ends;
  round->block = block;
  round->blocks = blocks;
  round->make_block = std::move(make_block);
  auto done = round->finished.get_future();
  executor.Io("bench", [round] {
    round->ReadNext();
    round->SendNext();
  });
  return done.get();
}

// A connected pair of lines made by the factory.
struct LinePair {
  explicit LinePair(vexa::v1::Executor& e) : executor(e) { benchutil::MakeTcpLines(executor, client, server); }
  ~LinePair() {
    executor.Io("bench", [this] {
      client.reset();
      server.reset();
    });
  }
  TcpEnds Ends() {
    TcpEnds ends;
    ends.send = [this](const std::shared_ptr<Bytes>& b, std::function<void()> next) {
      client->Send(false, b, [next = std::move(next)](const std::error_code& ec) {
        if (!ec) next();
      });
    };
    ends.read = [this](std::function<void(size_t)> got) {
      server->Receive([got = std::move(got)](const std::error_code& ec, uint8_t, const Bytes& bytes) {
        got(ec ? 0 : bytes.size());
        return true;
      });
    };
    return ends;
  }
  vexa::v1::Executor& executor;
  std::unique_ptr<vexa::v1::ILine> server;
  std::unique_ptr<vexa::v1::ILine> client;
};

// The same over plain asio sockets on the executor's io context, with the
// options the line's sockets have: TCP_NODELAY on the accepted (receiving)
// side only; the connector leaves it off.
struct BarePair {
  explicit BarePair(vexa::v1::Executor& e) : executor(e) {
    executor.Io("bench", [this] {
      auto& io = vexa::v1::Executor::GetIoContext();
      asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
      a = std::make_unique<asio::ip::tcp::socket>(io);
      a->connect(listener.local_endpoint());
      b = std::make_unique<asio::ip::tcp::socket>(io);
      listener.accept(*b);
      b->set_option(asio::ip::tcp::no_delay(true));
    });
  }
  ~BarePair() {
    executor.Io("bench", [this] {
      a.reset();
      b.reset();
    });
  }
  TcpEnds Ends() {
    TcpEnds ends;
    ends.send = [this](const std::shared_ptr<Bytes>& block, std::function<void()> next) {
      asio::async_write(*a, asio::buffer(*block), [block, next = std::move(next)](const std::error_code& ec, size_t) {
        if (!ec) next();
      });
    };
    ends.read = [this](std::function<void(size_t)> got) {
      b->async_read_some(asio::buffer(*room), [room = room, got = std::move(got)](const std::error_code& ec, size_t n) {
        got(ec ? 0 : n);
      });
    };
    return ends;
  }
  vexa::v1::Executor& executor;
  std::unique_ptr<asio::ip::tcp::socket> a;
  std::unique_ptr<asio::ip::tcp::socket> b;
  std::shared_ptr<Bytes> room = std::make_shared<Bytes>(kReadRoom);
};

template <typename Pair>
void TcpBench(benchmark::State& state) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Executor executor("Bench");
  Pair pair(executor);
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t blocks = std::max<size_t>(1, kBytesPerTcpRound / size);
  auto block = std::make_shared<Bytes>(size, 0x5a);
  const TcpEnds ends = pair.Ends();
  for (auto _ : state) {
    if (!RunRound(executor, ends, block, blocks)) state.SkipWithError("transfer failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(blocks * size));
}

void BM_TcpLine(benchmark::State& state) { TcpBench<LinePair>(state); }
void BM_BareTcp(benchmark::State& state) { TcpBench<BarePair>(state); }

// Ping: each received datagram triggers the next send, until a round is done.
struct UdpRound : std::enable_shared_from_this<UdpRound> {
  std::function<void()> send;
  std::function<void(std::function<void(bool)>)> receive;
  int received = 0;
  std::promise<bool> finished;
  void Next() {
    auto self = shared_from_this();
    receive([self](bool ok) {
      if (!ok) {
        self->finished.set_value(false);
        return;
      }
      if (++self->received == kDatagramsPerRound) {
        self->finished.set_value(true);
        return;
      }
      self->Next();
      self->send();
    });
  }
};

template <typename Setup>
void UdpBench(benchmark::State& state, Setup setup) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Executor executor("Bench");
  std::function<void()> send;
  std::function<void(std::function<void(bool)>)> receive;
  std::function<void()> teardown;
  setup(executor, send, receive, teardown);
  for (auto _ : state) {
    auto round = std::make_shared<UdpRound>();
    round->send = send;
    round->receive = receive;
    auto done = round->finished.get_future();
    executor.Io("bench", [round] {
      round->Next();
      round->send();
    });
    if (!done.get()) state.SkipWithError("receive failed");
  }
  executor.Io("bench", teardown);
  state.SetItemsProcessed(state.iterations() * kDatagramsPerRound);
}

void BM_UdpLine(benchmark::State& state) {
  std::shared_ptr<vexa::v1::ILine> a, b;
  UdpBench(state, [&](vexa::v1::Executor& e, auto& send, auto& receive, auto& teardown) {
    e.Exec("bench", [&] {
      b = vexa::CreateUdpLine("", 0);
      a = vexa::CreateUdpLine("127.0.0.1", b->GetLocalEndpoint().second);
    });
    auto datagram = std::make_shared<Bytes>(kDatagram, 0x33);
    send = [a, datagram] { a->Send(true, datagram, nullptr); };
    receive = [b](std::function<void(bool)> got) {
      b->Receive([got = std::move(got)](const std::error_code& ec, uint8_t, const Bytes& bytes) {
        got(!ec && bytes.size() == kDatagram);
        return true;
      });
    };
    teardown = [&] {
      a.reset();
      b.reset();
    };
  });
}

void BM_BareUdp(benchmark::State& state) {
  std::shared_ptr<asio::ip::udp::socket> a, b;
  UdpBench(state, [&](vexa::v1::Executor& e, auto& send, auto& receive, auto& teardown) {
    e.Io("bench", [&] {
      auto& io = vexa::v1::Executor::GetIoContext();
      a = std::make_shared<asio::ip::udp::socket>(io, asio::ip::udp::endpoint(asio::ip::address_v4::any(), 0));
      b = std::make_shared<asio::ip::udp::socket>(io, asio::ip::udp::endpoint(asio::ip::address_v4::any(), 0));
    });
    const asio::ip::udp::endpoint to(asio::ip::make_address("127.0.0.1"), b->local_endpoint().port());
    auto datagram = std::make_shared<Bytes>(kDatagram, 0x33);
    send = [a, to, datagram] {
      std::error_code ec;
      a->send_to(asio::buffer(*datagram), to, 0, ec);
    };
    auto room = std::make_shared<Bytes>(0x8000);
    auto from = std::make_shared<asio::ip::udp::endpoint>();
    receive = [b, room, from](std::function<void(bool)> got) {
      b->async_receive_from(asio::buffer(*room), *from, [got = std::move(got)](const std::error_code& ec, size_t n) {
        got(!ec && n == kDatagram);
      });
    };
    teardown = [&] {
      a.reset();
      b.reset();
    };
  });
}

BENCHMARK(BM_TcpLine)->Arg(64 * 1024)->Arg(1400)->UseRealTime();
BENCHMARK(BM_BareTcp)->Arg(64 * 1024)->Arg(1400)->UseRealTime();
BENCHMARK(BM_UdpLine)->UseRealTime();
BENCHMARK(BM_BareUdp)->UseRealTime();

long StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  }
  return -1;
}

// Memory held after a line has sent 20 MiB in fresh 64 KiB blocks.
void PrintTcpLineMemory() {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Executor executor("Bench");
  const long before = StatusKiB("VmRSS:");
  LinePair pair(executor);
  const size_t size = 64 * 1024;
  const size_t blocks = 20 * 1024 * 1024 / size;
  auto probe = std::make_shared<Bytes>(size);
  RunRound(executor, pair.Ends(), probe, blocks, [size] { return std::make_shared<Bytes>(size, 0x77); });
  const long after = StatusKiB("VmRSS:");
  size_t history = 0;
  executor.Io("bench", [&] {
    auto h = static_cast<vexa::TcpLine*>(pair.client.get())->GetHistory();
    history = h ? h->GetLastBytes(64u * 1024 * 1024).size() : 0;
  });
  std::printf("TCP line after 20 MiB sent: history holds %zu bytes (bound 5242880 + one block), "
              "RSS grew by %ld KiB, peak RSS (VmHWM) %ld KiB\n",
              history, after - before, StatusKiB("VmHWM:"));
}

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/line-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  const int rc = benchratio::RunWithRatios(argc, argv,
                                           {{"BM_TcpLine/65536/real_time", "BM_BareTcp/65536/real_time"},
                                            {"BM_TcpLine/1400/real_time", "BM_BareTcp/1400/real_time"},
                                            {"BM_UdpLine/real_time", "BM_BareUdp/real_time"}});
  PrintTcpLineMemory();
  return rc;
}
