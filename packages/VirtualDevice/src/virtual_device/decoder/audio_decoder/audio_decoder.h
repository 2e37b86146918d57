// The audio format shared along the virtual microphone's chain, and the
// decoder interface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace virtual_device {

enum AudioFormatID : int32_t {
  kPcm = 0,
  kOpus = 1,
};

// Values are libavutil's sample-format numbers.
enum AudioFormatType : int32_t {
  kS16 = 1,
  kS32 = 2,
  kFlt = 3,
};

template <typename E>
constexpr typename std::underlying_type<E>::type as_integer(E value) {
  return static_cast<typename std::underlying_type<E>::type>(value);
}

struct AudioFormat {
  int32_t sampleRate = 48000;
  AudioFormatID formatId = kOpus;
  AudioFormatType formatType = kS16;
  int32_t bitDepth = 16;
  int32_t channels = 2;
  int32_t frameSize = 960;
};

// Receives PCM bytes, valid only during the call.
using AudioOutputCallback = std::function<void(const void* data, uint64_t size, const AudioFormat& format)>;

class IAudioDecoder {
 public:
  virtual ~IAudioDecoder() = default;

  virtual std::string GetName() const = 0;
  virtual void SetOutput(AudioOutputCallback output) = 0;
  virtual std::vector<AudioFormatID> GetSupportedCodecs() const = 0;
  virtual bool Init(const AudioFormat& format) = 0;
  virtual bool Decode(const void* data, uint64_t size) = 0;
  virtual bool IsAvaliable() = 0;
};

}  // namespace virtual_device
