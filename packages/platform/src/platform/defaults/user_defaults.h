// A user-defaults suite: integers by key, kept in memory and written on
// Synchronize as one property-list file per suite, "<folder>/<suite>.plist".
// The preferences folder is a setting: PLATFORM_PREFERENCES_DIR, or a
// ScopedPreferencesFolder for a test; default ~/.config/corvane/preferences.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

std::string PreferencesFolder();

class ScopedPreferencesFolder {
 public:
  explicit ScopedPreferencesFolder(std::optional<std::string> path);
  ~ScopedPreferencesFolder();
  ScopedPreferencesFolder(const ScopedPreferencesFolder&) = delete;
  ScopedPreferencesFolder& operator=(const ScopedPreferencesFolder&) = delete;

 private:
  bool had_previous_ = false;
  std::optional<std::string> previous_;
};

class UserDefaults {
 public:
  // Loads the suite's file when there is one. The name must be a plain file
  // name; another suite has no file.
  explicit UserDefaults(std::string suiteName);

  void SetInteger(const std::string& key, int64_t value);
  // 0 when the key is missing.
  int64_t IntegerForKey(const std::string& key) const;
  // Writes the suite's file; false when it cannot be written.
  bool Synchronize();
  std::string FilePath() const;

 private:
  std::string suite_;
  mutable std::mutex mutex_;
  std::map<std::string, int64_t> values_;
};

}  // namespace platform
