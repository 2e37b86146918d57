// A data pipe with crypto ("aes-128-ctr"), fragment (1400) and sequence nodes
// between two stations over a loopback TCP channel: MB/s for 1 KiB, 64 KiB
// and 85 KiB messages, and p50/p99 one-way latency; beside bare asio
// loopback TCP of the same sizes and `openssl speed -evp aes-128-ctr` in the
// same run. A fragment node of 1400 reassembles at most 63 fragments (87,948
// bytes), so 85 KiB is the largest message the chain carries; 1 MiB cannot.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "kvlog/log.h"
#include "vexa/base/config.h"
#include "vexa/context/cipher.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/fragment_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/network/udc/unified_data_channel.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
constexpr size_t kBytesPerRound = 8 * 1024 * 1024;
constexpr const char* kLocalhost = "127.0.0.1";

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Counts received bytes and signals when a round's total has come.
struct Sink {
  void Add(const Bytes& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    received += bytes.size();
    if (bytes.size() >= sizeof(int64_t)) {
      int64_t sent = 0;
      std::memcpy(&sent, bytes.data(), sizeof(sent));
      last_latency_ns = NowNs() - sent;
    }
    ++messages;
    cv.notify_all();
  }
  void WaitFor(size_t bytes) {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return received >= bytes; });
  }
  void WaitMessages(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return messages >= count; });
  }
  std::mutex mutex;
  std::condition_variable cv;
  size_t received = 0;
  size_t messages = 0;
  int64_t last_latency_ns = 0;
};

// Two stations joined by a loopback TCP channel 0 (V2 after one message each
// way on pid 1) with a data pipe of the same pid on each side.
struct StationPair {
  StationPair() : a(std::make_unique<vexa::v1::Executor>("BenchA")), b(std::make_unique<vexa::v1::Executor>("BenchB")) {
    vexa::v1::Config::SetBindIp(kLocalhost);
    vexa::v1::Config::SetPortRange({0, 0});
    uint16_t port = 0;
    b->Exec("bench", [&] {
      sb = std::make_shared<vexa::Station>();
      auto line = vexa::CreateServerTcpLine(nullptr, [](bool) {}, true);
      port = line->GetLocalEndpoint().second;
      sb->CreateChannel(0, std::move(line));
      sb->ChangeToV2Packet(false);
    });
    a->Exec("bench", [&] {
      sa = std::make_shared<vexa::Station>();
      sa->CreateChannel(0, vexa::CreateClientTcpLine(nullptr, kLocalhost, port, [](bool) {}));
      sa->ChangeToV2Packet(false);
    });
    std::unique_ptr<vexa::v1::MessagePipe> fa;
    std::unique_ptr<vexa::v1::MessagePipe> fb;
    std::promise<void> at_b;
    std::promise<void> at_a;
    b->Exec("bench", [&] {
      fb = vexa::UnifiedDataChannel(sb, "VEXA", "VEXA").CreateMessagePipe(1);
      fb->Recv([&](const std::string&, std::error_code) { at_b.set_value(); });
    });
    a->Exec("bench", [&] {
      fa = vexa::UnifiedDataChannel(sa, "VEXA", "VEXA").CreateMessagePipe(1);
      fa->Recv([&](const std::string&, std::error_code) { at_a.set_value(); });
      fa->Send(R"({"content":{},"id":0})");
    });
    at_b.get_future().wait();
    b->Exec("bench", [&] { fb->Send(R"({"content":{},"id":1})"); });
    at_a.get_future().wait();
    a->Exec("bench", [&] { fa.reset(); });
    b->Exec("bench", [&] { fb.reset(); });

    vexa::v1::Cipher cipher;
    cipher.method = "aes-128-ctr";
    cipher.key = Bytes(16, 0x21);
    cipher.iv = Bytes(16, 0x42);
    a->Exec("bench", [&] {
      sender = vexa::UnifiedDataChannel(sa, "svc", "peer").CreateDataPipe(5000, "bench", {true, 0, -1});
    });
    b->Exec("bench", [&] {
      receiver = vexa::UnifiedDataChannel(sb, "peer", "svc").CreateDataPipe(5000, "bench", {true, 0, -1});
    });
    // For comparison: the same chain with fire-and-forget ports, where the
    // tail hands buffers on without waiting for the port's completion.
    auto ff = [](const std::shared_ptr<vexa::Station>& station, const char* local, const char* remote) {
      auto io = std::make_unique<asio::io_context>();
      auto base = vexa::UnifiedDataChannel(station, local, remote)
                      .CreateBasePipe(5001, "ff", {true, 0, -1}, *io, true);
      return std::make_unique<vexa::v1::DataPipe>(std::string(local) + ".ff", std::move(io), std::move(base));
    };
    a->Exec("bench", [&] { ff_sender = ff(sa, "svc", "peer"); });
    b->Exec("bench", [&] { ff_receiver = ff(sb, "peer", "svc"); });
    for (auto* pipe : {sender.get(), receiver.get(), ff_sender.get(), ff_receiver.get()}) {
      pipe->AppendNode<vexa::v1::CryptoPipeNode>(cipher, false)
          ->AppendNode<vexa::v1::FragmentPipeNode>(1400)
          ->AppendNode<vexa::v1::SequencePipeNode>(0u);
    }
    receiver->Recv([this](Bytes&& bytes, const nlohmann::json&) { sink.Add(bytes); });
    sender->Recv([this](Bytes&& bytes, const nlohmann::json&) { back_sink.Add(bytes); });
    ff_receiver->Recv([this](Bytes&& bytes, const nlohmann::json&) { ff_sink.Add(bytes); });
  }
  ~StationPair() {
    ff_sender.reset();
    ff_receiver.reset();
    sender.reset();
    receiver.reset();
    a->Exec("bench", [&] { sa.reset(); });
    b->Exec("bench", [&] { sb.reset(); });
  }

