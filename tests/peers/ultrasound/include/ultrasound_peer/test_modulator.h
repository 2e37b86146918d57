// Makes ultrasonic bursts as a sender would: 48 kHz mono s16 samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ultrasound/modem/config/fdm_config.h"
#include "ultrasound/modem/config/mfsk_config.h"

namespace ultrasound_peer {

struct Channel {
  double snr_db = 100;      // signal power over white-noise power
  int offset = 0;           // samples of noise before the burst
  int tail = 4800;          // samples of noise after the burst
  double amplitude = 8000;  // peak of one symbol's sound
  uint32_t seed = 1;
};

class TestModulator {
 public:
  // Symbols of one MFSK frame: payload, checksum, end padding, repeats as the duplicate mark.
  static std::vector<int> MfskFrameSymbols(const ultrasound::MfskConfig& config, const std::vector<bool>& payload);
  // Start mark, then each frame followed by a start mark.
  static std::vector<int> MfskBurstSymbols(const ultrasound::MfskConfig& config,
                                           const std::vector<std::vector<bool>>& frames);
  static std::vector<short> Mfsk(const ultrasound::MfskConfig& config, const std::vector<std::vector<bool>>& frames,
                                 const Channel& channel);

  // FDM symbols of one frame: a flushing end symbol, then the data symbols, the last with its end flag.
  static std::vector<uint64_t> FdmFrameSymbols(const ultrasound::FdmConfig& config, const std::vector<bool>& payload);
  // The on/off pattern of rank symbol among the N-tone patterns with M ones.
  static std::vector<bool> FdmPattern(const ultrasound::FdmConfig& config, uint64_t symbol);
  static std::vector<short> Fdm(const ultrasound::FdmConfig& config, const std::vector<std::vector<bool>>& frames,
                                const Channel& channel);

  // Packets of a group payload: index bits, tail flag, data share (payload and end padding).
  static std::vector<std::vector<bool>> GroupPackets(const std::vector<bool>& payload, int per_size, int index_len);

  // Writes samples as raw 48 kHz s16 little-endian mono; false on failure.
  static bool WriteRaw(const std::string& path, const std::vector<short>& samples);
};

}  // namespace ultrasound_peer
