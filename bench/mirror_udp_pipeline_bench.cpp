// Frames through the UDP and the unreliable UDC source pipelines (KCP on
// top) to the test receiver's data ends on loopback, without a cipher,
// against bare asio loopback TCP of the same frames behind 16-byte headers,
// and against bare asio loopback UDP datagrams of the pipelines' fragment
// size (the KCP mtu, 1400 bytes) carrying the same bytes. Each frame is
// handed over and waited for: per-frame latency is from the video callback
// to delivery at the data end. Prints MB/s and p99 ratios to each anchor.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "kvlog/log.h"
#include "mirror_video/client/udc_source_pipeline.h"
#include "mirror_video/client/udp_source_pipeline.h"
#include "mirror_video/data/config_helper.h"
#include "receiver/mirror_video_data_end.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/modules/kcp/kcppp.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The source side: delivers frames on demand through the installed callback.
class BenchSource : public vexa::video::IVideoSource {
 public:
  video_common::Capability GetCurrentCapability() override { return {}; }
  void DisableCapability(const video_common::Capability&) override {}
  void SetOutput(VideoCallback video, CursorCallback) override {
    std::lock_guard<std::mutex> lock(mutex_);
    video_ = std::move(video);
  }
  void SetFramerate(uint32_t) override {}
  void SetBitrate(uint32_t) override {}
  void SetMaxOutputSize(uint16_t, uint16_t) override {}
  void Start() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  void RequestKeyFrame() override {}
  void SetSessionId(const std::string&) override {}
  bool Deliver(const VideoData& frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    return video_ && video_(frame);
  }

 private:
  std::mutex mutex_;
  VideoCallback video_;
};

class PipelineService : public vexa::v1::IService {
 public:
  explicit PipelineService(bool udc) : udc_(udc) {}
  std::string GetId() const override { return "mirror_video.t"; }
  std::string GetPartnerId() const override { return "mirror_video.s"; }
  std::vector<std::string> GetFeatures() const override {
    return udc_ ? std::vector<std::string>{"udc", "udp"} : std::vector<std::string>{"udp"};
  }
  json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.1.0.0-000000"; }
  std::string InitSession(const std::string&, const vexa::v1::Context& context) override {
    if (udc_) {
      pipeline = std::make_shared<vexa::video::UdcSourcePipeline>(config_);
    } else {
      pipeline = std::make_shared<vexa::video::UdpSourcePipeline>();
    }
    const json init = pipeline->Init(context);
    return init.is_null() ? "{}" : init.dump();
  }
  bool SetupSession(const std::string&, const std::string& config) override {
    const bool ok = pipeline->Setup(json::parse(config));
    ready = ok ? 1 : -1;
    return ok;
  }
  void Disconnect(const std::string&) override {}
  void Shutdown() override {}
  std::shared_ptr<vexa::video::ISourcePipeline> pipeline;
  std::atomic<int> ready{0};

 private:
  const bool udc_;
  vexa::video::ConfigHelper config_;
};

