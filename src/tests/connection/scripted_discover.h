// Discover ways driven by a test: each records every call it receives in one
// shared log and reports given lists from a thread of its own.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connection/discover/idiscover.h"
#include "testsupport/wait.h"

namespace distest {

using connection::DeviceInfo;
using connection::DiscoverWay;
using connection::IDiscover;

// Every call a scripted way received, in order, across all ways.
struct Call {
  DiscoverWay way;
  std::string name;
  std::thread::id thread;
};

class CallLog {
 public:
  void Add(DiscoverWay way, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({way, name, std::this_thread::get_id()});
  }
  std::vector<Call> Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  // "<way>:<name>" of each call, optionally only those with the name.
  std::vector<std::string> Texts(const std::string& only = "") const {
    std::vector<std::string> out;
    for (const auto& c : Calls()) {
      if (only.empty() || c.name == only) out.push_back(std::to_string(c.way) + ":" + c.name);
    }
    return out;
  }
  size_t Count(DiscoverWay way, const std::string& name) const {
    size_t n = 0;
    for (const auto& c : Calls()) n += (c.way == way && c.name == name) ? 1 : 0;
    return n;
  }
  bool Wait(DiscoverWay way, const std::string& name, size_t count = 1) const {
    return testsupport::WaitFor([&] { return Count(way, name) >= count; }, std::chrono::seconds(30));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

// What a scripted way does; shared by the plain ways and the beacon one,
// which must be a beacon way to receive the Wi-Fi resource.
class Script {
 public:
  Script(IDiscover& self, std::shared_ptr<CallLog> log) : self_(self), log_(std::move(log)) {}
  int Call(const std::string& name) {
    log_->Add(self_.way, name);
    if (name == "Stop" && on_stop) on_stop();
    return name == "Start" ? start_result.load() : 0;
  }
  // Reports from a thread of the way's own, as real ways do.
  void Report(const std::vector<DeviceInfo>& devices) {
    auto listener = self_.listener;
    ASSERT_TRUE(listener);
    std::thread([listener, devices] { listener->OnDeviceChanged(devices); }).join();
  }
  void Notice(const std::string& kind) {
    auto listener = self_.listener;
    ASSERT_TRUE(listener);
    std::thread([listener, kind] {
      if (kind == "start") listener->OnStart();
      if (kind == "stop") listener->OnStop();
      if (kind == "error") listener->OnError();
    }).join();
  }

  std::atomic<int> start_result{0};
  std::function<void()> on_stop;  // runs inside Stop

 private:
  IDiscover& self_;
  std::shared_ptr<CallLog> log_;
};

class ScriptedWay : public IDiscover {
 public:
  ScriptedWay(DiscoverWay way, std::shared_ptr<CallLog> log) : IDiscover(way), script(*this, std::move(log)) {}
  int Init() override { return script.Call("Init"); }
  int Start() override { return script.Call("Start"); }
  int Stop() override { return script.Call("Stop"); }
  void ForceRefresh() override { script.Call("ForceRefresh"); }
  void Pause() override { script.Call("Pause"); }
  void Resume() override { script.Call("Resume"); }
  void SetDiscoverListener(std::shared_ptr<connection::IDiscoverListener> l) override {
    script.Call("SetDiscoverListener");
    IDiscover::SetDiscoverListener(std::move(l));
  }
  Script script;
};

}  // namespace distest
