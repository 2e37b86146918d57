#include "platform/command/system_root.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace platform {

namespace {
std::mutex g_root_mutex;
std::optional<std::string> g_root_override;

std::string Trimmed(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root.empty() ? "/" : root;
}

std::vector<std::string> Parts(const std::filesystem::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path) {
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

// Strictly below the base: the base itself is not inside.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& base) {
  const auto p = Parts(path);
  const auto b = Parts(base);
  if (p.size() <= b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    if (p[i] != b[i]) return false;
  }
  return true;
}

std::filesystem::path Resolved(const std::string& path) {
  std::error_code ec;
  auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec) return std::filesystem::path(path).lexically_normal();
  return resolved;
}
}  // namespace

std::string SystemRoot() {
  {
    std::lock_guard<std::mutex> lock(g_root_mutex);
    if (g_root_override) return *g_root_override;
  }
  const char* env = std::getenv("PLATFORM_SYSTEM_ROOT");
  if (env && *env == '/') return Trimmed(env);
  return "/";
}

std::string SystemPath(const std::string& absolute) {
  std::string root = SystemRoot();
  if (root == "/" || absolute.empty() || absolute[0] != '/') return absolute;
  return root + absolute;
}

bool IsInsideSandbox(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  const auto resolved = Resolved(path);
  const std::string root = SystemRoot();
  if (root != "/" && Inside(resolved, Resolved(root))) return true;
  std::error_code ec;
  auto temp = std::filesystem::temp_directory_path(ec);
  if (ec || temp.empty() || temp == "/") return false;
  return Inside(resolved, Resolved(temp.string()));
}

ScopedSystemRoot::ScopedSystemRoot(std::string root) {
  std::lock_guard<std::mutex> lock(g_root_mutex);
  previous_ = g_root_override;
  g_root_override = Trimmed(std::move(root));
}

ScopedSystemRoot::~ScopedSystemRoot() {
  std::lock_guard<std::mutex> lock(g_root_mutex);
  g_root_override = previous_;
}

}  // namespace platform
