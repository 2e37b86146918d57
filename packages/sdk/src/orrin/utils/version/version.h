// The SDK's version name.
#pragma once

#include <string>

namespace kvs::utils {

std::string GetVersionName();

}  // namespace kvs::utils
