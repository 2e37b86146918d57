#include "mirror_video/client/message_id.h"

namespace vexa {
namespace video {

const char* ToString(MessageId id) {
  switch (id) {
    case MessageId::kError: return "Error";
    case MessageId::kClientStartRequest: return "ClientStartRequest";
    case MessageId::kClientStopRequest: return "ClientStopRequest";
    case MessageId::kAspectRatioPolicyNotify: return "AspectRatioPolicyNotify";
    case MessageId::kServerStartRequest: return "ServerStartRequest";
    case MessageId::kServerPauseRequest: return "ServerPauseRequest";
    case MessageId::kServerStopRequest: return "ServerStopRequest";
    case MessageId::kWindowSizeChangedNotify: return "WindowSizeChangedNotify";
    case MessageId::kKeyFrameRequest: return "KeyFrameRequest";
    case MessageId::kBufferCountNotify: return "BufferCountNotify";
    case MessageId::kFrameRateChangedNotify: return "FrameRateChangedNotify";
    case MessageId::kCapabilityUpdateNotify: return "CapabilityUpdateNotify";
    case MessageId::kClientStartReply: return "ClientStartReply";
  }
  return "Unknown";
}

}  // namespace video
}  // namespace vexa
