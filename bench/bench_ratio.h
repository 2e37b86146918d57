// Runs the registered benchmarks and prints, for each (ours, anchor) pair,
// both throughputs (items per second, else 1/time) and ours/anchor.
#pragma once

#include <benchmark/benchmark.h>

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
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Rate(const std::string& name) const {
    const auto it = rates_.find(name);
    return it == rates_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> rates_;
};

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
