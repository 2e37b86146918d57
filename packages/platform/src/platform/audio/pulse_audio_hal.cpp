#include "platform/audio/pulse_audio_hal.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kvlog/log_fmt.h"
#include "platform/audio/audio_value_bytes.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/pulse_driver_devices.h"
#include "platform/serial_queue.h"

namespace platform {

namespace {

using namespace audio_selector;
using namespace audio_bytes;

constexpr uint32_t kInputPort = AudioFourCC("mprt");
constexpr uint32_t kClearInput = AudioFourCC("iclr");

constexpr AudioObjectId kSinkBase = 0x10000000;
constexpr AudioObjectId kSourceBase = 0x20000000;
constexpr AudioObjectId kKindMask = 0xF0000000;
enum Part : uint32_t { kDevicePart = 0, kStreamPart = 1, kVolumePart = 2, kMutePart = 3 };

AudioObjectId MakeId(bool sink, uint32_t index, Part part) {
  return (sink ? kSinkBase : kSourceBase) + index * 4 + part;
}

struct PulseDevice {
  bool sink = true;
  uint32_t index = 0;
  std::string name;
  std::string description;
  pa_cvolume volume{};
  bool mute = false;
  uint32_t rate = 0;
  // One of the virtual driver's devices made by this HAL.
  bool driver = false;
  bool hidden = false;
  int32_t port = 0;
  AudioObjectId Id(Part part = kDevicePart) const { return MakeId(sink, index, part); }
};

struct Snapshot {
  PulseConnection* connection = nullptr;
  std::string default_sink;
  std::string default_source;
  std::vector<PulseDevice> devices;
  const PulseDevice* Find(AudioObjectId id, Part* part) const {
    const AudioObjectId kind = id & kKindMask;
    if (kind != kSinkBase && kind != kSourceBase) return nullptr;
    const uint32_t rest = id & ~kKindMask;
    for (const auto& d : devices) {
      if (d.sink == (kind == kSinkBase) && d.index == rest / 4) {
        *part = static_cast<Part>(rest % 4);
        return &d;
      }
    }
    return nullptr;
  }
};

void ServerAnswer(pa_context*, const pa_server_info* info, void* data) {
  auto* s = static_cast<Snapshot*>(data);
  if (info && info->default_sink_name) s->default_sink = info->default_sink_name;
  if (info && info->default_source_name) s->default_source = info->default_source_name;
  s->connection->Signal();
}

// A pa_sink_info or pa_source_info as a device.
template <typename Info>
PulseDevice MakeDevice(bool sink, const Info& info) {
  PulseDevice d;
  d.sink = sink;
  d.index = info.index;
  d.name = info.name ? info.name : "";
  d.description = info.description ? info.description : d.name;
  d.volume = info.volume;
  d.mute = info.mute != 0;
  d.rate = info.sample_spec.rate;
  return d;
}

void SinkAnswer(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* s = static_cast<Snapshot*>(data);
  if (info) s->devices.push_back(MakeDevice(true, *info));
  if (eol) s->connection->Signal();
}

void SourceAnswer(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto* s = static_cast<Snapshot*>(data);
  if (info && info->monitor_of_sink == PA_INVALID_INDEX) s->devices.push_back(MakeDevice(false, *info));
  if (eol) s->connection->Signal();
}

struct PulseDone {
  explicit PulseDone(PulseConnection* c) : connection(c) {}
  PulseConnection* connection;
  bool success = false;
};

void DoneAnswer(pa_context*, int success, void* data) {
  auto* d = static_cast<PulseDone*>(data);
  d->success = success != 0;
  d->connection->Signal();
}

class PulseAudioHal : public AudioHal, public std::enable_shared_from_this<PulseAudioHal> {
 public:
  explicit PulseAudioHal(std::unique_ptr<PulseConnection> connection)
      : connection_(std::move(connection)),
        events_(std::make_shared<SerialQueue>("AudioHalPulse")),
        driver_(std::make_unique<PulseDriverDevices>(connection_.get())) {}

  ~PulseAudioHal() override {
    {
      PulseLock lock(*connection_);
      connection_->OnEvent(nullptr);
    }
    driver_.reset();
    connection_.reset();
    events_.reset();
  }

  // Driver devices a killed client of this program left on the server.
  void RemoveLeftovers() { driver_->RemoveLeftovers(); }

