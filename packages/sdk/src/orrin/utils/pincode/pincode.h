// Connect codes typed by the user or heard from a receiver.
#pragma once

#include <string>

#include "orrin/utils/address_info.h"
#include "orrin/utils/pincode/code_parser.h"

namespace kvs::utils {

// First-generation codes carry their port; second-generation codes get 7382.
// ("", 0) when the text is neither.
AddressInfo ParsePinCode(const std::string& code);

// Resolves a link code on one process-wide parser, built with the cloud
// settings of its first call.
LinkCodeInfo ParseLinkCode(const std::string& code, unsigned timeout_ms);

}  // namespace kvs::utils
