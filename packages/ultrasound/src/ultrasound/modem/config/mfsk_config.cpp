#include "ultrasound/modem/config/mfsk_config.h"

#include <cmath>

#include "kvlog/log_fmt.h"
#include "ultrasound/tag.h"

namespace ultrasound {

MfskConfig::MfskConfig(int duration_ms, int n, double start_freq, double spacing, double reserved1,
                       double reserved2, int checksum_len)
    : duration_ms_(duration_ms),
      spacing_(spacing),
      reserved1_(reserved1),
      reserved2_(reserved2),
      checksum_len_(checksum_len) {
  double start_frep = start_freq;
  double delta_freq = (1000.0 / duration_ms) * spacing;
  KVLOGI(kTag, "start_frep = {}, delta_freq = {}", start_frep, delta_freq);
  double quotient = start_frep / delta_freq;
  int k = static_cast<int>(quotient);
  KVLOGI(kTag, "static_cast<int>(start_frep / delta_freq) = {} -> {}", quotient, k);
  start_frep = k * delta_freq;
  KVLOGI(kTag, "start_frep = {}", start_frep);
  int window = sample_rate_ / 1000 * duration_ms;
  for (int i = 0; i <= n + 1; ++i) {
    double f = i * delta_freq + start_frep;
    frequencies_.push_back(f);
    indexes_.push_back(static_cast<int>(window * (f / sample_rate_) + 0.5));
    if (f < 24000.0) {
      KVLOGI(kTag, "{}", f);
    } else {
      KVLOGW(kTag, "{}", f);
    }
  }
}

int MfskConfig::GetSymbolBitLen() const {
  int data_tones = static_cast<int>(indexes_.size()) - 2;
  if (data_tones <= 0) return 0;
  return static_cast<int>(std::log2(static_cast<double>(data_tones)));
}

}  // namespace ultrasound
