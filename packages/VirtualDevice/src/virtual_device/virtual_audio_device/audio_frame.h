// One block of PCM with its time and format, as the virtual microphone hands
// it to its listener.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "virtual_device/decoder/audio_decoder/audio_decoder.h"

namespace virtual_device {

class IAudioFrame {
 public:
  // Zero-filled bytes that the producer fills after construction.
  IAudioFrame(uint64_t size, std::chrono::steady_clock::time_point time, const AudioFormat& format)
      : data_(size), time_(time), format_(format) {}
  virtual ~IAudioFrame() = default;

  uint8_t* GetData() { return data_.data(); }
  const uint8_t* GetData() const { return data_.data(); }
  uint64_t GetSize() const { return data_.size(); }
  std::chrono::steady_clock::time_point GetTimeStamp() const { return time_; }
  const AudioFormat& GetFormat() const { return format_; }

 private:
  std::vector<uint8_t> data_;
  std::chrono::steady_clock::time_point time_;
  AudioFormat format_;
};

class AudioFrame : public IAudioFrame {
 public:
  using IAudioFrame::IAudioFrame;
};

}  // namespace virtual_device
