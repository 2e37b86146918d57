// Base64 of RFC 4648 section 4, without line breaks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ble {

std::string Base64Encode(const std::vector<uint8_t>& data, bool pad);
// Accepts text with or without padding; any other text gives nothing.
std::vector<uint8_t> Base64Decode(const std::string& text);

}  // namespace ble
