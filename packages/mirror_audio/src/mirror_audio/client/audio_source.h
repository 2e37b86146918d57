// The encoded-audio source of the mirror-audio client and the factory that
// makes one per codec; the SDK supplies both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexa {
namespace audio {

// Passed on to the receiver as "displayMode"; the client gives it no meaning.
enum class Mode : int32_t {
  kMode0 = 0,
  kMode1 = 1,
};

class IAudioSource {
 public:
  virtual ~IAudioSource() = default;
  // Called with each encoded packet, on the source's own thread.
  virtual void SetOutput(std::function<void(const uint8_t* data, uint32_t size)> output) = 0;
  virtual uint32_t GetSampleRate() = 0;
  virtual uint32_t GetChannelCount() = 0;
  // Samples per channel in one packet.
  virtual uint32_t GetSampleCountPerPacket() = 0;
  virtual void Start() = 0;
  // No output call runs or follows once Stop has returned.
  virtual void Stop() = 0;
};

class IAudioSourceFactory {
 public:
  virtual ~IAudioSourceFactory() = default;
  virtual std::vector<std::string> GetSupportedCodecs() = 0;
  // Null when the codec cannot be served.
  virtual std::shared_ptr<IAudioSource> CreateAudioSource(const std::string& codec) = 0;
};

}  // namespace audio
}  // namespace vexa
