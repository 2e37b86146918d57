// File and plist look-ups the driver managers share.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/bundle/plist.h"

namespace driver_manager {

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// A present, non-empty string value of the dictionary; other types count as missing.
inline std::optional<std::string> Value(const std::optional<platform::PlistValue>& dict, const char* key) {
  const std::string* v = dict ? dict->FindString(key) : nullptr;
  if (!v || v->empty()) return std::nullopt;
  return *v;
}

}  // namespace driver_manager
