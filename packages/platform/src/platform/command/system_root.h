// The root under which absolute system paths ("/Library/...", "/System/...",
// "/var/log/...") are looked up: "/" by default, PLATFORM_SYSTEM_ROOT when
// set, a ScopedSystemRoot for a test over both.
#pragma once

#include <optional>
#include <string>

namespace platform {

std::string SystemRoot();
// The absolute system path under the root ("/" leaves it unchanged).
std::string SystemPath(const std::string& absolute);
// The path lies, after resolving "." and "..", inside a fake root (never "/")
// or inside the temporary directory.
bool IsInsideSandbox(const std::string& path);

class ScopedSystemRoot {
 public:
  explicit ScopedSystemRoot(std::string root);
  ~ScopedSystemRoot();
  ScopedSystemRoot(const ScopedSystemRoot&) = delete;
  ScopedSystemRoot& operator=(const ScopedSystemRoot&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace platform
