#include "base/deps/net/net_scheduler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_selector.h"

namespace net {

namespace {
const int kTickMs = 1000;
const int kRoundMs = 50;

void SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS; }

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
}  // namespace

Scheduler::Notifier::Notifier() {
  int fds[2];
  if (::pipe(fds) != 0) throw nub::Exception(-1, "create pipe");
  rfd_ = fds[0];
  wfd_ = fds[1];
  SetNonBlocking(rfd_);
  SetNonBlocking(wfd_);
  attach(rfd_);
}

Scheduler::Notifier::~Notifier() { closePipe(); }

void Scheduler::Notifier::closePipe() {
  if (wfd_ != -1) ::close(wfd_);
  wfd_ = -1;
  // The read end is the socket's descriptor.
  close();
  rfd_ = -1;
}

bool Scheduler::Notifier::notify(unsigned char bits) {
  const ssize_t n = ::write(wfd_, &bits, 1);
  if (n == 1) return true;
  return n < 0 && WouldBlock(errno);
}

unsigned char Scheduler::Notifier::read() {
  unsigned char result = 0;
  unsigned char buf[256];
  for (;;) {
    const ssize_t n = ::read(rfd_, buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) result |= buf[i];
      if (n == static_cast<ssize_t>(sizeof buf)) continue;
      break;
    }
    if (n < 0 && (WouldBlock(errno) || errno == EINTR)) break;
    NUB_LOG_ERROR << "pipe read error: " << (n == 0 ? 0 : errno);
    break;
  }
  return result;
}

void Scheduler::Notifier::handle(int event) {
  try {
    const unsigned char bits = read();
    if (handler_) handler_->onSignals(bits);
    if (event == EVENT_TIMEOUT) arm_timeout(this, kTickMs);
  } catch (const std::exception& e) {
    Print(e.what());
  } catch (...) {
  }
}

namespace {
// Deletes the queued tasks unrun; a waiting synchronous caller is released.
void DropQueued(Scheduler::Queue<Scheduler::Task*>& queue) {
  std::list<Scheduler::Task*> left;
  queue.swap(left);
  for (Scheduler::Task* t : left) delete t;
}
}  // namespace

Scheduler::Worker::~Worker() { DropQueued(queue_); }

void Scheduler::Worker::run() {
  __atomic_store_n(&tid_, getId(), __ATOMIC_RELEASE);
  Selector* selector = Selector::me();
  queue_.setSignalHandler(this);
  queue_.select(0, SEL_READ);
  selector->countdown().select_timeout(&queue_, kTickMs);
  if (index_ > 0) Manager::get(index_ - 1);
  selector->mainloop(stop_, kRoundMs);
  queue_.setSignalHandler(nullptr);
  queue_.remove();
  selector->countdown().select_timeout(&queue_, -1);
  // Done while the thread still counts as live, so that waiting for all
  // threads to quit also waits for this.
  DropQueued(queue_);
  queue_.closePipe();
  Selector::finalize();
}

void Scheduler::Worker::onSignals(unsigned char) {
  std::list<Task*> tasks;
  queue_.swap(tasks);
  for (Task* t : tasks) {
    try {
      t->run();
    } catch (const std::exception& e) {
      Print("task name: " + t->name() + " happen error: " + e.what());
    } catch (...) {
      Print("task name: " + t->name() + " happen error");
    }
    delete t;
  }
}

Scheduler& Scheduler::instance() {
  static Scheduler scheduler;
  return scheduler;
}

Scheduler::~Scheduler() = default;

void Scheduler::start(int n, int cap) {
  Manager::_step = n == 0 ? 1 : static_cast<uint32_t>(n);
  if (n < 0) return;
  std::lock_guard<std::mutex> lock(workers_mutex_);
  for (int index = 0; index <= n; ++index) {
    Worker* w = new Worker(static_cast<unsigned int>(index), static_cast<unsigned int>(cap));
    w->start();
    workers_.push_back(w);
  }
}

void Scheduler::stop() {
  __atomic_store_n(&stopped_, true, __ATOMIC_RELEASE);
  std::lock_guard<std::mutex> lock(workers_mutex_);
  for (Worker* w : workers_) __atomic_store_n(&w->stop_, true, __ATOMIC_RELEASE);
  workers_.clear();
}

bool Scheduler::accept(Worker* w, Task* task) {
  if (w->cap_ < w->queue_.size()) return false;
  w->queue_.push_back(task);
  return true;
}

// A refused task is deleted outside the lock: its destructor may report to a
// caller that schedules again.
bool Scheduler::schedule(unsigned int id, Task* task) {
  {
    std::lock_guard<std::mutex> lock(workers_mutex_);
    if (!__atomic_load_n(&stopped_, __ATOMIC_ACQUIRE) && workers_.size() >= 2) {
      const size_t m = workers_.size() - 1;
      if (accept(workers_[id % m + 1], task)) return true;
    }
  }
  delete task;
  return false;
}

bool Scheduler::push(unsigned int index, Task* task) {
  {
    std::lock_guard<std::mutex> lock(workers_mutex_);
    if (!__atomic_load_n(&stopped_, __ATOMIC_ACQUIRE) && index < workers_.size() &&
        accept(workers_[index], task)) {
      return true;
    }
  }
  delete task;
  return false;
}

void Scheduler::getQueueSize(std::vector<std::pair<unsigned int, unsigned int>>& out) {
  std::lock_guard<std::mutex> lock(workers_mutex_);
  for (Worker* w : workers_) {
    out.emplace_back(w->threadId(), static_cast<unsigned int>(w->queue_.size()));
  }
}

}  // namespace net
