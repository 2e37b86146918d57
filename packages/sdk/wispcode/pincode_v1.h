// First-generation connect codes: 6 or 8 characters over the 32-character
// alphabet (no "0" or "1"), carrying an IPv4 address and a receiver port.
#pragma once

#include <string>

#include "wispcode/pin_common.h"

namespace wispcode::v1 {

bool CheckPinCode(const std::string& code);
// The empty result unless the code passes its check.
PinAddress ParsePinCode(const std::string& code);

}  // namespace wispcode::v1
