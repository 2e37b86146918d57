#include "platform/audio/simulated_audio_hal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/audio/audio_value_bytes.h"
#include "platform/command/system_root.h"

namespace platform {
namespace {

using namespace audio_selector;
using namespace audio_bytes;

constexpr uint32_t kVdsp = AudioFourCC("vdsp");
constexpr const char* kVdspDeviceUid = "ZentorAudioDevice_UID";
constexpr const char* kMicPortEnv = "PLATFORM_AUDIO_HAL_MIC_PORT";

// The UDP port the virtual microphone's 'mprt' publishes: the environment's
// port when it names one (1 to 65535), else 0 (none open).
int32_t MicPortFromEnv() {
  const char* text = std::getenv(kMicPortEnv);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  if (*end != '\0' || port < 1 || port > 65535) return 0;
  return static_cast<int32_t>(port);
}

// The display the driver makes for the legacy extended desktop.
std::unique_ptr<VirtualDisplay> MakeExtendDisplay() {
  auto configuration = DisplayConfiguration::Get();
  if (!configuration) return nullptr;
  VirtualDisplayDescriptor descriptor;
  descriptor.name = "ExtendDisplay";
  descriptor.vendor_id = 8183;
  descriptor.max_pixels_wide = 1920;
  descriptor.max_pixels_high = 1080;
  descriptor.width_mm = 1920 * 25.4 / 96;
  descriptor.height_mm = 1080 * 25.4 / 96;
  auto display = configuration->CreateVirtualDisplay(descriptor);
  if (display) {
    VirtualDisplaySettings settings;
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{1280, 720}, {1920, 1080}, {2520, 1080}, {2560, 1440}}) {
      settings.modes.push_back({w, h, 60.0});
    }
    display->ApplySettings(settings);
  }
  return display;
}

}  // namespace

SimulatedAudioHal::SimulatedAudioHal() {
  objects_.insert(kAudioSystemObjectId);
  DeviceSpec output;
  output.uid = "ZentorAudioDevice_UID";
  output.name = "ZENTOR-Audio";
  output.volume = 1.0f;
  output.driver_properties = true;
  DeviceSpec input;
  input.uid = "ZentorAudioDevice2_UID";
  input.name = "ZENTOR-Audio";
  input.stream_directions = {1};
  input.volume = 1.0f;
  input.int_properties = {{AudioFourCC("mprt"), MicPortFromEnv()}};
  input.writable_int_properties = {{AudioFourCC("hide"), 0}, {AudioFourCC("iclr"), 0}};
  driver_devices_["ZentorAudio.driver"] = {output, input};
}

SimulatedAudioHal::~SimulatedAudioHal() = default;

template <typename T>
void SimulatedAudioHal::PutLocked(AudioObjectId object, uint32_t selector, uint32_t scope, const T& value) {
  values_[Key{object, selector, scope}] = Bytes(value);
}

template <typename T>
std::optional<T> SimulatedAudioHal::GetLocked(AudioObjectId object, uint32_t selector, uint32_t scope) const {
  auto it = values_.find(Key{object, selector, scope});
  if (it == values_.end() || it->second.size() != sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, it->second.data(), sizeof(T));
  return value;
}

AudioObjectId SimulatedAudioHal::AddDevice(const DeviceSpec& spec) {
  AudioObjectId id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = AddDeviceLocked(spec);
  }
  Notify(kAudioSystemObjectId, {kDevices});
  return id;
}

