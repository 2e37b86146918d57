// Urgent datagrams per second through a multipath line pair on loopback,
// beside a bare asio UDP socket pair; both single-threaded on one io_context.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "bench_ratio.h"
#include "platform/net/interface_addresses.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/socket_factory.h"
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
  vexa::MpLine client(io, 0x7777, vexa::v1::CreateUdpSocket(io, 0), {"127.0.0.1"},
                      peer.GetLocalEndpoint().second, options);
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

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/mp-line-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  return benchratio::RunWithRatios(argc, argv, {{"BM_MpLineUrgent/real_time", "BM_BareUdp/real_time"}});
}
