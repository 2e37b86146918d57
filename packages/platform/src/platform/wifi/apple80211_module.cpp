// The stand-in framework's exported entry points (C linkage, the framework's
// names). Built twice: in full, and without the last entry point
// (APPLE80211_WITHOUT_HALT) for a framework that lacks one.
#include <cstdint>

#include "platform/wifi/apple80211_framework.h"

namespace a = platform::wifi::apple80211;

#define KV_EXPORT extern "C" __attribute__((visibility("default")))

KV_EXPORT int32_t Apple80211Open(void** handle) { return a::Open(handle); }
KV_EXPORT int32_t Apple80211Close(void* handle) { return a::Close(handle); }
KV_EXPORT int32_t Apple80211BindToInterface(void* handle, void* name) { return a::BindToInterface(handle, name); }
KV_EXPORT int32_t Apple80211Scan(void* handle, void** result, void* parameters) {
  return a::Scan(handle, result, parameters);
}
KV_EXPORT int32_t Apple80211SetPower(void* handle, uint32_t on) { return a::SetPower(handle, on); }
KV_EXPORT int32_t Apple80211GetPower(void* handle, uint32_t* on) { return a::GetPower(handle, on); }
KV_EXPORT int32_t Apple80211Disassociate(void* handle) { return a::Disassociate(handle); }
KV_EXPORT int32_t Apple80211Associate(void* handle, void* record, void* password) {
  return a::Associate(handle, record, password);
}
KV_EXPORT int32_t Apple80211Get(void* handle, uint32_t request, uint32_t value, void* data, uint32_t length) {
  return a::Get(handle, request, value, data, length);
}
KV_EXPORT int32_t Apple80211Set(void* handle, uint32_t request, uint32_t value, void* parameters) {
  return a::Set(handle, request, value, parameters);
}
KV_EXPORT const char* Apple80211ErrToStr(int32_t status) { return a::ErrToStr(status); }
KV_EXPORT int32_t Apple80211GetIfListCopy(void* handle, void** list) { return a::GetIfListCopy(handle, list); }
KV_EXPORT int32_t Apple80211GetInfoCopy(void* handle, void** info) { return a::GetInfoCopy(handle, info); }
KV_EXPORT int32_t Apple80211CopyValue(void* handle, uint32_t request, void* key, void** value) {
  return a::CopyValue(handle, request, key, value);
}
KV_EXPORT int32_t Apple80211EventMonitoringInit(void* handle, platform::wifi::Apple80211EventCallback callback,
                                                void* context, void* run_loop) {
  return a::EventMonitoringInit(handle, callback, context, run_loop);
}
KV_EXPORT int32_t Apple80211StartMonitoringEvent(void* handle, uint32_t event) {
  return a::StartMonitoringEvent(handle, event);
}
KV_EXPORT int32_t Apple80211StopMonitoringEvent(void* handle, uint32_t event) {
  return a::StopMonitoringEvent(handle, event);
}
#ifndef APPLE80211_WITHOUT_HALT
KV_EXPORT int32_t Apple80211EventMonitoringHalt(void* handle) { return a::EventMonitoringHalt(handle); }
#endif
