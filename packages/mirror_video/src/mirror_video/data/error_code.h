// Error codes of the mirror-video feature, in the "mirror_video" category,
// and the error source condition that every one of them belongs to.
#pragma once

#include <string>
#include <system_error>
#include <type_traits>

namespace vexa {
namespace video {

enum class Errc : int {
  kOk = 0,
  kSessionNotFound = -1000,
  kMulticastOutboundIpMismatch = -1001,
  kIllegalMessage = -1002,
  kNoVideoPlayer = -1003,
  kUnknown = -1004,
  kStartPipelineFailed = -1005,
  kPipelineNull = -1006,
  kMulticastNotSupported = -1007,
  kUnsupportedResolution = -1008,
  kNoVideoSource = -1009,
  kDeniedByUser = -1010,
};

class MirrorVideoErrorCategory : public std::error_category {
 public:
  static const MirrorVideoErrorCategory& Instance();

  const char* name() const noexcept override { return "mirror_video"; }
  std::string message(int value) const override;

 private:
  MirrorVideoErrorCategory() = default;
};

// Condition 0: any code of the "mirror_video" category.
class ErrorSourceCategory : public std::error_category {
 public:
  static const ErrorSourceCategory& Instance();

  const char* name() const noexcept override { return "mirror video error source"; }
  std::string message(int value) const override;
  bool equivalent(const std::error_code& code, int condition) const noexcept override;

 private:
  ErrorSourceCategory() = default;
};

std::error_code make_error_code(Errc e);

}  // namespace video
}  // namespace vexa

namespace std {
template <>
struct is_error_code_enum<vexa::video::Errc> : true_type {};
}  // namespace std
