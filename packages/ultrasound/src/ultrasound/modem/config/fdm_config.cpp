#include "ultrasound/modem/config/fdm_config.h"

#include <algorithm>
#include <cmath>

namespace ultrasound {

FdmConfig::FdmConfig(int duration_ms, int n, int m, int spacing, int checksum_len)
    : duration_ms_(duration_ms), n_(n), m_(m), spacing_(spacing), checksum_len_(checksum_len) {
  double delta = spacing * (1000.0 / duration_ms);
  double window = std::trunc(duration_ms * 48000.0 / 1000);
  for (int j = 0; j < n; ++j) {
    double f = 19000 + j * delta;
    frequencies_.push_back(f);
    indexes_.push_back(static_cast<int>(window * (f / 48000) + 0.5));
  }
}

int FdmConfig::GetSymbolBitLen() const {
  if (m_ < 0 || m_ > n_) return 0;
  int k = std::min(m_, n_ - m_);
  double c = 1;
  for (int i = n_ - k + 1; i <= n_; ++i) c *= i;
  for (int i = 2; i <= k; ++i) c /= i;
  if (c < 1) return 0;
  return static_cast<int>(std::log2(c));
}

}  // namespace ultrasound
