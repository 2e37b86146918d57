// The PCM format shared by recorders and encoders, and the output callback
// that carries one packet (the pointer is valid only during the call).
#pragma once

#include <cstdint>
#include <functional>

namespace audiosource {

struct PcmFormat {
  uint32_t sampleRate = 0;        // frames per second
  uint32_t channels = 0;          // interleaved
  uint32_t samplesPerPacket = 0;  // frames per packet
  uint32_t bitDepth = 0;          // 16: signed 16-bit samples, 32: float samples
};

inline bool operator==(const PcmFormat& a, const PcmFormat& b) {
  return a.sampleRate == b.sampleRate && a.channels == b.channels && a.samplesPerPacket == b.samplesPerPacket &&
         a.bitDepth == b.bitDepth;
}
inline bool operator!=(const PcmFormat& a, const PcmFormat& b) { return !(a == b); }

using AudioOutputCallback = std::function<void(const uint8_t* data, uint32_t size)>;

}  // namespace audiosource
