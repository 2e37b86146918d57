// An encoder takes one PCM packet per Encode and passes what it produces to
// its output callback synchronously.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AudioSource/pcm_format.h"

namespace audiosource {

class IAudioEncoder {
 public:
  class IBuilder {
   public:
    virtual ~IBuilder() = default;
    virtual std::string GetName() const = 0;
    virtual std::vector<std::string> GetSupportedCodecs() const = 0;
    virtual int32_t GetPriority() const = 0;
    // None when the encoder refuses the codec or the format.
    virtual std::unique_ptr<IAudioEncoder> Build(const std::string& codec, const PcmFormat& format) = 0;
  };

  virtual ~IAudioEncoder() = default;
  virtual std::string GetName() const = 0;
  virtual void SetOutput(AudioOutputCallback output) = 0;
  virtual bool Init(const std::string& codec, const PcmFormat& format) = 0;
  virtual bool Encode(const uint8_t* data, uint32_t size) = 0;
};

}  // namespace audiosource
