// Connect speed: time from Vexa::Connect to its handler on a loopback
// connection to the test receiver ("aes-128-ctr-pkcs7", one service), median
// and p99 over 200 connections, beside an anchor of the same shape: a bare
// asio loopback TCP connect with three 1 KiB request/response round trips,
// plus on both ends one Ed25519 sign, one verify and one X25519 exchange
// through OpenSSL EVP. Prints the ratio of the medians (ours / anchor).
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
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

#include "latency_figures.h"
#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"
#include "vexa/context/context.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kConnections = 200;
constexpr size_t kMessage = 1024;
constexpr int kRoundTrips = 3;

using benchutil::Figures;
using benchutil::Summarise;

Figures g_ours;
Figures g_anchor;

// One end's key material for the anchor's signature and exchange.
struct EvpKeys {
  EVP_PKEY* sign = nullptr;
  EVP_PKEY* exchange = nullptr;
  EvpKeys() {
    sign = Generate(EVP_PKEY_ED25519);
    exchange = Generate(EVP_PKEY_X25519);
  }
  ~EvpKeys() {
    EVP_PKEY_free(sign);
    EVP_PKEY_free(exchange);
  }
  static EVP_PKEY* Generate(int type) {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(type, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    return key;
  }
};

// One Ed25519 sign, one verify and one X25519 derivation, as one end of the
// handshake does.
void OneEnd(const EvpKeys& mine, const EvpKeys& theirs) {
  static const unsigned char kText[64] = {1, 2, 3};
  std::array<unsigned char, 64> signature{};
  size_t length = signature.size();
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  EVP_DigestSignInit(md, nullptr, nullptr, nullptr, mine.sign);
  EVP_DigestSign(md, signature.data(), &length, kText, sizeof(kText));
  EVP_MD_CTX_free(md);
  md = EVP_MD_CTX_new();
  EVP_DigestVerifyInit(md, nullptr, nullptr, nullptr, mine.sign);
  const int ok = EVP_DigestVerify(md, signature.data(), length, kText, sizeof(kText));
  EVP_MD_CTX_free(md);
  benchmark::DoNotOptimize(ok);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(mine.exchange, nullptr);
  EVP_PKEY_derive_init(ctx);
  EVP_PKEY_derive_set_peer(ctx, theirs.exchange);
  std::array<unsigned char, 32> secret{};
  size_t secretLength = secret.size();
  EVP_PKEY_derive(ctx, secret.data(), &secretLength);
  EVP_PKEY_CTX_free(ctx);
  benchmark::DoNotOptimize(secret.data());
}

// Echoes fixed-size messages on every accepted connection, one at a time.
class EchoServer {
 public:
  EchoServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~EchoServer() {
    stopping_ = true;
    // Wakes the blocking accept.
    asio::io_context io;
    asio::ip::tcp::socket s(io);
    asio::error_code ec;
    s.connect(acceptor_.local_endpoint(), ec);
    thread_.join();
  }
  uint16_t Port() const { return acceptor_.local_endpoint().port(); }

 private:
  void Serve() {
    std::vector<uint8_t> buffer(kMessage);
    while (!stopping_) {
      asio::ip::tcp::socket socket(io_);
      asio::error_code ec;
      acceptor_.accept(socket, ec);
      if (ec || stopping_) continue;
      socket.set_option(asio::ip::tcp::no_delay(true), ec);
      for (;;) {
        asio::read(socket, asio::buffer(buffer), ec);
        if (ec) break;
        asio::write(socket, asio::buffer(buffer), ec);
        if (ec) break;
      }
    }
  }

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

void BM_Anchor(benchmark::State& state) {
  EchoServer server;
  EvpKeys client, receiver;
  asio::io_context io;
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), server.Port());
  std::vector<uint8_t> out(kMessage, 0x5a), in(kMessage);
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    asio::ip::tcp::socket socket(io);
    socket.connect(endpoint);
    socket.set_option(asio::ip::tcp::no_delay(true));
    for (int i = 0; i < kRoundTrips; ++i) {
      asio::write(socket, asio::buffer(out));
      asio::read(socket, asio::buffer(in));
    }
    OneEnd(client, receiver);
    OneEnd(receiver, client);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    socket.close();
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  g_anchor = Summarise(samples);
  state.counters["median_us"] = g_anchor.median_us;
  state.counters["p99_us"] = g_anchor.p99_us;
}

