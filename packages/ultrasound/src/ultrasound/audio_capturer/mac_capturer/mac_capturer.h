// The receiver's capturer: captures through an embedded MiniAudioCapturer on
// systems from 12.0 on, and refuses every operation with a warning before.
#pragma once

#include <memory>

#include "ultrasound/audio_capturer/audio_capturer.h"

namespace ultrasound {

class MacOSAudioCapturer : public IAudioCapturer {
 public:
  MacOSAudioCapturer();
  ~MacOSAudioCapturer() override;
  MacOSAudioCapturer(const MacOSAudioCapturer&) = delete;
  MacOSAudioCapturer& operator=(const MacOSAudioCapturer&) = delete;

  void SetStatusCallback(std::unique_ptr<StatusCallback>&& callback) override;
  void SetHandler(AudioHandler&& handler) override;
  void Init() override;
  void Start() override;
  void Stop() override;

  class MacOSAudioCapturerImpl;

 private:
  std::unique_ptr<MacOSAudioCapturerImpl> impl_;
};

}  // namespace ultrasound
