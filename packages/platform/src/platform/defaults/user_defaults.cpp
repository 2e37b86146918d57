#include "platform/defaults/user_defaults.h"

#include <cstdlib>
#include <filesystem>

#include "platform/bundle/plist.h"

namespace platform {

namespace {

std::mutex g_defaults_mutex;
bool g_defaults_overridden = false;
std::optional<std::string> g_defaults_override;

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::string PreferencesFolder() {
  {
    std::lock_guard<std::mutex> lock(g_defaults_mutex);
    if (g_defaults_overridden && g_defaults_override) return *g_defaults_override;
  }
  if (const char* env = std::getenv("PLATFORM_PREFERENCES_DIR"); env && *env) return env;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/corvane/preferences";
  return "/tmp/corvane-preferences";
}

ScopedPreferencesFolder::ScopedPreferencesFolder(std::optional<std::string> path) {
  std::lock_guard<std::mutex> lock(g_defaults_mutex);
  had_previous_ = g_defaults_overridden;
  previous_ = g_defaults_override;
  g_defaults_overridden = true;
  g_defaults_override = std::move(path);
}

ScopedPreferencesFolder::~ScopedPreferencesFolder() {
  std::lock_guard<std::mutex> lock(g_defaults_mutex);
  g_defaults_overridden = had_previous_;
  g_defaults_override = previous_;
}

UserDefaults::UserDefaults(std::string suiteName) : suite_(std::move(suiteName)) {
  if (!PlainName(suite_)) return;
  auto dict = ReadPlistDictionary(FilePath());
  if (!dict) return;
  for (const auto& key : dict->keys()) {
    const PlistValue* value = dict->Find(key);
    if (value && value->type() == PlistValue::Type::kInteger) values_[key] = value->integer();
  }
}

std::string UserDefaults::FilePath() const {
  if (!PlainName(suite_)) return {};
  return PreferencesFolder() + "/" + suite_ + ".plist";
}

void UserDefaults::SetInteger(const std::string& key, int64_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  values_[key] = value;
}

int64_t UserDefaults::IntegerForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool UserDefaults::Synchronize() {
  const std::string path = FilePath();
  if (path.empty()) return false;
  PlistValue dict = PlistValue::Dict();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, value] : values_) dict.Set(key, PlistValue::Integer(value));
  }
  std::error_code ec;
  std::filesystem::create_directories(PreferencesFolder(), ec);
  return WritePlistFile(path, dict);
}

}  // namespace platform
