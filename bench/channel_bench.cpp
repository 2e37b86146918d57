// Two channels over a loopback TcpLine pair against bare asio TCP with the
// same framing (12-byte header plus body, one write in flight), for 1 KiB
// and 64 KiB payloads; V1 wrapping for the record; and the V2 Unpack of a
// 51,200-byte read of 64-byte bodies against memcpy of those bodies into
// vectors of their own (and, for the record, into one flat buffer).
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "bench_ratio.h"
#include "bench_util.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/channel.h"
#include "vexa/network/channel/vexa_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/port.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kBytesPerRound = 4 * 1024 * 1024;
constexpr uint32_t kPid = 2000;

// Sender and receiver channels over a factory-made TcpLine pair.
struct ChannelPair {
  ChannelPair(vexa::v1::Executor& e, bool v2) : executor(e) {
    std::unique_ptr<vexa::v1::ILine> server;
    std::unique_ptr<vexa::v1::ILine> client;
    benchutil::MakeTcpLines(executor, client, server);
    executor.Io("bench", [&] {
      for (auto* list : {&sender_ports, &receiver_ports}) {
        auto port = std::make_shared<vexa::Port>(kPid, vexa::v1::Requirement{true, 1, 0});
        port->SetConsigner(list == &sender_ports ? "svcA" : "svcB");
        port->SetConsignee(list == &sender_ports ? "svcB" : "svcA");
        list->push_back(port);
      }
      auto make = [v2](const vexa::PortList& ports) -> std::unique_ptr<vexa::IProcessor> {
        if (v2) return std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict);
        return std::make_unique<vexa::VexaV1PacketProcessor>(ports);
      };
      auto& io = vexa::v1::Executor::GetIoContext();
      sender = std::make_unique<vexa::Channel>(io, std::move(client), make(sender_ports), nullptr);
      receiver = std::make_unique<vexa::Channel>(io, std::move(server), make(receiver_ports), nullptr);
      counter.Attach(*receiver);
    });
  }
  ~ChannelPair() {
    executor.Io("bench", [this] {
      sender.reset();
      receiver.reset();
      sender_ports.clear();
      receiver_ports.clear();
    });
  }
  void SendNext(std::shared_ptr<Bytes> payload, size_t left) {
    if (left == 0) return;
    sender->Send(kPid, false, 1, payload, [this, payload, left](bool) { SendNext(payload, left - 1); });
  }
  void Round(const std::shared_ptr<Bytes>& payload, size_t count) {
    std::promise<void> done;
    auto finished = done.get_future();
    executor.Io("bench", [&] {
      counter.received = 0;
      counter.expected = payload->size() * count;
      counter.round = std::make_unique<std::promise<void>>(std::move(done));
      SendNext(payload, count);
    });
    finished.wait();
  }

  vexa::v1::Executor& executor;
  vexa::PortList sender_ports;
  vexa::PortList receiver_ports;
  std::unique_ptr<vexa::Channel> sender;
  std::unique_ptr<vexa::Channel> receiver;
  benchutil::RoundReceiver counter;
};

void ChannelBench(benchmark::State& state, bool v2) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Executor executor("Bench");
  ChannelPair pair(executor, v2);
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t count = std::max<size_t>(1, kBytesPerRound / size);
  auto payload = std::make_shared<Bytes>(size, 'z');
  for (auto _ : state) pair.Round(payload, count);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count * size));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(count * size));
}

void BM_ChannelV2(benchmark::State& state) { ChannelBench(state, true); }
void BM_ChannelV1(benchmark::State& state) { ChannelBench(state, false); }

