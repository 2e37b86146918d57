// Log form of a message text: a JSON object whose members named "authKey",
// "code", "safeModeCode", "subsessionToken" or "token" hold strings (at any
// depth, also inside a member that itself holds JSON text) is logged with
// those strings replaced by "***". Numeric values (error codes) stay; other
// texts are returned unchanged.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vexa {

std::string MaskSecrets(const std::string& text);

// The same for a parsed value: a copy with those strings reading "***", also
// inside arrays.
nlohmann::json HideSecrets(const nlohmann::json& content);

}  // namespace vexa
