// Shared helpers of the tracker tests: a private temporary folder per test,
// events and the two cache files.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/system_info.h"
#include "common/tracking.h"
#include "event_tracking/event.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"

namespace tracking_test {

inline size_t LogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

inline std::shared_ptr<tracking::Event> MakeEvent(const std::string& code) {
  auto event = std::make_shared<tracking::Event>(code);
  event->SetEventProperty("text", std::string("t-") + code);
  return event;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// TMPDIR points into a fresh folder for the test's lifetime.
struct TempHome {
  testsupport::TempDir dir{"tracking"};
  testsupport::EnvGuard env{"TMPDIR", dir.path()};
  std::string Folder() const { return tracking::GetTempDir(); }
};

inline tracking::TrackingOptions FastOptions() {
  tracking::TrackingOptions options;
  options.dns_retry_pause = std::chrono::milliseconds(200);
  options.throttle_period = std::chrono::milliseconds(0);
  return options;
}

}  // namespace tracking_test
