// Call and data statistics, the log merge, and the queue and thread
// monitors of the telemetry monitor.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_json.h"

namespace mo {

// Milliseconds since the epoch as the monitor sees them.
int64_t nowMs();
inline int64_t nowSec() { return nowMs() / 1000; }

typedef void (*QueueSource)(std::vector<std::pair<unsigned int, unsigned int>>& out);

enum StatType : int {
  STAT_IM = 1,
  STAT_RTC = 2,
  STAT_PUSH = 3,
  STAT_RTMP = 5,
  STAT_SQLITE = 8,
  STAT_TASK = 1004,
};

// A timed call: recorded in the perf statistics when the last reference goes.
class AutoStat : public nub::LockedRefCount {
 public:
  AutoStat(StatType type, const std::string& name);
  ~AutoStat() override;

  void setSuccess(bool success) { success_ = success; }
  bool success() const { return success_; }
  StatType type() const { return type_; }
  const std::string& name() const { return name_; }

 private:
  StatType type_;
  uint64_t start_;
  bool success_ = true;
  std::string name_;
};

class TaskAutoStat : public AutoStat {
 public:
  explicit TaskAutoStat(const std::string& name) : AutoStat(STAT_TASK, name) {}
};

class SqliteCallAutoStat : public AutoStat {
 public:
  explicit SqliteCallAutoStat(const std::string& name) : AutoStat(STAT_SQLITE, name) {}
};

// Owns a statistic and makes it the calling thread's current one while it lives.
class AutoStatEx {
 public:
  AutoStatEx(StatType type, const std::string& name);
  virtual ~AutoStatEx();
  AutoStatEx(const AutoStatEx&) = delete;
  AutoStatEx& operator=(const AutoStatEx&) = delete;

  // The calling thread's current statistic with a new reference, or empty.
  static nub::RcVar<AutoStat> get();
  AutoStat* stat() const { return stat_.get(); }

 private:
  nub::RcVar<AutoStat> stat_;
};

class ImCallAutoStat : public AutoStatEx {
 public:
  explicit ImCallAutoStat(const std::string& name) : AutoStatEx(STAT_IM, name) {}
};

class RtcCallAutoStat : public AutoStatEx {
 public:
  explicit RtcCallAutoStat(const std::string& name) : AutoStatEx(STAT_RTC, name) {}
};

class PushCallAutoStat : public AutoStatEx {
 public:
  explicit PushCallAutoStat(const std::string& name) : AutoStatEx(STAT_PUSH, name) {}
};

class PerfStat {
 public:
  struct PerfItem {
    uint32_t type = 0;
    uint32_t cnt = 0;
    uint64_t sum = 0;
    uint64_t min = UINT64_MAX;
    uint64_t max = 0;
    uint32_t err = 0;
  };

  static PerfStat& instance();

  void setCost(unsigned short type, const std::string& name, unsigned long long cost, bool success);
  // Periodic: logs and reports every key of the period, then starts a new one.
  void printPerf();
  bool onTimer();
  static void buildPack(nub::Json::Value& out, const PerfItem& item, const std::string& name);
  // The key's current figures (without "name"); false when it has none.
  bool getResult(const std::string& key, nub::Json::Value& out);
  bool getResult(const std::string& key, PerfItem& out);

  void setEnabled(bool on);
  bool enabled();

 private:
  PerfStat() = default;
  nub::SpinLock flagLock_;
  bool enabled_ = false;
  nub::SpinLock lock_;
  std::map<std::string, PerfItem> items_;
};

class DataStat {
 public:
  struct DataItem {
    uint32_t type = 0;
    uint32_t cnt = 0;
    uint64_t sum = 0;
    uint64_t min = UINT64_MAX;
    uint64_t max = 0;
  };

  static DataStat& instance();

  void setData(const std::string& name, unsigned long long value, unsigned short type);
  void printData();
  bool onTimer();
  static void buildPack(nub::Json::Value& out, const DataItem& item, const std::string& name);
  bool getResult(const std::string& key, nub::Json::Value& out);
  bool getResult(const std::string& key, DataItem& out);
  void loadData() {}
  bool saveData(const std::string&, unsigned long long) { return false; }

  void setEnabled(bool on);
  bool enabled();

