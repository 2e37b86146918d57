#include "platform/bundle/bundle.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform {

namespace {
std::mutex g_bundle_mutex;
bool g_bundle_overridden = false;
std::optional<std::string> g_bundle_override;
}  // namespace

Bundle::Bundle(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::optional<Bundle> Bundle::Main() {
  {
    std::lock_guard<std::mutex> lock(g_bundle_mutex);
    if (g_bundle_overridden) {
      if (!g_bundle_override) return std::nullopt;
      return Bundle(*g_bundle_override);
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
  std::lock_guard<std::mutex> lock(g_bundle_mutex);
  had_previous_ = g_bundle_overridden;
  previous_ = g_bundle_override;
  g_bundle_overridden = true;
  g_bundle_override = std::move(path);
}

ScopedMainBundle::~ScopedMainBundle() {
  std::lock_guard<std::mutex> lock(g_bundle_mutex);
  g_bundle_overridden = had_previous_;
  g_bundle_override = previous_;
}

}  // namespace platform
