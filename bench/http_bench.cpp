// Sequential 1 KiB GETs from an in-process server on loopback: HttpClient::Get
// (IPv4 host, and "localhost" after its first look-up) against bare libcurl
// with a fresh easy handle per request. Prints requests/s and the ratios.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "kvlog/log.h"
#include "ovx_http/http_client.h"
#include "test_server.h"

namespace {

ovx_http_test::TestServer& Server() {
  static ovx_http_test::TestServer server;
  return server;
}

std::map<std::string, double>& Rates() {
  static std::map<std::string, double> rates;
  return rates;
}

template <typename Body>
void Run(benchmark::State& state, const char* name, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!body()) state.SkipWithError("request failed");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Rates()[name] = static_cast<double>(state.iterations()) / seconds;
  state.SetItemsProcessed(state.iterations());
}

void BM_HttpClientIp(benchmark::State& state) {
  static ovx_http::HttpClient client;
  const std::string url = Server().Url("/1k");
  Run(state, "HttpClient 127.0.0.1", [&] { return client.Get(url, {}).GetBody().size() == 1024; });
}

void BM_HttpClientLocalhost(benchmark::State& state) {
  static ovx_http::HttpClient client;
  const std::string url = Server().UrlFor("localhost", "/1k");
  client.Get(url, {});  // the first look-up fills the cache
  Run(state, "HttpClient localhost", [&] { return client.Get(url, {}).GetBody().size() == 1024; });
}

size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BareCurl(benchmark::State& state, const char* name, const std::string& url) {
  Run(state, name, [&] {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return code == CURLE_OK && body.size() == 1024;
  });
}

void BM_BareCurl(benchmark::State& state) { BareCurl(state, "bare libcurl", Server().Url("/1k")); }

void BM_BareCurlLocalhost(benchmark::State& state) {
  BareCurl(state, "bare libcurl localhost", Server().UrlFor("localhost", "/1k"));
}


}  // namespace

BENCHMARK(BM_BareCurl)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HttpClientIp)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareCurlLocalhost)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HttpClientLocalhost)->UseRealTime()->MinTime(2.0);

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
  auto& rates = Rates();
  for (const auto& entry : rates) std::printf("%-24s %8.0f requests/s\n", entry.first.c_str(), entry.second);
  const std::pair<const char*, const char*> pairs[] = {{"HttpClient 127.0.0.1", "bare libcurl"},
                                                       {"HttpClient localhost", "bare libcurl localhost"}};
  for (const auto& pair : pairs) {
    const double ours = rates[pair.first];
    const double anchor = rates[pair.second];
    std::printf("%s / %s = %.2f (target >= 0.80)\n", pair.first, pair.second, anchor > 0 ? ours / anchor : 0.0);
  }
  return 0;
}
