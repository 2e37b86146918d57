// Demodulator interface and the functions all demodulators share.
#pragma once

#include <cstddef>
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

// Samples read as windows that slide by a step. What was read is dropped
// once ten windows are held, so endless noise keeps the buffer bounded.
class SampleWindows {
 public:
  explicit SampleWindows(size_t window) : window_(window) { buffer_.reserve(1024); }
  void Append(const short* samples, int count);
  // The next whole window, or null while fewer samples are held.
  const short* Next() const {
    return window_ > 0 && buffer_.size() - read_pos_ >= window_ ? buffer_.data() + read_pos_ : nullptr;
  }
  void Advance(size_t step) { read_pos_ += step; }
  size_t held() const { return buffer_.size(); }

 private:
  size_t window_;
  size_t read_pos_ = 0;
  std::vector<short> buffer_;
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
