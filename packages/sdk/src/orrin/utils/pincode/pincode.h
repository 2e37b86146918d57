// Connect codes typed by the user or heard from a receiver.
#pragma once

#include <string>

#include "orrin/utils/address_info.h"

namespace kvs::utils {

// First-generation codes carry their port; second-generation codes get 7382.
// ("", 0) when the text is neither.
AddressInfo ParsePinCode(const std::string& code);

}  // namespace kvs::utils
