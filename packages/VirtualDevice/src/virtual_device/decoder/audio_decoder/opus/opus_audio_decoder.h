// Opus over libopus: 16-bit or float interleaved output, one packet per call.
#pragma once

#include <cstdint>
#include <vector>

#include "virtual_device/decoder/audio_decoder/audio_decoder.h"

struct OpusDecoder;

namespace virtual_device {

class OpusAudioDecoder : public IAudioDecoder {
 public:
  // The longest Opus frame: 120 ms at 48 kHz.
  static constexpr int32_t kMaxFrameSize = 5760;
  // Failing calls between two "opus decode failed" lines.
  static constexpr int kFailureLogPeriod = 500;

  OpusAudioDecoder() = default;
  ~OpusAudioDecoder() override;

  std::string GetName() const override;
  void SetOutput(AudioOutputCallback output) override;
  std::vector<AudioFormatID> GetSupportedCodecs() const override;
  bool Init(const AudioFormat& format) override;
  bool Decode(const void* data, uint64_t size) override;
  bool IsAvaliable() override;

  OpusAudioDecoder(const OpusAudioDecoder&) = delete;
  OpusAudioDecoder& operator=(const OpusAudioDecoder&) = delete;

 private:
  AudioOutputCallback output_;
  OpusDecoder* decoder_ = nullptr;
  AudioFormat format_{};
  std::vector<uint8_t> pcm_;
  bool available_ = false;
};

}  // namespace virtual_device
