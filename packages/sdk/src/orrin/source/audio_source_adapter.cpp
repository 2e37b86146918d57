#include "orrin/source/audio_source_adapter.h"

#include <utility>

#include "AudioSource/audio_source_factory.h"
#include "AudioSource/i_audio_source.h"
#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"

namespace vexa::audio {

OrrinAudioSourceV2Adapter::OrrinAudioSourceV2Adapter(std::shared_ptr<audiosource::IAudioSource> source)
    : source_(std::move(source)) {}

OrrinAudioSourceV2Adapter::~OrrinAudioSourceV2Adapter() = default;

void OrrinAudioSourceV2Adapter::SetOutput(std::function<void(const uint8_t* data, uint32_t size)> output) {
  std::lock_guard<std::mutex> lock(mutex_);
  output_ = output;
  source_->SetOutput(std::move(output));
}

uint32_t OrrinAudioSourceV2Adapter::GetSampleRate() {
  std::lock_guard<std::mutex> lock(mutex_);
  return source_->GetSampleRate();
}

uint32_t OrrinAudioSourceV2Adapter::GetChannelCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return source_->GetChannels();
}

uint32_t OrrinAudioSourceV2Adapter::GetSampleCountPerPacket() {
  std::lock_guard<std::mutex> lock(mutex_);
  return source_->GetSamplesPerPacket();
}

void OrrinAudioSourceV2Adapter::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  source_->Start();
}

void OrrinAudioSourceV2Adapter::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  source_->Stop();
}

OrrinAudioSourceV2FactoryAdapter::OrrinAudioSourceV2FactoryAdapter(
    std::shared_ptr<audiosource::AudioSourceFactory> factory)
    : factory_(std::move(factory)) {}

OrrinAudioSourceV2FactoryAdapter::~OrrinAudioSourceV2FactoryAdapter() = default;

std::vector<std::string> OrrinAudioSourceV2FactoryAdapter::GetSupportedCodecs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return factory_->GetSupportedCodecs();
}

std::shared_ptr<IAudioSource> OrrinAudioSourceV2FactoryAdapter::CreateAudioSource(const std::string& codec) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto source = factory_->CreateAudioSource(codec);
  if (current_) {
    current_->Stop();
    current_.reset();
  }
  if (!source) {
    KVLOGE(kvs::kLogTag, "no audio source for codec {}", codec);
    return nullptr;
  }
  current_ = std::make_shared<OrrinAudioSourceV2Adapter>(std::move(source));
  return current_;
}

}  // namespace vexa::audio
