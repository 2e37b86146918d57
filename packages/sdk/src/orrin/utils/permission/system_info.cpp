#include "orrin/utils/permission/system_info.h"

#include <array>

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "platform/system_version.h"

namespace kvs::utils {

namespace {

// Up to three components; anything that is not a plain number counts as 0.
std::array<int, 3> ReadVersion(const std::string& text) {
  std::array<int, 3> parts{0, 0, 0};
  size_t start = 0;
  for (size_t i = 0; i < parts.size() && start <= text.size(); ++i) {
    size_t end = text.find('.', start);
    if (end == std::string::npos) end = text.size();
    int value = 0;
    bool number = end > start && end - start <= 9;
    for (size_t k = start; number && k < end; ++k) {
      const char c = text[k];
      if (c < '0' || c > '9') {
        number = false;
      } else {
        value = value * 10 + (c - '0');
      }
    }
    parts[i] = number ? value : 0;
    if (end == text.size()) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

int ProcessInfo::Compare(std::string version) {
  const platform::SystemVersion current = platform::SystemVersion::Current();
  static const bool logged = [&current] {
    KVLOGI(kLogTag, "system_version = {}.{}.{}", current.major, current.minor, current.patch);
    return true;
  }();
  (void)logged;
  const std::array<int, 3> system{current.major, current.minor, current.patch};
  const std::array<int, 3> wanted = ReadVersion(version);
  for (size_t i = 0; i < system.size(); ++i) {
    if (system[i] > wanted[i]) return 1;
    if (system[i] < wanted[i]) return -1;
  }
  return 0;
}

bool ProcessInfo::Available(std::string version) { return Compare(std::move(version)) >= 0; }

bool ProcessInfo::Equal(std::string version) { return Compare(std::move(version)) == 0; }

}  // namespace kvs::utils
