// The audio source: a device control policy, a recorder and an encoder joined
// so that each PCM packet of the recorder is encoded and handed to the
// output, on the recorder's delivering thread. The factory chooses all three.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AudioSource/device/i_audio_device_control_policy.h"
#include "AudioSource/encoder/i_audio_encoder.h"
#include "AudioSource/i_audio_source.h"
#include "AudioSource/recorder/i_audio_recorder.h"

namespace audiosource {

class AudioSource : public IAudioSource {
 public:
  AudioSource(std::shared_ptr<IAudioDeviceControlPolicy> policy, std::unique_ptr<IAudioRecorder> recorder,
              std::unique_ptr<IAudioEncoder> encoder);
  // A source started and not stopped is stopped first (recorder, then the
  // devices); the recorder goes before the encoder it feeds.
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Applies the policy, then starts the recorder and returns its result.
  bool Start() override;
  // Stops the recorder, then restores the devices.
  void Stop() override;
  // Any thread: once it returns, the previous output is neither running nor
  // called again.
  void SetOutput(AudioOutputCallback output) override;
  uint32_t GetSampleRate() const override;
  uint32_t GetChannels() const override;
  uint32_t GetSamplesPerPacket() const override;

 private:
  // Held while the output runs on the recorder's thread.
  std::mutex output_mutex_;
  AudioOutputCallback output_;
  std::unique_ptr<IAudioRecorder> recorder_;
  std::unique_ptr<IAudioEncoder> encoder_;
  std::shared_ptr<IAudioDeviceControlPolicy> policy_;
  bool started_ = false;
};

class AudioSourceFactory {
 public:
  enum AudioDeviceType : int32_t { kDongle = 0, kLocal = 1, kVirtual = 2, kNone = 3 };

  explicit AudioSourceFactory(AudioDeviceType type);
  // These recorder builders in place of the system's (tests).
  AudioSourceFactory(AudioDeviceType type, std::vector<std::shared_ptr<IAudioRecorder::IBuilder>> recorder_builders);
  ~AudioSourceFactory();
  AudioSourceFactory(const AudioSourceFactory&) = delete;
  AudioSourceFactory& operator=(const AudioSourceFactory&) = delete;

  std::vector<std::string> GetSupportedCodecs() const;
  // A new source with a new policy, recorder and encoder; empty when no
  // recorder and encoder pair can be built for the codec.
  std::shared_ptr<IAudioSource> CreateAudioSource(const std::string& codec);

  class AudioSourceFactoryImpl;

 private:
  std::unique_ptr<AudioSourceFactoryImpl> impl_;
};

}  // namespace audiosource
