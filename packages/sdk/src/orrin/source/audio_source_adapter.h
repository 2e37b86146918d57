// The mirror-audio client's source and factory over the audio-source
// package: they forward and serialise, and a factory keeps at most one
// source running.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mirror_audio/client/audio_source.h"

namespace audiosource {
class AudioSourceFactory;
class IAudioSource;
}  // namespace audiosource

namespace vexa::audio {

class OrrinAudioSourceV2Adapter : public IAudioSource {
 public:
  explicit OrrinAudioSourceV2Adapter(std::shared_ptr<audiosource::IAudioSource> source);
  // Releases the source without stopping it.
  ~OrrinAudioSourceV2Adapter() override;

  void SetOutput(std::function<void(const uint8_t* data, uint32_t size)> output) override;
  uint32_t GetSampleRate() override;
  uint32_t GetChannelCount() override;
  uint32_t GetSampleCountPerPacket() override;
  void Start() override;
  void Stop() override;

 private:
  std::mutex mutex_;
  std::function<void(const uint8_t*, uint32_t)> output_;
  std::shared_ptr<audiosource::IAudioSource> source_;
};

class OrrinAudioSourceV2FactoryAdapter : public IAudioSourceFactory {
 public:
  explicit OrrinAudioSourceV2FactoryAdapter(std::shared_ptr<audiosource::AudioSourceFactory> factory);
  ~OrrinAudioSourceV2FactoryAdapter() override;

  std::vector<std::string> GetSupportedCodecs() override;
  // Stops the previous source; empty when the package makes none.
  std::shared_ptr<IAudioSource> CreateAudioSource(const std::string& codec) override;

 private:
  std::mutex mutex_;
  std::shared_ptr<OrrinAudioSourceV2Adapter> current_;
  std::shared_ptr<audiosource::AudioSourceFactory> factory_;
};

}  // namespace vexa::audio
