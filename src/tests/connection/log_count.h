// Lines of the binary's own log that contain the text: one function for the
// connector and discover helpers, whose files share a binary.
#pragma once

#include <cstddef>
#include <string>

#include "testsupport/log_file.h"

namespace conntest {

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

}  // namespace conntest
