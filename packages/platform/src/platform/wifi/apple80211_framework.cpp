#include "platform/wifi/apple80211_framework.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/serial_queue.h"
#include "platform/wifi/interface_request.h"
#include "platform/wifi/wifi_device.h"

namespace platform {
namespace wifi {

namespace {

constexpr int32_t kUnsupported = -3903;
constexpr int32_t kGeneric = -3900;
constexpr int32_t kNoInterface = 6;  // ENXIO
constexpr const char* kFrameworkInterface = "en0";

struct Handle {
  std::string bound;
  Apple80211EventCallback callback = nullptr;
  void* context = nullptr;
  SerialQueue* queue = nullptr;
  std::set<uint32_t> events;
};

std::optional<std::string> StringOf(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  uint64_t length = 0;
  const char* value = plist_get_string_ptr(node, &length);
  return value ? std::string(value, static_cast<size_t>(length)) : std::string();
}

int32_t StatusOf(const std::optional<Error>& error) {
  if (error && error->code < 0 && error->code >= INT32_MIN) return static_cast<int32_t>(error->code);
  return kGeneric;
}

class Framework : public Apple80211StandIn {
 public:
  void Reset() override {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.clear();
    extras_.clear();
    scans_.clear();
    sets_.clear();
  }
  void ScriptStatuses(const std::string& entry_point, std::vector<int32_t> statuses) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& queue = scripts_[entry_point];
    queue.insert(queue.end(), statuses.begin(), statuses.end());
  }
  void SetRecordExtras(const std::string& bssid, PlistValue extras, std::vector<std::string> removed) override {
    std::lock_guard<std::mutex> lock(mutex_);
    extras_[bssid] = {std::move(extras), std::move(removed)};
  }
  std::vector<std::optional<PlistValue>> ScanParameters() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return scans_;
  }
  std::vector<SetCall> SetCalls() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return sets_;
  }
  void DeliverEvent(uint32_t event) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Handle* h : handles_) {
      if (!h->callback || !h->queue || !h->events.count(event)) continue;
      h->queue->Async([this, h, event] { Dispatch(h, event); });
    }
  }
  int OpenHandles() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(handles_.size());
  }

  // A scripted status for this call, if any.
  std::optional<int32_t> Scripted(const std::string& entry_point) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = scripts_.find(entry_point);
    if (it == scripts_.end() || it->second.empty()) return std::nullopt;
    const int32_t status = it->second.front();
    it->second.pop_front();
    return status;
  }

  Handle* Find(void* handle) {
    auto* h = static_cast<Handle*>(handle);
    return handles_.count(h) ? h : nullptr;
  }

  int32_t Open(void** out) {
    if (!out) return kGeneric;
    auto* h = new Handle;
    std::lock_guard<std::mutex> lock(mutex_);
    handles_.insert(h);
    *out = h;
    return 0;
  }

  int32_t Close(void* handle) {
    // Waits for an event callback that is running on this handle.
    std::lock_guard<std::recursive_mutex> delivery(delivery_mutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    Handle* h = Find(handle);
    if (!h) return kGeneric;
    handles_.erase(h);
    delete h;
    return 0;
  }

  template <typename F>
  int32_t WithHandle(void* handle, F&& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    Handle* h = Find(handle);
    if (!h) return kGeneric;
    return f(*h);
  }

  void RecordScan(std::optional<PlistValue> parameters) {
    std::lock_guard<std::mutex> lock(mutex_);
    scans_.push_back(std::move(parameters));
  }
  void RecordSet(SetCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    sets_.push_back(std::move(call));
  }

  PlistValue RecordOf(const Network& network) {
    PlistValue record = PlistValue::Dict();
    if (!network.ssid.empty()) record.Set("SSID_STR", PlistValue::String(network.ssid));
    if (!network.bssid.empty()) record.Set("BSSID", PlistValue::String(network.bssid));
    record.Set("RSSI", PlistValue::Integer(network.rssi));
    record.Set("CHANNEL", PlistValue::Integer(network.channel.number));
    record.Set("CHANNEL_FLAGS", PlistValue::Integer(ChannelFlagsOf(network.channel)));
    record.Set("IE", PlistValue::Data(std::string(network.ie_data.begin(), network.ie_data.end())));
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = extras_.find(network.bssid);
    if (it == extras_.end()) return record;
    const PlistValue& extras = it->second.first;
    for (size_t i = 0; i < extras.keys().size(); ++i) record.Set(extras.keys()[i], extras.items()[i]);
    PlistValue kept = PlistValue::Dict();
    for (size_t i = 0; i < record.keys().size(); ++i) {
      const auto& removed = it->second.second;
      if (std::find(removed.begin(), removed.end(), record.keys()[i]) == removed.end()) {
        kept.Set(record.keys()[i], record.items()[i]);
      }
    }
    return kept;
  }

 private:
  void Dispatch(Handle* h, uint32_t event) {
    std::lock_guard<std::recursive_mutex> delivery(delivery_mutex_);
    Apple80211EventCallback callback = nullptr;
    void* context = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!handles_.count(h)) return;  // closed meanwhile
      callback = h->callback;
      context = h->context;
    }
    if (callback) callback(0, h, event, nullptr, 0, context);
  }

  mutable std::mutex mutex_;
  std::recursive_mutex delivery_mutex_;
  std::set<Handle*> handles_;
  std::map<std::string, std::deque<int32_t>> scripts_;
  std::map<std::string, std::pair<PlistValue, std::vector<std::string>>> extras_;
  std::vector<std::optional<PlistValue>> scans_;
  std::vector<SetCall> sets_;
};

