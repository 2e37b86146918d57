// Test audio: sines, Opus packets from libopus, and reference decodes and
// conversions straight from libopus and libswresample.
#pragma once

#include <cstdint>
#include <vector>

namespace audiofixture {

// Interleaved 16-bit samples: left at leftHz, right (if any) at rightHz.
std::vector<int16_t> Sine(int rate, int channels, int samplesPerChannel, double amplitude, double leftHz,
                          double rightHz);

// Packets of frameSamples per channel each, left 440 Hz, right 880 Hz, amplitude 0.5;
// bitrate in bit/s, 0 for libopus's own choice.
std::vector<std::vector<uint8_t>> EncodeOpus(int rate, int channels, int frameSamples, int packets, int bitrate = 0);

// libopus's own decode of the packets in order (fresh decoder); the last packet's output.
std::vector<uint8_t> ReferenceDecode(const std::vector<std::vector<uint8_t>>& packets, int rate, int channels,
                                     int maxFrame, bool asFloat, int* result);

// One libswresample conversion of the whole input to 48000 Hz stereo float (no flush).
std::vector<float> ReferenceResample(const int16_t* in, int samplesPerChannel, int inRate, int inChannels);

}  // namespace audiofixture
