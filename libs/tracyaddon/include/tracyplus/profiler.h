// The profiler behind the add-on. It records zones, frame marks, plots,
// messages, lock events, thread names and parameters while it runs, and
// writes them as a Chrome trace-event JSON file when it shuts down
// (TRACYPLUS_OUTPUT, default /tmp/tracyplus-<pid>.json). Callers test
// tracyplus::Preprocess() before each emission; when the profiler does not
// run, every emission is dropped after one flag load.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tracyplus/tracy_addon.h"

namespace tracyplus {
namespace profiler {

using ParameterHandler = void (*)(void* data, uint32_t index, int32_t value);

struct Parameter {
  uint32_t index;
  std::string name;
  bool is_bool;
  int32_t value;
};

TRACYPLUS_API void StartupProfiler();
TRACYPLUS_API void ShutdownProfiler();
// A viewer is connected: here, while the profiler runs and records.
TRACYPLUS_API bool IsConnected();
TRACYPLUS_API void SetThreadName(const char* name);
TRACYPLUS_API void SetParameterHandler(ParameterHandler handler, void* data);
TRACYPLUS_API void ParameterSetup(uint32_t index, const char* name, bool is_bool, int32_t value);
// What a viewer does when the user changes a parameter.
TRACYPLUS_API void SetParameter(uint32_t index, int32_t value);

TRACYPLUS_API void ZoneBegin(const char* name, const char* file, uint32_t line);
TRACYPLUS_API void ZoneEnd();
TRACYPLUS_API void FrameMark(const char* name);
TRACYPLUS_API void Plot(const char* name, int64_t value);
TRACYPLUS_API void Plot(const char* name, double value);
TRACYPLUS_API void Message(const char* text, size_t size);
TRACYPLUS_API void LockEvent(const char* name, const char* what);

// Introspection, for tests and diagnostics.
TRACYPLUS_API int StartCount();
TRACYPLUS_API std::vector<std::string> ThreadNames();
TRACYPLUS_API std::vector<Parameter> Parameters();
TRACYPLUS_API size_t EventCount();
// Writes what was recorded so far; false when the file cannot be written.
TRACYPLUS_API bool WriteTrace(const std::string& path);

// A zone for the current scope, recorded only when the profiler runs.
class ScopedZone {
 public:
  ScopedZone(const char* name, const char* file = "", uint32_t line = 0) : active_(Preprocess() && IsConnected()) {
    if (active_) ZoneBegin(name, file, line);
  }
  ~ScopedZone() {
    if (active_) ZoneEnd();
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

 private:
  bool active_;
};

}  // namespace profiler

// A mutex that reports wait, obtain and release to the profiler, when
// profiling was on when it was made; a plain mutex otherwise.
template <class Mutex = std::mutex>
class Lockable {
 public:
  explicit Lockable(const char* name) : name_(name), report_(Preprocess()) {}
  Lockable(const Lockable&) = delete;
  Lockable& operator=(const Lockable&) = delete;

  void lock() {
    const bool report = report_ && profiler::IsConnected();
    if (report) profiler::LockEvent(name_, "wait");
    mutex_.lock();
    if (report) profiler::LockEvent(name_, "obtain");
  }
  bool try_lock() {
    const bool locked = mutex_.try_lock();
    if (locked && report_ && profiler::IsConnected()) profiler::LockEvent(name_, "obtain");
    return locked;
  }
  void unlock() {
    mutex_.unlock();
    if (report_ && profiler::IsConnected()) profiler::LockEvent(name_, "release");
  }

 private:
  Mutex mutex_;
  const char* name_;
  const bool report_;
};

}  // namespace tracyplus

#define TRACYPLUS_CONCAT_(a, b) a##b
#define TRACYPLUS_CONCAT(a, b) TRACYPLUS_CONCAT_(a, b)
// A profiler zone named `name` for the rest of the scope.
#define TRACYPLUS_ZONE(name) \
  ::tracyplus::profiler::ScopedZone TRACYPLUS_CONCAT(tracyplus_zone_, __LINE__)(name, __FILE__, __LINE__)
