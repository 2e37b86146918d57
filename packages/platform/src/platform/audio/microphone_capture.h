// Capture from a microphone: list the capture devices, open one (or the
// default) for 48 kHz mono s16 with a data and a notification callback, start,
// stop, close. Back ends (kind "MICROPHONE"): "PORTAUDIO" where a capture
// device exists; "SIMULATED", whose devices tests set up through
// SimulatedMicrophones; "PCM_FILE", forced by
// PLATFORM_USE_PCM_FILE_MICROPHONE=1: one default microphone playing the raw
// 48 kHz s16 file named by PLATFORM_MICROPHONE_PCM_FILE in a loop at the real
// pace. Results are 0 for success, else a negative error code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr uint32_t kMicrophoneSampleRate = 48000;

// What the back ends need in the process environment, set once at process
// start before any other thread runs (glibc's setenv is not safe against a
// getenv on another thread; nothing here writes the environment later):
// JACK_NO_START_SERVER=1, so that probing JACK starts no server, unless the
// variable is set already. Programs that capture call it first thing.
void PrepareMicrophoneEnvironment();

// Error results of the operations.
inline constexpr int kMicrophoneError = -1;
inline constexpr int kMicrophoneInvalidOperation = -2;
inline constexpr int kMicrophoneNoDevice = -3;

struct MicrophoneDeviceInfo {
  std::string name;
  bool is_default = false;
  uint32_t native_format_count = 0;
  std::string id;
};

enum class MicrophoneNotification { kStarted, kStopped };

// Numbered as the capture library's device states.
enum class MicrophoneState { kStopped = 1, kStarted = 2, kStarting = 3, kStopping = 4 };

// An opened capture device. Data arrive on an audio thread of the device;
// started and stopped notifications after Start and Stop succeeded (a Stop of a
// stopped device succeeds without one). The destructor stops without a
// notification and closes; no callback runs after it returned.
class MicrophoneStream {
 public:
  virtual ~MicrophoneStream() = default;
  virtual std::string Name() const = 0;
  virtual MicrophoneState State() const = 0;
  virtual int Start() = 0;
  virtual int Stop() = 0;
};

class MicrophoneCapture {
 public:
  using DataCallback = std::function<void(const int16_t* samples, uint32_t frames)>;
  using NotificationCallback = std::function<void(MicrophoneNotification)>;

  virtual ~MicrophoneCapture() = default;
  virtual std::string Name() const = 0;
  // The capture devices in the system's order.
  virtual int ListDevices(std::vector<MicrophoneDeviceInfo>* devices) = 0;
  // id null: the default device. The callbacks must outlive the stream.
  virtual int Open(const std::string* id, DataCallback data, NotificationCallback notification,
                   std::unique_ptr<MicrophoneStream>* stream) = 0;

  // The process-wide back end, chosen on first use.
  static std::shared_ptr<MicrophoneCapture> Get();
  // Replaces it (null: choose again); returns the old one.
  static std::shared_ptr<MicrophoneCapture> Set(std::shared_ptr<MicrophoneCapture> capture);
  // The back end of that name ("PORTAUDIO", "SIMULATED", "PCM_FILE"), or null.
  static std::shared_ptr<MicrophoneCapture> Make(const std::string& name);
};

// What one simulated microphone plays, in blocks on an audio thread of its
// own: the file (raw 48 kHz s16 little-endian mono) when named, else the
// samples, else silence; in a loop, or once and silence after it.
struct SimulatedMicrophone {
  std::string name;
  bool is_default = false;
  std::vector<int16_t> samples;
  std::string pcm_file;
  bool loop = true;
  uint32_t native_format_count = 1;
};

// The devices of the "SIMULATED" back end, process-wide. Ids are "sim-mic-<n>"
// with n the position in the list.
class SimulatedMicrophones {
 public:
  enum class Operation { kList, kOpen, kStart, kStop };

  static void Set(std::vector<SimulatedMicrophone> devices);
  // No devices, no failures, real pace, blocks of 480 frames.
  static void Reset();
  // Playing speed: 1 is the real pace, 4 four times faster.
  static void SetSpeed(double speed);
  static void SetBlockFrames(uint32_t frames);
  // Makes every later call of the operation fail with the code (0: succeed).
  static void SetFailure(Operation operation, int code);

  // Names of the devices opened so far, in order.
  static std::vector<std::string> OpenedNames();
  // Name of the device currently started, or empty.
  static std::string StartedName();
  // Frames delivered to data callbacks so far.
  static uint64_t DeliveredFrames();
};

}  // namespace platform
