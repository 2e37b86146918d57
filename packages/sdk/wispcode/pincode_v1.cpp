#include "wispcode/pincode_v1.h"

#include "wispcode/pin_handler.h"

namespace wispcode::v1 {

bool CheckPinCode(const std::string& code) {
  if (code.size() == 8) return Pin8Handler().CheckPin(code);
  if (code.size() == 6) return Pin6Handler().CheckPin(code);
  return false;
}

PinAddress ParsePinCode(const std::string& code) {
  if (code.size() == 8) {
    if (!Pin8Handler().CheckPin(code)) return {};
    return Pin8Handler().ParsePin(code);
  }
  if (code.size() == 6) {
    if (!Pin6Handler().CheckPin(code)) return {};
    return Pin6Handler().ParsePin(code);
  }
  return {};
}

}  // namespace wispcode::v1
