#include "mac/apple80211_binding.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "kvlog/log_fmt.h"
#include "mac/nc_log.h"

namespace {

constexpr int32_t kBindingUnsupported = -3903;
constexpr const char* kFrameworkPath = "/System/Library/PrivateFrameworks/Apple80211.framework/Versions/A/Apple80211";

void* aeropuerto = nullptr;
bool symbol_avaliable = false;
// Set at load when the framework is absent; logged at the first check, once
// the log can be written.
std::string absent_note;

using OpenFn = int32_t (*)(Apple80211Ref*);
using CloseFn = int32_t (*)(Apple80211Ref);
using BindFn = int32_t (*)(Apple80211Ref, plist_t);
using ScanFn = int32_t (*)(Apple80211Ref, plist_t*, plist_t);
using AssociateFn = int32_t (*)(Apple80211Ref, plist_t, plist_t);
using SetFn = int32_t (*)(Apple80211Ref, uint32_t, uint32_t, plist_t);
using ErrToStrFn = const char* (*)(int32_t);
using IfListFn = int32_t (*)(Apple80211Ref, plist_t*);
using MonitoringInitFn = int32_t (*)(Apple80211Ref, Apple80211EventCallback, void*, void*);
using StartMonitoringFn = int32_t (*)(Apple80211Ref, uint32_t);

OpenFn __Apple80211Open = nullptr;
CloseFn __Apple80211Close = nullptr;
BindFn __Apple80211BindToInterface = nullptr;
ScanFn __Apple80211Scan = nullptr;
void* __Apple80211SetPower = nullptr;
void* __Apple80211GetPower = nullptr;
void* __Apple80211Disassociate = nullptr;
AssociateFn __Apple80211Associate = nullptr;
void* __Apple80211Get = nullptr;
SetFn __Apple80211Set = nullptr;
ErrToStrFn __Apple80211ErrToStr = nullptr;
IfListFn __Apple80211GetIfListCopy = nullptr;
void* __Apple80211GetInfoCopy = nullptr;
void* __Apple80211CopyValue = nullptr;
MonitoringInitFn __Apple80211EventMonitoringInit = nullptr;
StartMonitoringFn __Apple80211StartMonitoringEvent = nullptr;
void* __Apple80211StopMonitoringEvent = nullptr;
void* __Apple80211EventMonitoringHalt = nullptr;

// The system log.
[[maybe_unused]] void NSLog(const char* format, const std::string& argument) {
  std::fprintf(stderr, format, argument.c_str());
  std::fputc('\n', stderr);
}
void NSLog(const char* format, int argument) {
  std::fprintf(stderr, format, argument);
  std::fputc('\n', stderr);
}

template <typename T>
bool Lookup(T& pointer, const char* name, const char* pointer_name) {
  pointer = reinterpret_cast<T>(::dlsym(aeropuerto, name));
  if (pointer) return true;
  std::printf("failed: %s\n", pointer_name);
  return false;
}

#define LOOKUP(name) ok = Lookup(__##name, #name, "__" #name) && ok

void ClearPointers() {
  __Apple80211Open = nullptr;
  __Apple80211Close = nullptr;
  __Apple80211BindToInterface = nullptr;
  __Apple80211Scan = nullptr;
  __Apple80211SetPower = nullptr;
  __Apple80211GetPower = nullptr;
  __Apple80211Disassociate = nullptr;
  __Apple80211Associate = nullptr;
  __Apple80211Get = nullptr;
  __Apple80211Set = nullptr;
  __Apple80211ErrToStr = nullptr;
  __Apple80211GetIfListCopy = nullptr;
  __Apple80211GetInfoCopy = nullptr;
  __Apple80211CopyValue = nullptr;
  __Apple80211EventMonitoringInit = nullptr;
  __Apple80211StartMonitoringEvent = nullptr;
  __Apple80211StopMonitoringEvent = nullptr;
  __Apple80211EventMonitoringHalt = nullptr;
}

void Bind() {
  const char* configured = std::getenv("NETWORK_CONFIGURATION_APPLE80211_PATH");
  const std::string path = configured && *configured ? configured : kFrameworkPath;
  aeropuerto = ::dlopen(path.c_str(), RTLD_LAZY);
  if (!aeropuerto) {
    // No framework on this system: nothing for the terminal.
    absent_note = "Apple80211: Failed to open " + path + " for symbols";
    return;
  }
  bool ok = true;
  LOOKUP(Apple80211Open);
  LOOKUP(Apple80211Close);
  LOOKUP(Apple80211BindToInterface);
  LOOKUP(Apple80211Scan);
  LOOKUP(Apple80211SetPower);
  LOOKUP(Apple80211GetPower);
  LOOKUP(Apple80211Disassociate);
  LOOKUP(Apple80211Associate);
  LOOKUP(Apple80211Get);
  LOOKUP(Apple80211Set);
  LOOKUP(Apple80211ErrToStr);
  LOOKUP(Apple80211GetIfListCopy);
  LOOKUP(Apple80211GetInfoCopy);
  LOOKUP(Apple80211CopyValue);
  LOOKUP(Apple80211EventMonitoringInit);
  LOOKUP(Apple80211StartMonitoringEvent);
  LOOKUP(Apple80211StopMonitoringEvent);
  LOOKUP(Apple80211EventMonitoringHalt);
  NSLog("Apple80211: load symbols, err = %d", ok ? 0 : 1);
  if (ok) {
    symbol_avaliable = true;
    return;
  }
  ::dlclose(aeropuerto);
  aeropuerto = nullptr;
  symbol_avaliable = false;
  ClearPointers();
}

void Unbind() {
  if (aeropuerto) ::dlclose(aeropuerto);
  aeropuerto = nullptr;
}

struct Binder {
  Binder() { Bind(); }
};
struct Unbinder {
  Unbinder() { std::atexit(Unbind); }
};

const Binder binder;
const Unbinder unbinder;

}  // namespace

