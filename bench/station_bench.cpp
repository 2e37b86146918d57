// Station speed: packets per second through a station port against the same
// channel driven with Channel::Send (1 KiB payloads), and the repair latency
// of a 4 MiB stream whose relay resets both sides, beside a plain loopback
// TCP connect.
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "bench_ratio.h"
#include "bench_util.h"
#include "relay/tcp_relay.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/channel.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/station/station.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
constexpr uint32_t kPid = 2000;
constexpr size_t kPacketsPerRound = 4096;

using benchutil::MakeTcpLines;
using benchutil::RoundReceiver;

// Every packet of a round goes out at once, then the round waits for the receiver.
void PacketBench(benchmark::State& state, bool throughStation) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Executor executor("Bench");
  std::unique_ptr<vexa::v1::ILine> client, server;
  MakeTcpLines(executor, client, server);
  std::shared_ptr<vexa::Station> station;
  std::shared_ptr<vexa::PortProxy> proxy;
  std::unique_ptr<vexa::Channel> direct;
  std::unique_ptr<vexa::Channel> receiver_channel;
  RoundReceiver receiver;
  vexa::v1::Life life;
  executor.Exec("bench", [&] {
    if (throughStation) {
      station = std::make_shared<vexa::Station>();
      station->CreateChannel(std::move(client), std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict),
                             nullptr);
    }
  });
  // The proxy's completions run on Io, like the channel's own: no thread hop.
  executor.Io("bench", [&] {
    if (throughStation) proxy = station->CreatePort(kPid, vexa::v1::Executor::GetIoContext(), {true, 1, -1});
  });
  executor.Io("bench", [&] {
    auto& io = vexa::v1::Executor::GetIoContext();
    if (!throughStation) {
      direct = std::make_unique<vexa::Channel>(io, std::move(client),
                                               std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict),
                                               nullptr);
    }
    receiver_channel = std::make_unique<vexa::Channel>(
        io, std::move(server), std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict), nullptr);
    receiver.Attach(*receiver_channel);
  });
  const Bytes payload(1024, 'z');
  auto shared = std::make_shared<Bytes>(payload);
  for (auto _ : state) {
    std::promise<void> done;
    auto finished = done.get_future();
    executor.Io("bench", [&] {
      receiver.received = 0;
      receiver.expected = payload.size() * kPacketsPerRound;
      receiver.round = std::make_unique<std::promise<void>>(std::move(done));
      for (size_t i = 0; i < kPacketsPerRound; ++i) {
        if (throughStation) {
          proxy->Send(payload, &life, [](bool) {});
        } else {
          direct->Send(kPid, false, 1, shared, [](bool) {});
        }
      }
    });
    finished.wait();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPacketsPerRound));
  executor.Io("bench", [&] { proxy.reset(); });
  executor.Exec("bench", [&] { station.reset(); });
  executor.Io("bench", [&] {
    direct.reset();
    receiver_channel.reset();
  });
}

void BM_StationPort(benchmark::State& state) { PacketBench(state, true); }
void BM_ChannelSend(benchmark::State& state) { PacketBench(state, false); }

// One station per end, channel 0 through a resetting relay, channel 1 over
// UDP for heart beats and repair requests.
struct RepairRun {
  struct End {
    explicit End(const char* name) : executor(std::make_unique<vexa::v1::Executor>(name)) {}
    std::unique_ptr<vexa::v1::Executor> executor;
    std::shared_ptr<vexa::Station> station;
    std::shared_ptr<vexa::PortProxy> flow, stream;
  };

