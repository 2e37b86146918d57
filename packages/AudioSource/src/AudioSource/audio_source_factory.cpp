#include "AudioSource/audio_source_factory.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

#include "AudioSource/device/audio_device_control_policy_factory.h"
#include "AudioSource/encoder/audio_encoder_factory.h"
#include "AudioSource/log_tag.h"
#include "AudioSource/recorder/audio_recorder_factory.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

// ---- AudioSource ----

AudioSource::AudioSource(std::shared_ptr<IAudioDeviceControlPolicy> policy, std::unique_ptr<IAudioRecorder> recorder,
                         std::unique_ptr<IAudioEncoder> encoder)
    : recorder_(std::move(recorder)), encoder_(std::move(encoder)), policy_(std::move(policy)) {
  recorder_->SetOutput([this](const uint8_t* data, uint32_t size) { encoder_->Encode(data, size); });
  encoder_->SetOutput([this](const uint8_t* data, uint32_t size) {
    std::lock_guard<std::mutex> lock(output_mutex_);
    if (output_) output_(data, size);
  });
}

AudioSource::~AudioSource() {
  KVLOGI(kLogTag, "~AudioSource");
  if (started_) Stop();
  recorder_.reset();
  encoder_.reset();
  policy_.reset();
  output_ = nullptr;
}

bool AudioSource::Start() {
  KVLOGI(kLogTag, "Start");
  started_ = true;
  policy_->Apply();
  return recorder_->Start();
}

void AudioSource::Stop() {
  KVLOGI(kLogTag, "Stop");
  recorder_->Stop();
  policy_->Restore();
  started_ = false;
}

void AudioSource::SetOutput(AudioOutputCallback output) {
  AudioOutputCallback previous;
  {
    std::lock_guard<std::mutex> lock(output_mutex_);
    previous = std::exchange(output_, std::move(output));
  }
  // What the previous output holds goes outside the lock.
}

uint32_t AudioSource::GetSampleRate() const { return recorder_->GetPcmFormat().sampleRate; }

uint32_t AudioSource::GetChannels() const { return recorder_->GetPcmFormat().channels; }

uint32_t AudioSource::GetSamplesPerPacket() const { return recorder_->GetPcmFormat().samplesPerPacket; }

// ---- factory ----

class AudioSourceFactory::AudioSourceFactoryImpl {
 public:
  explicit AudioSourceFactoryImpl(AudioDeviceType type) : type_(type) {}

  void MakeFactories(std::optional<AudioRecorderFactory::Builders> recorders) {
    recorder_factory_ = recorders ? std::make_unique<AudioRecorderFactory>(std::move(*recorders))
                                  : std::make_unique<AudioRecorderFactory>();
    encoder_factory_ = std::make_unique<AudioEncoderFactory>();
  }
  void ReleaseFactories() {
    encoder_factory_.reset();
    recorder_factory_.reset();
  }

  std::vector<std::string> GetSupportedCodecs() const { return encoder_factory_->GetSupportedCodecs(); }

  std::shared_ptr<IAudioSource> CreateAudioSource(const std::string& codec);

 private:
  static std::string GetRecorderEnvName(const std::string& name, bool use);
  static int32_t GetPriority(const IAudioRecorder::IBuilder& builder);

  const AudioDeviceType type_;
  AudioDeviceControlPolicyFactory policy_factory_;
  std::unique_ptr<AudioRecorderFactory> recorder_factory_;
  std::unique_ptr<AudioEncoderFactory> encoder_factory_;
};

