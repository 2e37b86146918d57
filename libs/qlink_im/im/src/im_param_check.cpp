#include "im/src/im_param_check.h"

#include <exception>

#include "im/src/im_call.h"

namespace ms {
namespace im {

namespace {

bool UidByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '@';
}

}  // namespace

bool CheckParameter::CheckUid(const std::string& uid) {
  try {
    if (uid.empty() || uid.size() > 63) return false;
    for (char c : uid) {
      if (!UidByte(static_cast<unsigned char>(c))) {
        IM_LOG_ERROR << "uid format error: " << uid;
        return false;
      }
    }
    return true;
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "uid check error: " << e.what();
    return false;
  }
}

}  // namespace im
}  // namespace ms
