// Helpers shared by the tests: bit texts and block-wise feeding.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ultrasound/modem/demodulator/demodulator.h"

namespace ultrasound::testing_util {

inline std::vector<bool> Bits(const std::string& text) {
  std::vector<bool> bits;
  for (char c : text) bits.push_back(c == '1');
  return bits;
}

// Feeds samples in blocks of 480 and collects the outputs.
inline std::vector<std::vector<bool>> Demodulate(IDemodulator& demod, const std::vector<short>& samples) {
  std::vector<std::vector<bool>> out;
  demod.output_ = [&out](std::vector<bool> bits) { out.push_back(std::move(bits)); };
  for (size_t i = 0; i < samples.size(); i += 480) {
    int n = static_cast<int>(std::min<size_t>(480, samples.size() - i));
    demod.Feed(samples.data() + i, n);
  }
  return out;
}

}  // namespace ultrasound::testing_util
