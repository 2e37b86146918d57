// Log form of a message text: a JSON object whose members named "authKey",
// "code", "safeModeCode", "subsessionToken" or "token" hold strings (at any
// depth, also inside a member that itself holds JSON text) is logged with
// those strings replaced by "***". Numeric values (error codes) stay; other
// texts are returned unchanged.
#pragma once

#include <string>

namespace vexa {

std::string MaskSecrets(const std::string& text);

}  // namespace vexa
