#include "mirror_audio/data/error_code.h"

namespace vexa {
namespace audio {

const MirrorAudioErrorCategory& MirrorAudioErrorCategory::Instance() {
  static const MirrorAudioErrorCategory instance;
  return instance;
}

std::string MirrorAudioErrorCategory::message(int value) const {
  switch (value) {
    case static_cast<int>(Errc::kOk): return "Ok";
    case static_cast<int>(Errc::kSessionNotFound): return "No session found with specific id";
    case static_cast<int>(Errc::kIllegalMessage): return "Received illegal message";
    case static_cast<int>(Errc::kNoAudioPlayer): return "No audio player";
    case static_cast<int>(Errc::kUnknown): return "Unknown mirror audio error";
    default: return "Unrecognized error";
  }
}

const ErrorSourceCategory& ErrorSourceCategory::Instance() {
  static const ErrorSourceCategory instance;
  return instance;
}

std::string ErrorSourceCategory::message(int value) const {
  return value == 0 ? "Mirror audio error" : "Unrecognized error";
}

bool ErrorSourceCategory::equivalent(const std::error_code& code, int condition) const noexcept {
  return condition == 0 && code.category() == MirrorAudioErrorCategory::Instance();
}

std::error_code make_error_code(Errc e) { return MakeErrorCode(static_cast<int>(e)); }

std::error_code MakeErrorCode(int value) { return std::error_code(value, MirrorAudioErrorCategory::Instance()); }

}  // namespace audio
}  // namespace vexa
