#include "sine_audio_source.h"

#include <cmath>
#include <utility>

#include "AudioSource/encoder/opus/opus_encoder.h"
#include "AudioSource/pcm_format.h"

namespace sinesource {

SineAudioSource::SineAudioSource(std::chrono::microseconds interval) : interval_(interval) {}

SineAudioSource::~SineAudioSource() { Stop(); }

void SineAudioSource::SetOutput(std::function<void(const uint8_t*, uint32_t)> output) {
  std::lock_guard<std::mutex> lock(mutex_);
  output_ = std::move(output);
}

int16_t SineAudioSource::Sample(uint64_t n) {
  const double phase = 2.0 * M_PI * kFrequency * static_cast<double>(n % kRate) / kRate;
  return static_cast<int16_t>(std::lround(kAmplitude * std::sin(phase)));
}

void SineAudioSource::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_) return;
  ++starts_;
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void SineAudioSource::Stop() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_) return;
    ++stops_;
    running_ = false;
    thread = std::move(thread_);
  }
  thread.join();
}

void SineAudioSource::Run() {
  audiosource::OpusEncoder encoder;
  audiosource::PcmFormat format;
  format.sampleRate = kRate;
  format.channels = kChannels;
  format.samplesPerPacket = kSamples;
  format.bitDepth = 16;
  if (!encoder.Init("opus", format)) return;
  std::function<void(const uint8_t*, uint32_t)> output;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    output = output_;
  }
  encoder.SetOutput([this, &output](const uint8_t* data, uint32_t size) {
    if (output) output(data, size);
    ++sent_;
  });
  std::vector<int16_t> pcm(kSamples * kChannels);
  uint64_t frame = 0;
  auto next = std::chrono::steady_clock::now();
  while (running_) {
    for (uint32_t i = 0; i < kSamples; ++i, ++frame) {
      const int16_t s = Sample(frame);
      pcm[2 * i] = s;
      pcm[2 * i + 1] = s;
    }
    encoder.Encode(reinterpret_cast<const uint8_t*>(pcm.data()), static_cast<uint32_t>(pcm.size() * sizeof(int16_t)));
    next += interval_;
    std::this_thread::sleep_until(next);
  }
}

SineSourceFactory::SineSourceFactory(std::vector<std::string> codecs, bool yields, std::chrono::microseconds interval)
    : codecs_(std::move(codecs)), yields_(yields), interval_(interval) {}

std::shared_ptr<vexa::audio::IAudioSource> SineSourceFactory::CreateAudioSource(const std::string& codec) {
  std::lock_guard<std::mutex> lock(mutex_);
  requested_.push_back(codec);
  if (!yields_) return nullptr;
  auto source = std::make_shared<SineAudioSource>(interval_);
  sources_.push_back(source);
  return source;
}

std::vector<std::string> SineSourceFactory::Requested() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requested_;
}

std::shared_ptr<SineAudioSource> SineSourceFactory::Last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sources_.empty() ? nullptr : sources_.back();
}

}  // namespace sinesource
