// Text helpers.
#pragma once

#include <cstdint>
#include <string>

namespace nub {

// printf into a string; the empty string for texts of 10 MiB or more.
std::string toString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "%.2X " per byte.
std::string toHexString(const unsigned char* bytes, int count);
// Decimal with leading minus signs; 0 for no digits or beyond INT64_MAX.
int64_t atoll(const char* text);
bool isNumeric(const std::string& text);
void replace(std::string& text, const std::string& find, const std::string& replacement);
// Strips characters of the set at both ends, unless that would leave nothing.
void trim(std::string& text, const std::string& set);

}  // namespace nub