bool ZENTOR80211Init() {
  static std::once_flag noted;
  std::call_once(noted, [] {
    if (!absent_note.empty()) KVLOGD(NC_TAG, "{}", absent_note);
  });
  return symbol_avaliable;
}

extern "C" {

int32_t Apple80211Open(Apple80211Ref* handle) {
  return __Apple80211Open ? __Apple80211Open(handle) : kBindingUnsupported;
}
int32_t Apple80211Close(Apple80211Ref handle) {
  return __Apple80211Close ? __Apple80211Close(handle) : kBindingUnsupported;
}
int32_t Apple80211BindToInterface(Apple80211Ref handle, plist_t name) {
  return __Apple80211BindToInterface ? __Apple80211BindToInterface(handle, name) : kBindingUnsupported;
}
int32_t Apple80211Scan(Apple80211Ref handle, plist_t* result, plist_t parameters) {
  return __Apple80211Scan ? __Apple80211Scan(handle, result, parameters) : kBindingUnsupported;
}
int32_t Apple80211Associate(Apple80211Ref handle, plist_t record, plist_t password) {
  return __Apple80211Associate ? __Apple80211Associate(handle, record, password) : kBindingUnsupported;
}
int32_t Apple80211Set(Apple80211Ref handle, uint32_t request, uint32_t value, plist_t parameters) {
  return __Apple80211Set ? __Apple80211Set(handle, request, value, parameters) : kBindingUnsupported;
}
const char* Apple80211ErrToStr(int32_t status) {
  return __Apple80211ErrToStr ? __Apple80211ErrToStr(status) : "";
}
int32_t Apple80211GetIfListCopy(Apple80211Ref handle, plist_t* list) {
  return __Apple80211GetIfListCopy ? __Apple80211GetIfListCopy(handle, list) : kBindingUnsupported;
}
int32_t Apple80211EventMonitoringInit(Apple80211Ref handle, Apple80211EventCallback callback, void* context,
                                      void* run_loop) {
  return __Apple80211EventMonitoringInit ? __Apple80211EventMonitoringInit(handle, callback, context, run_loop)
                                         : kBindingUnsupported;
}
int32_t Apple80211StartMonitoringEvent(Apple80211Ref handle, uint32_t event) {
  return __Apple80211StartMonitoringEvent ? __Apple80211StartMonitoringEvent(handle, event) : kBindingUnsupported;
}

}  // extern "C"