  std::unique_ptr<vexa::v1::Executor> a;
  std::unique_ptr<vexa::v1::Executor> b;
  std::shared_ptr<vexa::Station> sa;
  std::shared_ptr<vexa::Station> sb;
  std::unique_ptr<vexa::v1::DataPipe> sender;
  std::unique_ptr<vexa::v1::DataPipe> receiver;
  std::unique_ptr<vexa::v1::DataPipe> ff_sender;
  std::unique_ptr<vexa::v1::DataPipe> ff_receiver;
  // A -> B: the connecting side, whose socket keeps Nagle's algorithm on.
  Sink sink;
  // B -> A: the accepting side, whose socket has TCP no-delay.
  Sink back_sink;
  Sink ff_sink;
};

// Pipe and sink of the direction the benchmark's second argument names
// (2: the fire-and-forget pair, A -> B).
std::pair<vexa::v1::DataPipe*, Sink*> Direction(StationPair& pair, int64_t fromServer) {
  if (fromServer == 2) return {pair.ff_sender.get(), &pair.ff_sink};
  if (fromServer != 0) return {pair.receiver.get(), &pair.back_sink};
  return {pair.sender.get(), &pair.sink};
}

StationPair& Pair() {
  static StationPair* pair = new StationPair();
  return *pair;
}

void SetRate(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetItemsProcessed(static_cast<int64_t>(bytes));
}

void BM_DataPipeThroughput(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  auto [pipe, sink] = Direction(Pair(), state.range(1));
  Bytes message(size, 0x5a);
  const size_t per_round = std::max<size_t>(1, kBytesPerRound / size);
  size_t total = 0;
  for (auto _ : state) {
    size_t target = 0;
    {
      std::lock_guard<std::mutex> lock(sink->mutex);
      target = sink->received + per_round * size;
    }
    for (size_t i = 0; i < per_round; ++i) pipe->ForceSend(message, nlohmann::json());
    sink->WaitFor(target);
    total += per_round * size;
  }
  SetRate(state, total);
}
BENCHMARK(BM_DataPipeThroughput)
    ->ArgsProduct({{1024, 64 * 1024, 85 * 1024}, {0, 1, 2}})
    ->ArgNames({"size", "from_server"})
    ->UseRealTime()
    ->MinTime(1.0);

