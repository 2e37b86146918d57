// PCM packets to signed 16-bit PCM (codec "pcm"): float samples are scaled
// by 32767 and clamped; 16-bit packets pass unchanged.
#pragma once

#include "AudioSource/encoder/i_audio_encoder.h"

namespace audiosource {

class RawEncoder : public IAudioEncoder {
 public:
  class Builder : public IAudioEncoder::IBuilder {
   public:
    std::string GetName() const override;
    std::vector<std::string> GetSupportedCodecs() const override;
    int32_t GetPriority() const override;
    std::unique_ptr<IAudioEncoder> Build(const std::string& codec, const PcmFormat& format) override;
  };

  RawEncoder() = default;
  explicit RawEncoder(const PcmFormat& format) : format_(format) {}

  std::string GetName() const override;
  void SetOutput(AudioOutputCallback output) override;
  bool Init(const std::string& codec, const PcmFormat& format) override;
  bool Encode(const uint8_t* data, uint32_t size) override;

 private:
  AudioOutputCallback output_;
  PcmFormat format_;
};

}  // namespace audiosource
