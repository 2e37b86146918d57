// What one analytics report costs its caller: EventTrackingController::Report
// as the application runs it (started against the in-process test cloud,
// interval 3 s, per-event log on, an event of six properties; every fifth
// call appends a line to the events file), against an anchor doing the least
// that must be done: copy the event, stamp and render it with nlohmann-json,
// one kvlog info line, a vector append, and on every fifth call fopen, fwrite
// and fclose of the five rendered events. Mean and p99 per call, ns.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "cloud_peer/test_cloud.h"
#include "common/system_info.h"
#include "event_tracking/event.h"
#include "event_tracking/event_tracking_controller.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string BenchDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/analytics-bench-XXXXXX";
    return std::string(::mkdtemp(tmpl));
  }();
  return dir;
}

struct Figures {
  double mean_ns = 0;
  double p99_ns = 0;
};

std::map<std::string, Figures>& Results() {
  static std::map<std::string, Figures> results;
  return results;
}

void Record(benchmark::State& state, std::vector<double>& samples, const std::string& key) {
  if (samples.empty()) return;
  Figures f;
  f.mean_ns = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
  std::sort(samples.begin(), samples.end());
  f.p99_ns = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  state.counters["mean_ns"] = f.mean_ns;
  state.counters["p99_ns"] = f.p99_ns;
  state.SetItemsProcessed(state.iterations());
  Results()[key] = f;
}

// The properties of a typical event ("connect_pc").
template <typename Set>
void SixProperties(Set&& set) {
  set("receiver_app_version", std::string("6.4.0.12"));
  set("network_type", std::string("lan"));
  set("address_type", std::string("C"));
  set("link_way", std::string("localcode"));
  set("bssid", std::string("a4:5e:60:d1:22:9f"));
  set("connect_result", true);
}

void BM_ControllerReport(benchmark::State& state) {
  cloud_peer::TestCloud cloud;
  ReportInfo info;
  info.appid = "bench";
  info.file_name = "analytics_bench_ours";
  info.strategy_origin = cloud.BaseUrl();
  tracking::EventTrackingController controller(info);
  controller.SetReportTime(3);
  controller.SetEnableLog(true);
  controller.Start();
  controller.ForcedRefresh();
  tracking::Event event("connect_pc");
  SixProperties([&](const std::string& key, auto value) { event.SetEventProperty(key, value); });

  std::vector<double> samples;
  samples.reserve(1 << 22);
  for (auto _ : state) {
    const auto start = Clock::now();
    controller.Report(&event);
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  Record(state, samples, "ours");
  controller.Close();
}

void BM_Anchor(benchmark::State& state) {
  const std::string path = BenchDir() + "/analytics_bench_anchor.json";
  nlohmann::json event = {{"$code", "connect_pc"}};
  SixProperties([&](const std::string& key, auto value) { event[key] = value; });
  std::vector<std::string> pending;
  pending.reserve(5);

  std::vector<double> samples;
  samples.reserve(1 << 22);
  for (auto _ : state) {
    const auto start = Clock::now();
    nlohmann::json copy = event;
    const auto stamp = static_cast<unsigned long long>(tracking::GetEventStamp());
    copy["$ts"] = stamp;
    std::string text = copy.dump();
    KVLOGI("event_tracking", "{} report event: {}", stamp, text);
    pending.push_back(std::move(text));
    if (pending.size() >= 5) {
      std::string line = "{\"$sp\":[";
      for (size_t i = 0; i < pending.size(); ++i) {
        if (i) line += ',';
        line += pending[i];
      }
      line += "]}\n";
      if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
      }
      pending.clear();
    }
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  Record(state, samples, "anchor");
}

}  // namespace

BENCHMARK(BM_ControllerReport)->UseRealTime();
BENCHMARK(BM_Anchor)->UseRealTime();

int main(int argc, char** argv) {
  ::setenv("KVLOG_FILE_DIR", BenchDir().c_str(), 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  ::setenv("TMPDIR", BenchDir().c_str(), 1);
  for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
    ::unsetenv(proxy);
  }
  kvlog::v3::SetCurrentThreadName("bench");
  const int rc = benchratio::RunWithRatios(argc, argv, {{"BM_ControllerReport/real_time", "BM_Anchor/real_time"}});
  const auto& r = Results();
  const auto ours = r.find("ours");
  const auto anchor = r.find("anchor");
  if (ours != r.end() && anchor != r.end()) {
    std::printf("per call: ours mean %.0f ns, p99 %.0f ns; anchor mean %.0f ns, p99 %.0f ns\n", ours->second.mean_ns,
                ours->second.p99_ns, anchor->second.mean_ns, anchor->second.p99_ns);
    std::printf("ours / anchor (time, target <= 1.5): mean %.2f, p99 %.2f\n",
                ours->second.mean_ns / anchor->second.mean_ns, ours->second.p99_ns / anchor->second.p99_ns);
  }
  return rc;
}