void BM_DataPipeLatency(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  auto [pipe, sink] = Direction(Pair(), state.range(1));
  Bytes message(size, 0x5a);
  std::vector<double> samples;
  for (auto _ : state) {
    size_t count = 0;
    {
      std::lock_guard<std::mutex> lock(sink->mutex);
      count = sink->messages + 1;
    }
    const int64_t now = NowNs();
    std::memcpy(message.data(), &now, sizeof(now));
    pipe->ForceSend(message, nlohmann::json());
    sink->WaitMessages(count);
    std::lock_guard<std::mutex> lock(sink->mutex);
    samples.push_back(static_cast<double>(sink->last_latency_ns) / 1000.0);
  }
  std::sort(samples.begin(), samples.end());
  state.counters["p50_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  SetRate(state, state.iterations() * size);
}
BENCHMARK(BM_DataPipeLatency)
    ->ArgsProduct({{1024, 64 * 1024, 85 * 1024}, {0, 1}})
    ->ArgNames({"size", "from_server"})
    ->UseRealTime()
    ->Iterations(200);

// Bare asio: the same sizes with a 4-byte length prefix over loopback TCP.
void BM_AsioTcpThroughput(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address(kLocalhost), 0));
  asio::ip::tcp::socket writer(io);
  writer.connect(acceptor.local_endpoint());
  asio::ip::tcp::socket reader = acceptor.accept();
  writer.set_option(asio::ip::tcp::no_delay(true));
  const size_t per_round = std::max<size_t>(1, kBytesPerRound / size);
  Bytes message(size + 4, 0x5a);
  const uint32_t length = static_cast<uint32_t>(size);
  std::memcpy(message.data(), &length, 4);
  size_t total = 0;
  for (auto _ : state) {
    std::thread read([&] {
      Bytes header(4);
      Bytes body;
      for (size_t i = 0; i < per_round; ++i) {
        asio::read(reader, asio::buffer(header));
        uint32_t n = 0;
        std::memcpy(&n, header.data(), 4);
        body.resize(n);
        asio::read(reader, asio::buffer(body));
      }
    });
    for (size_t i = 0; i < per_round; ++i) asio::write(writer, asio::buffer(message));
    read.join();
    total += per_round * size;
  }
  SetRate(state, total);
}
BENCHMARK(BM_AsioTcpThroughput)->Arg(1024)->Arg(64 * 1024)->Arg(85 * 1024)->UseRealTime()->MinTime(1.0);

// `openssl speed -evp aes-128-ctr` for 64 KiB blocks, bytes per second.
double OpensslSpeed() {
  FILE* pipe = ::popen("openssl speed -evp aes-128-ctr -seconds 1 -bytes 65536 -mr 2>/dev/null", "r");
  if (pipe == nullptr) return 0;
  char line[512];
  double rate = 0;
  while (std::fgets(line, sizeof(line), pipe) != nullptr) {
    // +F:<n>:<name>:<bytes per second>
    if (std::strncmp(line, "+F:", 3) == 0) {
      const char* last = std::strrchr(line, ':');
      if (last != nullptr) rate = std::atof(last + 1);
    }
  }
  ::pclose(pipe);
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  kvlog::v3::SetEnv("KVLOG_LEVEL", "warn", false);
  kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double openssl = OpensslSpeed();
  for (const char* size : {"1024", "65536", "87040"}) {
    for (const char* from : {"0", "1", "2"}) {
      const std::string ours =
          std::string("BM_DataPipeThroughput/size:") + size + "/from_server:" + from + "/min_time:1.000/real_time";
      const std::string anchor = std::string("BM_AsioTcpThroughput/") + size + "/min_time:1.000/real_time";
      const double a = reporter.Rate(ours);
      const double b = reporter.Rate(anchor);
      if (a <= 0) continue;
      std::printf("data pipe %s bytes from the %s side: %.1f MB/s; bare asio TCP %.1f MB/s (ratio %.3f)", size,
                  from[0] == '2' ? "connecting (fire and forget)" : from[0] == '1' ? "accepting" : "connecting", a / 1e6, b / 1e6, b > 0 ? a / b : 0.0);
      if (openssl > 0) std::printf("; openssl aes-128-ctr %.1f MB/s (ratio %.3f)", openssl / 1e6, a / openssl);
      std::printf("%s\n", std::string(size) == "65536" && a < 100e6 ? "; below the 100 MB/s target" : "");
    }
  }
  std::fflush(stdout);
  std::_Exit(0);  // the pair's threads are left running
}
