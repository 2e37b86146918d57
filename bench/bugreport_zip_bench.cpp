// Zipping 50 MB of generated logs in 100 files: the bug reporter's zip writer
// against "zip -9 -r -q" on the same folder. Rates are bytes per second.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_ratio.h"
#include "bugreport/utils/linux/zip_folder_linux.h"

namespace {

constexpr int kFiles = 100;
constexpr size_t kFileBytes = 512 * 1024;
constexpr size_t kTotal = kFiles * kFileBytes;

struct Logs {
  std::string root;
  std::string folder;
  Logs() {
    char pattern[] = "/tmp/bugreport_zip_bench-XXXXXX";
    root = ::mkdtemp(pattern);
    folder = root + "/logs";
    ::mkdir(folder.c_str(), 0755);
    std::mt19937 rng(42);
    static const char* kLevels[] = {"info", "warn", "error", "trace"};
    static const char* kWords[] = {"connect", "session", "frame", "decoder", "retry", "socket", "timeout", "mirror",
                                   "audio",   "receiver", "queue", "send",    "bytes", "state",  "ready",   "closed"};
    for (int f = 0; f < kFiles; ++f) {
      std::string text;
      text.reserve(kFileBytes + 256);
      while (text.size() < kFileBytes) {
        char head[96];
        std::snprintf(head, sizeof(head), "[2026-12-14 11:%02u:%02u.%03u] [%s] [tid %u] ", unsigned(rng() % 60),
                      unsigned(rng() % 60), unsigned(rng() % 1000), kLevels[rng() % 4], unsigned(1000 + rng() % 64));
        text += head;
        const int words = 4 + static_cast<int>(rng() % 10);
        for (int w = 0; w < words; ++w) {
          text += kWords[rng() % 16];
          text += ' ';
          if (rng() % 3 == 0) text += std::to_string(rng() % 100000) + ' ';
        }
        text += '\n';
      }
      text.resize(kFileBytes);
      std::ofstream(folder + "/client_" + std::to_string(f) + ".log", std::ios::binary) << text;
    }
  }
  ~Logs() { std::filesystem::remove_all(root); }
};

Logs& TheLogs() {
  static Logs logs;
  return logs;
}

void BM_ZipFileAndDir(benchmark::State& state) {
  Logs& logs = TheLogs();
  const std::string zip = logs.root + "/ours.zip";
  for (auto _ : state) {
    if (!bugreport::ZipFileAndDir({}, {{logs.folder, ""}}, zip)) state.SkipWithError("zip failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTotal));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kTotal) / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_ZipCommand(benchmark::State& state) {
  Logs& logs = TheLogs();
  const std::string zip = logs.root + "/anchor.zip";
  const std::string command = "cd '" + logs.root + "' && rm -f anchor.zip && zip -9 -r -q anchor.zip logs";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("zip command failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTotal));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kTotal) / 1e6,
                                              benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ZipFileAndDir)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ZipCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return benchratio::RunWithRatios(argc, argv, {{"BM_ZipFileAndDir/iterations:3/real_time", "BM_ZipCommand/iterations:3/real_time"}});
}
