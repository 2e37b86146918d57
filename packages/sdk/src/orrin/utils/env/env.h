// Environment switches.
#pragma once

#include <string>

namespace kvs::utils {

// The variable's value; empty when name is null or the variable is unset.
std::string GetEnv(const char* name);
// True when the value, lower-cased (ASCII), is "on", "true" or "1".
bool EnvToBool(const char* name);

}  // namespace kvs::utils