AudioObjectId SimulatedAudioHal::AddDeviceLocked(const DeviceSpec& spec) {
  const uint32_t g = audio_scope::kGlobal;
  AudioObjectId id = next_id_++;
  Device device;
  device.uid = spec.uid;
  objects_.insert(id);
  values_[Key{id, kDeviceName, g}] = StringBytes(spec.name);
  values_[Key{id, kDeviceUid, g}] = StringBytes(spec.uid);
  std::vector<AudioObjectId> streams;
  for (uint32_t direction : spec.stream_directions) {
    AudioObjectId s = next_id_++;
    objects_.insert(s);
    PutLocked(s, kStreamDirection, g, direction);
    streams.push_back(s);
    device.owned.push_back(s);
  }
  values_[Key{id, kStreams, g}] = IdBytes(streams);
  std::vector<AudioObjectId> controls;
  if (spec.has_volume) {
    AudioObjectId c = next_id_++;
    objects_.insert(c);
    PutLocked(c, kClass, g, audio_class::kVolumeControl);
    PutLocked(c, kScalarValue, g, spec.volume);
    writable_.insert(Key{c, kScalarValue, g});
    controls.push_back(c);
  }
  if (spec.has_mute) {
    AudioObjectId c = next_id_++;
    objects_.insert(c);
    PutLocked(c, kClass, g, audio_class::kMuteControl);
    PutLocked(c, kBooleanValue, g, uint32_t(spec.mute ? 1 : 0));
    writable_.insert(Key{c, kBooleanValue, g});
    controls.push_back(c);
  }
  device.owned.insert(device.owned.end(), controls.begin(), controls.end());
  values_[Key{id, kControlList, audio_scope::kOutput}] = IdBytes(controls);
  PutLocked(id, kNominalSampleRate, g, spec.nominal_rate);
  writable_.insert(Key{id, kNominalSampleRate, g});
  if (spec.driver_properties) {
    PutLocked(id, kHidden, g, int32_t(0));
    PutLocked(id, kPort, g, int32_t(0));
    writable_.insert(Key{id, kHidden, g});
    writable_.insert(Key{id, kPort, g});
    if (spec.uid == kVdspDeviceUid) {
      PutLocked(id, kVdsp, g, int32_t(0));
      writable_.insert(Key{id, kVdsp, g});
    }
  }
  for (const auto& [selector, value] : spec.int_properties) PutLocked(id, selector, g, value);
  for (const auto& [selector, value] : spec.writable_int_properties) {
    PutLocked(id, selector, g, value);
    writable_.insert(Key{id, selector, g});
  }
  devices_[id] = std::move(device);
  device_order_.push_back(id);
  return id;
}

void SimulatedAudioHal::RemoveDevice(AudioObjectId device) {
  bool was_output = false;
  bool was_input = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!RemoveDeviceLocked(device, &was_output, &was_input)) return;
  }
  Notify(kAudioSystemObjectId, {kDevices});
  if (was_output) Notify(kAudioSystemObjectId, {kDefaultOutputDevice});
  if (was_input) Notify(kAudioSystemObjectId, {kDefaultInputDevice});
}

bool SimulatedAudioHal::RemoveDeviceLocked(AudioObjectId device, bool* was_default_output,
                                           bool* was_default_input) {
  auto it = devices_.find(device);
  if (it == devices_.end()) return false;
  std::vector<AudioObjectId> gone = it->second.owned;
  gone.push_back(device);
  restart_devices_.erase(device);
  for (AudioObjectId o : gone) {
    objects_.erase(o);
    for (auto v = values_.begin(); v != values_.end();) {
      v = std::get<0>(v->first) == o ? values_.erase(v) : std::next(v);
    }
    for (auto w = writable_.begin(); w != writable_.end();) {
      w = std::get<0>(*w) == o ? writable_.erase(w) : std::next(w);
    }
  }
  devices_.erase(it);
  device_order_.erase(std::remove(device_order_.begin(), device_order_.end(), device), device_order_.end());
  if (default_output_ == device) {
    default_output_ = device_order_.empty() ? 0 : device_order_.front();
    *was_default_output = true;
  }
  if (default_input_ == device) {
    default_input_ = device_order_.empty() ? 0 : device_order_.front();
    *was_default_input = true;
  }
  return true;
}

void SimulatedAudioHal::SetInt32Property(AudioObjectId object, uint32_t selector, int32_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  PutLocked(object, selector, audio_scope::kGlobal, value);
}

std::optional<int32_t> SimulatedAudioHal::Int32Property(AudioObjectId object, uint32_t selector) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked<int32_t>(object, selector, audio_scope::kGlobal);
}

void SimulatedAudioHal::SetDriverDevices(const std::string& bundle_name, std::vector<DeviceSpec> devices) {
  std::lock_guard<std::mutex> lock(mutex_);
  driver_devices_[bundle_name] = std::move(devices);
}

