#include "mirror_video/data/error_code.h"

namespace vexa {
namespace video {

const MirrorVideoErrorCategory& MirrorVideoErrorCategory::Instance() {
  static const MirrorVideoErrorCategory instance;
  return instance;
}

std::string MirrorVideoErrorCategory::message(int value) const {
  switch (static_cast<Errc>(value)) {
    case Errc::kOk: return "Ok";
    case Errc::kSessionNotFound: return "No session found with specific id";
    case Errc::kMulticastOutboundIpMismatch: return "Multicast outbound ip do not match";
    case Errc::kIllegalMessage: return "Received illegal message";
    case Errc::kNoVideoPlayer: return "No video player";
    case Errc::kUnknown: return "Unknown mirror video error";
    case Errc::kStartPipelineFailed: return "Fail to start video pipeline";
    case Errc::kPipelineNull: return "Pipeline is null";
    case Errc::kMulticastNotSupported: return "Receiver do not support multicast";
    case Errc::kUnsupportedResolution: return "Unsupported resolution";
    case Errc::kNoVideoSource: return "No video source";
    case Errc::kDeniedByUser: return "Denied by user";
  }
  return "Unrecognized error";
}

const ErrorSourceCategory& ErrorSourceCategory::Instance() {
  static const ErrorSourceCategory instance;
  return instance;
}

std::string ErrorSourceCategory::message(int value) const {
  return value == 0 ? "Mirror video error" : "Unrecognized error";
}

bool ErrorSourceCategory::equivalent(const std::error_code& code, int condition) const noexcept {
  return condition == 0 && code.category() == MirrorVideoErrorCategory::Instance();
}

std::error_code make_error_code(Errc e) {
  return std::error_code(static_cast<int>(e), MirrorVideoErrorCategory::Instance());
}

}  // namespace video
}  // namespace vexa
