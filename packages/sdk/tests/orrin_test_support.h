// Recording listeners for the SDK facade's tests.
#pragma once

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "orrin/connect_listener.h"
#include "orrin/controller/controller.h"
#include "testsupport/log_file.h"

namespace orrin_test {

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct Event {
  std::string name;
  int64_t value = 0;
  int64_t extra = 0;
  std::string thread;
};

class Recorder {
 public:
  void Add(const std::string& name, int64_t value = 0, int64_t extra = 0) {
    char buf[32] = {0};
    ::pthread_getname_np(::pthread_self(), buf, sizeof(buf));
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(Event{name, value, extra, buf});
    changed_.notify_all();
  }
  std::vector<Event> Events(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Event> out;
    for (const auto& e : events_) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> Names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(e.name);
    return out;
  }
  size_t Count(const std::string& name) const { return Events(name).size(); }
  size_t Total() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
  }
  bool WaitFor(const std::string& name, size_t count = 1,
               std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [&] {
      size_t n = 0;
      for (const auto& e : events_) n += e.name == name ? 1 : 0;
      return n >= count;
    });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Event> events_;
};

class RecordingConnectListener : public kvs::IConnectListener, public Recorder {
 public:
  void OnConnected(int error) override { Add("connected", error); }
  void OnDisconnected() override { Add("disconnected"); }
  void OnError(int error) override { Add("error", error); }
  void OnDisconnected(std::error_code ec) override { Add("disconnected_ec", ec.value()); }
  void OnRequestSafeCode() override { Add("safe_code"); }
  void OnHeartBeatLostDurationChanged(uint32_t ms) override { Add("lost", ms); }
  void OnConnectCheckNetwork(uint32_t result, uint32_t elapsed) override { Add("check", result, elapsed); }
};

class RecordingControllerListener : public kvs::Controller::IControllerListener, public Recorder {
 public:
  void OnConnected(int error) override { Add("connected", error); }
  void OnDisconnected(std::error_code ec) override { Add("disconnected_ec", ec.value()); }
  void OnRequestSafeCode() override { Add("safe_code"); }
  void OnHeartBeatLostDurationChanged(uint32_t ms) override { Add("lost", ms); }
};

}  // namespace orrin_test