void SimulatedAudioHal::RestartDaemon() {
  const std::string folder = SystemPath("/Library/Audio/Plug-Ins/HAL/");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++restarts_;
    std::set<std::string> driver_uids;
    for (const auto& [bundle, specs] : driver_devices_) {
      for (const auto& spec : specs) driver_uids.insert(spec.uid);
    }
    std::vector<AudioObjectId> drop;
    for (AudioObjectId d : device_order_) {
      if (driver_uids.count(devices_.at(d).uid) || restart_devices_.count(d)) drop.push_back(d);
    }
    bool unused = false;
    for (AudioObjectId d : drop) RemoveDeviceLocked(d, &unused, &unused);
    restart_devices_.clear();
    AudioObjectId first_output = 0;
    AudioObjectId first_input = 0;
    for (const auto& [bundle, specs] : driver_devices_) {
      std::error_code ec;
      if (!std::filesystem::is_directory(folder + bundle, ec)) continue;
      for (const auto& spec : specs) {
        AudioObjectId id = AddDeviceLocked(spec);
        restart_devices_.insert(id);
        bool input = !spec.stream_directions.empty() && spec.stream_directions.front() == 1;
        AudioObjectId& first = input ? first_input : first_output;
        if (!first) first = id;
      }
    }
    if (first_output) default_output_ = first_output;
    if (first_input) default_input_ = first_input;
    // A restarted daemon starts every device at full volume.
    for (auto& [key, bytes] : values_) {
      if (std::get<1>(key) == kScalarValue && writable_.count(key)) bytes = Bytes(1.0f);
    }
  }
  Notify(kAudioSystemObjectId, {kDevices});
  Notify(kAudioSystemObjectId, {kDefaultOutputDevice});
  Notify(kAudioSystemObjectId, {kDefaultInputDevice});
}

int SimulatedAudioHal::RestartCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return restarts_;
}

AudioObjectId SimulatedAudioHal::DeviceByUid(const std::string& uid) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (AudioObjectId d : device_order_) {
    if (devices_.at(d).uid == uid) return d;
  }
  return 0;
}

void SimulatedAudioHal::SetDefaultOutputDevice(AudioObjectId device) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    default_output_ = device;
  }
  Notify(kAudioSystemObjectId, {kDefaultOutputDevice});
}

void SimulatedAudioHal::SetDefaultInputDevice(AudioObjectId device) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    default_input_ = device;
  }
  Notify(kAudioSystemObjectId, {kDefaultInputDevice});
}

void SimulatedAudioHal::FailRead(AudioObjectId object, uint32_t selector, ReadStep step, int32_t status) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_failures_[{object, selector, step}] = status;
}

void SimulatedAudioHal::FailWrite(AudioObjectId object, uint32_t selector, int32_t status, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (count == 0) {
    write_failures_.erase({object, selector});
  } else {
    write_failures_[{object, selector}] = WriteFailure{status, count};
  }
}

void SimulatedAudioHal::ClearFailures() {
  std::lock_guard<std::mutex> lock(mutex_);
  read_failures_.clear();
  write_failures_.clear();
}

std::vector<SimulatedAudioHal::Write> SimulatedAudioHal::Writes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

void SimulatedAudioHal::ClearWrites() {
  std::lock_guard<std::mutex> lock(mutex_);
  writes_.clear();
}

AudioObjectId SimulatedAudioHal::DefaultOutputDevice() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return default_output_;
}

AudioObjectId SimulatedAudioHal::DefaultInputDevice() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return default_input_;
}

std::vector<AudioObjectId> SimulatedAudioHal::Streams(AudioObjectId device) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<AudioObjectId> out;
  auto it = values_.find(Key{device, kStreams, audio_scope::kGlobal});
  if (it == values_.end()) return out;
  out.resize(it->second.size() / sizeof(AudioObjectId));
  if (!out.empty()) std::memcpy(out.data(), it->second.data(), it->second.size());
  return out;
}

AudioObjectId SimulatedAudioHal::VolumeControl(AudioObjectId device) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(device);
  if (it == devices_.end()) return 0;
  for (AudioObjectId o : it->second.owned) {
    if (GetLocked<uint32_t>(o, kClass, audio_scope::kGlobal) == audio_class::kVolumeControl) return o;
  }
  return 0;
}

