// Byte buffer type and log tag shared by the beacon package.
#pragma once

#include <vector>

namespace beacon {

using bytes = std::vector<unsigned char>;

inline constexpr const char kBeaconTag[] = "Beacon";

}  // namespace beacon