Framework& TheFramework() {
  static auto* framework = new Framework;
  return *framework;
}

}  // namespace

Apple80211StandIn::~Apple80211StandIn() = default;

Apple80211StandIn& Apple80211Framework() { return TheFramework(); }

namespace apple80211 {

#define SCRIPTED(name)                                            \
  if (auto scripted = TheFramework().Scripted("Apple80211" name)) \
  return *scripted

int32_t Open(void** handle) {
  SCRIPTED("Open");
  return TheFramework().Open(handle);
}

int32_t Close(void* handle) {
  SCRIPTED("Close");
  return TheFramework().Close(handle);
}

int32_t BindToInterface(void* handle, void* name) {
  SCRIPTED("BindToInterface");
  const auto text = StringOf(static_cast<plist_t>(name));
  const bool present = DefaultWifiInterface() != nullptr;
  return TheFramework().WithHandle(handle, [&](Handle& h) {
    if (!text || *text != kFrameworkInterface || !present) return kNoInterface;
    h.bound = *text;
    return 0;
  });
}

int32_t Scan(void* handle, void** result, void* parameters) {
  SCRIPTED("Scan");
  if (!result) return kGeneric;
  std::string bound;
  if (int32_t s = TheFramework().WithHandle(handle, [&](Handle& h) {
        bound = h.bound;
        return 0;
      })) {
    return s;
  }
  std::optional<PlistValue> params;
  if (parameters) params = PlistValueFromNode(parameters);
  TheFramework().RecordScan(params);
  if (bound.empty()) return kNoInterface;
  auto device = DefaultWifiInterface();
  if (!device) return kNoInterface;
  ScanArguments arguments;
  if (params) {
    if (const auto* channels = params->FindArray("SCAN_CHANNELS")) {
      for (const auto& c : *channels) {
        const PlistValue* number = c.Find("CHANNEL");
        const PlistValue* flags = c.Find("CHANNEL_FLAGS");
        if (!number || number->type() != PlistValue::Type::kInteger) continue;
        const uint32_t f = flags && flags->type() == PlistValue::Type::kInteger ? flags->integer() : 0;
        arguments.channels.push_back(ChannelOf(static_cast<int>(number->integer()), f));
      }
    }
    if (const auto* ssid = params->FindString("SSID_STR")) arguments.legacy_ssid = *ssid;
  }
  std::optional<Error> error;
  auto networks = device->Scan(arguments, &error);
  if (!networks) return StatusOf(error);
  std::vector<PlistValue> records;
  for (const auto& n : *networks) records.push_back(TheFramework().RecordOf(n));
  *result = PlistNodeFromValue(PlistValue::Array(std::move(records)));
  return 0;
}

int32_t SetPower(void* handle, uint32_t on) {
  SCRIPTED("SetPower");
  (void)handle;
  (void)on;
  return kUnsupported;
}

int32_t GetPower(void* handle, uint32_t* on) {
  SCRIPTED("GetPower");
  (void)handle;
  (void)on;
  return kUnsupported;
}

int32_t Disassociate(void* handle) {
  SCRIPTED("Disassociate");
  (void)handle;
  if (auto device = DefaultWifiInterface()) device->Disassociate();
  return 0;
}

int32_t Associate(void* handle, void* record, void* password) {
  SCRIPTED("Associate");
  if (int32_t s = TheFramework().WithHandle(handle, [](Handle& h) { return h.bound.empty() ? kNoInterface : 0; })) {
    return s;
  }
  const auto value = record ? PlistValueFromNode(record) : std::nullopt;
  if (!value || !value->IsDict()) return kGeneric;
  Network network;
  if (const auto* ssid = value->FindString("SSID_STR")) network.ssid = *ssid;
  if (const auto* bssid = value->FindString("BSSID")) network.bssid = *bssid;
  std::optional<std::string> pass;
  if (password) {
    pass = StringOf(static_cast<plist_t>(password));
    if (!pass) return kGeneric;
  }
  auto device = DefaultWifiInterface();
  if (!device) return kNoInterface;
  std::optional<Error> error;
  if (device->Associate(network, pass, &error)) return 0;
  return StatusOf(error);
}

int32_t Get(void* handle, uint32_t request, uint32_t value, void* data, uint32_t length) {
  SCRIPTED("Get");
  (void)handle;
  (void)request;
  (void)value;
  (void)data;
  (void)length;
  return kUnsupported;
}

int32_t Set(void* handle, uint32_t request, uint32_t value, void* parameters) {
  SCRIPTED("Set");
  if (int32_t s = TheFramework().WithHandle(handle, [](Handle&) { return 0; })) return s;
  Apple80211StandIn::SetCall call;
  call.request = request;
  call.value = value;
  if (parameters) call.parameters = PlistValueFromNode(parameters);
  TheFramework().RecordSet(std::move(call));
  return 0;
}

const char* ErrToStr(int32_t status) {
  switch (status) {
    case 0:
      return "success";
    case -3900:
      return "generic failure";
    case -3903:
      return "operation not supported";
    case -3905:
      return "no networks found";
    case -3924:
      return "invalid pass phrase";
    case -3931:
      return "Wi-Fi is powered off";
    default:
      return "unknown status";
  }
}

int32_t GetIfListCopy(void* handle, void** list) {
  SCRIPTED("GetIfListCopy");
  if (!list) return kGeneric;
  if (int32_t s = TheFramework().WithHandle(handle, [](Handle&) { return 0; })) return s;
  std::vector<PlistValue> names;
  if (DefaultWifiInterface()) names.push_back(PlistValue::String(kFrameworkInterface));
  *list = PlistNodeFromValue(PlistValue::Array(std::move(names)));
  return 0;
}

int32_t GetInfoCopy(void* handle, void** info) {
  SCRIPTED("GetInfoCopy");
  (void)handle;
  (void)info;
  return kUnsupported;
}

int32_t CopyValue(void* handle, uint32_t request, void* key, void** value) {
  SCRIPTED("CopyValue");
  (void)handle;
  (void)request;
  (void)key;
  (void)value;
  return kUnsupported;
}

int32_t EventMonitoringInit(void* handle, Apple80211EventCallback callback, void* context, void* run_loop) {
  SCRIPTED("EventMonitoringInit");
  return TheFramework().WithHandle(handle, [&](Handle& h) {
    h.callback = callback;
    h.context = context;
    h.queue = static_cast<SerialQueue*>(run_loop);
    return 0;
  });
}

int32_t StartMonitoringEvent(void* handle, uint32_t event) {
  SCRIPTED("StartMonitoringEvent");
  return TheFramework().WithHandle(handle, [&](Handle& h) {
    if (!h.callback) return kGeneric;
    h.events.insert(event);
    return 0;
  });
}

int32_t StopMonitoringEvent(void* handle, uint32_t event) {
  SCRIPTED("StopMonitoringEvent");
  return TheFramework().WithHandle(handle, [&](Handle& h) {
    h.events.erase(event);
    return 0;
  });
}

int32_t EventMonitoringHalt(void* handle) {
  SCRIPTED("EventMonitoringHalt");
  return TheFramework().WithHandle(handle, [&](Handle& h) {
    h.events.clear();
    h.callback = nullptr;
    return 0;
  });
}

#undef SCRIPTED

}  // namespace apple80211

}  // namespace wifi
}  // namespace platform
