// The suite's virtual audio driver on a PulseAudio server. Its input device
// ("ZentorAudioDevice2_UID", "ZENTOR-Audio") is a pipe source fed from a
// UDP socket on 127.0.0.1 (the port read from 'mprt'): float32 48 kHz stereo
// datagrams come out of the source. Its output device
// ("ZentorAudioDevice_UID", "ZENTOR-Audio") is a null sink whose monitor is
// recorded and sent as float32 48 kHz stereo datagrams to 127.0.0.1 at the
// port written to 'port', while a stream plays into the sink. A device exists while it is in use: Use(uid, true)
// loads its module, Use(uid, false) and the destructor unload it. Modules
// carry this process's id in their arguments; those of a process that is
// gone are unloaded before a load. A hidden device ('hide' 1, the state
// after a load) is never made the default; loading it leaves the server's
// default as it was. Call under no PulseLock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/audio_hal.h"

namespace platform {

class PulseConnection;

class PulseDriverDevices {
 public:
  static constexpr const char* kOutputUid = "ZentorAudioDevice_UID";
  static constexpr const char* kInputUid = "ZentorAudioDevice2_UID";
  // Both devices' name in the sound settings: the one the BYOM page tells
  // the user to pick for microphone and speaker.
  static constexpr const char* kDeviceName = "ZENTOR-Audio";
  static bool IsDriverUid(const std::string& uid);

  explicit PulseDriverDevices(PulseConnection* connection);
  ~PulseDriverDevices();
  PulseDriverDevices(const PulseDriverDevices&) = delete;
  PulseDriverDevices& operator=(const PulseDriverDevices&) = delete;

  // Loads (in_use) or unloads the device's module; a status of audio_hal.h.
  int32_t Use(const std::string& uid, bool in_use);
  // The device is loaded by this object.
  bool Loaded(const std::string& uid) const;
  bool Hidden(const std::string& uid) const;
  void SetHidden(const std::string& uid, bool hidden);
  // Input: the UDP port taking samples ('mprt'). Output: the port written.
  int32_t Port(const std::string& uid) const;
  // Output: starts (port > 0) or stops sending the monitor to the port.
  int32_t SetOutputPort(const std::string& uid, int32_t port);
  // Input: drops the samples queued for the source.
  int32_t Clear(const std::string& uid);
  // Unloads the driver modules of processes that are gone; their count.
  int RemoveLeftovers();

  struct Device;  // one loaded device

 private:
  int32_t Load(const std::string& uid);
  void Unload(Device& device);

  PulseConnection* connection_;
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Device>> devices_;
};

}  // namespace platform
