#include "qlink_base/app_status.h"

namespace ms {

AppException::~AppException() = default;

const char* AppException::what() const noexcept {
  if (!message.empty()) return message.c_str();
  switch (code) {
    case 0:
      return "success";
    case -10:
      return "other application exception";
    case -11:
      return "authenticate failed ";
    case -12:
      return "send error";
    case -13:
      return "recv error";
    case -14:
      return "timeout";
    case -15:
      return "connect error";
    case -17:
      return "get gateway failed";
    case -99:
      return "unknown application exception";
    default:
      return "invalid exception code";
  }
}

}  // namespace ms
