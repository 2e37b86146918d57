// The records of the public RTMP functions: the codec description of a
// stream packet and the client's callbacks.
#pragma once

#include <cstdint>

namespace ms {

struct RtmpCodecInfo {
  // 1-7 video (the FLV codec id, 7 H.264); 10-25 audio (FLV sound format + 10).
  uint8_t codec = 0;
  uint32_t sampleRate = 0;
  uint32_t timestamp = 0;  // ms
  uint8_t channels = 0;
  uint8_t sampleBits = 0;
  uint8_t aacObjectType = 0;
};

struct RtmpCallback {
  void (*streamCallback)(int clientId, const char* data, unsigned size, RtmpCodecInfo* info) = nullptr;
  void (*otherCallback)() = nullptr;  // not used by the RTMP client
  void (*eventCallback)(int clientId, int event, const char* json) = nullptr;
};

}  // namespace ms