std::string AudioSourceFactory::AudioSourceFactoryImpl::GetRecorderEnvName(const std::string& name, bool use) {
  std::string upper = name;
  for (char& c : upper) {
    c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return (use ? "AUDIO_SOURCE_USE_" : "AUDIO_SOURCE_DISABLE_") + upper + "_RECORDER";
}

int32_t AudioSourceFactory::AudioSourceFactoryImpl::GetPriority(const IAudioRecorder::IBuilder& builder) {
  const int32_t own = builder.GetPriority();
  if (own < 0) return own;
  const std::string name = builder.GetName();
  if (std::getenv(GetRecorderEnvName(name, true).c_str())) return 100;
  if (std::getenv(GetRecorderEnvName(name, false).c_str())) return -1;
  return own;
}

std::shared_ptr<IAudioSource> AudioSourceFactory::AudioSourceFactoryImpl::CreateAudioSource(const std::string& codec) {
  std::shared_ptr<IAudioDeviceControlPolicy> policy;
  if (type_ >= kDongle && type_ <= kNone) {
    policy = policy_factory_.CreatePolicy(static_cast<AudioDeviceControlPolicyFactory::PolicyType>(type_));
  }
  if (!policy || !policy->Init()) {
    KVLOGE(kLogTag, "Fail to create audio device control policy {}", static_cast<uint32_t>(type_));
    policy = policy_factory_.CreatePolicy(AudioDeviceControlPolicyFactory::kNone);
    policy->Init();
  }
  KVLOGI(kLogTag, "Create audio device control policy {}", static_cast<uint32_t>(type_));

  std::vector<std::pair<int32_t, std::shared_ptr<IAudioRecorder::IBuilder>>> ranked;
  for (auto& b : recorder_factory_->GetBuilders()) ranked.emplace_back(GetPriority(*b), std::move(b));
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::unique_ptr<IAudioRecorder> recorder;
  std::unique_ptr<IAudioEncoder> encoder;
  for (const auto& [priority, builder] : ranked) {
    if (priority < 1) break;
    const std::string name = builder->GetName();
    if (priority > 99) KVLOGW(kLogTag, "{} recorder priority set to {}, only for debug", name, priority);
    // A recorder that found no encoder goes before the next one is built.
    recorder.reset();
    KVLOGI(kLogTag, "try to create {} recorder", name);
    recorder = builder->Build();
    if (!recorder) {
      KVLOGW(kLogTag, "Fail to create {} recorder", name);
      continue;
    }
    const PcmFormat format = recorder->GetPcmFormat();
    for (const auto& encoder_builder : encoder_factory_->GetBuilders()) {
      // Builders of priority 0 (the file saver) are never chosen.
      if (encoder_builder->GetPriority() < 1) break;
      KVLOGI(kLogTag, "try to create {} encoder", encoder_builder->GetName());
      encoder = encoder_builder->Build(codec, format);
      if (encoder) break;
      KVLOGW(kLogTag, "Fail to create {} encoder", encoder_builder->GetName());
    }
    if (encoder) break;
  }

  if (!recorder || !encoder) {
    KVLOGE(kLogTag, "Fail to create audio source");
    return nullptr;
  }
  const PcmFormat f = recorder->GetPcmFormat();
  KVLOGI(kLogTag, "Create recorder: {}, encoder: {}, pcm format: {}", recorder->GetName(), encoder->GetName(),
         fmt::format("sample rate: {}, channels: {}, bit depth: {}, samples per packet: {}", f.sampleRate, f.channels,
                     f.bitDepth, f.samplesPerPacket));
  recorder->SetAudioDevicePolicy(policy);
  return std::make_shared<AudioSource>(std::move(policy), std::move(recorder), std::move(encoder));
}

AudioSourceFactory::AudioSourceFactory(AudioDeviceType type) : impl_(std::make_unique<AudioSourceFactoryImpl>(type)) {
  impl_->MakeFactories(std::nullopt);
}

AudioSourceFactory::AudioSourceFactory(AudioDeviceType type,
                                       std::vector<std::shared_ptr<IAudioRecorder::IBuilder>> recorder_builders)
    : impl_(std::make_unique<AudioSourceFactoryImpl>(type)) {
  impl_->MakeFactories(std::move(recorder_builders));
}

AudioSourceFactory::~AudioSourceFactory() {
  impl_->ReleaseFactories();
  impl_.reset();
}

std::vector<std::string> AudioSourceFactory::GetSupportedCodecs() const { return impl_->GetSupportedCodecs(); }

std::shared_ptr<IAudioSource> AudioSourceFactory::CreateAudioSource(const std::string& codec) {
  return impl_->CreateAudioSource(codec);
}

}  // namespace audiosource