  void Subscribe() {
    std::weak_ptr<PulseAudioHal> weak = weak_from_this();
    auto queue = events_;
    PulseLock lock(*connection_);
    connection_->OnEvent([weak, queue](int event, uint32_t index) {
      queue->Async([weak, event, index] {
        if (auto self = weak.lock()) self->Dispatch(event, index);
      });
    });
    PulseDone done{connection_.get()};
    connection_->Wait(pa_context_subscribe(
        connection_->context(),
        static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                            PA_SUBSCRIPTION_MASK_SERVER),
        DoneAnswer, &done));
  }

  int32_t GetPropertyDataSize(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                              const void* qualifier, uint32_t* size) override {
    std::vector<uint8_t> bytes;
    int32_t status = Read(object, address, qualifier_size, qualifier, &bytes);
    if (status == 0 && size) *size = static_cast<uint32_t>(bytes.size());
    return status;
  }

  int32_t GetPropertyData(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                          const void* qualifier, uint32_t* size, void* data) override {
    if (!size || !data) return audio_status::kBadPropertySize;
    std::vector<uint8_t> bytes;
    int32_t status = Read(object, address, qualifier_size, qualifier, &bytes);
    if (status != 0) return status;
    if (address.selector == kDeviceName || address.selector == kDeviceUid) {
      if (*size == 0) return audio_status::kBadPropertySize;
      uint32_t n = std::min<uint32_t>(*size, static_cast<uint32_t>(bytes.size()));
      std::memcpy(data, bytes.data(), n);
      static_cast<char*>(data)[n - 1] = '\0';
      *size = n;
      return 0;
    }
    if (address.selector == kDevices || address.selector == kStreams || address.selector == kControlList) {
      uint32_t n = std::min<uint32_t>(*size / sizeof(AudioObjectId) * sizeof(AudioObjectId),
                                      static_cast<uint32_t>(bytes.size()));
      if (n) std::memcpy(data, bytes.data(), n);
      *size = n;
      return 0;
    }
    if (*size < bytes.size()) return audio_status::kBadPropertySize;
    std::memcpy(data, bytes.data(), bytes.size());
    *size = static_cast<uint32_t>(bytes.size());
    return 0;
  }

  int32_t SetPropertyData(AudioObjectId object, const AudioPropertyAddress& address, uint32_t, const void*,
                          uint32_t size, const void* data) override {
    if (address.element != 0) return audio_status::kUnknownProperty;
    Snapshot s = Take();
    pa_context* ctx = connection_->context();
    if (object == kAudioSystemObjectId) {
      const bool output = address.selector == kDefaultOutputDevice;
      if ((!output && address.selector != kDefaultInputDevice) || address.scope != audio_scope::kGlobal)
        return audio_status::kUnknownProperty;
      AudioObjectId id = 0;
      if (size != sizeof(id) || !data) return audio_status::kBadPropertySize;
      std::memcpy(&id, data, sizeof(id));
      Part part;
      const PulseDevice* d = s.Find(id, &part);
      if (!d || d->sink != output || part != kDevicePart) return audio_status::kIllegalOperation;
      if (d->driver && d->hidden) return audio_status::kIllegalOperation;
      PulseLock lock(*connection_);
      PulseDone done{connection_.get()};
      pa_operation* op = output ? pa_context_set_default_sink(ctx, d->name.c_str(), DoneAnswer, &done)
                                : pa_context_set_default_source(ctx, d->name.c_str(), DoneAnswer, &done);
      if (!connection_->Wait(op) || !done.success) return audio_status::kUnspecified;
      return 0;
    }
    Part part;
    const PulseDevice* d = s.Find(object, &part);
    if (!d) return audio_status::kBadObject;
    if (d->driver && part == kDevicePart && address.scope == audio_scope::kGlobal) {
      const int32_t status = SetDriverProperty(*d, address.selector, size, data);
      if (status != audio_status::kUnknownProperty) return status;
    }
    PulseLock lock(*connection_);
    PulseDone done{connection_.get()};
    pa_operation* op = nullptr;
    if (part == kVolumePart && address.selector == kScalarValue) {
      float v = 0;
      if (size != sizeof(v) || !data) return audio_status::kBadPropertySize;
      std::memcpy(&v, data, sizeof(v));
      if (!std::isfinite(v)) return audio_status::kIllegalOperation;
      v = std::clamp(v, 0.0f, 1.0f);
      pa_cvolume volume = d->volume;
      pa_cvolume_set(&volume, d->volume.channels ? d->volume.channels : 2,
                     static_cast<pa_volume_t>(std::lround(double(v) * PA_VOLUME_NORM)));
      op = d->sink ? pa_context_set_sink_volume_by_index(ctx, d->index, &volume, DoneAnswer, &done)
                   : pa_context_set_source_volume_by_index(ctx, d->index, &volume, DoneAnswer, &done);
    } else if (part == kMutePart && address.selector == kBooleanValue) {
      uint32_t m = 0;
      if (size != sizeof(m) || !data) return audio_status::kBadPropertySize;
      std::memcpy(&m, data, sizeof(m));
      op = d->sink ? pa_context_set_sink_mute_by_index(ctx, d->index, m != 0, DoneAnswer, &done)
                   : pa_context_set_source_mute_by_index(ctx, d->index, m != 0, DoneAnswer, &done);
    } else {
      std::vector<uint8_t> ignored;
      return ReadFrom(s, object, address, 0, nullptr, &ignored) == 0 ? audio_status::kIllegalOperation
                                                                    : audio_status::kUnknownProperty;
    }
    if (!connection_->Wait(op) || !done.success) return audio_status::kUnspecified;
    return 0;
  }

