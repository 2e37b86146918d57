// The operating-system version that version checks compare against. The
// client's checks are written for macOS versions; here the value is a setting:
// 14.0.0 unless PLATFORM_SYSTEM_VERSION ("major.minor.patch") says otherwise,
// and a ScopedSystemVersion overrides both for a test.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct SystemVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;

  static SystemVersion Current();
  // "14", "14.2" or "14.2.1"; nullopt for anything else.
  static std::optional<SystemVersion> Parse(const std::string& text);

  bool operator==(const SystemVersion& o) const {
    return major == o.major && minor == o.minor && patch == o.patch;
  }
};

// Process-wide override while it lives; nests.
class ScopedSystemVersion {
 public:
  explicit ScopedSystemVersion(SystemVersion version);
  ~ScopedSystemVersion();
  ScopedSystemVersion(const ScopedSystemVersion&) = delete;
  ScopedSystemVersion& operator=(const ScopedSystemVersion&) = delete;

 private:
  std::optional<SystemVersion> previous_;
};

}  // namespace platform
