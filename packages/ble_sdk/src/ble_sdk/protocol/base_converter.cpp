#include "ble_sdk/protocol/base_converter.h"

#include <algorithm>

#include "wispcode/code_constants.h"

BaseConverter::BaseConverter(const std::string& alphabet) : alphabet_(alphabet), base_(alphabet.size()) {
  digits_.fill(-1);
  for (size_t i = 0; i < alphabet_.size(); ++i) digits_[static_cast<uint8_t>(alphabet_[i])] = static_cast<int>(i);
}

bool BaseConverter::BaseToDec(const std::string& text, unsigned long long& out) const {
  out = 0;
  unsigned long long weight = 1;
  unsigned long long sum = 0;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const int digit = digits_[static_cast<uint8_t>(*it)];
    if (digit < 0) return false;
    sum += static_cast<unsigned long long>(digit) * weight;
    weight *= base_;
  }
  out = sum;
  return true;
}

bool BaseConverter::DecToBase(unsigned long long value, std::string& out) const {
  out.clear();
  if (base_ < 2) return false;
  do {
    out.push_back(alphabet_[value % base_]);
    value /= base_;
  } while (value > 0);
  std::reverse(out.begin(), out.end());
  return true;
}

namespace ble {

const BaseConverter& CodeConverter() {
  static const BaseConverter converter(wispcode::kBase38Alphabet);
  return converter;
}

}  // namespace ble
