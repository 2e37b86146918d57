#include "remote_input/common/network/error_code.h"

namespace vexa {
namespace ril {

const RemoteInputErrorCategory& RemoteInputErrorCategory::Instance() {
  static const RemoteInputErrorCategory instance;
  return instance;
}

std::string RemoteInputErrorCategory::message(int value) const {
  switch (static_cast<Errc>(value)) {
    case Errc::kOk: return "Ok";
    case Errc::kBadContext: return "Bad context";
    case Errc::kInvalidMessage: return "Invalid message which is unable to parse";
    case Errc::kBrokenConnection: return "Broken message connection";
    case Errc::kIllegalPacket: return "Illegal message packet";
    case Errc::kSendFailed: return "Fail to send data";
    case Errc::kUnknown: return "Unknown remote input error";
    case Errc::kUnknownMessageId: return "Unknown message id";
    case Errc::kClientError: return "Client error";
  }
  return "Unrecognized error";
}

const ErrorSourceCategory& ErrorSourceCategory::Instance() {
  static const ErrorSourceCategory instance;
  return instance;
}

std::string ErrorSourceCategory::message(int value) const {
  return value == 0 ? "Remote input error" : "Unrecognized error";
}

bool ErrorSourceCategory::equivalent(const std::error_code& code, int condition) const noexcept {
  return condition == 0 && code.category() == RemoteInputErrorCategory::Instance();
}

std::error_code make_error_code(Errc e) { return MakeErrorCode(static_cast<int>(e)); }

std::error_code MakeErrorCode(int value) { return std::error_code(value, RemoteInputErrorCategory::Instance()); }

}  // namespace ril
}  // namespace vexa
