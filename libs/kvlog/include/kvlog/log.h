// Process-wide logging: one logger configured from KVLOG_* environment
// variables, exported as plain C-string calls, plus the inline helpers that
// callers compile in (base file name, std::string overloads, throttling).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#if defined(KVLOG_BUILDING)
#define KVLOG_API __attribute__((visibility("default")))
#else
#define KVLOG_API
#endif

namespace kvlog {
namespace v3 {

enum Level : int {
  kTrace = 0,
  kDebug = 1,
  kInfo = 2,
  kWarning = 3,
  kError = 4,
  kCritical = 5,
  kOff = 6,
};

// Sets "app_name" (without overwriting) and builds the logger if needed.
KVLOG_API void Init(const char* app_name);

KVLOG_API void Logt(const char* file, int line, const char* function, const char* tag, const char* message);
KVLOG_API void Logd(const char* file, int line, const char* function, const char* tag, const char* message);
KVLOG_API void Logi(const char* file, int line, const char* function, const char* tag, const char* message);
KVLOG_API void Logw(const char* file, int line, const char* function, const char* tag, const char* message);
KVLOG_API void Loge(const char* file, int line, const char* function, const char* tag, const char* message);
KVLOG_API void Logc(const char* file, int line, const char* function, const char* tag, const char* message);

// Writes the text as it is, without the "[tag:file:line:func()]" body prefix.
KVLOG_API void Log(Level level, const char* text);
KVLOG_API void SetLevel(Level level);
// A null value removes the variable.
KVLOG_API void SetEnv(const char* name, const char* value, bool overwrite);
KVLOG_API void Flush();
// Owned by the library for the process lifetime; does not build the logger.
KVLOG_API const char* GetLogFileDirectory();
KVLOG_API void SetCurrentThreadName(const char* name);

}  // namespace v3

// ---- Helpers compiled into callers ----

constexpr bool IsPathSep(char c) { return c == '/' || c == '\\'; }

constexpr bool StrSlant(const char* s) {
  for (; *s != '\0'; ++s) {
    if (IsPathSep(*s)) return true;
  }
  return false;
}

constexpr const char* StrEnd(const char* s) {
  while (*s != '\0') ++s;
  return s;
}

// Scans backwards from `end` to just past the last separator.
constexpr const char* RSlant(const char* end) {
  while (!IsPathSep(*end)) --end;
  return end + 1;
}

// The part of a path after its last '/' or '\'.
constexpr const char* FileName(const char* path) {
  if (path == nullptr) return "";
  return StrSlant(path) ? RSlant(StrEnd(path)) : path;
}

inline void Logt(const char* file, int line, const char* function, const char* tag, const std::string& message) {
  v3::Logt(file, line, function, tag, message.c_str());
}
inline void Logd(const char* file, int line, const char* function, const char* tag, const std::string& message) {
  v3::Logd(file, line, function, tag, message.c_str());
}
inline void Logi(const char* file, int line, const char* function, const char* tag, const std::string& message) {
  v3::Logi(file, line, function, tag, message.c_str());
}
inline void Logw(const char* file, int line, const char* function, const char* tag, const std::string& message) {
  v3::Logw(file, line, function, tag, message.c_str());
}
inline void Loge(const char* file, int line, const char* function, const char* tag, const std::string& message) {
  v3::Loge(file, line, function, tag, message.c_str());
}
inline void Logc(const char* file, int line, const char* function, const char* tag, const std::string& message) {
  v3::Logc(file, line, function, tag, message.c_str());
}

// Writes at info at most once per period for the slot, otherwise at trace.
inline void Throttle(std::atomic<int64_t>& last, std::chrono::milliseconds period, const char* file, int line,
                     const char* function, const char* tag, const std::string& message) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  int64_t expected = last.load(std::memory_order_relaxed);
  for (;;) {
    if (now - expected < period.count()) {
      Logt(file, line, function, tag, message);
      return;
    }
    if (last.compare_exchange_weak(expected, now, std::memory_order_release, std::memory_order_relaxed)) {
      Logi(file, line, function, tag, message);
      return;
    }
  }
}

// Extra base class for components that throttle N of their statements.
template <std::size_t N>
class Throttler {
 public:
  template <std::size_t I, typename Duration>
  void LogThrottle(Duration period, const char* file, int line, const char* function, const char* tag,
                   const std::string& message) const {
    static_assert(I < N, "throttle slot out of range");
    Throttle(slots_[I], std::chrono::duration_cast<std::chrono::milliseconds>(period), file, line, function, tag,
             message);
  }

 private:
  mutable std::array<std::atomic<int64_t>, N> slots_{};
};

}  // namespace kvlog
