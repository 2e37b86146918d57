// Real media for the end-to-end tests: H.264 access units of a moving
// pattern from libx264, and Opus packets of a sine from libopus, with the
// checks on the receiving side.
#pragma once

#include <cstdint>
#include <vector>

namespace byod_media {

// Access units (Annex B, headers repeated) of frames width x height.
std::vector<std::vector<uint8_t>> EncodeH264(int frames, int width, int height);
// 20 ms packets at 48 kHz stereo of a sine of the frequency.
std::vector<std::vector<uint8_t>> EncodeOpusSine(int packets, double frequency);
// Decodes the packets and gives the signal-to-noise ratio (dB) of the sine,
// after the first skip packets.
double OpusSineSnr(const std::vector<std::vector<uint8_t>>& packets, double frequency, int skip);

}  // namespace byod_media
