// The cloud origins from a file, for a developer's or a test's own cloud:
// CORVANE_CLOUD_ORIGINS names a JSON object whose keys are the fields of
// request::Origins ("link_pro", "link_pro_ca", ...), each a string. Keys not
// in the file keep the built-in value.
#pragma once

#include <string>

#include "request/request_host.h"

namespace request {

// The environment variable naming the file.
inline constexpr char kOriginsFileVariable[] = "CORVANE_CLOUD_ORIGINS";

// Fills origins from the file's text; false with the reason (and origins
// unchanged) for text that is no JSON object, an unknown key, a value that
// is no string, an origin that is not http(s) or a CA file that is missing.
bool ReadOriginsFile(const std::string& path, Origins* origins, std::string* error);

// With the variable set: reads its file and hands the record to SetOrigins.
// The result is a line for the log: empty when the variable is unset.
std::string UseOriginsFileFromEnvironment();

}  // namespace request
