// A recorder of the system audio of the main display: 20 ms packets of
// 48 kHz float stereo straight to the output callback, on the capture
// engine's audio queue.
#pragma once

#include <memory>

#include "AudioSource/device/macos/sck/pcm_packetiser.h"
#include "AudioSource/recorder/i_audio_recorder.h"

namespace audiosource {

class SckAudioRecorder : public PcmPacketiser {
 public:
  ~SckAudioRecorder() override;
  // Set before start.
  void setOutput(AudioOutputCallback* output);

 protected:
  void Emit(const uint8_t* data, size_t size) override;
  std::atomic<bool>& FormatLogged() override;

 private:
  AudioOutputCallback output_;
};

class SCKRecorder : public IAudioRecorder {
 public:
  class Builder : public IAudioRecorder::IBuilder {
   public:
    std::string GetName() const override;
    int32_t GetPriority() const override;
    std::unique_ptr<IAudioRecorder> Build() override;
  };

  SCKRecorder();
  ~SCKRecorder() override;
  std::string GetName() const override;
  void SetOutput(AudioOutputCallback output) override;
  void SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> policy) override;
  bool Init() override;
  PcmFormat GetPcmFormat() const override;
  bool Start() override;
  void Stop() override;

  class SCKRecorderImpl;

 private:
  std::unique_ptr<SCKRecorderImpl> impl_;
};

}  // namespace audiosource
