// Ids of the mirror-video control messages, the mirror modes carried in the
// start request, and the names sent beside each id.
#pragma once

#include <cstdint>

namespace vexa {
namespace video {

enum class MessageId : uint32_t {
  kError = 0,
  kClientStartRequest = 1,
  kClientStopRequest = 3,
  kAspectRatioPolicyNotify = 4,
  kServerStartRequest = 81,
  kServerPauseRequest = 82,
  kServerStopRequest = 83,
  kWindowSizeChangedNotify = 84,
  kKeyFrameRequest = 85,
  kBufferCountNotify = 86,
  kFrameRateChangedNotify = 89,
  kCapabilityUpdateNotify = 90,
  kClientStartReply = 256,
};

// "ClientStartRequest" and the like; "Unknown" for any other value.
const char* ToString(MessageId id);

// "displayMode" of the start request; 0 and 1 are valid.
enum Mode : uint32_t {};

}  // namespace video
}  // namespace vexa
