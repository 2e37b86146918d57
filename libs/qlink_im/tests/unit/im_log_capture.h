// Lines the library logger hands to the "IM" module's callback.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/app/src/api.h"

namespace imtest {

struct Line {
  int level = -1;
  std::string text;
};

inline std::mutex& LinesMutex() {
  static std::mutex m;
  return m;
}

inline std::vector<Line>& LinesStore() {
  static std::vector<Line> lines;
  return lines;
}

inline void Capture(const char*, int, const char*, int level, const char* text) {
  std::lock_guard<std::mutex> lock(LinesMutex());
  LinesStore().push_back({level, text});
}

inline std::vector<Line> Lines() {
  std::lock_guard<std::mutex> lock(LinesMutex());
  return LinesStore();
}

inline void ClearLines() {
  std::lock_guard<std::mutex> lock(LinesMutex());
  LinesStore().clear();
}

// Captures the module's lines, debug included, for the scope's length.
struct ImLogCapture {
  ImLogCapture() {
    ms::setLogLevel(0);
    ms::setLogCallback("IM", &Capture);
    ClearLines();
  }
  ~ImLogCapture() { ms::setLogCallback("IM", nullptr); }

  static bool Has(int level, const std::string& prefix) {
    for (const auto& l : Lines())
      if (l.level == level && l.text.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

}  // namespace imtest
