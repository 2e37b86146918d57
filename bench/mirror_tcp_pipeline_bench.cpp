// Frames through the TCP source pipeline to the test receiver's data end on
// loopback, against bare asio loopback TCP of the same frames behind 16-byte
// headers and, for the cipher rows, EVP AES-128-CTR over the same bytes.
// The one-in-flight rows hand each frame over and wait for it: per-frame
// latency is from the video callback to delivery at the data end. The stream
// rows hand frames over back to back, as a share does, either paced at 60
// per second or as fast as the pipeline takes them, several in flight: MB/s
// from the first hand-over to the last delivery, and each frame's latency.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "evp_anchor.h"
#include "kvlog/log.h"
#include "mirror_video/client/tcp_source_pipeline.h"
#include "receiver/mirror_video_data_end.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"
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
  std::string GetId() const override { return "mirror_video.t"; }
  std::string GetPartnerId() const override { return "mirror_video.s"; }
  std::vector<std::string> GetFeatures() const override { return {}; }
  json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.1.0.0-000000"; }
  std::string InitSession(const std::string&, const vexa::v1::Context& context) override {
    pipeline = std::make_shared<vexa::video::TcpSourcePipeline>();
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
  std::shared_ptr<vexa::video::TcpSourcePipeline> pipeline;
  std::atomic<int> ready{0};
};

