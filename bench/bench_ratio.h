// Runs the registered benchmarks and prints, for each (ours, anchor) pair,
// both throughputs (items per second, else 1/time) and ours/anchor.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratio {

// The machine's load averages over 1, 5 and 15 minutes, printed beside ratios.
inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto it = run.counters.find("items_per_second");
      const double rate = it != run.counters.end() ? static_cast<double>(it->second)
                                                    : 1e9 / run.GetAdjustedRealTime();
      rates_[run.benchmark_name()] = rate;
      for (const auto& [key, counter] : run.counters) counters_[run.benchmark_name()][key] = counter;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Rate(const std::string& name) const {
    const auto it = rates_.find(name);
    return it == rates_.end() ? 0.0 : it->second;
  }
  // A run's counter as reported, 0 when it has none.
  double Counter(const std::string& name, const std::string& key) const {
    const auto run = counters_.find(name);
    if (run == counters_.end()) return 0.0;
    const auto it = run->second.find(key);
    return it == run->second.end() ? 0.0 : static_cast<double>(it->second);
  }

 private:
  std::map<std::string, double> rates_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

// bytes per iteration as items and bytes processed, and the p50_us and
// p99_us counters of the samples (microseconds).
inline void SetRateAndLatencies(benchmark::State& state, std::vector<double>& micros, size_t bytes) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Higher rate is better: ratio = ours / anchor.
inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [ours, anchor] : pairs) {
    const double a = reporter.Rate(ours);
    const double b = reporter.Rate(anchor);
    if (a > 0 && b > 0) {
      std::printf("ratio %s / %s = %.3f (%.0f vs %.0f per second)\n", ours.c_str(), anchor.c_str(), a / b, a, b);
    }
  }
  std::printf("load %s\n", LoadAverage().c_str());
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchratio
