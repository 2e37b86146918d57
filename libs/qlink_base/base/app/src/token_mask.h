// How a token (or any other secret text) appears in a log line.
#pragma once

#include <string>

namespace ms {

// Its length, and its last four characters when that leaves most of it
// hidden: "(23)***c95e", "(5)***".
inline std::string MaskToken(const std::string& token) {
  std::string text = "(" + std::to_string(token.size()) + ")***";
  if (token.size() > 8) text += token.substr(token.size() - 4);
  return text;
}

}  // namespace ms