// One connected session with a prepared and started pipeline.
struct Session {
  explicit Session(bool udc)
      : data_end(std::make_shared<testpeer::MirrorVideoDataEnd>("mirror_video.s", "mirror_video.t",
                                                                 PipelineService(udc).GetFeatures())),
        service(std::make_shared<PipelineService>(udc)) {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    vexa::v1::Config::SetPortRange({0, 0});
    testpeer::ReceiverConfig config;
    config.crypto_method = "";
    config.services.push_back(data_end);
    data_end->SetKeepBytes(false);
    receiver = std::make_unique<testpeer::TestReceiver>(std::move(config));
    if (!receiver->Start()) return;
    vexa = std::make_unique<vexa::v1::Vexa>("bench-client");
    vexa->AddService(service);
    vexa->Connect("127.0.0.1", receiver->Port(), [](const std::string&, std::error_code) {});
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (service->ready == 0 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (service->ready != 1) return;
    pipeline = service->pipeline;
    pipeline->SetSource(source);
    json prepared;
    vexa->GetExecutor()->Exec("bench prepare", [&] { prepared = pipeline->Prepare(); });
    if (prepared.is_null()) return;
    data_end->RestartChain(prepared);
    pipeline->SetBufferCountThreshold(3);
    pipeline->Start("bench");
    ok = true;
  }
  ~Session() {
    if (pipeline) pipeline->Stop("bench");
    pipeline.reset();
    service->pipeline.reset();
    vexa.reset();
    receiver.reset();
  }
  // frame points at size bytes of 0x5a, kept here.
  void MakeFrame(size_t size) {
    bytes.assign(size, 0x5a);
    frame.data = bytes.data();
    frame.size = bytes.size();
  }
  bool ok = false;
  std::vector<uint8_t> bytes;
  vexa::video::IVideoSource::VideoData frame;
  std::shared_ptr<testpeer::MirrorVideoDataEnd> data_end;
  std::shared_ptr<PipelineService> service;
  std::shared_ptr<BenchSource> source = std::make_shared<BenchSource>();
  std::unique_ptr<testpeer::TestReceiver> receiver;
  std::unique_ptr<vexa::v1::Vexa> vexa;
  std::shared_ptr<vexa::video::ISourcePipeline> pipeline;
};

void BM_Pipeline(benchmark::State& state, bool udc) {
  const size_t size = static_cast<size_t>(state.range(0));
  Session session(udc);
  if (!session.ok) {
    state.SkipWithError("session not established");
    return;
  }
  session.MakeFrame(size);
  const auto& frame = session.frame;
  std::vector<double> micros;
  size_t expected = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    while (!session.source->Deliver(frame)) std::this_thread::yield();
    ++expected;
    while (session.data_end->FrameCount() < expected) std::this_thread::yield();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  benchratio::SetRateAndLatencies(state, micros, size);
}

// Bare asio loopback: a 16-byte header and the frame, read fully on the
// other side before the next one goes.
void BM_AsioTcp(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket client(io), server(io);
  client.connect(acceptor.local_endpoint());
  acceptor.accept(server);
  client.set_option(asio::ip::tcp::no_delay(true));
  std::atomic<size_t> received{0};
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    std::array<uint8_t, 16> header{};
    std::vector<uint8_t> body(size);
    asio::error_code ec;
    while (!stop) {
      asio::read(server, asio::buffer(header), ec);
      if (ec) return;
      asio::read(server, asio::buffer(body), ec);
      if (ec) return;
      ++received;
    }
  });
  std::vector<uint8_t> bytes(size, 0x5a);
  std::array<uint8_t, 16> header{};
  std::vector<double> micros;
  size_t expected = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<uint8_t> copy(bytes);  // the pipeline copies each frame once
    std::array<asio::const_buffer, 2> buffers = {asio::buffer(header), asio::buffer(copy)};
    asio::write(client, buffers);
    ++expected;
    while (received < expected) std::this_thread::yield();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  stop = true;
  client.shutdown(asio::ip::tcp::socket::shutdown_both);
  client.close();
  reader.join();
  benchratio::SetRateAndLatencies(state, micros, size);
}

