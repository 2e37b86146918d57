// Collects the lines the library logger hands to module callbacks; fixes
// the local time zone.
#pragma once

#include <time.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_metrics.h"

namespace qlinktest {

struct CapturedLine {
  std::string sink;  // which callback got it
  std::string file;
  int line = 0;
  std::string function;
  int level = -1;
  std::string text;
};

inline std::mutex& CaptureMutex() {
  static std::mutex m;
  return m;
}

inline std::vector<CapturedLine>& CaptureStore() {
  static std::vector<CapturedLine> lines;
  return lines;
}

inline void Record(const char* sink, const char* file, int line, const char* function, int level,
                   const char* text) {
  std::lock_guard<std::mutex> lock(CaptureMutex());
  CaptureStore().push_back({sink, file, line, function, level, text});
}

inline void CaptureA(const char* file, int line, const char* function, int level, const char* text) {
  Record("A", file, line, function, level, text);
}

inline void CaptureB(const char* file, int line, const char* function, int level, const char* text) {
  Record("B", file, line, function, level, text);
}

inline std::vector<CapturedLine> Captured() {
  std::lock_guard<std::mutex> lock(CaptureMutex());
  return CaptureStore();
}

// Whole lines as the logger composed them, bytes after a NUL included: what
// standard output and the remote log get. Taken through the remote-log probe.
inline std::vector<std::string>& FullStore() {
  static std::vector<std::string> lines;
  return lines;
}

inline void CaptureFull(unsigned short, const std::string& line) {
  std::lock_guard<std::mutex> lock(CaptureMutex());
  FullStore().push_back(line);
}

inline std::vector<std::string> CapturedFull() {
  std::lock_guard<std::mutex> lock(CaptureMutex());
  return FullStore();
}

// Local time is UTC from here on (each case runs in its own process).
inline void UseUtc() {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

inline std::vector<std::string> CapturedTexts() {
  std::vector<std::string> out;
  for (const auto& l : Captured()) out.push_back(l.text);
  return out;
}

}  // namespace qlinktest
