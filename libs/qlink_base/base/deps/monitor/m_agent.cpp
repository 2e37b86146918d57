#include "base/deps/monitor/m_agent.h"

#include <list>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_monitor.h"
#include "base/deps/net/net_timer_handler.h"

namespace mo {

namespace {
int g_statisticsMs = 60000;
int g_secondMs = 1000;
}  // namespace

void probe::setTimerPeriods(int statisticsMs, int secondMs) {
  g_statisticsMs = statisticsMs;
  g_secondMs = secondMs;
}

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
  net::TimerHandler::bind(&DataStat::instance(), &DataStat::onTimer, g_statisticsMs, "dataStat");
  net::TimerHandler::bind(&PerfStat::instance(), &PerfStat::onTimer, g_statisticsMs, "perfStat");
  net::TimerHandler::bind(&LogMerge::instance(), &LogMerge::onTimer, g_secondMs, "logMerge");
  net::TimerHandler::bind(&QueueMonitor::instance(), &QueueMonitor::onTimer, g_secondMs, "queueMonitor");
  net::TimerHandler::bind(&ThreadMonitor::instance(), &ThreadMonitor::onTimer, g_secondMs, "threadMonitor");
}

void finalize() { Agent::instance().quit(); }

void setCtrlOption(unsigned long long options) {
  NUB_LOG_INFO << "init ctrl option:" << options;
  DataStat::instance().setEnabled((options & 1) != 0);
  PerfStat::instance().setEnabled((options & 2) != 0);
  LogMerge::instance().setEnabled((options & 4) != 0);
}

}  // namespace mo
