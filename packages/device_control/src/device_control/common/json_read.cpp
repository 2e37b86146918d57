#include "device_control/common/json_read.h"

#include <nlohmann/json.hpp>

#include "platform/json_integer.h"

namespace vexa {
namespace ctrl {

using json = nlohmann::json;

int32_t ReadInt32(const json& value, bool allowBool) {
  switch (value.type()) {
    case json::value_t::number_integer:
      return static_cast<int32_t>(static_cast<uint32_t>(value.get<int64_t>()));
    case json::value_t::number_unsigned:
      return static_cast<int32_t>(static_cast<uint32_t>(value.get<uint64_t>()));
    case json::value_t::number_float:
      // Truncated toward zero; outside the 64-bit range a type error.
      return static_cast<int32_t>(static_cast<uint32_t>(platform::ConvertJsonNumber<int64_t>(value)));
    case json::value_t::boolean:
      if (allowBool) return value.get<bool>() ? 1 : 0;
      break;
    default:
      break;
  }
  throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
}

double ReadDouble(const json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
}

int32_t ReadErrorCode(const json& content, bool allowBool) { return ReadInt32(content.at("errorCode"), allowBool); }

std::string Compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace ctrl
}  // namespace vexa