 private:
  DataStat() = default;
  nub::SpinLock flagLock_;
  bool enabled_ = false;
  nub::SpinLock lock_;
  std::map<std::string, DataItem> items_;
};

// Records one data sample of type 0.
void setStatData(const std::string& name, unsigned long long value);

// Time from the start of a connect attempt to its end.
class ConnectStat {
 public:
  static ConnectStat& instance();
  void stat(bool end);

 private:
  ConnectStat() = default;
  nub::SpinLock lock_;
  uint64_t start_ = 0;
};

// Bytes sent between heartbeats.
class SendDataStat {
 public:
  static SendDataStat& instance();
  void stat(unsigned long long value, bool reset);

 private:
  SendDataStat() = default;
  nub::SpinLock lock_;
  uint64_t last_ = 0;
};

// Heartbeat round trips: slow ones always, fast ones at most every 600 s.
class QlinkBWDLatencyStat {
 public:
  static QlinkBWDLatencyStat& instance();
  void stat(unsigned long long sequence);

 private:
  QlinkBWDLatencyStat();
  nub::SpinLock lock_;
  std::map<unsigned long long, unsigned long long> pings_;
  int64_t lastRecord_;
};

// Log lines and monitor warnings gathered for the server.
class LogMerge {
 public:
  struct LogItem {
    uint16_t level;
    uint64_t time;
    std::string log;
  };
  enum { BATCH = 50, MAX_LINES = 10000, WARNING_LEVEL = 65535 };

  static LogMerge& instance();

  // A library line: kept while open and at or above the threshold.
  void setLog(unsigned short level, const std::string& line);
  // A monitor warning: kept while the warnings flag is set.
  void setLog(const std::string& text);
  void openLog(unsigned short level, unsigned int seconds);
  // Periodic: hands at most 50 of the oldest entries to the agent.
  void printLog();
  bool onTimer();

  void setEnabled(bool on);
  bool enabled();
  size_t size();

 private:
  LogMerge() = default;
  // Written by a remote request, read by every logging thread.
  std::atomic<uint16_t> threshold_{65535};
  std::atomic<int64_t> openTime_{0};
  std::atomic<uint32_t> duration_{0};
  nub::SpinLock flagLock_;
  bool enabled_ = false;
  nub::SpinLock lock_;
  std::deque<LogItem> items_;
};

class QueueMonitor {
 public:
  struct QueueItem {
    uint32_t index = 0;
    uint32_t sum = 0;
    uint32_t count = 0;
  };
  enum { PERIOD_TICKS = 60, WARN_SIZE = 100 };

  static QueueMonitor& instance();

  void printQueueInfo();
  bool onTimer();
  void getQueueSize(nub::Json::Value& out);
  void getQueueSize(std::map<unsigned int, QueueItem>& io, std::map<unsigned int, QueueItem>& work);

 private:
  QueueMonitor() = default;
  nub::SpinLock lock_;
  std::map<unsigned int, QueueItem> io_;
  std::map<unsigned int, QueueItem> work_;
  uint32_t ticks_ = 0;
};

class ThreadMonitor {
 public:
  struct ThreadItem {
    int64_t start = 0;
    std::string task;
    uint32_t reports = 0;
    int64_t lastReport = 0;
    int64_t interval = 0;
  };
  enum { BLOCK_SECONDS = 60, MAX_INTERVAL = 86400 };

  static ThreadMonitor& instance();

  void beginTask(unsigned int tid, const std::string& task);
  void endTask(unsigned int tid);
  void printThreadInfo();
  bool onTimer();
  // False (and out untouched) when no task runs.
  bool getStatus(nub::Json::Value& out);
  bool getStatus(std::map<unsigned int, ThreadItem>& out);

 private:
  ThreadMonitor() = default;
  nub::SpinLock lock_;
  std::map<unsigned int, ThreadItem> items_;
};

// Marks the calling thread as running a task while it lives.
class ThreadAutoStat {
 public:
  explicit ThreadAutoStat(const std::string& task);
  virtual ~ThreadAutoStat();
  ThreadAutoStat(const ThreadAutoStat&) = delete;
  ThreadAutoStat& operator=(const ThreadAutoStat&) = delete;
  static unsigned int getThreadId();
};

}  // namespace mo
