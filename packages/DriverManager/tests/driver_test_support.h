// Helpers shared by the driver manager tests: a temporary fake system root
// with an application bundle, property-list writers, a fake clock that serves
// the main queue at every pause, and log look-ups.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "BSCameraExtensionActivator.h"
#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/command/system_root.h"
#include "platform/main_queue.h"
#include "testsupport/temp_dir.h"
#include "testsupport/log_file.h"

namespace dm_test {

namespace fs = std::filesystem;

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("driver-manager") {}
};

inline platform::PlistValue Str(const std::string& s) { return platform::PlistValue::String(s); }

// A bundle directory with an Info.plist of the given string keys (a key
// mapped to nullopt is left out).
inline void MakeBundle(const std::string& path,
                       const std::vector<std::pair<std::string, std::optional<std::string>>>& keys) {
  fs::create_directories(path + "/Contents");
  std::vector<std::pair<std::string, platform::PlistValue>> entries;
  for (const auto& [key, value] : keys) {
    if (value) entries.emplace_back(key, Str(*value));
  }
  ASSERT_TRUE(platform::WritePlistFile(path + "/Contents/Info.plist", platform::PlistValue::Dict(entries)));
}

inline void WriteRaw(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lines of the own log holding the text, with the driver-manager tag.
inline size_t Logged(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    if (line.find("\"drivermanager\"") != std::string::npos) ++n;
  }
  return n;
}

// Fake time for limit paths: each pause advances it and lets the main queue
// run what was posted, so answers already given are seen at the next check.
class FakeClock {
 public:
  FakeClock() {
    BSCameraExtensionActivator::SetClock({[this] { return now_.load(); },
                                          [this](double seconds) {
                                            now_ = now_.load() + seconds;
                                            if (on_sleep_) on_sleep_();
                                            platform::MainQueue().Sync([] {});
                                          }});
  }
  ~FakeClock() { BSCameraExtensionActivator::ResetClock(); }
  double now() const { return now_.load(); }
  void OnSleep(std::function<void()> hook) { on_sleep_ = std::move(hook); }

 private:
  std::atomic<double> now_{1000.0};
  std::function<void()> on_sleep_;
};

}  // namespace dm_test
