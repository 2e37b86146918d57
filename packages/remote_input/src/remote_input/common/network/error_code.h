// Error codes of remote input, in the "remote_input" category, and the
// error source condition that every one of them belongs to.
#pragma once

#include <string>
#include <system_error>
#include <type_traits>

namespace vexa {
namespace ril {

enum class Errc : int {
  kOk = 0,
  kBadContext = -3000,
  kInvalidMessage = -3001,
  kBrokenConnection = -3002,
  kIllegalPacket = -3003,
  kSendFailed = -3004,
  kUnknown = -3005,
  kUnknownMessageId = -3006,
  kClientError = -3007,
};

class RemoteInputErrorCategory : public std::error_category {
 public:
  static const RemoteInputErrorCategory& Instance();

  const char* name() const noexcept override { return "remote_input"; }
  std::string message(int value) const override;

 private:
  RemoteInputErrorCategory() = default;
};

// Condition 0: any code of the "remote_input" category.
class ErrorSourceCategory : public std::error_category {
 public:
  static const ErrorSourceCategory& Instance();

  const char* name() const noexcept override { return "remote input error source"; }
  std::string message(int value) const override;
  bool equivalent(const std::error_code& code, int condition) const noexcept override;

 private:
  ErrorSourceCategory() = default;
};

std::error_code make_error_code(Errc e);
// Any value, as the panel reports it, in the "remote_input" category.
std::error_code MakeErrorCode(int value);

}  // namespace ril
}  // namespace vexa

namespace std {
template <>
struct is_error_code_enum<vexa::ril::Errc> : true_type {};
}  // namespace std
