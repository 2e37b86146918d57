// Environment switches of the capturer and encoder builders:
// VIDEO_SOURCE_USE_<NAME>_<KIND> puts a builder first and
// VIDEO_SOURCE_DISABLE_<NAME>_<KIND> leaves it out, where <NAME> is the
// builder's name in capitals with '_' for spaces (BuilderEnvWord).
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace videosource {

// The builder's name in capitals, '_' for spaces.
inline std::string BuilderEnvWord(const std::string& name) {
  std::string word = name;
  std::replace(word.begin(), word.end(), ' ', '_');
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

inline std::string BuilderUseVariable(const std::string& name, const std::string& kind) {
  return "VIDEO_SOURCE_USE_" + BuilderEnvWord(name) + "_" + kind;
}

// The builder's own priority as the switches change it: 100 when put first,
// -1 when left out; a builder that cannot serve stays out.
inline int BuilderEnvPriority(int priority, const std::string& name, const std::string& kind) {
  if (priority < 0) return priority;
  if (std::getenv(BuilderUseVariable(name, kind).c_str()) != nullptr) return 100;
  const std::string disable = "VIDEO_SOURCE_DISABLE_" + BuilderEnvWord(name) + "_" + kind;
  if (std::getenv(disable.c_str()) != nullptr) return -1;
  return priority;
}

}  // namespace videosource
