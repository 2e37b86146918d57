// A test audio source: a 1 kHz sine (48 kHz, stereo, 960 samples a packet)
// encoded with the Opus encoder on a thread of its own, one packet per
// interval; and a factory offering it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mirror_audio/client/audio_source.h"

namespace sinesource {

class SineAudioSource : public vexa::audio::IAudioSource {
 public:
  static constexpr uint32_t kRate = 48000;
  static constexpr uint32_t kChannels = 2;
  static constexpr uint32_t kSamples = 960;
  static constexpr double kFrequency = 1000.0;
  static constexpr double kAmplitude = 0.5 * 32767;

  explicit SineAudioSource(std::chrono::microseconds interval = std::chrono::milliseconds(20));
  ~SineAudioSource() override;

  void SetOutput(std::function<void(const uint8_t*, uint32_t)> output) override;
  uint32_t GetSampleRate() override { return kRate; }
  uint32_t GetChannelCount() override { return kChannels; }
  uint32_t GetSampleCountPerPacket() override { return kSamples; }
  void Start() override;
  void Stop() override;

  // Packets handed to the output so far.
  size_t Sent() const { return sent_.load(); }
  int Starts() const { return starts_.load(); }
  int Stops() const { return stops_.load(); }
  bool Running() const { return running_.load(); }
  // The sample of the tone at frame index n (both channels alike).
  static int16_t Sample(uint64_t n);

 private:
  void Run();

  const std::chrono::microseconds interval_;
  std::mutex mutex_;
  std::function<void(const uint8_t*, uint32_t)> output_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<size_t> sent_{0};
  std::atomic<int> starts_{0};
  std::atomic<int> stops_{0};
};

class SineSourceFactory : public vexa::audio::IAudioSourceFactory {
 public:
  explicit SineSourceFactory(std::vector<std::string> codecs = {"opus"}, bool yields = true,
                             std::chrono::microseconds interval = std::chrono::milliseconds(2));

  std::vector<std::string> GetSupportedCodecs() override { return codecs_; }
  std::shared_ptr<vexa::audio::IAudioSource> CreateAudioSource(const std::string& codec) override;

  std::vector<std::string> Requested() const;
  std::shared_ptr<SineAudioSource> Last() const;

 private:
  const std::vector<std::string> codecs_;
  const bool yields_;
  const std::chrono::microseconds interval_;
  mutable std::mutex mutex_;
  std::vector<std::string> requested_;
  std::vector<std::shared_ptr<SineAudioSource>> sources_;
};

}  // namespace sinesource
