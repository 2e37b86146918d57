// Watches whether a Keynote, PowerPoint or WPS slide show is shown, polling
// on its own thread "ppt_monitor", and calls back when the answer changes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace ppt {

// Presentation applications by bundle identifier, in the order they are looked at.
extern const char* const kPresentingApps[4];

// A presentation application has a running instance; logs every running
// application at trace level.
bool PresentingAppRunning();

class PPTModeMonitor;

// The application-event handler: logs the checks and starts the monitor's
// thread when it is not running; user_data is the monitor. Returns 0.
int handleAppEvent(void* call_ref, void* event, void* user_data);

class PPTModeMonitor {
 public:
  enum kShowingStatus : int { kStatusUnknown = 0, kStatusNotShowing = 1, kStatusShowing = 2 };

  // Timings from the process-wide settings.
  PPTModeMonitor();
  PPTModeMonitor(std::chrono::milliseconds poll, std::chrono::milliseconds step);
  ~PPTModeMonitor();
  PPTModeMonitor(const PPTModeMonitor&) = delete;
  PPTModeMonitor& operator=(const PPTModeMonitor&) = delete;

  void Start();
  void Stop();
  void RegisterCallback(std::function<void(bool)> callback);
  // Starts the monitor thread unless it runs.
  void UpdateState();
  void StateChange(kShowingStatus state);
  bool Presenting();

 private:
  void Run();

  std::function<void(bool)> callback_;
  std::mutex callback_mutex_;
  uint64_t event_handler_ = 0;  // 0: none installed
  std::mutex mutex_;            // Start, Stop
  std::atomic<int> state_{kStatusUnknown};
  std::thread thread_;
  std::mutex thread_mutex_;     // the thread object and the sleep
  std::condition_variable wake_;
  std::atomic<bool> running_{false};
  std::chrono::milliseconds poll_;
  std::chrono::milliseconds step_;
};

}  // namespace ppt
