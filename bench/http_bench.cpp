// Sequential 1 KiB GETs from an in-process server on loopback: HttpClient::Get
// (IPv4 host, and "localhost" after its first look-up) against bare libcurl
// with a fresh easy handle per request. Each iteration runs one request of
// each kind back to back, so a changing machine load hits all alike. Besides
// bare libcurl on the calling thread, bare libcurl run on a pool worker and
// awaited through a future shows what the worker hand-off alone costs.
// Prints requests/s and the ratios.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "kvlog/log.h"
#include "ovx_http/common/thread_pool/thread_pool.h"
#include "ovx_http/http_client.h"
#include "test_server.h"

namespace {

using Clock = std::chrono::steady_clock;

ovx_http_test::TestServer& Server() {
  static ovx_http_test::TestServer server;
  return server;
}

struct Result {
  double ours_rps = 0;
  double bare_rps = 0;
  double handoff_rps = 0;
};

std::map<std::string, Result>& Results() {
  static std::map<std::string, Result> results;
  return results;
}

size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

bool BareGet(const std::string& url) {
  std::string body;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return code == CURLE_OK && body.size() == 1024;
}

bool BareGetOnWorker(ovx_http::ThreadPool& pool, const std::string& url) {
  auto promise = std::make_shared<std::promise<bool>>();
  auto future = promise->get_future();
  pool.PushTask([promise, url] { promise->set_value(BareGet(url)); });
  return future.get();
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void Pair(benchmark::State& state, const char* name, const std::string& host) {
  static ovx_http::HttpClient client;
  static ovx_http::ThreadPool pool(1, 1);
  const std::string url = Server().UrlFor(host, "/1k");
  client.Get(url, {});  // a name's first look-up fills the cache
  // Seconds spent per kind: bare, HttpClient, hand-off. The order rotates
  // each iteration: a request right after another one runs measurably slower
  // here, and rotating spreads that over all kinds alike.
  double spent[3] = {0, 0, 0};
  const std::function<bool()> kinds[3] = {
      [&] { return BareGet(url); },
      [&] { return client.Get(url, {}).GetBody().size() == 1024; },
      [&] { return BareGetOnWorker(pool, url); },
  };
  int64_t round = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      const int kind = static_cast<int>((round + i) % 3);
      const auto start = Clock::now();
      if (!kinds[kind]()) state.SkipWithError("request failed");
      spent[kind] += Seconds(start, Clock::now());
    }
    ++round;
  }
  const double bare = spent[0];
  const double ours = spent[1];
  const double handoff = spent[2];
  const double n = static_cast<double>(state.iterations());
  Result& result = Results()[name];
  result.ours_rps = ours > 0 ? n / ours : 0;
  result.bare_rps = bare > 0 ? n / bare : 0;
  result.handoff_rps = handoff > 0 ? n / handoff : 0;
  state.counters["ours_rps"] = result.ours_rps;
  state.counters["bare_rps"] = result.bare_rps;
  state.counters["handoff_rps"] = result.handoff_rps;
  state.counters["ratio"] = result.bare_rps > 0 ? result.ours_rps / result.bare_rps : 0;
}

void BM_GetIpHost(benchmark::State& state) { Pair(state, "127.0.0.1", "127.0.0.1"); }
void BM_GetLocalhost(benchmark::State& state) { Pair(state, "localhost", "localhost"); }

}  // namespace

BENCHMARK(BM_GetIpHost)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GetLocalhost)->UseRealTime()->MinTime(3.0);

int main(int argc, char** argv) {
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
    ::unsetenv(name);
  }
  char tmpl[] = "/tmp/http-bench-XXXXXX";
  ::setenv("KVLOG_FILE_DIR", ::mkdtemp(tmpl), 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  kvlog::v3::SetCurrentThreadName("bench");
  curl_global_init(CURL_GLOBAL_ALL);
  Server();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& entry : Results()) {
    const Result& r = entry.second;
    std::printf(
        "%-10s HttpClient::Get %6.0f req/s | bare libcurl %6.0f req/s, ratio %.2f (target >= 0.80) | "
        "bare libcurl via one worker hand-off %6.0f req/s, ratio %.2f\n",
        entry.first.c_str(), r.ours_rps, r.bare_rps, r.bare_rps > 0 ? r.ours_rps / r.bare_rps : 0.0, r.handoff_rps,
        r.handoff_rps > 0 ? r.ours_rps / r.handoff_rps : 0.0);
  }
  return 0;
}
