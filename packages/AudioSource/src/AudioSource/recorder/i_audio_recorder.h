// A recorder delivers PCM packets in its GetPcmFormat to its output callback,
// on a thread or queue of its own, while started.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AudioSource/device/i_audio_device_control_policy.h"
#include "AudioSource/pcm_format.h"

namespace audiosource {

class IAudioRecorder {
 public:
  class IBuilder {
   public:
    virtual ~IBuilder() = default;
    virtual std::string GetName() const = 0;
    virtual int32_t GetPriority() const = 0;
    // Constructs the recorder and calls its Init; none when Init fails.
    virtual std::unique_ptr<IAudioRecorder> Build() = 0;
  };

  virtual ~IAudioRecorder() = default;
  virtual std::string GetName() const = 0;
  virtual void SetOutput(AudioOutputCallback output) = 0;
  virtual void SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> policy) = 0;
  virtual bool Init() = 0;
  virtual PcmFormat GetPcmFormat() const = 0;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
};

}  // namespace audiosource
