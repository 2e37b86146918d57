// Shared helpers of the monitor tests: a settable clock, a recording report
// callback, and the captured log lines.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/monitor/m_agent.h"
#include "base/deps/monitor/m_monitor.h"
#include "qlink_base/nub_json.h"
#include "source_hooks.h"

namespace monitortest {

inline std::atomic<int64_t>& Clock() {
  static std::atomic<int64_t> now{1700000000000};
  return now;
}
inline int64_t Now() { return Clock().load(); }
inline void Advance(int64_t ms) { Clock() += ms; }
inline void UseFakeClock() { mo::probe::setNowSource(&Now); }

struct Report {
  int type;
  nub::Json::Value body;
};

inline std::mutex& ReportMutex() {
  static std::mutex m;
  return m;
}
inline std::vector<Report>& ReportStore() {
  static std::vector<Report> reports;
  return reports;
}
inline bool RecordReport(int type, const nub::Json::Value& body) {
  std::lock_guard<std::mutex> lock(ReportMutex());
  ReportStore().push_back({type, body});
  return true;
}
inline std::vector<Report> Reports() {
  std::lock_guard<std::mutex> lock(ReportMutex());
  return ReportStore();
}
inline void ClearReports() {
  std::lock_guard<std::mutex> lock(ReportMutex());
  ReportStore().clear();
}

// Captured texts at a level.
inline std::vector<std::string> Lines(int level) {
  std::vector<std::string> out;
  for (const auto& l : qlinktest::Captured())
    if (l.level == level) out.push_back(l.text);
  return out;
}
inline bool Logged(int level, const std::string& text) {
  for (const auto& t : Lines(level))
    if (t == text) return true;
  return false;
}
inline size_t CountLogged(const std::string& prefix) {
  size_t n = 0;
  for (const auto& l : qlinktest::Captured())
    if (l.text.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

// Starts the agent and waits until its thread runs, so that waiting for the
// library's threads to quit also waits for it.
inline bool StartAgent(mo::ReportCallback callback) {
  mo::Agent::instance().start(callback);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (Logged(nub::LOG_INFO, "monitor thread start")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

inline nub::Json::Value Parse(const std::string& text) {
  nub::Json::Value v;
  nub::Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
  reader->parse(text.data(), text.data() + text.size(), &v, &errors);
  return v;
}

}  // namespace monitortest
