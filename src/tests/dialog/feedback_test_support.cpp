#include "feedback_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "testsupport/log_file.h"

namespace feedbacktest {

namespace fs = std::filesystem;

size_t Lines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

namespace {
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

Home::Home()
    : home_(fs::path(dir_.path()) / "home"),
      home_guard_("HOME", home_.string()),
      config_guard_("XDG_CONFIG_HOME", (home_ / ".config").string()),
      data_guard_("XDG_DATA_HOME", (home_ / ".local/share").string()),
      log_folder_((home_ / ".local/state").string()) {
  Write(LogDir() / "a.log", "first log");
  Write(LogDir() / "sub/b.log", "second log");
  // Where earlier builds kept the program's logs.
  Write(home_ / "Library/Logs/ZentorShare/old.log", "old log");
}

FeedbackSettings SettingsFor(const cloud_peer::TestCloud& cloud, const std::string& report_path) {
  FeedbackSettings s = DefaultFeedbackSettings();
  s.strategy_url = cloud.BaseUrl() + cloud_peer::TestCloud::kStrategyPath;
  s.default_report_url = cloud.BaseUrl() + report_path;
  s.app_id = kAppId;
  s.app_secret = kSecret;
  s.strategy_period_ms = 50;
  s.resolve_retry_ms = 50;
  return s;
}

std::string RecordPath(const std::string& report_path) { return report_path + "/" + kAppId + "/bug"; }

std::string FilePathPrefix(const std::string& report_path) { return report_path + "/" + kAppId + "/log/"; }

std::set<std::string> ZipNames(const std::string& content) {
  std::set<std::string> names;
  char path[] = "/tmp/kvfeedback-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return names;
  ::close(fd);
  std::ofstream(path, std::ios::binary) << content;
  FILE* pipe = ::popen((std::string("unzip -Z1 ") + path).c_str(), "r");
  if (pipe != nullptr) {
    char line[4096];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
      std::string name(line);
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
      if (!name.empty() && name.back() != '/') names.insert(name);
    }
    ::pclose(pipe);
  }
  ::unlink(path);
  return names;
}

}  // namespace feedbacktest