// The client's one service: takes part with a fixed launch text.
class BenchService : public vexa::v1::IService {
 public:
  std::string GetId() const override { return "echo"; }
  std::string GetPartnerId() const override { return "echo.s"; }
  std::vector<std::string> GetFeatures() const override { return {}; }
  nlohmann::json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.1.0.0-000000"; }
  std::string InitSession(const std::string&, const vexa::v1::Context&) override { return "{}"; }
  bool SetupSession(const std::string&, const std::string&) override { return true; }
  void Disconnect(const std::string&) override {}
  void Shutdown() override {}
};

class ClosedListener : public vexa::v1::Vexa::IListener {
 public:
  void OnHeartBeatLostDurationChanged(const std::string&, uint32_t) override {}
  void OnClosed(const std::string&, std::error_code) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++closed_;
    cv_.notify_all();
  }
  bool WaitClosed(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return closed_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int closed_ = 0;
};

// The facade and the test receiver ("aes-128-ctr-pkcs7", one service).
class OursFixture {
 public:
  OursFixture() {
    vexa::v1::Config::SetPortRange({0, 0});
    testpeer::ReceiverConfig config;
    config.crypto_method = "aes-128-ctr-pkcs7";
    config.services.push_back(std::make_shared<testpeer::SimpleReceiverService>("echo.s", "echo"));
    receiver_ = std::make_unique<testpeer::TestReceiver>(config);
    ready_ = receiver_->Start();
    vexa_ = std::make_unique<vexa::v1::Vexa>("bench-client");
    vexa_->SetListener(listener_);
    vexa_->AddService(std::make_shared<BenchService>());
  }
  bool Ready() const { return ready_; }

  // Microseconds from Connect to the handler, or -1 on failure. The session
  // is closed afterwards, outside the measured time.
  double ConnectOnce() {
    std::promise<std::pair<std::string, std::error_code>> done;
    auto result = done.get_future();
    const auto start = Clock::now();
    const bool started = vexa_->Connect(receiver_->Ip(), receiver_->Port(),
                                        [&done](const std::string& id, std::error_code ec) {
                                          done.set_value({id, ec});
                                        });
    if (!started || result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return -1;
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const auto [id, ec] = result.get();
    if (ec) return -1;
    vexa_->CloseSession(id);
    if (!listener_->WaitClosed(++closes_)) return -1;
    return us;
  }

 private:
  std::unique_ptr<testpeer::TestReceiver> receiver_;
  std::shared_ptr<ClosedListener> listener_ = std::make_shared<ClosedListener>();
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  bool ready_ = false;
  int closes_ = 0;
};

void BM_VexaConnect(benchmark::State& state) {
  OursFixture fixture;
  if (!fixture.Ready()) {
    state.SkipWithError("test receiver did not start");
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    const double us = fixture.ConnectOnce();
    if (us < 0) {
      state.SkipWithError("connect failed");
      return;
    }
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  g_ours = Summarise(samples);
  state.counters["median_us"] = g_ours.median_us;
  state.counters["p99_us"] = g_ours.p99_us;
}

BENCHMARK(BM_Anchor)->Iterations(kConnections)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VexaConnect)->Iterations(kConnections)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/connect-bench-XXXXXX";
  if (::mkdtemp(dir) != nullptr) ::setenv("KVLOG_FILE_DIR", dir, 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("ours:   median %.0f us, p99 %.0f us\n", g_ours.median_us, g_ours.p99_us);
  std::printf("anchor: median %.0f us, p99 %.0f us\n", g_anchor.median_us, g_anchor.p99_us);
  if (g_ours.median_us > 0 && g_anchor.median_us > 0) {
    std::printf("ratio (median ours / median anchor) = %.2f (target at most 20)\n",
                g_ours.median_us / g_anchor.median_us);
  }
  return 0;
}
