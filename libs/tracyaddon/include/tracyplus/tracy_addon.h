// Profiler add-on: starts the profiler once on request, tells callers whether
// it runs, names threads, registers tunable parameters and keeps names alive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#if defined(TRACYPLUS_BUILDING)
#define TRACYPLUS_API __attribute__((visibility("default")))
#else
#define TRACYPLUS_API
#endif

namespace tracyplus {

using ParameterCallback = std::function<void(void*, int)>;

struct Record {
  std::string name;
  ParameterCallback callback;
  void* data = nullptr;
};

// Starts the profiler on the first call; every call sets the running flag.
TRACYPLUS_API void StartupTracy();
// Whether the profiler runs; when it does, names the calling thread once.
TRACYPLUS_API bool Preprocess();
// On the thread's first call: hands its platform name, if any, to the profiler.
TRACYPLUS_API void AutoSetTracyThreadName();
// Registers parameter number 0, 1, 2, ... (at most 256); later ones are ignored.
TRACYPLUS_API void ParameterRegister(const std::string& name, bool is_bool, int value, ParameterCallback callback,
                                     void* data);
// The profiler's parameter callback: calls record `index`'s callback with (data, value).
TRACYPLUS_API void TracyParameterCallback(void* table, uint32_t index, int32_t value);
// A copy of the name valid until exit; "ExceedNamesCountLimit" once the table is full.
TRACYPLUS_API const char* PersistName(const std::string& name);

}  // namespace tracyplus
