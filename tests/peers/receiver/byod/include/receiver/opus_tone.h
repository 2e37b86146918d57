// The panel's microphone for tests: Opus packets of a sine (amplitude 0.5),
// 20 ms each at 48 kHz stereo, as the BYOD server streams them.
#pragma once

#include <cstdint>
#include <vector>

namespace testpeer {

std::vector<std::vector<uint8_t>> OpusTonePackets(int packets, double hz = 1000);

}  // namespace testpeer