AudioObjectId SimulatedAudioHal::MuteControl(AudioObjectId device) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(device);
  if (it == devices_.end()) return 0;
  for (AudioObjectId o : it->second.owned) {
    if (GetLocked<uint32_t>(o, kClass, audio_scope::kGlobal) == audio_class::kMuteControl) return o;
  }
  return 0;
}

float SimulatedAudioHal::Volume(AudioObjectId device) const {
  AudioObjectId c = VolumeControl(device);
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked<float>(c, kScalarValue, audio_scope::kGlobal).value_or(0.0f);
}

bool SimulatedAudioHal::Mute(AudioObjectId device) const {
  AudioObjectId c = MuteControl(device);
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked<uint32_t>(c, kBooleanValue, audio_scope::kGlobal).value_or(0) != 0;
}

std::optional<int32_t> SimulatedAudioHal::Hidden(AudioObjectId device) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked<int32_t>(device, kHidden, audio_scope::kGlobal);
}

std::optional<int32_t> SimulatedAudioHal::Port(AudioObjectId device) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked<int32_t>(device, kPort, audio_scope::kGlobal);
}

double SimulatedAudioHal::NominalRate(AudioObjectId device) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked<double>(device, kNominalSampleRate, audio_scope::kGlobal).value_or(0.0);
}

size_t SimulatedAudioHal::ListenerCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return listeners_.size();
}

int32_t SimulatedAudioHal::ReadLocked(AudioObjectId object, const AudioPropertyAddress& address,
                                      uint32_t qualifier_size, const void* qualifier,
                                      std::vector<uint8_t>* bytes) const {
  if (!objects_.count(object)) return audio_status::kBadObject;
  if (address.element != 0) return audio_status::kUnknownProperty;
  if (object == kAudioSystemObjectId && address.scope == audio_scope::kGlobal) {
    switch (address.selector) {
      case kDefaultOutputDevice:
        *bytes = Bytes(default_output_);
        return 0;
      case kDefaultInputDevice:
        *bytes = Bytes(default_input_);
        return 0;
      case kDevices:
        *bytes = IdBytes(device_order_);
        return 0;
      case kTranslateUidToDevice: {
        if (!qualifier && qualifier_size) return audio_status::kBadPropertySize;
        std::string uid(static_cast<const char*>(qualifier), qualifier_size);
        AudioObjectId found = 0;
        for (AudioObjectId d : device_order_) {
          if (devices_.at(d).uid == uid) {
            found = d;
            break;
          }
        }
        *bytes = Bytes(found);
        return 0;
      }
      default:
        return audio_status::kUnknownProperty;
    }
  }
  auto it = values_.find(Key{object, address.selector, address.scope});
  if (it == values_.end()) return audio_status::kUnknownProperty;
  *bytes = it->second;
  return 0;
}

int32_t SimulatedAudioHal::GetPropertyDataSize(AudioObjectId object, const AudioPropertyAddress& address,
                                               uint32_t qualifier_size, const void* qualifier, uint32_t* size) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto f = read_failures_.find({object, address.selector, ReadStep::kSize});
  if (f != read_failures_.end()) return f->second;
  std::vector<uint8_t> bytes;
  int32_t status = ReadLocked(object, address, qualifier_size, qualifier, &bytes);
  if (status == 0 && size) *size = uint32_t(bytes.size());
  return status;
}

int32_t SimulatedAudioHal::GetPropertyData(AudioObjectId object, const AudioPropertyAddress& address,
                                           uint32_t qualifier_size, const void* qualifier, uint32_t* size,
                                           void* data) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto f = read_failures_.find({object, address.selector, ReadStep::kData});
  if (f != read_failures_.end()) return f->second;
  if (!size || !data) return audio_status::kBadPropertySize;
  std::vector<uint8_t> bytes;
  int32_t status = ReadLocked(object, address, qualifier_size, qualifier, &bytes);
  if (status != 0) return status;
  if (address.selector == kDeviceName || address.selector == kDeviceUid) {
    // A C string is cut to the buffer and stays terminated.
    if (*size == 0) return audio_status::kBadPropertySize;
    uint32_t n = std::min<uint32_t>(*size, uint32_t(bytes.size()));
    std::memcpy(data, bytes.data(), n);
    static_cast<char*>(data)[n - 1] = '\0';
    *size = n;
    return 0;
  }
  bool is_list = address.selector == kDevices || address.selector == kStreams || address.selector == kControlList;
  if (is_list) {
    // As many whole ids as fit.
    uint32_t n = std::min<uint32_t>(*size / sizeof(AudioObjectId) * sizeof(AudioObjectId), uint32_t(bytes.size()));
    if (n) std::memcpy(data, bytes.data(), n);
    *size = n;
    return 0;
  }
  if (*size < bytes.size()) return audio_status::kBadPropertySize;
  std::memcpy(data, bytes.data(), bytes.size());
  *size = uint32_t(bytes.size());
  return 0;
}

