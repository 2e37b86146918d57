#include "mac/utils/utils.h"

#include <algorithm>
#include <sstream>

#include "mac/nc_log.h"
#include "platform/system_version.h"

namespace utils {

std::vector<uint16_t> ConvertMacAddress(const std::string& text) {
  std::vector<uint16_t> out;
  std::istringstream all(text);
  std::string piece;
  while (std::getline(all, piece, ':')) {
    std::istringstream in(piece);
    uint16_t value = 0;
    in >> std::hex >> value;
    out.push_back(value);
  }
  return out;
}

namespace {

// Reads the component starting at pos up to the next '.' (characters are not
// checked) and moves pos past the '.'.
int64_t NextComponent(const std::string& text, size_t& pos) {
  int64_t value = 0;
  while (pos < text.size() && text[pos] != '.') {
    value = value * 10 + (text[pos] - '0');
    value = std::clamp<int64_t>(value, -(int64_t{1} << 40), int64_t{1} << 40);
    ++pos;
  }
  if (pos < text.size()) ++pos;
  return value;
}

int CompareComponents(const platform::SystemVersion& system, const std::string& target) {
  const int64_t parts[3] = {system.major, system.minor, system.patch};
  size_t pos = 0;
  for (int64_t part : parts) {
    int64_t value = NextComponent(target, pos);
    if (value < part) return 1;
    if (value > part) return -1;
  }
  while (pos < target.size()) {
    int64_t value = NextComponent(target, pos);
    if (value < 0) return 1;
    if (value > 0) return -1;
  }
  return 0;
}

}  // namespace

int Compare(const std::string& target) {
  const platform::SystemVersion system = platform::SystemVersion::Current();
  const int result = CompareComponents(system, target);
  KVLOGI(NC_TAG, "system_version = {}.{}.{}, target_version = {}, compare result = {}", system.major, system.minor,
         system.patch, target, result);
  return result;
}

bool Available(const std::string& target) { return Compare(target) >= 0; }

}  // namespace utils
