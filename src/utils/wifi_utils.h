// Wi-Fi hardware addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace client::utils {

// The last 8 characters of both agree without regard to ASCII case; false
// when either is shorter.
bool BssidMatch(const std::string& a, const std::string& b);
// Lower-case hex, at least two digits each, joined by ":".
std::string MacAddressToString(const std::vector<uint16_t>& values);

}  // namespace client::utils