int32_t SimulatedAudioHal::SetPropertyData(AudioObjectId object, const AudioPropertyAddress& address,
                                           uint32_t qualifier_size, const void* qualifier, uint32_t size,
                                           const void* data) {
  int32_t status = 0;
  bool changed = false;
  int extend_change = 0;
  std::unique_ptr<VirtualDisplay> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Write w;
    w.object = object;
    w.address = address;
    if (data && size) w.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    auto f = write_failures_.find({object, address.selector});
    if (f != write_failures_.end()) {
      status = f->second.status;
      if (f->second.remaining > 0 && --f->second.remaining == 0) write_failures_.erase(f);
    } else if (!objects_.count(object)) {
      status = audio_status::kBadObject;
    } else if (address.element != 0) {
      status = audio_status::kUnknownProperty;
    } else if (object == kAudioSystemObjectId &&
               (address.selector == kDefaultOutputDevice || address.selector == kDefaultInputDevice) &&
               address.scope == audio_scope::kGlobal) {
      AudioObjectId& target = address.selector == kDefaultOutputDevice ? default_output_ : default_input_;
      AudioObjectId device = 0;
      if (size != sizeof(device) || !data) {
        status = audio_status::kBadPropertySize;
      } else {
        std::memcpy(&device, data, sizeof(device));
        if (!devices_.count(device)) {
          status = audio_status::kIllegalOperation;
        } else {
          changed = target != device;
          target = device;
        }
      }
    } else {
      Key key{object, address.selector, address.scope};
      auto it = values_.find(key);
      if (it == values_.end()) {
        status = audio_status::kUnknownProperty;
      } else if (!writable_.count(key)) {
        status = audio_status::kIllegalOperation;
      } else if (!data || size != it->second.size()) {
        status = audio_status::kBadPropertySize;
      } else {
        changed = std::memcmp(it->second.data(), data, size) != 0;
        std::memcpy(it->second.data(), data, size);
      }
    }
    if (status == 0 && address.selector == kVdsp && size == sizeof(int32_t)) {
      int32_t value = 0;
      std::memcpy(&value, data, sizeof(value));
      if (value > 0 && !extend_display_) {
        extend_change = 1;
      } else if (value == -1 && extend_display_) {
        extend_change = -1;
        gone = std::move(extend_display_);
      }
    }
    w.status = status;
    writes_.push_back(std::move(w));
  }
  // The display list is told outside the lock.
  if (extend_change > 0) {
    auto display = MakeExtendDisplay();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!extend_display_) extend_display_ = std::move(display);
  }
  gone.reset();
  if (changed) Notify(object, address);
  return status;
}

uint64_t SimulatedAudioHal::AddPropertyListener(AudioObjectId object, const AudioPropertyAddress& address,
                                                Listener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  uint64_t token = next_token_++;
  listeners_[token] = ListenerEntry{object, address, std::make_shared<Listener>(std::move(listener))};
  return token;
}

void SimulatedAudioHal::RemovePropertyListener(uint64_t token) {
  std::lock_guard<std::mutex> lock(mutex_);
  listeners_.erase(token);
}

void SimulatedAudioHal::Notify(AudioObjectId object, const AudioPropertyAddress& address) {
  std::vector<std::shared_ptr<Listener>> matched;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [token, entry] : listeners_) {
      if (entry.object == object && entry.address.selector == address.selector) matched.push_back(entry.listener);
    }
  }
  for (const auto& l : matched) (*l)(object, address);
}

}  // namespace platform
