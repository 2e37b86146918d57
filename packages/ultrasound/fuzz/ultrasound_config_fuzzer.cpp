// Any text through the demodulator factory, then one second of generated
// samples (tones of the modems' band over noise) through the result.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ultrasound/modem_factory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
  std::unique_ptr<ultrasound::IDemodulator> demod = ultrasound::CreateDemodulator(text);
  if (!demod) return 0;
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  std::vector<short> samples(48000);
  for (size_t i = 0; i < samples.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    double tone = 19000 + 100 * ((i / 1440 + seed % 3) % 12);
    double value = 6000 * std::sin(2 * M_PI * tone * static_cast<double>(i) / 48000.0) +
                   static_cast<int>(seed >> 20) - 2048;
    samples[i] = static_cast<short>(value);
  }
  // Blocks of changing sizes, empty ones included.
  size_t pos = 0;
  size_t turn = 0;
  while (pos < samples.size()) {
    size_t block = size > 0 ? data[turn++ % size] * 7 : 480;
    if (block > samples.size() - pos) block = samples.size() - pos;
    demod->Feed(samples.data() + pos, static_cast<int>(block));
    pos += block;
    if (block == 0 && turn > size + 1) {
      demod->Feed(samples.data() + pos, static_cast<int>(samples.size() - pos));
      break;
    }
  }
  return 0;
}
