// Writes the PCM packets to "./out.pcm" as they come and delivers nothing.
#pragma once

#include <fstream>

#include "AudioSource/encoder/i_audio_encoder.h"

namespace audiosource {

class FileSaver : public IAudioEncoder {
 public:
  class Builder : public IAudioEncoder::IBuilder {
   public:
    std::string GetName() const override;
    std::vector<std::string> GetSupportedCodecs() const override;
    int32_t GetPriority() const override;
    std::unique_ptr<IAudioEncoder> Build(const std::string& codec, const PcmFormat& format) override;
  };

  std::string GetName() const override;
  void SetOutput(AudioOutputCallback output) override;
  bool Init(const std::string& codec, const PcmFormat& format) override;
  bool Encode(const uint8_t* data, uint32_t size) override;

 private:
  AudioOutputCallback output_;
  std::ofstream file_;
};

}  // namespace audiosource
