// One-way latency of audio packets: 320-byte packets every 20 ms through
// the mirror-audio client's udc, crypto and fec chain to the test receiver's
// "audio_mirror.s" end on loopback, from the source's output callback to
// delivery at the end; against the same packets as bare asio UDP datagrams.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <nlohmann/json.hpp>

#include "kvlog/log.h"
#include "mirror_audio/client/mirror_audio_client.h"
#include "receiver/mirror_audio_end.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"
#include "vexa/protocol/vexa.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kPacketSize = 320;
constexpr auto kPacketInterval = std::chrono::milliseconds(20);
constexpr int kPackets = 250;

// Emits packets on the caller's thread through the installed output.
class BenchSource : public vexa::audio::IAudioSource {
 public:
  void SetOutput(std::function<void(const uint8_t*, uint32_t)> output) override {
    std::lock_guard<std::mutex> lock(mutex_);
    output_ = std::move(output);
  }
  uint32_t GetSampleRate() override { return 48000; }
  uint32_t GetChannelCount() override { return 2; }
  uint32_t GetSampleCountPerPacket() override { return 960; }
  void Start() override { started_ = true; }
  void Stop() override { started_ = false; }
  bool Started() const { return started_; }
  void Emit(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (output_) output_(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

 private:
  std::mutex mutex_;
  std::function<void(const uint8_t*, uint32_t)> output_;
  std::atomic<bool> started_{false};
};

class BenchFactory : public vexa::audio::IAudioSourceFactory {
 public:
  std::vector<std::string> GetSupportedCodecs() override { return {"opus"}; }
  std::shared_ptr<vexa::audio::IAudioSource> CreateAudioSource(const std::string&) override { return source; }
  std::shared_ptr<BenchSource> source = std::make_shared<BenchSource>();
};

void SetLatencies(benchmark::State& state, std::vector<double>& micros) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

std::vector<uint8_t> Packet(uint32_t index) {
  std::vector<uint8_t> bytes(kPacketSize, 0x5a);
  std::memcpy(bytes.data(), &index, sizeof(index));
  return bytes;
}

struct Results {
  double p50 = 0;
  double p99 = 0;
};
Results g_ours, g_anchor;

void Record(Results& out, benchmark::State& state) {
  out.p50 = state.counters["p50_us"];
  out.p99 = state.counters["p99_us"];
}

void BM_MirrorAudio(benchmark::State& state) {
  vexa::v1::Config::SetBindIp("127.0.0.1");
  vexa::v1::Config::SetPortRange({0, 0});
  auto end = std::make_shared<testpeer::MirrorAudioEnd>();
  end->SetKeepPayloads(false);
  std::atomic<uint32_t> delivered{0};
  end->SetOnPacket([&delivered](const testpeer::MirrorAudioEnd::Packet&) { ++delivered; });
  testpeer::ReceiverConfig config;
  config.crypto_method = "aes-128-ctr-pkcs7";
  config.services.push_back(end);
  auto receiver = std::make_unique<testpeer::TestReceiver>(std::move(config));
  if (!receiver->Start()) {
    state.SkipWithError("receiver does not listen");
    return;
  }
  auto factory = std::make_shared<BenchFactory>();
  auto vexa = std::make_unique<vexa::v1::Vexa>("bench-client");
  auto client = std::make_shared<vexa::audio::MirrorAudioClient>(vexa->GetExecutor(), factory);
  vexa->AddService(client);
  std::atomic<bool> connected{false};
  vexa->Connect("127.0.0.1", receiver->Port(), [&connected](const std::string&, std::error_code ec) {
    connected = !ec;
  });
  const auto wait = [](const std::function<bool()>& pred) {
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while (!pred() && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return pred();
  };
  if (!wait([&] { return connected.load(); })) {
    state.SkipWithError("session not established");
    return;
  }
  client->Start(vexa::audio::Mode::kMode0);
  if (!wait([&] { return end->MessageCount(1) == 1; })) {
    state.SkipWithError("no start request");
    return;
  }
  end->Send(101, {{"resultType", 0}});
  if (!wait([&] { return factory->source->Started(); })) {
    state.SkipWithError("not started");
    return;
  }
  std::vector<double> micros;
  uint32_t index = 0;
  auto next = Clock::now();
  for (auto _ : state) {
    const auto bytes = Packet(index);
    const auto start = Clock::now();
    factory->source->Emit(bytes);
    ++index;
    while (delivered.load() < index) std::this_thread::yield();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    state.PauseTiming();
    next += kPacketInterval;
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
  }
  SetLatencies(state, micros);
  Record(g_ours, state);
  client->Stop();
  vexa.reset();
  client.reset();
  receiver.reset();
}

// The same packets as bare datagrams between two loopback sockets.
void BM_AsioUdp(benchmark::State& state) {
  asio::io_context io;
  asio::ip::udp::socket server(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::udp::socket client(io, {asio::ip::make_address("127.0.0.1"), 0});
  const auto target = server.local_endpoint();
  std::atomic<uint32_t> received{0};
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    std::vector<uint8_t> buffer(2048);
    asio::ip::udp::endpoint from;
    asio::error_code ec;
    while (!stop) {
      const size_t n = server.receive_from(asio::buffer(buffer), from, 0, ec);
      if (ec || n == 0) return;
      ++received;
    }
  });
  std::vector<double> micros;
  uint32_t index = 0;
  auto next = Clock::now();
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::vector<uint8_t> copy = Packet(index);  // the client copies each packet once
    client.send_to(asio::buffer(copy), target);
    ++index;
    while (received.load() < index) std::this_thread::yield();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    state.PauseTiming();
    next += kPacketInterval;
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
  }
  stop = true;
  client.send_to(asio::buffer(std::vector<uint8_t>(0)), target);
  reader.join();
  SetLatencies(state, micros);
  Record(g_anchor, state);
}

}  // namespace

int main(int argc, char** argv) {
  kvlog::v3::SetEnv("KVLOG_LEVEL", "warn", false);
  benchmark::RegisterBenchmark("mirror_audio_udc_crypto_fec", BM_MirrorAudio)->Iterations(kPackets)->UseRealTime();
  benchmark::RegisterBenchmark("asio_udp", BM_AsioUdp)->Iterations(kPackets)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ours.p99 > 0 && g_anchor.p99 > 0) {
    std::printf("one-way latency (us): ours p50 %.1f p99 %.1f; anchor p50 %.1f p99 %.1f\n", g_ours.p50, g_ours.p99,
                g_anchor.p50, g_anchor.p99);
    std::printf("ratio ours / anchor: p50 %.2f, p99 %.2f; target p99 <= 2000 us: %s\n", g_ours.p50 / g_anchor.p50,
                g_ours.p99 / g_anchor.p99, g_ours.p99 <= 2000 ? "met" : "missed");
  }
  return 0;
}
