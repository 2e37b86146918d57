// AsioTcpSocket and AsioUdpSocket against bare asio sockets over loopback, in
// the same run: 64 KiB TCP blocks (bytes per second) and 1,400-byte UDP
// datagrams (datagrams per second). Prints the ratios.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "bench_ratio.h"
#include "kvlog/log.h"
#include "vexa/base/config.h"
#include "vexa/network/socket/asio/asio_tcp_socket.h"
#include "vexa/network/socket/asio/asio_udp_socket.h"

namespace {

constexpr size_t kBlock = 64 * 1024;
constexpr int kBlocksPerRound = 16;
constexpr size_t kDatagram = 1400;
constexpr int kDatagramsPerRound = 64;

// A connected loopback pair on io.
std::pair<asio::ip::tcp::socket, asio::ip::tcp::socket> TcpPair(asio::io_context& io) {
  asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket a(io);
  a.connect(listener.local_endpoint());
  asio::ip::tcp::socket b(io);
  listener.accept(b);
  return {std::move(a), std::move(b)};
}

void BM_AsioTcpSocket(benchmark::State& state) {
  asio::io_context io;
  auto pair = TcpPair(io);
  vexa::AsioTcpSocket sender(std::move(pair.first));
  vexa::AsioTcpSocket receiver(std::move(pair.second));
  auto block = std::make_shared<std::vector<uint8_t>>(kBlock, 0x5a);
  auto room = std::make_shared<std::vector<uint8_t>>(kBlock);
  for (auto _ : state) {
    int sent = 0;
    int received = 0;
    std::function<void(const std::error_code&)> on_sent = [&](const std::error_code& ec) {
      if (!ec && ++sent < kBlocksPerRound) sender.AsyncSend(block, on_sent);
    };
    std::function<void(const std::error_code&, size_t)> on_received = [&](const std::error_code& ec, size_t) {
      if (!ec && ++received < kBlocksPerRound) receiver.AsyncReceive(room, kBlock, on_received);
    };
    sender.AsyncSend(block, on_sent);
    receiver.AsyncReceive(room, kBlock, on_received);
    io.restart();
    io.run();
    if (received != kBlocksPerRound) state.SkipWithError("short transfer");
  }
  state.SetItemsProcessed(state.iterations() * kBlocksPerRound * static_cast<int64_t>(kBlock));
  state.SetBytesProcessed(state.iterations() * kBlocksPerRound * static_cast<int64_t>(kBlock));
}

void BM_BareTcpSocket(benchmark::State& state) {
  asio::io_context io;
  auto pair = TcpPair(io);
  auto& sender = pair.first;
  auto& receiver = pair.second;
  auto block = std::make_shared<std::vector<uint8_t>>(kBlock, 0x5a);
  auto room = std::make_shared<std::vector<uint8_t>>(kBlock);
  for (auto _ : state) {
    int sent = 0;
    int received = 0;
    std::function<void(const std::error_code&, size_t)> on_sent = [&](const std::error_code& ec, size_t) {
      if (!ec && ++sent < kBlocksPerRound) asio::async_write(sender, asio::buffer(*block), on_sent);
    };
    std::function<void(const std::error_code&, size_t)> on_received = [&](const std::error_code& ec, size_t) {
      if (!ec && ++received < kBlocksPerRound) {
        asio::async_read(receiver, asio::buffer(*room), asio::transfer_exactly(kBlock), on_received);
      }
    };
    asio::async_write(sender, asio::buffer(*block), on_sent);
    asio::async_read(receiver, asio::buffer(*room), asio::transfer_exactly(kBlock), on_received);
    io.restart();
    io.run();
    if (received != kBlocksPerRound) state.SkipWithError("short transfer");
  }
  state.SetItemsProcessed(state.iterations() * kBlocksPerRound * static_cast<int64_t>(kBlock));
  state.SetBytesProcessed(state.iterations() * kBlocksPerRound * static_cast<int64_t>(kBlock));
}

// Each round: send a datagram, receive it asynchronously, repeat.
void BM_AsioUdpSocket(benchmark::State& state) {
  vexa::v1::Config::SetPortRange({0, 0});
  asio::io_context io;
  vexa::AsioUdpSocket sender(io, 0);
  vexa::AsioUdpSocket receiver(io, 0);
  sender.Bind("127.0.0.1", 0);
  receiver.Bind("127.0.0.1", 0);
  const auto to = receiver.GetLocalEndpoint();
  const std::vector<uint8_t> datagram(kDatagram, 0x33);
  auto room = std::make_shared<std::vector<uint8_t>>(2048);
  for (auto _ : state) {
    int received = 0;
    std::function<void(const std::error_code&, size_t, const std::string&, uint16_t)> on_received =
        [&](const std::error_code& ec, size_t, const std::string&, uint16_t) {
          if (ec || ++received == kDatagramsPerRound) return;
          sender.SendTo(datagram, to.first, to.second);
          receiver.AsyncReceive(room, std::function(on_received));
        };
    sender.SendTo(datagram, to.first, to.second);
    receiver.AsyncReceive(room, std::function(on_received));
    io.restart();
    io.run();
    if (received != kDatagramsPerRound) state.SkipWithError("lost datagram");
  }
  state.SetItemsProcessed(state.iterations() * kDatagramsPerRound);
}

void BM_BareUdpSocket(benchmark::State& state) {
  asio::io_context io;
  asio::ip::udp::socket sender(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::udp::socket receiver(io, {asio::ip::make_address("127.0.0.1"), 0});
  const auto to = receiver.local_endpoint();
  const std::vector<uint8_t> datagram(kDatagram, 0x33);
  auto room = std::make_shared<std::vector<uint8_t>>(2048);
  asio::ip::udp::endpoint from;
  for (auto _ : state) {
    int received = 0;
    std::function<void(const std::error_code&, size_t)> on_received = [&](const std::error_code& ec, size_t) {
      if (ec || ++received == kDatagramsPerRound) return;
      sender.send_to(asio::buffer(datagram), to);
      receiver.async_receive_from(asio::buffer(*room), from, on_received);
    };
    sender.send_to(asio::buffer(datagram), to);
    receiver.async_receive_from(asio::buffer(*room), from, on_received);
    io.restart();
    io.run();
    if (received != kDatagramsPerRound) state.SkipWithError("lost datagram");
  }
  state.SetItemsProcessed(state.iterations() * kDatagramsPerRound);
}

BENCHMARK(BM_AsioTcpSocket)->UseRealTime();
BENCHMARK(BM_BareTcpSocket)->UseRealTime();
BENCHMARK(BM_AsioUdpSocket)->UseRealTime();
BENCHMARK(BM_BareUdpSocket)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/socket-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  return benchratio::RunWithRatios(argc, argv,
                                   {{"BM_AsioTcpSocket/real_time", "BM_BareTcpSocket/real_time"},
                                    {"BM_AsioUdpSocket/real_time", "BM_BareUdpSocket/real_time"}});
}
