// PCM packets to Opus packets (codec "opus"), 128 kbit/s variable bitrate.
#pragma once

#include <memory>

#include "AudioSource/encoder/i_audio_encoder.h"

struct OpusEncoder;

namespace audiosource {

class OpusEncoder : public IAudioEncoder {
 public:
  class Builder : public IAudioEncoder::IBuilder {
   public:
    std::string GetName() const override;
    std::vector<std::string> GetSupportedCodecs() const override;
    int32_t GetPriority() const override;
    std::unique_ptr<IAudioEncoder> Build(const std::string& codec, const PcmFormat& format) override;
  };

  static constexpr uint32_t kMaxPacketSize = 1024;

  OpusEncoder() = default;
  ~OpusEncoder() override;
  OpusEncoder(const OpusEncoder&) = delete;
  OpusEncoder& operator=(const OpusEncoder&) = delete;

  std::string GetName() const override;
  void SetOutput(AudioOutputCallback output) override;
  bool Init(const std::string& codec, const PcmFormat& format) override;
  bool Encode(const uint8_t* data, uint32_t size) override;

 private:
  AudioOutputCallback output_;
  PcmFormat format_;
  ::OpusEncoder* encoder_ = nullptr;
  uint8_t packet_[kMaxPacketSize];
};

}  // namespace audiosource
