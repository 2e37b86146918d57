#include "platform/bundle/bundle.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
bool g_overridden = false;
std::optional<std::string> g_override;
}  // namespace

Bundle::Bundle(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::optional<Bundle> Bundle::Main() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_overridden) {
      if (!g_override) return std::nullopt;
      return Bundle(*g_override);
    }
  }
  const char* env = std::getenv("PLATFORM_MAIN_BUNDLE");
  if (!env || !*env) return std::nullopt;
  return Bundle(env);
}

std::string Bundle::PathForResource(const std::string& name) const {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  std::string path = path_ + "/Contents/Resources/" + name;
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? path : "";
}

std::string Bundle::InfoPlistPath() const { return path_ + "/Contents/Info.plist"; }

std::optional<PlistValue> Bundle::InfoDictionary() const { return ReadPlistDictionary(InfoPlistPath()); }

ScopedMainBundle::ScopedMainBundle(std::optional<std::string> path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  had_previous_ = g_overridden;
  previous_ = g_override;
  g_overridden = true;
  g_override = std::move(path);
}

ScopedMainBundle::~ScopedMainBundle() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_overridden = had_previous_;
  g_override = previous_;
}

}  // namespace platform
