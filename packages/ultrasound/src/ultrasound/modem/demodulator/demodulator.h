// Demodulator interface and the functions all demodulators share.
#pragma once

#include <functional>
#include <vector>

namespace ultrasound {

class IDemodulator {
 public:
  virtual ~IDemodulator() = default;
  virtual void Feed(const short* samples, int count) = 0;

  std::function<void(std::vector<bool>)> output_ = [](std::vector<bool>) {};
  std::function<bool(const std::vector<bool>&)> filter_ = [](const std::vector<bool>& bits) {
    return !bits.empty();
  };
};

// Magnitude of the spectrum of count samples at each bin, divided by count.
std::vector<double> Fft(const short* samples, int count, const std::vector<int>& bins);
// The bits folded into len columns by XOR.
std::vector<bool> GetCheckSum(const std::vector<bool>& bits, int len);
// Removes the end padding: the last 1 at a position of at least 1 and all after it.
void Crop1000(std::vector<bool>& bits);
// Replaces each duplicate mark after the first position by the symbol before it.
void RestoreDuplicate(std::vector<unsigned char>& symbols, unsigned char duplicate);
// The payload of bits ending in a checksum of len bits; empty when too short or wrong.
std::vector<bool> CheckedPayload(const std::vector<bool>& bits, int len);

}  // namespace ultrasound
