// Qt's warnings of an animation started without its target or on a property
// its target lacks: faults of ours wherever they show, in a test's output or
// in the program's log.
#pragma once

#include <string>

namespace testsupport {

constexpr const char* kQtAnimationWarnings[] = {
    "Changing state of an animation without target",
    "you're trying to animate a non-existing property",
};

// The first of those warnings the text holds; null when none.
inline const char* QtAnimationWarning(const std::string& text) {
  for (const char* warning : kQtAnimationWarnings) {
    if (text.find(warning) != std::string::npos) return warning;
  }
  return nullptr;
}

}  // namespace testsupport
