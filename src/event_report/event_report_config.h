// Where the application's analytics go: the three application ids of the
// analytics service and the origin of its console (the upload-address lookup).
// The facade reads the record once, when it is first used.
#pragma once

#include <chrono>
#include <string>

namespace event {

struct EventReportConfig {
  std::string dev_appid;
  std::string test_appid;
  std::string product_appid;
  std::string strategy_origin;
  // The controller's pauses: between failed upload-address lookups, and the
  // wait for its worker when it closes.
  std::chrono::milliseconds url_retry_pause{5000};
  std::chrono::milliseconds close_wait{600};
};

// The process-wide record, filled with the built-in values on first use.
EventReportConfig& GetEventReportConfig();

}  // namespace event
