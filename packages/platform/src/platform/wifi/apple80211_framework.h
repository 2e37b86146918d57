// A stand-in for the private Wi-Fi framework that the Wi-Fi client loads by
// path: the platform_apple80211 module exports the framework's entry points
// and forwards them to the functions below, which work over the simulated
// Wi-Fi. Property-list values are libplist nodes (plist_t, passed as void*).
// Tests script statuses, add keys to scan records, read the scan parameters
// and Set calls, and deliver framework events through Apple80211StandIn().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundle/plist.h"

namespace platform {
namespace wifi {

// status, handle, event, data, data length, context
using Apple80211EventCallback = void (*)(int32_t, void*, uint32_t, void*, uint32_t, void*);

class Apple80211StandIn {
 public:
  struct SetCall {
    uint32_t request = 0;
    uint32_t value = 0;
    std::optional<PlistValue> parameters;
  };

  virtual ~Apple80211StandIn();
  // Forgets scripts, extras and records.
  virtual void Reset() = 0;
  // The next calls of that entry point ("Apple80211Scan", ...) return these
  // statuses one each, without doing anything else.
  virtual void ScriptStatuses(const std::string& entry_point, std::vector<int32_t> statuses) = 0;
  // Entries set into (replacing) and keys removed from the scan record of the
  // AP with that BSSID.
  virtual void SetRecordExtras(const std::string& bssid, PlistValue extras, std::vector<std::string> removed = {}) = 0;
  // The parameter dictionary of every scan (nullopt for none), in order.
  virtual std::vector<std::optional<PlistValue>> ScanParameters() const = 0;
  virtual std::vector<SetCall> SetCalls() const = 0;
  // Posts the event to every open handle monitoring it, on the run loop (a
  // platform::SerialQueue) it gave.
  virtual void DeliverEvent(uint32_t event) = 0;
  virtual int OpenHandles() const = 0;
};
Apple80211StandIn& Apple80211Framework();

// The entry points' work; the module passes its arguments unchanged.
namespace apple80211 {
int32_t Open(void** handle);
int32_t Close(void* handle);
int32_t BindToInterface(void* handle, void* name);
int32_t Scan(void* handle, void** result, void* parameters);
int32_t SetPower(void* handle, uint32_t on);
int32_t GetPower(void* handle, uint32_t* on);
int32_t Disassociate(void* handle);
int32_t Associate(void* handle, void* record, void* password);
int32_t Get(void* handle, uint32_t request, uint32_t value, void* data, uint32_t length);
int32_t Set(void* handle, uint32_t request, uint32_t value, void* parameters);
const char* ErrToStr(int32_t status);
int32_t GetIfListCopy(void* handle, void** list);
int32_t GetInfoCopy(void* handle, void** info);
int32_t CopyValue(void* handle, uint32_t request, void* key, void** value);
int32_t EventMonitoringInit(void* handle, Apple80211EventCallback callback, void* context, void* run_loop);
int32_t StartMonitoringEvent(void* handle, uint32_t event);
int32_t StopMonitoringEvent(void* handle, uint32_t event);
int32_t EventMonitoringHalt(void* handle);
}  // namespace apple80211

}  // namespace wifi
}  // namespace platform
