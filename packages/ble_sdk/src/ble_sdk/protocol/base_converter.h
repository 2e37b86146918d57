// Numbers written in the digits of any alphabet, most significant first.
#pragma once

#include <array>
#include <string>

class BaseConverter {
 public:
  explicit BaseConverter(const std::string& alphabet);

  // False (and out 0) when a character is outside the alphabet; "" is 0.
  bool BaseToDec(const std::string& text, unsigned long long& out) const;
  bool DecToBase(unsigned long long value, std::string& out) const;

 private:
  std::string alphabet_;
  unsigned long long base_;
  std::array<int, 256> digits_;
};

namespace ble {
// The process-wide converter over the connect-code alphabet.
const BaseConverter& CodeConverter();
}  // namespace ble