// One connected session with a prepared and started pipeline.
struct Session {
  explicit Session(const std::string& cipher) {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    vexa::v1::Config::SetPortRange({0, 0});
    testpeer::ReceiverConfig config;
    config.crypto_method = cipher;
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
    pipeline->Prepare();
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
  std::shared_ptr<testpeer::MirrorVideoDataEnd> data_end =
      std::make_shared<testpeer::MirrorVideoDataEnd>("mirror_video.s", "mirror_video.t");
  std::shared_ptr<PipelineService> service = std::make_shared<PipelineService>();
  std::shared_ptr<BenchSource> source = std::make_shared<BenchSource>();
  std::unique_ptr<testpeer::TestReceiver> receiver;
  std::unique_ptr<vexa::v1::Vexa> vexa;
  std::shared_ptr<vexa::video::TcpSourcePipeline> pipeline;
};

void BM_Pipeline(benchmark::State& state, const std::string& cipher) {
  const size_t size = static_cast<size_t>(state.range(0));
  Session session(cipher);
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

constexpr size_t kStreamFrames = 60;

// Frame i is due at start + i * period; a zero period hands them over back
// to back. Waits until it is due, then calls give until it takes the frame.
// Returns when the frame was first offered: its latency counts from there.
template <typename Give>
Clock::time_point HandOver(Clock::time_point start, Clock::duration period, size_t i, Give give) {
  if (period.count() > 0) std::this_thread::sleep_until(start + period * static_cast<int64_t>(i));
  const auto offered = Clock::now();
  while (!give()) std::this_thread::yield();
  return offered;
}

// kStreamFrames frames per iteration through the pipeline, timed from the
// first hand-over to the last delivery.
void BM_PipelineStream(benchmark::State& state, const std::string& cipher, int fps) {
  const size_t size = static_cast<size_t>(state.range(0));
  const Clock::duration period =
      fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / fps : Clock::duration(0);
  Session session(cipher);
  if (!session.ok) {
    state.SkipWithError("session not established");
    return;
  }
  session.MakeFrame(size);
  const auto& frame = session.frame;
  std::vector<double> micros;
  std::vector<Clock::time_point> given(kStreamFrames);
  size_t expected = 0;
  for (auto _ : state) {
    const size_t first = expected;
    const auto start = Clock::now();
    for (size_t i = 0; i < kStreamFrames; ++i) {
      given[i] = HandOver(start, period, i, [&] { return session.source->Deliver(frame); });
    }
    expected += kStreamFrames;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (session.data_end->FrameCount() < expected && Clock::now() < deadline) std::this_thread::yield();
    const auto frames = session.data_end->FramesFrom(first);
    if (frames.size() != kStreamFrames) {
      state.SkipWithError("frames lost");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(frames.back().arrival - start).count());
    for (size_t i = 0; i < kStreamFrames; ++i) {
      micros.push_back(std::chrono::duration<double, std::micro>(frames[i].arrival - given[i]).count());
    }
  }
  benchratio::SetRateAndLatencies(state, micros, kStreamFrames * size);
}

// The same stream over bare asio loopback TCP: a 16-byte header and a copy
// of the frame each, written back to back; the reader stamps each arrival.
void BM_AsioTcpStream(benchmark::State& state, int fps) {
  const size_t size = static_cast<size_t>(state.range(0));
  const Clock::duration period =
      fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / fps : Clock::duration(0);
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket client(io), server(io);
  client.connect(acceptor.local_endpoint());
  acceptor.accept(server);
  client.set_option(asio::ip::tcp::no_delay(true));
  std::mutex mutex;
  std::vector<Clock::time_point> arrivals;
  std::atomic<size_t> received{0};
  std::thread reader([&] {
    std::array<uint8_t, 16> header{};
    std::vector<uint8_t> body(size);
    asio::error_code ec;
    for (;;) {
      asio::read(server, asio::buffer(header), ec);
      if (ec) return;
      asio::read(server, asio::buffer(body), ec);
      if (ec) return;
      {
        std::lock_guard<std::mutex> lock(mutex);
        arrivals.push_back(Clock::now());
      }
      ++received;
    }
  });
  std::vector<uint8_t> bytes(size, 0x5a);
  std::array<uint8_t, 16> header{};
  std::vector<double> micros;
  std::vector<Clock::time_point> given(kStreamFrames);
  size_t expected = 0;
  for (auto _ : state) {
    const size_t first = expected;
    const auto start = Clock::now();
    for (size_t i = 0; i < kStreamFrames; ++i) {
      given[i] = HandOver(start, period, i, [&] {
        std::vector<uint8_t> copy(bytes);  // the pipeline copies each frame once
        std::array<asio::const_buffer, 2> buffers = {asio::buffer(header), asio::buffer(copy)};
        asio::write(client, buffers);
        return true;
      });
    }
    expected += kStreamFrames;
    while (received < expected) std::this_thread::yield();
    std::vector<Clock::time_point> got;
    {
      std::lock_guard<std::mutex> lock(mutex);
      got.assign(arrivals.begin() + static_cast<std::ptrdiff_t>(first), arrivals.end());
    }
    state.SetIterationTime(std::chrono::duration<double>(got.back() - start).count());
    for (size_t i = 0; i < kStreamFrames; ++i) {
      micros.push_back(std::chrono::duration<double, std::micro>(got[i] - given[i]).count());
    }
  }
  client.shutdown(asio::ip::tcp::socket::shutdown_both);
  client.close();
  reader.join();
  benchratio::SetRateAndLatencies(state, micros, kStreamFrames * size);
}

void BM_EvpAes128Ctr(benchmark::State& state) {
  const std::vector<uint8_t> key(16, 1), iv(16, 2);
  benchutil::RunEvpCipher(state, EVP_aes_128_ctr(), key, iv, static_cast<size_t>(state.range(0)));
}

const std::vector<int64_t> kSizes = {50 * 1000, 500 * 1000, 2 * 1000 * 1000};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int64_t size : kSizes) {
    const std::string n = std::to_string(size);
    benchmark::RegisterBenchmark(("tcp_pipeline_plain/" + n).c_str(), BM_Pipeline, std::string(""))
        ->Arg(size)->UseRealTime();
    benchmark::RegisterBenchmark(("tcp_pipeline_aes/" + n).c_str(), BM_Pipeline, std::string("aes-128-ctr-pkcs7"))
        ->Arg(size)->UseRealTime();
    benchmark::RegisterBenchmark(("asio_tcp/" + n).c_str(), BM_AsioTcp)->Arg(size)->UseRealTime();
    benchmark::RegisterBenchmark(("evp_aes_128_ctr/" + n).c_str(), BM_EvpAes128Ctr)->Arg(size);
    const std::string arg = "/" + n + "/real_time";
    pairs.emplace_back("tcp_pipeline_plain/" + n + arg, "asio_tcp/" + n + arg);
    pairs.emplace_back("tcp_pipeline_aes/" + n + arg, "asio_tcp/" + n + arg);
    pairs.emplace_back("tcp_pipeline_aes/" + n + arg, "evp_aes_128_ctr/" + n + "/" + n);
  }
  // The stream rows: at 60 frames per second, and as fast as they go.
  for (const int fps : {60, 0}) {
    const std::string pace = fps > 0 ? "60fps" : "max";
    for (int64_t size : kSizes) {
      const std::string n = std::to_string(size);
      const std::string plain = "tcp_stream_" + pace + "_plain/" + n;
      const std::string aes = "tcp_stream_" + pace + "_aes/" + n;
      const std::string asio = "asio_tcp_stream_" + pace + "/" + n;
      // At 60 per second an iteration lasts a second: a few suffice.
      const int iterations = fps > 0 ? 3 : 20;
      benchmark::RegisterBenchmark(plain.c_str(), BM_PipelineStream, std::string(""), fps)
          ->Arg(size)->UseManualTime()->Iterations(iterations);
      benchmark::RegisterBenchmark(aes.c_str(), BM_PipelineStream, std::string("aes-128-ctr-pkcs7"), fps)
          ->Arg(size)->UseManualTime()->Iterations(iterations);
      benchmark::RegisterBenchmark(asio.c_str(), BM_AsioTcpStream, fps)
          ->Arg(size)->UseManualTime()->Iterations(iterations);
      const std::string arg = "/" + n + "/iterations:" + std::to_string(iterations) + "/manual_time";
      pairs.emplace_back(plain + arg, asio + arg);
      pairs.emplace_back(aes + arg, asio + arg);
    }
  }
  return benchratio::RunWithRatios(argc, argv, pairs);
}
