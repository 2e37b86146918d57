#include "platform/system_version.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {
std::mutex g_version_mutex;
std::optional<SystemVersion> g_version_override;

bool ParseNumber(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}
}  // namespace

std::optional<SystemVersion> SystemVersion::Parse(const std::string& text) {
  SystemVersion v;
  int* parts[3] = {&v.major, &v.minor, &v.patch};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t dot = text.find('.', start);
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!ParseNumber(part, *parts[i])) return std::nullopt;
    if (dot == std::string::npos) return v;
    start = dot + 1;
  }
  return std::nullopt;  // a fourth component
}

SystemVersion SystemVersion::Current() {
  {
    std::lock_guard<std::mutex> lock(g_version_mutex);
    if (g_version_override) return *g_version_override;
  }
  if (const char* env = std::getenv("PLATFORM_SYSTEM_VERSION")) {
    if (auto v = Parse(env)) return *v;
  }
  return SystemVersion{14, 0, 0};
}

ScopedSystemVersion::ScopedSystemVersion(SystemVersion version) {
  std::lock_guard<std::mutex> lock(g_version_mutex);
  previous_ = g_version_override;
  g_version_override = version;
}

ScopedSystemVersion::~ScopedSystemVersion() {
  std::lock_guard<std::mutex> lock(g_version_mutex);
  g_version_override = previous_;
}

}  // namespace platform
