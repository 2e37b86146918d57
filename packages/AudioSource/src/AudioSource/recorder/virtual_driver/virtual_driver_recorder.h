// Records the system audio that the virtual audio driver (or the capture
// backup engine) sends as headerless float stereo PCM to a local UDP port,
// and delivers it in 20 ms packets on the queue "com.zentor.audio_io",
// in place in the ring (no copy).
#pragma once

#include <memory>

#include "AudioSource/recorder/i_audio_recorder.h"

namespace platform {
class ReadSource;
class SerialQueue;
}  // namespace platform

namespace audiosource {

class VirtualDriverRecorder : public IAudioRecorder {
 public:
  class Builder : public IAudioRecorder::IBuilder {
   public:
    std::string GetName() const override;
    int32_t GetPriority() const override;
    std::unique_ptr<IAudioRecorder> Build() override;
  };

  // A pause longer than this drops an incomplete packet.
  static constexpr double kClearAfterSeconds = 0.1;

  explicit VirtualDriverRecorder(double clear_after_seconds = kClearAfterSeconds);
  // Cancels a running source and returns once no handler runs any more.
  ~VirtualDriverRecorder() override;
  VirtualDriverRecorder(const VirtualDriverRecorder&) = delete;
  VirtualDriverRecorder& operator=(const VirtualDriverRecorder&) = delete;

  std::string GetName() const override;
  void SetOutput(AudioOutputCallback output) override;
  void SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> policy) override;
  bool Init() override;
  PcmFormat GetPcmFormat() const override;
  bool Start() override;
  void Stop() override;

  // The port of the latest successful Start in the process; 0 before any.
  static uint16_t GetRecordPort();

 private:
  // What one Start opens; its cancel handler releases exactly these.
  struct Run;
  void OnReadable(Run& run);

  AudioOutputCallback output_;
  const PcmFormat format_{48000, 2, 960, 32};
  std::shared_ptr<const IAudioDeviceControlPolicy> policy_;
  bool started_ = false;
  double last_receive_time_ = 0.0;
  const double clear_after_;
  std::shared_ptr<platform::SerialQueue> queue_;
  std::unique_ptr<platform::ReadSource> source_;
};

}  // namespace audiosource
