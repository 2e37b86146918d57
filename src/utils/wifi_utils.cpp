#include "utils/wifi_utils.h"

#include <cctype>
#include <cstdio>

namespace client::utils {

bool BssidMatch(const std::string& a, const std::string& b) {
  constexpr size_t kTail = 8;
  if (a.size() < kTail || b.size() < kTail) return false;
  for (size_t i = 0; i < kTail; ++i) {
    const auto x = std::tolower(static_cast<unsigned char>(a[a.size() - kTail + i]));
    const auto y = std::tolower(static_cast<unsigned char>(b[b.size() - kTail + i]));
    if (x != y) return false;
  }
  return true;
}

std::string MacAddressToString(const std::vector<uint16_t>& values) {
  std::string out;
  char digits[8];
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ':';
    std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned>(values[i]));
    out += digits;
  }
  return out;
}

}  // namespace client::utils
