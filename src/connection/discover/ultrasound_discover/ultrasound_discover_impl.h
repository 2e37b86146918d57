// The ultrasound way's implementation: state, timers and the handlers that
// run on its event loop.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ble_sdk/broadcaster/broadcaster.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover.h"
#include "ultrasound/audio_capturer/audio_capturer.h"
#include "ultrasound/ultra_receiver.h"

namespace connection {

// The receiver's modem configuration.
inline constexpr char kUltraSoundConfig[] = "mfsk,30,8,3,0.05,10,19000,18500";

// "succ", "no sound", ...; "unknown error code" for values without a name.
const char* UltraSoundErrorName(ultrasound::ErrorCode code);

class UltraSoundDiscover::UltraSoundDiscoverImpl {
 public:
  enum State : int32_t { kCreated = 0, kReady = 1, kStarted = 2, kPaused = 3 };

  class UltraSoundDiscoverStatusCallback : public ultrasound::StatusCallback {
   public:
    explicit UltraSoundDiscoverStatusCallback(UltraSoundDiscoverImpl* impl) : impl_(impl) {}
    ~UltraSoundDiscoverStatusCallback() override = default;
    void OnStarted() override;
    void OnStoped() override;
    void OnError(ultrasound::ErrorCode code) override;

   private:
    UltraSoundDiscoverImpl* impl_;
  };

  UltraSoundDiscoverImpl(const UltraSoundTimings& timings, Clock clock);
  ~UltraSoundDiscoverImpl();
  UltraSoundDiscoverImpl(const UltraSoundDiscoverImpl&) = delete;
  UltraSoundDiscoverImpl& operator=(const UltraSoundDiscoverImpl&) = delete;

  // Each posts its handler and returns.
  void Init();
  void Start();
  void Stop();
  void Pause();
  void Resume();
  void ForceRefresh();
  // Returns once every handler posted before it has run. Not from the loop thread.
  void Flush();
  void SetDiscoverListener(std::shared_ptr<IDiscoverListener> listener) { listener_ = std::move(listener); }

  // From the receiver's and the broadcaster's threads: copy and post. After
  // the way began to go they do nothing.
  void OnDiscovered(const std::string& code);
  void OnBleError(ble::ErrorCode code);
  void OnUltraSoundError(ultrasound::ErrorCode code);

  int32_t state() const { return state_.load(); }
  bool running() const { return running_.load(); }

 private:
  // Lets callbacks of the receiver and the broadcaster reach the loop only
  // until the way resets; callbacks keep it alive, so one arriving late
  // touches nothing of the way.
  struct Gate {
    std::mutex mutex;
    asio::io_context* loop = nullptr;
    UltraSoundDiscoverImpl* impl = nullptr;
  };
  template <typename F>
  static void PostThroughGate(const std::shared_ptr<Gate>& gate, F&& handler);

  void InitHandler();
  void StartHandler();
  void StopHandler();
  void PauseHandler();
  void ResumeHandler();
  void ResumeSteps();
  void Reset();
  void Run();
  void Tick();
  void ResetUltrasound();
  void CallBleSdkStart();
  void CallBleSdkStop();
  void CallUltraSoundSdkStart();
  void CallUltraSoundSdkStop();
  void DiscoveredHandler(const std::string& code);
  void NotifyDeviceChange();
  void LostCheck();
  void BleErrorHandler(ble::ErrorCode code);
  void UltraSoundErrorHandler(ultrasound::ErrorCode code);
  std::chrono::steady_clock::time_point Now() const { return clock_(); }

  const UltraSoundTimings timings_;
  const Clock clock_;
  std::unique_ptr<ble::Broadcaster> broadcaster_;
  std::unique_ptr<ultrasound::UltraReceiver> receiver_;
  std::atomic<int32_t> state_{kCreated};
  asio::io_context loop_;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work_guard_;
  std::shared_ptr<std::thread> loop_thread_;
  std::atomic<bool> running_{false};
  std::map<std::string, std::chrono::steady_clock::time_point> heard_codes_;
  std::shared_ptr<IDiscoverListener> listener_;
  std::set<std::string> reported_codes_;
  std::shared_ptr<std::thread> worker_thread_;
  bool ble_error_seen_ = false;
  bool ultrasound_error_seen_ = false;
  bool ble_start_pending_ = false;
  bool ultrasound_start_pending_ = false;
  std::chrono::steady_clock::time_point last_ble_start_;
  std::chrono::steady_clock::time_point last_ultrasound_start_;
  std::mutex pause_mutex_;
  std::condition_variable pause_condition_;
  std::shared_ptr<Gate> gate_;
};

}  // namespace connection
