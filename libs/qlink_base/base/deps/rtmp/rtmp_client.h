// What the RTMP client's facade, connection and FLV code share: the public
// callback and codec records, the map of live clients, the error texts and
// the connection status names.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/utils/nub_container.h"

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

// Live RTMP clients by id; used on the RTMP io thread only.
std::map<int, nub::RcVar<net::ClientHandler>>& rtmpMap();

namespace rtmp {

// RTMP result codes and their texts.
extern const std::map<int, std::string> _errMap;

// The table's text, or "unknown error." for a code without a row.
std::string GetErrorMsg(int code);
// "status: " and the state's name, or "status: UNKNOWN".
std::string PrintStatus(int status);

}  // namespace rtmp
