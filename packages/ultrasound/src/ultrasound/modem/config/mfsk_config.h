// Tone plan of the MFSK modem.
#pragma once

#include <vector>

namespace ultrasound {

class MfskConfig {
 public:
  MfskConfig(int duration_ms, int n, double start_freq, double spacing, double reserved1, double reserved2,
             int checksum_len);

  int GetSampleRate() const { return sample_rate_; }
  int GetOneSymbolDurationMs() const { return duration_ms_; }
  int GetOneSymbolSampleSize() const { return sample_rate_ / 1000 * duration_ms_; }
  int GetCheckSumLen() const { return checksum_len_; }
  const std::vector<int>& GetIndexes() const { return indexes_; }
  const std::vector<double>& GetFrequencies() const { return frequencies_; }
  int GetDuplicateFlag() const { return static_cast<int>(indexes_.size()) - 2; }
  int GetStartFlag() const { return static_cast<int>(indexes_.size()) - 1; }
  int GetSymbolBitLen() const;

 private:
  int sample_rate_ = 48000;
  int duration_ms_;
  double spacing_;
  double reserved1_;
  double reserved2_;
  int checksum_len_;
  std::vector<int> indexes_;
  std::vector<double> frequencies_;
};

}  // namespace ultrasound
