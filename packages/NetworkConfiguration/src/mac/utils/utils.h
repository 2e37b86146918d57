// MAC address text to octets, and the check of the running system's version
// against a dotted target version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace utils {

// "a4:5e:60:c1:0:ff" -> A4 5E 60 C1 00 FF; each piece is read as hexadecimal
// up to its first non-hexadecimal character (none: 0); a final ':' adds no
// piece.
std::vector<uint16_t> ConvertMacAddress(const std::string& text);

// 1 when the running system is newer than the target, -1 when older, 0 when
// equal. Missing target components read as 0; components past the third are
// compared with 0.
int Compare(const std::string& target);

// The running system is at least the target.
bool Available(const std::string& target);

}  // namespace utils
