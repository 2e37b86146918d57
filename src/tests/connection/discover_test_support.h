// A listener that records what a discover way reports, and on which thread.
#pragma once

#include <pthread.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connection/discover/idiscover.h"
#include "log_count.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace distest {

using conntest::LogCount;

inline std::string ThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

struct Report {
  std::vector<connection::DeviceInfo> devices;
  std::string thread;
  std::thread::id thread_id;
};

// Every listener call in order: "start", "stop", "error" or "devices".
struct Event {
  std::string kind;
  std::vector<connection::DeviceInfo> devices;
  std::thread::id thread_id;
  std::chrono::steady_clock::time_point when;
};

class RecordingListener : public connection::IDiscoverListener {
 public:
  // Runs on the way's thread after a report is recorded, with its index.
  using ReportHook = std::function<void(size_t index, const std::vector<connection::DeviceInfo>& devices)>;

  void OnStart() override { Notice("start"); }
  void OnStop() override { Notice("stop"); }
  void OnError() override { Notice("error"); }
  void OnDeviceChanged(const std::vector<connection::DeviceInfo>& devices) override {
    size_t index = 0;
    ReportHook hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({devices, ThreadName(), std::this_thread::get_id()});
      events_.push_back({"devices", devices, std::this_thread::get_id(), std::chrono::steady_clock::now()});
      index = reports_.size() - 1;
      hook = hook_;
    }
    cv_.notify_all();
    if (hook) hook(index, devices);
  }

  // Set before the way starts.
  void OnReport(ReportHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }

  std::vector<Report> Reports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_.size();
  }
  int Notices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return notices_;
  }
  std::vector<Event> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  // The kinds of the events in order.
  std::vector<std::string> Kinds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> kinds;
    for (const auto& e : events_) kinds.push_back(e.kind);
    return kinds;
  }
  size_t KindCount(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& e : events_) n += e.kind == kind ? 1 : 0;
    return n;
  }
  bool WaitForEvents(const std::function<bool(const std::vector<Event>&)>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit * testsupport::SlowBuildFactor(), [&] { return done(events_); });
  }
  bool WaitForKind(const std::string& kind, size_t count = 1,
                   std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
    return WaitForEvents(
        [&](const std::vector<Event>& events) {
          size_t n = 0;
          for (const auto& e : events) n += e.kind == kind ? 1 : 0;
          return n >= count;
        },
        limit);
  }
  bool WaitFor(const std::function<bool(const std::vector<Report>&)>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [&] { return done(reports_); });
  }
  bool WaitForCount(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
    return WaitFor([count](const std::vector<Report>& r) { return r.size() >= count; }, limit);
  }

 private:
  void Notice(const char* kind) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++notices_;
      events_.push_back({kind, {}, std::this_thread::get_id(), std::chrono::steady_clock::now()});
    }
    cv_.notify_all();
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Report> reports_;
  std::vector<Event> events_;
  int notices_ = 0;
  ReportHook hook_;
};

// A steady clock that moves only when told; counts its reads so a test can
// wait until a way has looked at it again.
class ManualClock {
 public:
  std::chrono::steady_clock::time_point Now() {
    ++reads_;
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns_.load()));
  }
  void Advance(std::chrono::nanoseconds d) { ns_ += d.count(); }
  uint64_t Reads() const { return reads_.load(); }
  // Waits until the clock has been read `more` further times.
  bool WaitReads(uint64_t more = 10) const {
    const uint64_t target = reads_.load() + more;
    return testsupport::WaitFor([&] { return reads_.load() >= target; }, std::chrono::seconds(30));
  }
  std::function<std::chrono::steady_clock::time_point()> Fn() {
    return [this] { return Now(); };
  }

 private:
  // Far from zero, so differences never reach below the epoch.
  std::atomic<int64_t> ns_{int64_t{1000} * 1000 * 1000 * 1000};
  std::atomic<uint64_t> reads_{0};
};

// The own log from a mark on: lines one source file wrote with a message.
class LogMark {
 public:
  explicit LogMark(std::string file) : file_(std::move(file)), start_(testsupport::ReadOwnLog().size()) {}
  std::vector<std::string> Lines() const {
    auto all = testsupport::ReadOwnLog();
    if (all.size() <= start_) return {};
    return std::vector<std::string>(all.begin() + static_cast<long>(start_), all.end());
  }
  // Lines of the file whose message is exactly the text.
  std::vector<std::string> Exact(const std::string& message) const {
    std::vector<std::string> out;
    const std::string tail = "()] " + message;
    for (const auto& line : Lines()) {
      if (line.find(file_ + ":") == std::string::npos) continue;
      if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
        out.push_back(line);
      }
    }
    return out;
  }
  size_t Count(const std::string& message) const { return Exact(message).size(); }
  // Lines of any source holding the text.
  size_t Containing(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  // Index (from the mark) of the first line of the file with the message, or -1.
  long Position(const std::string& message) const {
    const std::string tail = "()] " + message;
    auto lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& line = lines[i];
      if (line.find(file_ + ":") != std::string::npos && line.size() >= tail.size() &&
          line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
        return static_cast<long>(i);
      }
    }
    return -1;
  }
  bool WaitCount(const std::string& message, size_t count) const {
    return testsupport::WaitFor([&] { return Count(message) >= count; }, std::chrono::seconds(30));
  }

 private:
  std::string file_;
  size_t start_;
};

// Threads of this process with the name.
inline int ThreadsNamed(const std::string& name) {
  int n = 0;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return -1;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string comm_name;
    std::getline(comm, comm_name);
    n += comm_name == name.substr(0, 15) ? 1 : 0;  // the kernel keeps 15 characters
  }
  closedir(dir);
  return n;
}

// No thread of that name is left; the kernel drops a joined thread's task
// entry a moment after the join.
inline bool ThreadGone(const std::string& name) {
  return testsupport::WaitFor([&] { return ThreadsNamed(name) == 0; }, std::chrono::seconds(2));
}

}  // namespace distest
