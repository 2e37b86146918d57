// Sounds for the simulated microphone: a connect code's ultrasonic burst
// and a quiet hum, 48 kHz mono s16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound_peer/test_modulator.h"

namespace distest {

// A connect code's ultrasonic burst twice, each with its own noise and
// offset (10 dB), as the simulated microphone hears it.
inline std::vector<int16_t> UsBurstTwice(const std::string& pin) {
  const ultrasound::MfskConfig config(30, 8, 19000, 3, 0.05, 18500, 10);
  const std::vector<bool> payload = ultrasound::ScreenshareInfo(true, false, pin).ToBits();
  std::vector<int16_t> out;
  for (uint32_t seed : {7u, 8u}) {
    ultrasound_peer::Channel channel;
    channel.snr_db = 10;
    channel.offset = 1000 + static_cast<int>(seed) * 100;
    channel.seed = seed;
    const std::vector<short> burst = ultrasound_peer::TestModulator::Mfsk(config, {payload}, channel);
    out.insert(out.end(), burst.begin(), burst.end());
  }
  return out;
}

// Quiet but never silent, for the given seconds.
inline std::vector<int16_t> UsHum(double seconds) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * 48000));
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(i % 2 == 0 ? 20 : -20);
  return out;
}

}  // namespace distest
