// Bytes as upper-case hexadecimal text for log lines: "00 7F A0".
#pragma once

#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vexa {

// Writes one value as an unsigned byte, two characters wide, then a blank.
// The caller chooses the base; the stream's flags are restored, the fill stays '0'.
template <typename From, typename To = uint8_t>
void ConvertToHex(const From& value, std::ostringstream& os) {
  const auto flags = os.flags();
  os << std::setw(2) << std::setfill('0') << static_cast<unsigned>(static_cast<To>(value)) << ' ';
  os.flags(flags);
}

namespace hex_detail {

inline void Append(std::ostringstream& os, const uint8_t& byte) { ConvertToHex<uint8_t, uint8_t>(byte, os); }

inline void Append(std::ostringstream& os, const uint8_t* data, size_t size) {
  if (data == nullptr) return;
  for (size_t i = 0; i < size; ++i) ConvertToHex<uint8_t, uint8_t>(data[i], os);
}

inline void Append(std::ostringstream& os, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) ConvertToHex<uint8_t, uint8_t>(b, os);
}

inline void Append(std::ostringstream& os, const std::string& text) {
  for (char c : text) ConvertToHex<char, uint8_t>(c, os);
}

}  // namespace hex_detail

// Forms: (const uint8_t&), (const uint8_t*, size_t), (const std::vector<uint8_t>&), (const std::string&).
template <typename... Args>
std::string GetHexView(Args&&... args) {
  std::ostringstream os;
  os << std::hex << std::uppercase;
  hex_detail::Append(os, std::forward<Args>(args)...);
  std::string text = os.str();
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace vexa
