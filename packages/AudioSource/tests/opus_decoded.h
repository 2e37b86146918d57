// Decodes each Opus packet of an audio source as it comes (48 kHz stereo,
// 20 ms packets) and keeps the left channel.
#pragma once

#include <opus/opus.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "AudioSource/pcm_format.h"

namespace audiotest {

class OpusDecoded {
 public:
  OpusDecoded() {
    int error = 0;
    decoder_ = opus_decoder_create(48000, 2, &error);
  }
  ~OpusDecoded() {
    if (decoder_) opus_decoder_destroy(decoder_);
  }
  OpusDecoded(const OpusDecoded&) = delete;
  OpusDecoded& operator=(const OpusDecoded&) = delete;

  audiosource::AudioOutputCallback Output() {
    return [this](const uint8_t* d, uint32_t n) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (n == 0 || n > 1024) ++bad_size_;
      std::vector<float> pcm(960 * 2);
      const int frames = decoder_ ? opus_decode_float(decoder_, d, int32_t(n), pcm.data(), 960, 0) : -1;
      if (frames != 960) {
        ++bad_decode_;
        return;
      }
      for (int i = 0; i < frames; ++i) left_.push_back(pcm[size_t(2 * i)]);
    };
  }
  std::vector<float> Left() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return left_;
  }
  size_t Packets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return left_.size() / 960;
  }
  // Packets of 0 or more than 1024 bytes.
  int bad_size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bad_size_;
  }
  // Packets that did not decode to 960 frames.
  int bad_decode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bad_decode_;
  }

 private:
  mutable std::mutex mutex_;
  OpusDecoder* decoder_ = nullptr;
  std::vector<float> left_;
  int bad_size_ = 0;
  int bad_decode_ = 0;
};

}  // namespace audiotest
