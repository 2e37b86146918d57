// Tone plan of the FDM modem: M of N tones sound in every symbol.
#pragma once

#include <vector>

namespace ultrasound {

class FdmConfig {
 public:
  FdmConfig(int duration_ms, int n, int m, int spacing, int checksum_len);

  int GetSampleRate() const { return 48000; }
  int GetOneSymbolSampleSize() const { return static_cast<int>(duration_ms_ * 48000 / 1000); }
  double GetOneSymbolDurationMs() const { return duration_ms_; }
  int GetN() const { return n_; }
  int GetM() const { return m_; }
  int GetCheckSumLen() const { return checksum_len_; }
  const std::vector<int>& GetIndexs() const { return indexes_; }
  const std::vector<double>& GetFrequencies() const { return frequencies_; }
  int GetSymbolBitLen() const;

 private:
  int duration_ms_;
  int n_;
  int m_;
  int spacing_;
  int checksum_len_;
  std::vector<int> indexes_;
  std::vector<double> frequencies_;
};

}  // namespace ultrasound
