// Connect-code bit encodings and bit-pattern helpers.
#pragma once

#include <string>
#include <vector>

namespace ultrasound {

std::vector<bool> PinToBits(const std::string& pin);
std::string BitsToPin(std::vector<bool> bits);
bool StartWith(const std::vector<bool>& bits, const std::string& pattern);
// Bits as the characters 0 and 1, in order.
std::string BitText(const std::vector<bool>& bits);

}  // namespace ultrasound
