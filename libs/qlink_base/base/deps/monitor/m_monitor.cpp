#include "base/deps/monitor/m_monitor.h"

#include <sstream>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_agent.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/utils/nub_sources.h"
#include "base/deps/utils/nub_thread_array.h"

namespace mo {

namespace {

const size_t kMaxKeys = 10001;
const unsigned kKeyLimit = 10000;

typedef nub::ScopLock<nub::SpinLock> Guard;

void SchedulerQueues(std::vector<std::pair<unsigned int, unsigned int>>& out) {
  net::Scheduler::instance().getQueueSize(out);
}

void CallbackQueues(std::vector<std::pair<unsigned int, unsigned int>>& out) {
  nub::ThreadArray::instance().getQueueSize(out);
}

uint64_t Elapsed(uint64_t start, uint64_t now) { return now > start ? now - start : 0; }

float Average(uint64_t sum, uint32_t cnt) {
  return cnt == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(cnt);
}

// Six significant digits, as a stream writes a float by default.
std::string AverageText(uint64_t sum, uint32_t cnt) {
  std::ostringstream out;
  out << Average(sum, cnt);
  return out.str();
}

template <typename Item>
void Update(Item& item, uint64_t value) {
  item.cnt += 1;
  item.sum += value;
  if (value > item.max) item.max = value;
  if (value < item.min) item.min = value;
}

// Tag of the per-thread id slot.
struct ThreadIdSlot;

void Warn(const std::string& text) {
  LogMerge::instance().setLog(text);
  NUB_LOG_ERROR << text;
}
}  // namespace

int64_t nowMs() {
  nub::SourceTable* sources = nub::testSources();
  auto source = sources ? sources->monitorMs.load(std::memory_order_acquire) : nullptr;
  return source ? source() : nub::nowMs();
}

// ---- timed calls

AutoStat::AutoStat(StatType type, const std::string& name)
    : type_(type), start_(static_cast<uint64_t>(nowMs())), name_(name) {}

AutoStat::~AutoStat() {
  PerfStat::instance().setCost(static_cast<unsigned short>(type_ & 0xFFFF), name_,
                               Elapsed(start_, static_cast<uint64_t>(nowMs())), success_);
}

AutoStatEx::AutoStatEx(StatType type, const std::string& name) : stat_(new AutoStat(type, name)) {
  nub::SingletonThreadLocal<AutoStat>::set(stat_.get());
}

AutoStatEx::~AutoStatEx() { nub::SingletonThreadLocal<AutoStat>::set(nullptr); }

nub::RcVar<AutoStat> AutoStatEx::get() { return nub::RcVar<AutoStat>(nub::SingletonThreadLocal<AutoStat>::get()); }

// ---- perf statistics

PerfStat& PerfStat::instance() {
  static PerfStat* stat = new PerfStat;
  return *stat;
}

void PerfStat::setEnabled(bool on) {
  Guard g(flagLock_);
  enabled_ = on;
}

bool PerfStat::enabled() {
  Guard g(flagLock_);
  return enabled_;
}

void PerfStat::setCost(unsigned short type, const std::string& name, unsigned long long cost, bool success) {
  const std::string key = name + ":" + std::to_string(type);
  size_t keys = 0;
  {
    Guard g(lock_);
    keys = items_.size();
    if (keys < kMaxKeys) {
      auto found = items_.find(key);
      if (found == items_.end()) {
        found = items_.emplace(key, PerfItem()).first;
        found->second.type = type;
      }
      Update(found->second, cost);
      if (!success) found->second.err += 1;
      return;
    }
  }
  NUB_LOG_WARN << "queue size: " << static_cast<unsigned long long>(keys) << " limit " << kKeyLimit;
}

void PerfStat::buildPack(nub::Json::Value& out, const PerfItem& item, const std::string& name) {
  out["cnt"] = nub::Json::UInt(item.cnt);
  out["err"] = nub::Json::UInt(item.err);
  out["sum"] = nub::Json::Int64(item.sum);
  out["avg"] = static_cast<double>(Average(item.sum, item.cnt));
  out["max"] = nub::Json::Int64(item.max);
  out["min"] = nub::Json::Int64(item.min);
  out["type"] = static_cast<int>(item.type);
  if (!name.empty()) out["name"] = name;
}

void PerfStat::printPerf() {
  std::map<std::string, PerfItem> period;
  {
    Guard g(lock_);
    period.swap(items_);
  }
  const bool report = enabled();
  for (const auto& kv : period) {
    const PerfItem& item = kv.second;
    NUB_LOG_INFO << "perf[" << kv.first << "]" << " cnt: " << item.cnt << " sum: " << item.sum
                 << " avg: " << AverageText(item.sum, item.cnt) << " max: " << item.max << " min: " << item.min;
    if (!report) continue;
    nub::Json::Value body;
    buildPack(body, item, kv.first);
    Agent::instance().createPerfTask(body);
  }
}

bool PerfStat::onTimer() {
  printPerf();
  return true;
}

bool PerfStat::getResult(const std::string& key, PerfItem& out) {
  Guard g(lock_);
  auto found = items_.find(key);
  if (found == items_.end()) return false;
  out = found->second;
  return true;
}

bool PerfStat::getResult(const std::string& key, nub::Json::Value& out) {
  PerfItem item;
  if (!getResult(key, item)) return false;
  buildPack(out, item, std::string());
  return true;
}

// ---- data statistics

DataStat& DataStat::instance() {
  static DataStat* stat = new DataStat;
  return *stat;
}

void DataStat::setEnabled(bool on) {
  Guard g(flagLock_);
  enabled_ = on;
}

bool DataStat::enabled() {
  Guard g(flagLock_);
  return enabled_;
}

void DataStat::setData(const std::string& name, unsigned long long value, unsigned short type) {
  size_t keys = 0;
  {
    Guard g(lock_);
    keys = items_.size();
    if (keys < kMaxKeys) {
      auto found = items_.find(name);
      if (found == items_.end()) {
        found = items_.emplace(name, DataItem()).first;
        found->second.type = type;
      }
      Update(found->second, value);
      return;
    }
  }
  NUB_LOG_WARN << "queue size: " << static_cast<unsigned long long>(keys) << " limit " << kKeyLimit;
}

void DataStat::buildPack(nub::Json::Value& out, const DataItem& item, const std::string& name) {
  out["cnt"] = nub::Json::UInt(item.cnt);
  out["sum"] = nub::Json::Int64(item.sum);
  out["avg"] = static_cast<double>(Average(item.sum, item.cnt));
  out["max"] = nub::Json::Int64(item.max);
  out["min"] = nub::Json::Int64(item.min);
  if (!name.empty()) out["name"] = name;
}

void DataStat::printData() {
  std::map<std::string, DataItem> period;
  {
    Guard g(lock_);
    period.swap(items_);
  }
  const bool report = enabled();
  for (const auto& kv : period) {
    const DataItem& item = kv.second;
    NUB_LOG_INFO << "data[" << kv.first << "]" << " cnt: " << item.cnt << " sum: " << item.sum
                 << " avg: " << AverageText(item.sum, item.cnt) << " max: " << item.max << " min: " << item.min;
    if (!report) continue;
    nub::Json::Value body;
    buildPack(body, item, kv.first);
    Agent::instance().createDataTask(body);
  }
}

bool DataStat::onTimer() {
  printData();
  return true;
}

bool DataStat::getResult(const std::string& key, DataItem& out) {
  Guard g(lock_);
  auto found = items_.find(key);
  if (found == items_.end()) return false;
  out = found->second;
  return true;
}

bool DataStat::getResult(const std::string& key, nub::Json::Value& out) {
  DataItem item;
  if (!getResult(key, item)) return false;
  buildPack(out, item, std::string());
  return true;
}

// ---- samples

ConnectStat& ConnectStat::instance() {
  static ConnectStat* stat = new ConnectStat;
  return *stat;
}

void ConnectStat::stat(bool end) {
  const uint64_t now = static_cast<uint64_t>(nowMs());
  uint64_t start = 0;
  {
    Guard g(lock_);
    if (!end) {
      start_ = now;
      return;
    }
    start = start_;
    start_ = 0;
  }
  if (start != 0) setStatData("connect::cost", Elapsed(start, now));
}

SendDataStat& SendDataStat::instance() {
  static SendDataStat* stat = new SendDataStat;
  return *stat;
}

void SendDataStat::stat(unsigned long long value, bool reset) {
  uint64_t growth = 0;
  {
    Guard g(lock_);
    if (reset) {
      last_ = 0;
      return;
    }
    growth = value >= last_ ? value - last_ : last_ - value;
    last_ = value;
  }
  setStatData("base::send", growth);
}

QlinkBWDLatencyStat& QlinkBWDLatencyStat::instance() {
  static QlinkBWDLatencyStat* stat = new QlinkBWDLatencyStat;
  return *stat;
}

QlinkBWDLatencyStat::QlinkBWDLatencyStat() : lastRecord_(nowSec()) {}

void QlinkBWDLatencyStat::stat(unsigned long long sequence) {
  const int64_t now = nowMs();
  bool record = false;
  uint64_t latency = 0;
  {
    Guard g(lock_);
    auto found = pings_.find(sequence);
    if (found == pings_.end()) {
      pings_.emplace(sequence, static_cast<unsigned long long>(now));
      return;
    }
    latency = Elapsed(found->second, static_cast<uint64_t>(now));
    if (latency > 100 || now / 1000 - lastRecord_ > 600) {
      record = true;
      pings_.erase(found);
      lastRecord_ = now / 1000;
    }
    if (pings_.size() >= 11) pings_.clear();
  }
  if (record) setStatData("base:ping", latency);
}

// ---- log merge

LogMerge& LogMerge::instance() {
  static LogMerge* merge = new LogMerge;
  return *merge;
}

void LogMerge::setEnabled(bool on) {
  Guard g(flagLock_);
  enabled_ = on;
}

bool LogMerge::enabled() {
  Guard g(flagLock_);
  return enabled_;
}

size_t LogMerge::size() {
  Guard g(lock_);
  return items_.size();
}

void LogMerge::setLog(unsigned short level, const std::string& line) {
  if (level < threshold_.load(std::memory_order_acquire)) return;
  const int64_t now = nowMs();
  const int64_t since = now / 1000 - openTime_.load(std::memory_order_acquire);
  if (since >= static_cast<int64_t>(duration_.load(std::memory_order_acquire))) return;
  Guard g(lock_);
  if (items_.size() > MAX_LINES) return;
  items_.push_back(LogItem{level, static_cast<uint64_t>(now), line});
}

void LogMerge::setLog(const std::string& text) {
  if (!enabled()) return;
  const int64_t now = nowMs();
  Guard g(lock_);
  items_.push_back(LogItem{static_cast<uint16_t>(WARNING_LEVEL), static_cast<uint64_t>(now), text});
}

void LogMerge::openLog(unsigned short level, unsigned int seconds) {
  // Closed while the three change, so no line meets a half-written window.
  duration_.store(0, std::memory_order_release);
  threshold_.store(level, std::memory_order_release);
  openTime_.store(nowSec(), std::memory_order_release);
  duration_.store(seconds, std::memory_order_release);
}

void LogMerge::printLog() {
  nub::Json::Value batch(nub::Json::arrayValue);
  {
    Guard g(lock_);
    while (batch.size() < BATCH && !items_.empty()) {
      const LogItem& item = items_.front();
      nub::Json::Value entry;
      entry["time"] = nub::Json::Int64(item.time);
      entry["log"] = item.log;
      entry["level"] = static_cast<int>(item.level);
      batch.append(entry);
      items_.pop_front();
    }
  }
  if (!batch.empty()) Agent::instance().createLogTask(batch);
}

bool LogMerge::onTimer() {
  printLog();
  return true;
}

// ---- queue monitor

QueueMonitor& QueueMonitor::instance() {
  static QueueMonitor* monitor = new QueueMonitor;
  return *monitor;
}

void QueueMonitor::printQueueInfo() {
  std::vector<std::pair<unsigned int, unsigned int>> io;
  std::vector<std::pair<unsigned int, unsigned int>> work;
  nub::SourceTable* sources = nub::testSources();
  QueueSource ioSource = sources ? sources->ioQueues.load(std::memory_order_acquire) : nullptr;
  QueueSource workSource = sources ? sources->workQueues.load(std::memory_order_acquire) : nullptr;
  (ioSource ? ioSource : SchedulerQueues)(io);
  (workSource ? workSource : CallbackQueues)(work);

  std::vector<std::string> warnings;
  {
    Guard g(lock_);
    auto add = [](std::map<unsigned int, QueueItem>& items,
                  const std::vector<std::pair<unsigned int, unsigned int>>& pairs) {
      for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].second == 0) continue;
        QueueItem& item = items[pairs[i].first];
        item.index = static_cast<uint32_t>(i);
        item.count += 1;
        item.sum += pairs[i].second;
      }
    };
    add(io_, io);
    add(work_, work);
    if (++ticks_ >= PERIOD_TICKS) {
      ticks_ = 0;
      auto walk = [&warnings](std::map<unsigned int, QueueItem>& items, const char* label) {
        for (auto& kv : items) {
          const uint32_t average = kv.second.count == 0 ? 0 : kv.second.sum / kv.second.count;
          kv.second.sum = 0;
          kv.second.count = 0;
          if (average < WARN_SIZE) continue;
          warnings.push_back(std::string(label) + std::to_string(kv.second.index) + " thread: " +
                             std::to_string(kv.first) + " queue size: " + std::to_string(average));
        }
      };
      walk(io_, "queue[io]: ");
      walk(work_, "queue[work]: ");
    }
  }
  for (const auto& text : warnings) Warn(text);
}

