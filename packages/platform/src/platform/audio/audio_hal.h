// Property access to the computer's audio objects, in place of the CoreAudio
// HAL: the system object, devices, their streams and controls, each with an
// object id (never 0) and properties addressed by (selector, scope, element).
// Data formats per selector:
//   system object 'dOut' and 'dIn ' u32 device id; 'dev#' u32 array; 'uidd' qualifier
//   the UID as UTF-8 bytes, data u32 (0 when no device has the UID)
//   device 'name' C string (cut to the caller's buffer, always terminated);
//   'uid ' C string; 'stm#' u32 stream ids; 'ctrl' u32 control ids;
//   'nsrt' float64; the virtual driver's 'hide' and 'port' int32
//   stream 'sdir' u32 (0 output, 1 input); control 'clas' u32 class id,
//   'lcsv' float32 (volume control), 'bcvl' u32 (mute control)
// Listeners run on the writing thread after a value changed, outside any lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

using AudioObjectId = uint32_t;

constexpr uint32_t AudioFourCC(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint32_t(uint8_t(s[3]));
}

constexpr AudioObjectId kAudioSystemObjectId = 1;

namespace audio_selector {
constexpr uint32_t kDefaultOutputDevice = AudioFourCC("dOut");
constexpr uint32_t kDefaultInputDevice = AudioFourCC("dIn ");
constexpr uint32_t kTranslateUidToDevice = AudioFourCC("uidd");
constexpr uint32_t kDevices = AudioFourCC("dev#");
constexpr uint32_t kDeviceName = AudioFourCC("name");
constexpr uint32_t kDeviceUid = AudioFourCC("uid ");
constexpr uint32_t kStreams = AudioFourCC("stm#");
constexpr uint32_t kStreamDirection = AudioFourCC("sdir");
constexpr uint32_t kControlList = AudioFourCC("ctrl");
constexpr uint32_t kClass = AudioFourCC("clas");
constexpr uint32_t kScalarValue = AudioFourCC("lcsv");
constexpr uint32_t kBooleanValue = AudioFourCC("bcvl");
constexpr uint32_t kNominalSampleRate = AudioFourCC("nsrt");
constexpr uint32_t kHidden = AudioFourCC("hide");
constexpr uint32_t kPort = AudioFourCC("port");
}  // namespace audio_selector

namespace audio_class {
constexpr uint32_t kVolumeControl = AudioFourCC("vlme");
constexpr uint32_t kMuteControl = AudioFourCC("mute");
}  // namespace audio_class

namespace audio_scope {
constexpr uint32_t kGlobal = AudioFourCC("glob");
constexpr uint32_t kOutput = AudioFourCC("outp");
constexpr uint32_t kInput = AudioFourCC("inpt");
}  // namespace audio_scope

// Status codes; 0 is success.
namespace audio_status {
constexpr int32_t kOk = 0;
constexpr int32_t kUnknownProperty = int32_t(AudioFourCC("who?"));
constexpr int32_t kBadObject = int32_t(AudioFourCC("!obj"));
constexpr int32_t kBadPropertySize = int32_t(AudioFourCC("!siz"));
constexpr int32_t kIllegalOperation = int32_t(AudioFourCC("nope"));
constexpr int32_t kUnspecified = int32_t(AudioFourCC("what"));
}  // namespace audio_status

struct AudioPropertyAddress {
  uint32_t selector = 0;
  uint32_t scope = audio_scope::kGlobal;
  uint32_t element = 0;
};

class AudioHal {
 public:
  using Listener = std::function<void(AudioObjectId object, const AudioPropertyAddress& address)>;

  virtual ~AudioHal() = default;
  virtual int32_t GetPropertyDataSize(AudioObjectId object, const AudioPropertyAddress& address,
                                      uint32_t qualifier_size, const void* qualifier, uint32_t* size) = 0;
  // *size: the buffer's size in, the bytes written out.
  virtual int32_t GetPropertyData(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                                  const void* qualifier, uint32_t* size, void* data) = 0;
  virtual int32_t SetPropertyData(AudioObjectId object, const AudioPropertyAddress& address, uint32_t qualifier_size,
                                  const void* qualifier, uint32_t size, const void* data) = 0;
  // Returns a token for RemovePropertyListener (never 0).
  virtual uint64_t AddPropertyListener(AudioObjectId object, const AudioPropertyAddress& address,
                                       Listener listener) = 0;
  virtual void RemovePropertyListener(uint64_t token) = 0;
  // The virtual driver's device with the UID is in use (true) or no longer
  // (false). Where the driver's devices always exist this does nothing; a
  // back end that makes them on demand makes or removes the device.
  virtual int32_t UseDriverDevice(const std::string& uid, bool in_use) {
    (void)uid;
    (void)in_use;
    return audio_status::kOk;
  }
};

// The process's audio HAL: the override of the innermost ScopedAudioHal, else
// the back end chosen on first use (kind "AUDIO_HAL": "PULSEAUDIO" when a
// server answers, else "SIMULATED").
std::shared_ptr<AudioHal> CurrentAudioHal();
// A new back end of that name, or null (e.g. no PulseAudio server).
std::shared_ptr<AudioHal> MakeAudioHal(const std::string& name);

class ScopedAudioHal {
 public:
  explicit ScopedAudioHal(std::shared_ptr<AudioHal> hal);
  ~ScopedAudioHal();
  ScopedAudioHal(const ScopedAudioHal&) = delete;
  ScopedAudioHal& operator=(const ScopedAudioHal&) = delete;

 private:
  std::shared_ptr<AudioHal> previous_;
};

}  // namespace platform
