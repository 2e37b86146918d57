// The private Wi-Fi framework, bound at library load from its path (or the
// file that NETWORK_CONFIGURATION_APPLE80211_PATH names). The forwarding
// functions carry the framework's names; while unbound they return -3903
// (Apple80211ErrToStr: an empty text). Property-list values are libplist
// nodes.
#pragma once

#include <plist/plist.h>

#include <cstdint>

using Apple80211Ref = void*;
// status, handle, event, data, data length, context
using Apple80211EventCallback = void (*)(int32_t, Apple80211Ref, uint32_t, void*, uint32_t, void*);

// Whether every entry point was found.
bool ZENTOR80211Init();

extern "C" {
int32_t Apple80211Open(Apple80211Ref* handle);
int32_t Apple80211Close(Apple80211Ref handle);
int32_t Apple80211BindToInterface(Apple80211Ref handle, plist_t name);
int32_t Apple80211Scan(Apple80211Ref handle, plist_t* result, plist_t parameters);
int32_t Apple80211Associate(Apple80211Ref handle, plist_t record, plist_t password);
int32_t Apple80211Set(Apple80211Ref handle, uint32_t request, uint32_t value, plist_t parameters);
const char* Apple80211ErrToStr(int32_t status);
int32_t Apple80211GetIfListCopy(Apple80211Ref handle, plist_t* list);
int32_t Apple80211EventMonitoringInit(Apple80211Ref handle, Apple80211EventCallback callback, void* context,
                                      void* run_loop);
int32_t Apple80211StartMonitoringEvent(Apple80211Ref handle, uint32_t event);
}