bool QueueMonitor::onTimer() {
  printQueueInfo();
  return true;
}

void QueueMonitor::getQueueSize(std::map<unsigned int, QueueItem>& io, std::map<unsigned int, QueueItem>& work) {
  Guard g(lock_);
  io = io_;
  work = work_;
}

void QueueMonitor::getQueueSize(nub::Json::Value& out) {
  std::map<unsigned int, QueueItem> io;
  std::map<unsigned int, QueueItem> work;
  getQueueSize(io, work);
  auto fill = [&out](const std::map<unsigned int, QueueItem>& items, const char* key) {
    for (const auto& kv : items) {
      nub::Json::Value entry;
      entry["tid"] = nub::Json::UInt(kv.first);
      entry["queue"] = nub::Json::UInt(kv.second.index);
      entry["size"] = nub::Json::UInt(kv.second.count == 0 ? 0 : kv.second.sum / kv.second.count);
      out[key].append(entry);
    }
  };
  fill(io, "io");
  fill(work, "work");
}

// ---- thread monitor

ThreadMonitor& ThreadMonitor::instance() {
  static ThreadMonitor* monitor = new ThreadMonitor;
  return *monitor;
}

void ThreadMonitor::beginTask(unsigned int tid, const std::string& task) {
  ThreadItem item;
  item.start = nowSec();
  item.task = task;
  Guard g(lock_);
  items_.emplace(tid, item);
}

