// The plain records of the public RTP functions: callbacks, transport and
// stream parameters, the local end, received-frame information and events.
#pragma once

#include <cstdint>
#include <string>

namespace ms {

struct RtpMediaInfo;
struct RtpEvent;

struct RtpCallback {
  // One rebuilt frame of a receive stream; every pointer is valid only
  // during the call.
  void (*dataCallback)(int channel, RtpMediaInfo* info, const char* data, int size, uint32_t timestamp,
                       const std::string* context) = nullptr;
  void (*eventCallback)(int channel, int code, const RtpEvent& event) = nullptr;
};

struct RtpTransportInfo {
  bool rtcpMux = false;
  std::string localIp;
  uint16_t localRtpPort = 0;   // 0: a free pair from the port range
  uint16_t localRtcpPort = 0;  // 0: the RTP port + 1
  std::string remoteIp;
  uint16_t remoteRtpPort = 0;
  uint16_t remoteRtcpPort = 0;  // 0: the peer RTP port + 1 (itself with rtcpMux)
};

struct RtpSocketEnd {
  std::string ip;
  uint16_t rtpPort = 0;
  uint16_t rtcpPort = 0;
};

struct MediaDescription {
  int32_t direction = 0;  // 1 send, 2 receive, 3 receive with the SSRC learnt
  int32_t userTag = 0;    // the caller's; never read here
  uint32_t ssrc = 0;
  int32_t pt = 0;
  std::string mime;
  std::string remoteIp;
  uint16_t remoteRtpPort = 0;
  uint16_t remoteRtcpPort = 0;  // 0: learnt from the stream's first RTCP
  int64_t userData = 0;         // the caller's; never read here
  int32_t userFlags = 0;        // the caller's; never read here
};

struct RtpMediaInfo {
  uint32_t ssrc = 0;
  int32_t pt = 0;
  std::string mime;
  uint32_t frameType = 0;  // H.264: NAL unit type 5, 7 or 8 of the frame
  bool lost = false;       // packets were lost before this frame
  std::string ip;
  uint16_t rtpPort = 0;
  uint16_t rtcpPort = 0;
};

struct RtpEvent {
  int32_t code = 0;
  std::string text;  // styled JSON
};

}  // namespace ms