  uint64_t AddPropertyListener(AudioObjectId object, const AudioPropertyAddress& address,
                               Listener listener) override {
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t token = next_token_++;
    listeners_[token] = Entry{object, address.selector, std::make_shared<Listener>(std::move(listener))};
    return token;
  }

  void RemovePropertyListener(uint64_t token) override {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(token);
  }

  int32_t UseDriverDevice(const std::string& uid, bool in_use) override { return driver_->Use(uid, in_use); }

 private:
  int32_t SetDriverProperty(const PulseDevice& d, uint32_t selector, uint32_t size, const void* data) {
    if (selector == kNominalSampleRate && d.sink) {
      double rate = 0;
      if (size != sizeof(rate) || !data) return audio_status::kBadPropertySize;
      std::memcpy(&rate, data, sizeof(rate));
      return rate == double(d.rate) ? audio_status::kOk : audio_status::kIllegalOperation;
    }
    if (selector != kHidden && selector != kClearInput && !(selector == kPort && d.sink))
      return audio_status::kUnknownProperty;
    int32_t value = 0;
    if (size != sizeof(value) || !data) return audio_status::kBadPropertySize;
    std::memcpy(&value, data, sizeof(value));
    if (selector == kHidden) {
      driver_->SetHidden(d.name, value != 0);
      return audio_status::kOk;
    }
    if (selector == kPort) return driver_->SetOutputPort(d.name, value);
    if (d.sink) return audio_status::kUnknownProperty;
    return value == 1 ? driver_->Clear(d.name) : audio_status::kOk;
  }

  struct Entry {
    AudioObjectId object;
    uint32_t selector;
    std::shared_ptr<Listener> listener;
  };

  Snapshot Take() {
    Snapshot s;
    s.connection = connection_.get();
    {
      PulseLock lock(*connection_);
      pa_context* ctx = connection_->context();
      connection_->Wait(pa_context_get_server_info(ctx, ServerAnswer, &s));
      connection_->Wait(pa_context_get_sink_info_list(ctx, SinkAnswer, &s));
      connection_->Wait(pa_context_get_source_info_list(ctx, SourceAnswer, &s));
    }
    // The driver's state outside the server's lock (the driver takes it
    // after its own).
    for (auto& d : s.devices) {
      if (!PulseDriverDevices::IsDriverUid(d.name) || !driver_->Loaded(d.name)) continue;
      d.driver = true;
      d.hidden = driver_->Hidden(d.name);
      d.port = driver_->Port(d.name);
    }
    return s;
  }

  int32_t Read(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
               const void* qualifier, std::vector<uint8_t>* bytes) {
    return ReadFrom(Take(), object, address, qualifier_size, qualifier, bytes);
  }

