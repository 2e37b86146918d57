#include "orrin/utils/env/env.h"

#include <cstdlib>

namespace kvs::utils {

std::string GetEnv(const char* name) {
  if (name == nullptr) return "";
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool EnvToBool(const char* name) {
  std::string value = GetEnv(name);
  for (char& c : value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return value == "on" || value == "true" || value == "1";
}

}  // namespace kvs::utils
