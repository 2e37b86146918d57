// A recording statistics listener for the SDK's tests.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orrin/listener/statistics_listener.h"
#include "orrin/manager/statistics_manager.h"

namespace sdktest {

struct Call {
  std::string name;
  int64_t value = 0;
  std::string text = "";
};

class RecordingStatisticsListener : public kvs::IStatisticstener {
 public:
  void OnStarted() override { Add({"started"}); }
  void OnStopped() override { Add({"stopped"}); }
  void OnDenied(kvs::utils::DeniedReasonCode) override { Add({"denied"}); }
  void OnError(int e) override { Add({"error", e}); }
  void OnInitSuccess(std::shared_ptr<kvs::StatisticsManager> m) override {
    manager = m;
    init_thread = std::this_thread::get_id();
    Add({"init"});
  }
  void OnSendFrameRateUpdate(uint32_t f) override { Add({"frames", f}); }
  void OnNetworkDelayUpdate(uint32_t ms) override { Add({"delay", ms}); }
  void OnEncoderChanged(const std::string& n) override { Add({"encoder", 0, n}); }
  void OnCapturerChanged(const std::string& n) override { Add({"capturer", 0, n}); }
  void OnBitrate(uint32_t b) override { Add({"bytes", b}); }

  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::vector<Call> Calls(const std::string& name) {
    std::vector<Call> out;
    for (const auto& c : Calls()) {
      if (c.name == name) out.push_back(c);
    }
    return out;
  }
  size_t Count(const std::string& name) { return Calls(name).size(); }

  std::shared_ptr<kvs::StatisticsManager> manager;
  std::thread::id init_thread;

 private:
  void Add(Call c) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(c));
  }
  std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace sdktest
