// The BYOD client's version, announced in the service identity and init info.
#pragma once

#include <string>

namespace vexa {
namespace byod {

constexpr const char* kVersionName = "R.2.13.5-c0341c";

std::string GetVersionName();

}  // namespace byod
}  // namespace vexa
