// Shared set-up of the problem-report tests: a temporary HOME with logs,
// the test cloud with the bug-report application, the reporter's settings
// pointed at it, and readers of what the cloud received.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "cloud_peer/test_cloud.h"
#include "interrupt_dialog/feedback/feedback_settings.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"

namespace feedbacktest {

inline constexpr char kAppId[] = "0123456789abcdef0123456789abcdef";
inline constexpr char kSecret[] = "fedcba9876543210fedcba9876543210";
inline constexpr char kStrategyBody[] = "{\"appcode\":\"viv-azoduredira\",\"functype\":\"sabrel\"}";

size_t Lines(const std::string& text);

// HOME (and XDG folders, the log folder chosen as on a desktop) in a
// temporary folder; the program's log folder holds a.log and sub/b.log, the
// folder of earlier builds old.log.
class Home {
 public:
  Home();
  std::filesystem::path path() const { return home_; }
  std::filesystem::path LogDir() const { return home_ / ".local/state/CorvaneClient/logs"; }

 private:
  testsupport::TempDir dir_;
  std::filesystem::path home_;
  testsupport::EnvGuard home_guard_;
  testsupport::EnvGuard config_guard_;
  testsupport::EnvGuard data_guard_;
  testsupport::DesktopLogFolder log_folder_;
};

// Periods of 50 ms; the strategy and default report URL on the cloud.
FeedbackSettings SettingsFor(const cloud_peer::TestCloud& cloud, const std::string& report_path = "/fb");
std::string RecordPath(const std::string& report_path = "/fb");
std::string FilePathPrefix(const std::string& report_path = "/fb");
// Names in the zip that a multipart upload carried (directories left out).
std::set<std::string> ZipNames(const std::string& content);

// Counts the reporter's signals on the main thread.
struct Outcomes {
  int success = 0;
  int failed = 0;
  QString reason;
};

}  // namespace feedbacktest