  // Seconds from the relay's reset to the first resent payload at the panel.
  double Measure() {
    std::unique_ptr<vexa::v1::ILine> server;
    std::promise<void> accepted, connected;
    panel.executor->Exec("bench", [&] {
      panel.station = std::make_shared<vexa::Station>();
      server = vexa::CreateServerTcpLine(nullptr, [&](bool) { accepted.set_value(); }, true);
    });
    uint16_t port = 0;
    panel.executor->Io("bench", [&] { port = server->GetLocalEndpoint().second; });
    panel.executor->Exec("bench", [&] { panel.station->CreateChannel(0, std::move(server)); });
    relay = std::make_unique<test_relay::TcpRelay>("127.0.0.1", port);
    client.executor->Exec("bench", [&] {
      client.station = std::make_shared<vexa::Station>();
      client.station->CreateChannel(
          0, vexa::CreateClientTcpLine(nullptr, "127.0.0.1", relay->Port(), [&](bool) { connected.set_value(); }));
    });
    accepted.get_future().wait();
    connected.get_future().wait();
    uint16_t udp = 0;
    panel.executor->Exec("bench", [&] {
      auto line = vexa::CreateUdpLine("", 0);
      panel.executor->Io("bench", [&] { udp = line->GetLocalEndpoint().second; });
      panel.station->CreateChannel(1, std::move(line));
    });
    client.executor->Exec("bench", [&] { client.station->CreateChannel(1, vexa::CreateUdpLine("127.0.0.1", udp)); });
    for (End* end : {&client, &panel}) {
      end->executor->Exec("bench", [&] {
        auto& core = vexa::v1::Executor::GetCoreContext();
        end->station->ChangeToV2Packet(false);  // nothing packed yet: switches after one packet each way
        end->flow = end->station->CreatePort(1, core, {true, 0, -1});
        end->flow->SetConsigner("VEXA");
        end->stream = end->station->CreatePort(kPid, core, {true, 1, -1});
        end->station->CreateHeartBeat(1, 7);
        end->station->CreateRepaireman(0, 9, end == &client);
        end->station->Run();
      });
    }
    // One V1 message each way switches channel 0 to V2.
    std::atomic<int> flow_in{0};
    for (End* end : {&panel, &client}) {
      end->executor->Exec("bench", [&, end] { end->flow->Recv(&life, [&](std::vector<Bytes>&&) { ++flow_in; }); });
    }
    const std::string hello = R"({"id":1})";
    client.executor->Exec("bench", [&] { client.flow->Send(Bytes(hello.begin(), hello.end()), &life, [](bool) {}); });
    while (flow_in < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    panel.executor->Exec("bench", [&] { panel.flow->Send(Bytes(hello.begin(), hello.end()), &life, [](bool) {}); });
    while (flow_in < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Arm();
    relay->SetModeAfter(2 << 20, test_relay::TcpRelay::Mode::kResetBoth);
    const Bytes chunk(64 * 1024, 'q');
    client.executor->Exec("bench", [&] {
      for (int i = 0; i < 64; ++i) client.stream->Send(chunk, &life, [](bool) {});
    });
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Received() < (4u << 20) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto cut = relay->LastCut();
    std::lock_guard<std::mutex> lock(mutex);
    // The first batch after a pause that follows the reset: the resent bytes.
    Clock::time_point previous = cut;
    for (const auto& at : arrivals) {
      if (at <= cut) continue;
      if (at - previous > std::chrono::milliseconds(20)) return std::chrono::duration<double>(at - cut).count();
      previous = at;
    }
    return -1;
  }

  void Arm() {
    panel.executor->Exec("bench", [this] {
      panel.stream->Recv(&life, [this](std::vector<Bytes>&& batch) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          for (auto& m : batch) received += m.size();
          arrivals.push_back(Clock::now());
        }
        Arm();
      });
    });
  }
  size_t Received() {
    std::lock_guard<std::mutex> lock(mutex);
    return received;
  }

  ~RepairRun() {
    for (End* end : {&client, &panel}) {
      end->executor->Exec("bench", [end] {
        end->flow.reset();
        end->stream.reset();
        end->station.reset();
      });
      end->executor.reset();
    }
  }

  vexa::v1::Life life;
  End client{"Client"};
  End panel{"Panel"};
  std::unique_ptr<test_relay::TcpRelay> relay;
  std::mutex mutex;
  size_t received = 0;
  std::vector<Clock::time_point> arrivals;
};

void BM_RepairLatency(benchmark::State& state) {
  vexa::v1::Config::SetPortRange({0, 0});
  vexa::v1::Config::SetBindIp("127.0.0.1");
  double worst = 0;
  for (auto _ : state) {
    RepairRun run;
    const double seconds = run.Measure();
    if (seconds < 0) {
      state.SkipWithError("no resent bytes seen");
      break;
    }
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1000;
}

// The anchor: socket, connect and accept on loopback.
void BM_LoopbackConnect(benchmark::State& state) {
  asio::io_context io;
  asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
  for (auto _ : state) {
    const auto start = Clock::now();
    asio::ip::tcp::socket a(io), b(io);
    a.connect(listener.local_endpoint());
    listener.accept(b);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

}  // namespace

BENCHMARK(BM_StationPort)->UseRealTime();
BENCHMARK(BM_ChannelSend)->UseRealTime();
BENCHMARK(BM_RepairLatency)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopbackConnect)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return benchratio::RunWithRatios(argc, argv,
                                   {{"BM_StationPort/real_time", "BM_ChannelSend/real_time"},
                                    {"BM_RepairLatency/iterations:5/manual_time", "BM_LoopbackConnect/manual_time"}});
}
