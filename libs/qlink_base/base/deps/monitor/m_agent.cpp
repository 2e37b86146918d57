#include "base/deps/monitor/m_agent.h"

#include <list>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_monitor.h"
#include "base/deps/net/net_timer_handler.h"
#include "base/deps/utils/nub_sources.h"

namespace mo {

Agent& Agent::instance() {
  // Never destroyed: its thread may still wait on the queue at exit.
  static Agent* agent = new Agent;
  return *agent;
}

void Agent::start(ReportCallback callback) {
  __atomic_store_n(&callback_, callback, __ATOMIC_RELEASE);
  try {
    nub::Thread::start();
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "start thread error: " << e.what();
  }
}

void Agent::quit() {
  __atomic_store_n(&quit_, true, __ATOMIC_RELEASE);
  queue_.push(nullptr);
}

void Agent::createLogTask(const nub::Json::Value& body) { queue_.push(new Task(REPORT_LOG, body)); }

void Agent::createPerfTask(const nub::Json::Value& body) {
  if (queue_.size() >= MAX_WAITING) return;
  queue_.push(new Task(REPORT_PERF, body));
}

void Agent::createDataTask(const nub::Json::Value& body) {
  if (queue_.size() >= MAX_WAITING) return;
  queue_.push(new Task(REPORT_DATA, body));
}

void Agent::report(int type, const nub::Json::Value& body) {
  ReportCallback cb = callback();
  if (cb) cb(type, body);
}

void Agent::execute() {
  Task* task = nullptr;
  queue_.pop(task);
  if (!task) return;
  ReportCallback cb = callback();
  if (cb) {
    try {
      cb(static_cast<int>(task->type), task->body);
    } catch (...) {
    }
  }
  delete task;
}

void Agent::run() {
  NUB_LOG_INFO << "monitor thread start";
  while (!__atomic_load_n(&quit_, __ATOMIC_ACQUIRE)) execute();
  // The reports left behind are dropped unread; the wake-ups are not counted.
  std::list<Task*> left;
  size_t reports = 0;
  while (queue_.size() > 0) {
    Task* task = nullptr;
    queue_.pop(task);
    if (task) ++reports;
    left.push_back(task);
  }
  NUB_LOG_INFO << "monitor thread exit, queue size: " << static_cast<unsigned long long>(reports);
  for (Task* task : left) delete task;
}

void initialize(ReportCallback callback) {
  Agent::instance().start(callback);
  nub::SourceTable* sources = nub::testSources();
  const int statisticsMs = sources ? sources->statisticsPeriodMs.load() : nub::kStatisticsPeriodMs;
  const int secondMs = sources ? sources->secondPeriodMs.load() : nub::kSecondPeriodMs;
  net::TimerHandler::bind(&DataStat::instance(), &DataStat::onTimer, statisticsMs, "dataStat");
  net::TimerHandler::bind(&PerfStat::instance(), &PerfStat::onTimer, statisticsMs, "perfStat");
  net::TimerHandler::bind(&LogMerge::instance(), &LogMerge::onTimer, secondMs, "logMerge");
  net::TimerHandler::bind(&QueueMonitor::instance(), &QueueMonitor::onTimer, secondMs, "queueMonitor");
  net::TimerHandler::bind(&ThreadMonitor::instance(), &ThreadMonitor::onTimer, secondMs, "threadMonitor");
}

void finalize() { Agent::instance().quit(); }

void setCtrlOption(unsigned long long options) {
  NUB_LOG_INFO << "init ctrl option:" << options;
  DataStat::instance().setEnabled((options & 1) != 0);
  PerfStat::instance().setEnabled((options & 2) != 0);
  LogMerge::instance().setEnabled((options & 4) != 0);
}

}  // namespace mo
