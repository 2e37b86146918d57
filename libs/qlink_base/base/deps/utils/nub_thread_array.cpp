#include "base/deps/utils/nub_thread_array.h"

#include <cstdio>
#include <exception>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_monitor.h"

namespace nub {

namespace {
void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }
}  // namespace

ThreadArray::Worker::~Worker() {
  Task* task = nullptr;
  while (queue_.size() > 0) {
    queue_.pop(task);
    delete task;
  }
}

void ThreadArray::Worker::release() { drop(); }

void ThreadArray::Worker::drop() {
  if (Atomic::decrement32(&refs_) == 0) delete this;
}

bool ThreadArray::Worker::add(Task* task) {
  if (static_cast<long>(queue_.size()) > cap_) {
    delete task;
    return false;
  }
  queue_.push(task);
  return true;
}

void ThreadArray::Worker::stop() {
  __atomic_store_n(&stop_, true, __ATOMIC_RELEASE);
  // The thread may end as soon as it sees the flag; the pool's reference
  // keeps the queue alive for the wake-up.
  queue_.push(nullptr);
  drop();
}

void ThreadArray::Worker::run() {
  __atomic_store_n(&tid_, getId(), __ATOMIC_RELEASE);
  while (!__atomic_load_n(&stop_, __ATOMIC_ACQUIRE)) execute();
}

void ThreadArray::Worker::execute() {
  Task* task = nullptr;
  queue_.pop(task);
  if (!task) return;
  try {
    mo::TaskAutoStat stat(task->name());
    mo::ThreadAutoStat marker(task->name());
    task->run();
  } catch (const std::exception& e) {
    Print("thread index: " + std::to_string(index_) + " task: " + task->name() +
          " execute failed, error: " + e.what());
  } catch (...) {
    Print("thread index: " + std::to_string(index_) + " task: " + task->name() + " execute failed");
  }
  delete task;
}

ThreadArray& ThreadArray::instance() {
  static ThreadArray pool;
  return pool;
}

ThreadArray::~ThreadArray() { stop(); }

void ThreadArray::start(int count, int cap) {
  NUB_LOG_INFO << "work threads num: " << count;
  ScopLock<Mutex> guard(lock_);
  for (int index = 0; index < count; ++index) {
    Worker* w = new Worker(index, cap);
    try {
      w->start();
    } catch (...) {
      delete w;
      throw;
    }
    workers_.push_back(w);
  }
}

bool ThreadArray::addTask(unsigned long key, Task* task) {
  ScopLock<Mutex> guard(lock_);
  if (workers_.empty()) {
    delete task;
    return false;
  }
  return workers_[static_cast<uint64_t>(key) % workers_.size()]->add(task);
}

void ThreadArray::stop() {
  ScopLock<Mutex> guard(lock_);
  for (Worker* w : workers_) w->stop();
  workers_.clear();
}

void ThreadArray::getQueueSize(std::vector<std::pair<unsigned int, unsigned int>>& out) {
  ScopLock<Mutex> guard(lock_);
  for (Worker* w : workers_) out.emplace_back(w->threadId(), static_cast<unsigned int>(w->queueSize()));
}

}  // namespace nub
