#pragma once

#include <cstdint>

#include "AudioSource/pcm_format.h"

namespace audiosource {

class IAudioSource {
 public:
  virtual ~IAudioSource() = default;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual void SetOutput(AudioOutputCallback output) = 0;
  virtual uint32_t GetSampleRate() const = 0;
  virtual uint32_t GetChannels() const = 0;
  virtual uint32_t GetSamplesPerPacket() const = 0;
};

}  // namespace audiosource