// Bare asio loopback UDP: the 16-byte header and the frame cut into
// datagrams of the KCP mtu, each behind the frame's 4-byte number; the
// other side counts a frame's bytes until it is whole. A frame not whole
// within a second counts as lost (loopback drops only on overflow, which
// the large receive buffer keeps away).
void BM_AsioUdp(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  constexpr size_t kDatagram = vexa::Kcppp::kMtu;
  constexpr size_t kNumber = 4;
  asio::io_context io;
  asio::ip::udp::socket server(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::udp::socket client(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::error_code ignored;
  server.set_option(asio::socket_base::receive_buffer_size(4 << 20), ignored);
  client.set_option(asio::socket_base::send_buffer_size(4 << 20), ignored);
  client.connect(server.local_endpoint());
  const size_t total = 16 + size;
  std::atomic<uint32_t> whole{0};
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    std::vector<uint8_t> datagram(kDatagram);
    uint32_t current = 0;
    size_t got = 0;
    asio::error_code ec;
    while (!stop) {
      const size_t n = server.receive(asio::buffer(datagram), 0, ec);
      if (ec || n < kNumber) return;
      uint32_t number = 0;
      std::memcpy(&number, datagram.data(), kNumber);
      if (number == 0) return;  // the end
      if (number != current) {
        current = number;
        got = 0;
      }
      got += n - kNumber;
      if (got == total) whole = number;
    }
  });
  std::vector<uint8_t> bytes(size, 0x5a);
  std::vector<uint8_t> datagram(kDatagram);
  std::vector<double> micros;
  uint32_t number = 0;
  int64_t lost = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ++number;
    std::vector<uint8_t> copy(total, 0);  // the pipeline copies each frame once
    std::memcpy(copy.data() + 16, bytes.data(), size);
    std::memcpy(datagram.data(), &number, kNumber);
    for (size_t offset = 0; offset < total;) {
      const size_t n = std::min(kDatagram - kNumber, total - offset);
      std::memcpy(datagram.data() + kNumber, copy.data() + offset, n);
      client.send(asio::buffer(datagram.data(), kNumber + n), 0, ignored);
      offset += n;
    }
    const auto deadline = start + std::chrono::seconds(1);
    while (whole.load() != number && Clock::now() < deadline) std::this_thread::yield();
    if (whole.load() != number) {
      ++lost;
      continue;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  stop = true;
  const uint32_t end = 0;
  client.send(asio::buffer(&end, sizeof(end)), 0, ignored);
  reader.join();
  state.counters["lost"] = static_cast<double>(lost);
  benchratio::SetRateAndLatencies(state, micros, size);
}

const std::vector<int64_t> kSizes = {50 * 1000, 500 * 1000};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int64_t size : kSizes) {
    const std::string n = std::to_string(size);
    benchmark::RegisterBenchmark(("udp_pipeline/" + n).c_str(), BM_Pipeline, false)->Arg(size)->UseRealTime();
    benchmark::RegisterBenchmark(("udc_pipeline_unreliable/" + n).c_str(), BM_Pipeline, true)
        ->Arg(size)->UseRealTime();
    benchmark::RegisterBenchmark(("asio_tcp/" + n).c_str(), BM_AsioTcp)->Arg(size)->UseRealTime();
    benchmark::RegisterBenchmark(("asio_udp_datagrams/" + n).c_str(), BM_AsioUdp)->Arg(size)->UseRealTime();
    const std::string arg = "/" + n + "/real_time";
    for (const char* ours : {"udp_pipeline/", "udc_pipeline_unreliable/"}) {
      for (const char* anchor : {"asio_tcp/", "asio_udp_datagrams/"}) {
        pairs.emplace_back(ours + n + arg, anchor + n + arg);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [ours, anchor] : pairs) {
    const double a = reporter.Rate(ours);
    const double b = reporter.Rate(anchor);
    if (a <= 0 || b <= 0) continue;
    const double pa = reporter.Counter(ours, "p99_us");
    const double pb = reporter.Counter(anchor, "p99_us");
    std::printf("ratio %s / %s = %.3f (%.1f vs %.1f MB/s; target 0.25), p99 %.0f vs %.0f us = %.2fx (target 4x)\n",
                ours.c_str(), anchor.c_str(), a / b, a / 1e6, b / 1e6, pa, pb, pb > 0 ? pa / pb : 0.0);
  }
  std::printf("load %s\n", benchratio::LoadAverage().c_str());
  benchmark::Shutdown();
  return 0;
}
