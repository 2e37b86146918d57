// The audio HAL held in memory: tests add and remove devices, make reads or
// writes of a property fail, and inspect every write.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/audio_hal.h"
#include "platform/display_configuration.h"

namespace platform {

class SimulatedAudioHal : public AudioHal {
 public:
  struct DeviceSpec {
    std::string uid;
    std::string name;
    // One stream per entry: 0 output, 1 input.
    std::vector<uint32_t> stream_directions{0};
    bool has_volume = true;
    float volume = 0.5f;
    bool has_mute = true;
    bool mute = false;
    double nominal_rate = 44100.0;
    // The virtual driver's custom properties 'hide' and 'port'; on
    // "ZentorAudioDevice_UID" also 'vdsp': a positive process id written
    // there adds the driver's extended display ("ExtendDisplay", vendor
    // 8183) to the display list, -1 removes it.
    bool driver_properties = false;
    // Further int32 properties (global scope): read-only and writable ones.
    std::map<uint32_t, int32_t> int_properties;
    std::map<uint32_t, int32_t> writable_int_properties;
  };
  struct Write {
    AudioObjectId object = 0;
    AudioPropertyAddress address;
    std::vector<uint8_t> data;
    int32_t status = 0;
  };
  enum class ReadStep { kSize, kData };

  SimulatedAudioHal();
  ~SimulatedAudioHal() override;

  AudioObjectId AddDevice(const DeviceSpec& spec);
  // Sets an int32 property of an object (not logged as a write, no notice).
  void SetInt32Property(AudioObjectId object, uint32_t selector, int32_t value);
  std::optional<int32_t> Int32Property(AudioObjectId object, uint32_t selector) const;

  // The devices each driver bundle (by file name) brings when the simulated
  // audio daemon restarts. Default: "ZentorAudio.driver" with the output
  // "ZentorAudioDevice_UID" and the input "ZentorAudioDevice2_UID" ('mprt'
  // readable, 'hide' and 'iclr' writable). 'mprt' holds the port that
  // PLATFORM_AUDIO_HAL_MIC_PORT names when the HAL is made, else 0.
  void SetDriverDevices(const std::string& bundle_name, std::vector<DeviceSpec> devices);
  // The audio daemon restarts: the driver devices go, those of every bundle
  // in the system root's "/Library/Audio/Plug-Ins/HAL/" come back, the first
  // output and input of them become the defaults with their volumes reset;
  // then 'dev#', 'dOut' and 'dIn ' listeners hear of it.
  void RestartDaemon();
  int RestartCount() const;
  // The device with the UID, 0 when none.
  AudioObjectId DeviceByUid(const std::string& uid) const;
  void RemoveDevice(AudioObjectId device);
  // Not logged as a write; notifies listeners of 'dOut'.
  void SetDefaultOutputDevice(AudioObjectId device);
  // Not logged as a write; notifies listeners of 'dIn '.
  void SetDefaultInputDevice(AudioObjectId device);
  // Reads of the selector on the object fail at that step with the status.
  void FailRead(AudioObjectId object, uint32_t selector, ReadStep step,
                int32_t status = audio_status::kUnspecified);
  // The next count writes fail (-1: every write).
  void FailWrite(AudioObjectId object, uint32_t selector, int32_t status = audio_status::kUnspecified,
                 int count = -1);
  void ClearFailures();

  std::vector<Write> Writes() const;
  void ClearWrites();

  AudioObjectId DefaultOutputDevice() const;
  AudioObjectId DefaultInputDevice() const;
  std::vector<AudioObjectId> Streams(AudioObjectId device) const;
  AudioObjectId VolumeControl(AudioObjectId device) const;  // 0 when none
  AudioObjectId MuteControl(AudioObjectId device) const;
  float Volume(AudioObjectId device) const;
  bool Mute(AudioObjectId device) const;
  std::optional<int32_t> Hidden(AudioObjectId device) const;
  std::optional<int32_t> Port(AudioObjectId device) const;
  double NominalRate(AudioObjectId device) const;
  size_t ListenerCount() const;

  int32_t GetPropertyDataSize(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                              const void* qualifier, uint32_t* size) override;
  int32_t GetPropertyData(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                          const void* qualifier, uint32_t* size, void* data) override;
  int32_t SetPropertyData(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                          const void* qualifier, uint32_t size, const void* data) override;
  uint64_t AddPropertyListener(AudioObjectId object, const AudioPropertyAddress& address, Listener listener) override;
  void RemovePropertyListener(uint64_t token) override;

 private:
  using Key = std::tuple<AudioObjectId, uint32_t, uint32_t>;  // object, selector, scope
  struct Device {
    std::string uid;
    std::vector<AudioObjectId> owned;  // streams and controls
  };
  struct ListenerEntry {
    AudioObjectId object;
    AudioPropertyAddress address;
    std::shared_ptr<Listener> listener;
  };

  // Under the lock: the property's current bytes, or a status.
  int32_t ReadLocked(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                     const void* qualifier, std::vector<uint8_t>* bytes) const;
  void Notify(AudioObjectId object, const AudioPropertyAddress& address);
  AudioObjectId AddDeviceLocked(const DeviceSpec& spec);
  // False when there is no such device.
  bool RemoveDeviceLocked(AudioObjectId device, bool* was_default_output, bool* was_default_input);
  template <typename T>
  void PutLocked(AudioObjectId object, uint32_t selector, uint32_t scope, const T& value);
  template <typename T>
  std::optional<T> GetLocked(AudioObjectId object, uint32_t selector, uint32_t scope) const;

  mutable std::mutex mutex_;
  AudioObjectId next_id_ = 100;
  AudioObjectId default_output_ = 0;
  AudioObjectId default_input_ = 0;
  std::vector<AudioObjectId> device_order_;
  std::map<AudioObjectId, Device> devices_;
  std::set<AudioObjectId> objects_;
  std::map<Key, std::vector<uint8_t>> values_;
  std::set<Key> writable_;
  std::map<std::tuple<AudioObjectId, uint32_t, ReadStep>, int32_t> read_failures_;
  struct WriteFailure {
    int32_t status;
    int remaining;  // -1: no end
  };
  std::map<std::pair<AudioObjectId, uint32_t>, WriteFailure> write_failures_;
  std::vector<Write> writes_;
  uint64_t next_token_ = 1;
  std::map<uint64_t, ListenerEntry> listeners_;
  std::map<std::string, std::vector<DeviceSpec>> driver_devices_;
  int restarts_ = 0;
  std::set<AudioObjectId> restart_devices_;  // added by restarts
  // The driver's extended display while 'vdsp' holds a process id.
  std::unique_ptr<VirtualDisplay> extend_display_;
};

}  // namespace platform
