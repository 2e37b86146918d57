// A listener that records what a discover way reports, and on which thread.
#pragma once

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connection/discover/idiscover.h"
#include "testsupport/log_file.h"

namespace distest {

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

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

class RecordingListener : public connection::IDiscoverListener {
 public:
  // Runs on the way's thread after a report is recorded, with its index.
  using ReportHook = std::function<void(size_t index, const std::vector<connection::DeviceInfo>& devices)>;

  void OnStart() override { Notice(); }
  void OnStop() override { Notice(); }
  void OnError() override { Notice(); }
  void OnDeviceChanged(const std::vector<connection::DeviceInfo>& devices) override {
    size_t index = 0;
    ReportHook hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({devices, ThreadName(), std::this_thread::get_id()});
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
  bool WaitFor(const std::function<bool(const std::vector<Report>&)>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [&] { return done(reports_); });
  }
  bool WaitForCount(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
    return WaitFor([count](const std::vector<Report>& r) { return r.size() >= count; }, limit);
  }

 private:
  void Notice() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++notices_;
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Report> reports_;
  int notices_ = 0;
  ReportHook hook_;
};

}  // namespace distest