// Bare asio: header and body in one gathered write, one write in flight; the
// reader cuts the same headers out of its reads. Socket options as the
// lines have them: no-delay on the accepted side only.
void BM_BareTcp(benchmark::State& state) {
  vexa::v1::Executor executor("Bench");
  std::unique_ptr<asio::ip::tcp::socket> a;
  std::unique_ptr<asio::ip::tcp::socket> b;
  executor.Io("bench", [&] {
    auto& io = vexa::v1::Executor::GetIoContext();
    asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
    a = std::make_unique<asio::ip::tcp::socket>(io);
    a->connect(listener.local_endpoint());
    b = std::make_unique<asio::ip::tcp::socket>(io);
    listener.accept(*b);
    b->set_option(asio::ip::tcp::no_delay(true));
  });
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t count = std::max<size_t>(1, kBytesPerRound / size);
  Bytes body(size, 'z');
  uint8_t header[12] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size),
                        0, 0, 0x07, 0xD0, 'V', 'E', 'X', 'A'};
  auto room = std::make_shared<Bytes>(51200);
  for (auto _ : state) {
    std::promise<void> done;
    auto finished = done.get_future();
    size_t sent = 0;
    size_t got = 0;
    size_t pending = 0;  // bytes of the current packet still to skip
    size_t header_have = 0;
    std::function<void()> send_next;
    std::function<void()> read_next;
    send_next = [&] {
      if (sent == count) return;
      ++sent;
      std::vector<asio::const_buffer> bufs{asio::buffer(header), asio::buffer(body)};
      asio::async_write(*a, bufs, [&](const std::error_code& ec, size_t) {
        if (!ec) send_next();
      });
    };
    read_next = [&] {
      b->async_read_some(asio::buffer(*room), [&](const std::error_code& ec, size_t n) {
        if (ec) return;
        size_t at = 0;
        while (at < n) {
          if (pending == 0) {
            const size_t take = std::min(n - at, 12 - header_have);
            header_have += take;
            at += take;
            if (header_have == 12) {
              header_have = 0;
              pending = size;
            }
            continue;
          }
          const size_t take = std::min(n - at, pending);
          pending -= take;
          at += take;
          if (pending == 0) ++got;
        }
        if (got == count) {
          done.set_value();
          return;
        }
        read_next();
      });
    };
    executor.Io("bench", [&] {
      read_next();
      send_next();
    });
    finished.wait();
  }
  executor.Io("bench", [&] {
    a.reset();
    b.reset();
  });
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count * size));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(count * size));
}

// One read of 51,200 bytes: complete V2 packets of 64-byte bodies and the
// head of the next.
Bytes V2Read(size_t* whole) {
  vexa::VexaV2PacketHelper helper;
  Bytes read;
  const Bytes body(64, 'b');
  while (read.size() < 51200) {
    const Bytes p = helper.Pack(kPid, body);
    read.insert(read.end(), p.begin(), p.end());
  }
  read.resize(51200);
  *whole = 51200 / (12 + 64);
  return read;
}

void BM_V2Unpack(benchmark::State& state) {
  size_t whole = 0;
  const Bytes read = V2Read(&whole);
  for (auto _ : state) {
    vexa::VexaV2PacketProcessor processor(vexa::IProcessor::kStrict);
    std::error_code ec;
    auto pairs = processor.Unpack(0, read, ec);
    if (pairs.size() != whole) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(pairs.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(whole));
}

void BM_MemcpyBodies(benchmark::State& state) {
  size_t whole = 0;
  const Bytes read = V2Read(&whole);
  Bytes out(whole * 64);
  for (auto _ : state) {
    for (size_t i = 0; i < whole; ++i) std::memcpy(out.data() + i * 64, read.data() + i * 76 + 12, 64);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(whole));
}

BENCHMARK(BM_ChannelV2)->Arg(64 * 1024)->Arg(1024)->UseRealTime();
BENCHMARK(BM_BareTcp)->Arg(64 * 1024)->Arg(1024)->UseRealTime();
BENCHMARK(BM_ChannelV1)->Arg(64 * 1024)->Arg(1024)->UseRealTime();
// The anchor: each body copied out with memcpy into a vector of its own, as
// the Unpack result holds them (pid and body per pair).
void BM_CopyBodiesOut(benchmark::State& state) {
  size_t whole = 0;
  const Bytes read = V2Read(&whole);
  for (auto _ : state) {
    std::vector<std::pair<uint32_t, Bytes>> out;
    out.reserve(whole);
    for (size_t i = 0; i < whole; ++i) {
      Bytes body(64);
      std::memcpy(body.data(), read.data() + i * 76 + 12, 64);
      out.emplace_back(kPid, std::move(body));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(whole));
}

BENCHMARK(BM_V2Unpack);
BENCHMARK(BM_CopyBodiesOut);
BENCHMARK(BM_MemcpyBodies);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/channel-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  return benchratio::RunWithRatios(argc, argv,
                                   {{"BM_ChannelV2/65536/real_time", "BM_BareTcp/65536/real_time"},
                                    {"BM_ChannelV2/1024/real_time", "BM_BareTcp/1024/real_time"},
                                    {"BM_ChannelV1/65536/real_time", "BM_BareTcp/65536/real_time"},
                                    {"BM_ChannelV1/1024/real_time", "BM_BareTcp/1024/real_time"},
                                    {"BM_V2Unpack", "BM_CopyBodiesOut"},
                                    {"BM_V2Unpack", "BM_MemcpyBodies"}});
}
