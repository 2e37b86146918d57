// Error codes of the mirror-audio feature, in the "mirror_audio" category,
// and the error source condition that every one of them belongs to.
#pragma once

#include <string>
#include <system_error>
#include <type_traits>

namespace vexa {
namespace audio {

enum class Errc : int {
  kOk = 0,
  kSessionNotFound = -2000,
  kUnrecognized = -2001,
  kIllegalMessage = -2002,
  kNoAudioPlayer = -2003,
  kUnknown = -2004,
};

class MirrorAudioErrorCategory : public std::error_category {
 public:
  static const MirrorAudioErrorCategory& Instance();

  const char* name() const noexcept override { return "mirror_audio"; }
  std::string message(int value) const override;

 private:
  MirrorAudioErrorCategory() = default;
};

// Condition 0: any code of the "mirror_audio" category.
class ErrorSourceCategory : public std::error_category {
 public:
  static const ErrorSourceCategory& Instance();

  const char* name() const noexcept override { return "vexa error source"; }
  std::string message(int value) const override;
  bool equivalent(const std::error_code& code, int condition) const noexcept override;

 private:
  ErrorSourceCategory() = default;
};

std::error_code make_error_code(Errc e);
// A value received from the receiver, in the "mirror_audio" category.
std::error_code MakeErrorCode(int value);

}  // namespace audio
}  // namespace vexa

namespace std {
template <>
struct is_error_code_enum<vexa::audio::Errc> : true_type {};
}  // namespace std
