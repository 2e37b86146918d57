// Lines per second through kvlog's file sink against a plain spdlog file
// logger writing the same lines, in the same run.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "bench_ratio.h"
#include "kvlog/log.h"

namespace {

std::string BenchDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/kvlog-bench-XXXXXX";
    return std::string(::mkdtemp(tmpl));
  }();
  return dir;
}

const char* kMessage = "frame 1234 sent, size = 56789, pts = 1234567890";

void BM_Kvlog(benchmark::State& state) {
  for (auto _ : state) {
    kvlog::v3::Logi("log_bench.cpp", 42, "BM_Kvlog", "BENCH", kMessage);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainSpdlog(benchmark::State& state) {
  static auto logger = [] {
    auto l = spdlog::basic_logger_mt("plain", BenchDir() + "/plain.log");
    l->set_pattern("%H:%M:%S.%e [%L][tid %t-bench]%v");
    return l;
  }();
  for (auto _ : state) {
    logger->info("[{}:{}:{}:{}()] {}", "BENCH", "log_bench.cpp", 42, "BM_PlainSpdlog", kMessage);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Kvlog);
BENCHMARK(BM_PlainSpdlog);

int main(int argc, char** argv) {
  ::setenv("KVLOG_FILE_DIR", BenchDir().c_str(), 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  kvlog::v3::SetCurrentThreadName("bench");
  return benchratio::RunWithRatios(argc, argv, {{"BM_Kvlog", "BM_PlainSpdlog"}});
}