  static int32_t ReadFrom(const Snapshot& s, AudioObjectId object, const AudioPropertyAddress& address,
                          uint32_t qualifier_size, const void* qualifier, std::vector<uint8_t>* bytes) {
    if (object == kAudioSystemObjectId) {
      if (address.element != 0 || address.scope != audio_scope::kGlobal) return audio_status::kUnknownProperty;
      switch (address.selector) {
        case kDefaultOutputDevice: {
          AudioObjectId id = 0;
          for (const auto& d : s.devices) {
            if (d.sink && d.name == s.default_sink) id = d.Id();
          }
          *bytes = Bytes(id);
          return 0;
        }
        case kDefaultInputDevice: {
          AudioObjectId id = 0;
          for (const auto& d : s.devices) {
            if (!d.sink && d.name == s.default_source) id = d.Id();
          }
          *bytes = Bytes(id);
          return 0;
        }
        case kDevices: {
          std::vector<AudioObjectId> ids;
          for (const auto& d : s.devices) ids.push_back(d.Id());
          *bytes = IdBytes(ids);
          return 0;
        }
        case kTranslateUidToDevice: {
          if (!qualifier && qualifier_size) return audio_status::kBadPropertySize;
          std::string uid(static_cast<const char*>(qualifier), qualifier_size);
          AudioObjectId id = 0;
          for (const auto& d : s.devices) {
            if (d.name == uid) {
              id = d.Id();
              break;
            }
          }
          *bytes = Bytes(id);
          return 0;
        }
        default:
          return audio_status::kUnknownProperty;
      }
    }
    Part part;
    const PulseDevice* d = s.Find(object, &part);
    if (!d) return audio_status::kBadObject;
    if (address.element != 0) return audio_status::kUnknownProperty;
    const bool global = address.scope == audio_scope::kGlobal;
    switch (part) {
      case kDevicePart:
        if (d->driver && global && address.selector == kHidden) *bytes = Bytes(int32_t(d->hidden ? 1 : 0));
        else if (d->driver && global && address.selector == (d->sink ? kPort : kInputPort)) *bytes = Bytes(d->port);
        else if (global && address.selector == kDeviceName) *bytes = StringBytes(d->description);
        else if (global && address.selector == kDeviceUid) *bytes = StringBytes(d->name);
        else if (global && address.selector == kStreams) *bytes = IdBytes({d->Id(kStreamPart)});
        else if (global && address.selector == kNominalSampleRate) *bytes = Bytes(double(d->rate));
        else if (address.scope == audio_scope::kOutput && address.selector == kControlList)
          *bytes = IdBytes({d->Id(kVolumePart), d->Id(kMutePart)});
        else return audio_status::kUnknownProperty;
        return 0;
      case kStreamPart:
        if (!global || address.selector != kStreamDirection) return audio_status::kUnknownProperty;
        *bytes = Bytes(uint32_t(d->sink ? 0 : 1));
        return 0;
      case kVolumePart:
        if (global && address.selector == kClass) *bytes = Bytes(audio_class::kVolumeControl);
        else if (global && address.selector == kScalarValue)
          *bytes = Bytes(float(double(pa_cvolume_avg(&d->volume)) / PA_VOLUME_NORM));
        else return audio_status::kUnknownProperty;
        return 0;
      case kMutePart:
        if (global && address.selector == kClass) *bytes = Bytes(audio_class::kMuteControl);
        else if (global && address.selector == kBooleanValue) *bytes = Bytes(uint32_t(d->mute ? 1 : 0));
        else return audio_status::kUnknownProperty;
        return 0;
    }
    return audio_status::kUnknownProperty;
  }

  // On the events queue.
  void Dispatch(int event, uint32_t index) {
    const int facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    std::vector<std::pair<AudioObjectId, uint32_t>> fired;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
      fired.emplace_back(kAudioSystemObjectId, kDefaultOutputDevice);
      fired.emplace_back(kAudioSystemObjectId, kDefaultInputDevice);
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK || facility == PA_SUBSCRIPTION_EVENT_SOURCE) {
      const bool sink = facility == PA_SUBSCRIPTION_EVENT_SINK;
      if (type == PA_SUBSCRIPTION_EVENT_CHANGE) {
        fired.emplace_back(MakeId(sink, index, kVolumePart), kScalarValue);
        fired.emplace_back(MakeId(sink, index, kMutePart), kBooleanValue);
      } else {
        fired.emplace_back(kAudioSystemObjectId, kDevices);
      }
    }
    for (const auto& [object, selector] : fired) {
      std::vector<std::shared_ptr<Listener>> matched;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [token, entry] : listeners_) {
          if (entry.object == object && entry.selector == selector) matched.push_back(entry.listener);
        }
      }
      for (const auto& l : matched) (*l)(object, AudioPropertyAddress{selector, audio_scope::kGlobal, 0});
    }
  }

  std::unique_ptr<PulseConnection> connection_;
  std::shared_ptr<SerialQueue> events_;
  std::unique_ptr<PulseDriverDevices> driver_;
  std::mutex mutex_;
  uint64_t next_token_ = 1;
  std::map<uint64_t, Entry> listeners_;
};

}  // namespace

std::shared_ptr<AudioHal> MakePulseAudioHal() {
  auto connection = PulseConnection::Connect("audio devices");
  if (!connection) return nullptr;
  auto hal = std::make_shared<PulseAudioHal>(std::move(connection));
  hal->Subscribe();
  hal->RemoveLeftovers();
  return hal;
}

}  // namespace platform
