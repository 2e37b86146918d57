// Base64 text of a byte block.
#pragma once

#include <cstdint>
#include <string>

namespace kvs::utils {

// RFC 4648 alphabet with "=" padding, no line breaks; empty for a null
// pointer or a length of 0.
std::string base64_encode(const uint8_t* data, uint32_t length);

}  // namespace kvs::utils
