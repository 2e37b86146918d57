// The analytics entry point: stamps events, caches or queues them, and runs
// uploads, flushes and the address lookup on its worker thread "Tracking".
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "event_tracking/event.h"

namespace tracking {

struct ControllerOptions {
  std::chrono::milliseconds url_retry_pause{5000};
  std::chrono::milliseconds close_wait{600};
};

class EventTrackingController {
 public:
  explicit EventTrackingController(const ReportInfo& info, ControllerOptions options = {});
  ~EventTrackingController();
  EventTrackingController(const EventTrackingController&) = delete;
  EventTrackingController& operator=(const EventTrackingController&) = delete;

  // Copies the event; the caller keeps its own.
  void Report(const Event* event);
  void SetCommonProperty(const std::string& key, const std::string& value);
  void SetCommonProperty(const std::string& key, int value);
  void SetCommonProperty(const std::string& key, const char* value);
  void SetReportTime(uint64_t seconds);
  void ForcedRefresh();
  void SetEnableLog(bool enable);
  void Start();
  void Close();

  class EventTrackingControllerImpl;

 private:
  std::unique_ptr<EventTrackingControllerImpl> impl_;
};

}  // namespace tracking
