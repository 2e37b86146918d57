// Base64 of RFC 4648: the standard alphabet with "=" padding. Decoding is
// strict: no white space, no other characters, canonical padding only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa {
namespace base64 {

std::string Encode(const uint8_t* data, size_t size);
std::string Encode(const std::vector<uint8_t>& data);

// False, with out cleared, for any text that is not canonical base64.
bool Decode(const std::string& text, std::vector<uint8_t>& out);

}  // namespace base64
}  // namespace vexa
