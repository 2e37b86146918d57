// The JSON library of the foundation layer.
#pragma once

#include <json/json.h>

namespace nub {
namespace Json = ::Json;
}  // namespace nub