void ThreadMonitor::endTask(unsigned int tid) {
  Guard g(lock_);
  items_.erase(tid);
}

void ThreadMonitor::printThreadInfo() {
  const int64_t now = nowSec();
  std::vector<std::string> warnings;
  {
    Guard g(lock_);
    for (auto& kv : items_) {
      ThreadItem& item = kv.second;
      const int64_t blocked = now - item.start;
      if (blocked < BLOCK_SECONDS) continue;
      item.reports += 1;
      if (item.reports == 1) {
        item.lastReport = now;
      } else if (item.reports == 2) {
        item.interval = now - item.lastReport;
        item.lastReport = now;
      } else {
        if (now - item.lastReport < item.interval) continue;
        item.interval = item.interval <= MAX_INTERVAL ? item.interval * 2 : static_cast<int64_t>(MAX_INTERVAL);
        item.lastReport = now;
      }
      warnings.push_back("thread: " + std::to_string(kv.first) + " execute task: " + item.task + " block " +
                         std::to_string(blocked) + " seconds");
    }
  }
  for (const auto& text : warnings) Warn(text);
}

bool ThreadMonitor::onTimer() {
  printThreadInfo();
  return true;
}

bool ThreadMonitor::getStatus(std::map<unsigned int, ThreadItem>& out) {
  Guard g(lock_);
  out = items_;
  return !out.empty();
}

bool ThreadMonitor::getStatus(nub::Json::Value& out) {
  std::map<unsigned int, ThreadItem> items;
  if (!getStatus(items)) return false;
  const int64_t now = nowMs();
  for (const auto& kv : items) {
    nub::Json::Value entry;
    entry["tid"] = nub::Json::UInt(kv.first);
    entry["task"] = kv.second.task;
    entry["cost"] = nub::Json::Int64(now - kv.second.start * 1000);
    out.append(entry);
  }
  return true;
}

ThreadAutoStat::ThreadAutoStat(const std::string& task) { ThreadMonitor::instance().beginTask(getThreadId(), task); }

ThreadAutoStat::~ThreadAutoStat() { ThreadMonitor::instance().endTask(getThreadId()); }

unsigned int ThreadAutoStat::getThreadId() {
  // Cached per thread; the slot holds the id itself, never 0 once filled.
  typedef nub::SingletonThreadLocal<ThreadIdSlot> Slot;
  ThreadIdSlot* cached = Slot::get();
  if (!cached) {
    cached = reinterpret_cast<ThreadIdSlot*>(static_cast<uintptr_t>(nub::getThreadId()) + 1);
    Slot::set(cached);
  }
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(cached) - 1);
}

}  // namespace mo
