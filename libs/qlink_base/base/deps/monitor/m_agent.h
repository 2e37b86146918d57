// The monitor's agent thread, which hands finished reports to the report
// callback one at a time, and the monitor's start, stop and control options.
#pragma once

#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_json.h"

namespace mo {

// Report types handed to the callback.
enum { REPORT_LOG = 1, REPORT_PERF = 2, REPORT_DATA = 3 };

typedef bool (*ReportCallback)(int type, const nub::Json::Value& body);

struct Task {
  Task(unsigned int t, const nub::Json::Value& b) : type(t), body(b) {}
  unsigned int type;
  nub::Json::Value body;
};

class Agent : public nub::Thread {
 public:
  enum { MAX_WAITING = 1000 };

  static Agent& instance();

  void run() override;
  // The agent outlives its thread.
  void release() override {}

  void start(ReportCallback callback);
  void quit();
  void createLogTask(const nub::Json::Value& body);
  // Dropped while 1000 or more reports wait.
  void createPerfTask(const nub::Json::Value& body);
  void createDataTask(const nub::Json::Value& body);
  // Calls the callback on the caller's thread.
  void report(int type, const nub::Json::Value& body);
  // Takes one report and handles it as the thread does.
  void execute();
  size_t size() { return queue_.size(); }

 private:
  Agent() = default;
  ReportCallback callback() const { return __atomic_load_n(&callback_, __ATOMIC_ACQUIRE); }

  bool quit_ = false;
  ReportCallback callback_ = nullptr;
  nub::Queue<Task> queue_;
};

// Starts the agent and the five periodic timers on the scheduler's worker 0.
void initialize(ReportCallback callback);
// Asks the agent to stop; the timers stay.
void finalize();
// Bit 0 data reports, bit 1 perf reports, bit 2 warnings into the log merge.
void setCtrlOption(unsigned long long options);

}  // namespace mo
