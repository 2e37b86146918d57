// Reading numbers of panel messages without undefined conversions: JSON
// errors for what does not read, as the JSON library's own getters.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vexa {
namespace ctrl {

// A number as signed 32 bits: integers keep their low 32 bits, fractions are
// truncated; with allowBool true and false read as 1 and 0. Anything else,
// and a fraction outside the 64-bit range, is a JSON type error.
int32_t ReadInt32(const nlohmann::json& value, bool allowBool);
// A number or boolean as a double.
double ReadDouble(const nlohmann::json& value);
// "errorCode" of an object, as ReadInt32.
int32_t ReadErrorCode(const nlohmann::json& content, bool allowBool);
// Compact text of a value; invalid UTF-8 is replaced.
std::string Compact(const nlohmann::json& value);

}  // namespace ctrl
}  // namespace vexa
