// The mirror-audio adapters over the audio-source package: the package's
// virtual-device factory with the simulated driver streaming its 1 kHz sine,
// and a recording source for what the adapter forwards.
#include <gtest/gtest.h>
#include <opus/opus.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioSource/audio_source_factory.h"
#include "AudioSource/device/macos/audio_device_manager.h"
#include "AudioSource/i_audio_source.h"
#include "orrin/source/audio_source_adapter.h"
#include "platform/audio/simulated_audio_hal.h"
#include "test_audio_driver.h"
#include "testsupport/env_guard.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;
using vexa::audio::OrrinAudioSourceV2Adapter;
using vexa::audio::OrrinAudioSourceV2FactoryAdapter;

class Collector {
 public:
  std::function<void(const uint8_t*, uint32_t)> Output() {
    return [this](const uint8_t* d, uint32_t n) {
      std::lock_guard<std::mutex> lock(mutex_);
      packets_.emplace_back(d, d + n);
      if (packets_.size() == 1) first_ = std::chrono::steady_clock::now();
      last_ = std::chrono::steady_clock::now();
    };
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_.size();
  }
  std::vector<std::vector<uint8_t>> Packets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_;
  }
  double Seconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::chrono::duration<double>(last_ - first_).count();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<uint8_t>> packets_;
  std::chrono::steady_clock::time_point first_, last_;
};

// Signal-to-noise ratio (dB) of a 1 kHz tone in 48 kHz samples, fitted per
// 20 ms window so that a delay does not count as noise.
double ToneSnr(const std::vector<float>& x) {
  double signal = 0, noise = 0;
  for (size_t start = 0; start + 960 <= x.size(); start += 960) {
    double s = 0, c = 0;
    for (size_t i = 0; i < 960; ++i) {
      const double w = 2.0 * M_PI * 1000.0 * double(i) / 48000.0;
      s += x[start + i] * std::sin(w);
      c += x[start + i] * std::cos(w);
    }
    s *= 2.0 / 960.0;
    c *= 2.0 / 960.0;
    for (size_t i = 0; i < 960; ++i) {
      const double w = 2.0 * M_PI * 1000.0 * double(i) / 48000.0;
      const double fit = s * std::sin(w) + c * std::cos(w);
      signal += fit * fit;
      noise += (x[start + i] - fit) * (x[start + i] - fit);
    }
  }
  return 10.0 * std::log10(signal / std::max(noise, 1e-12));
}

class AudioAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SimulatedAudioHal::DeviceSpec spec;
    spec.uid = "BuiltInSpeakerDevice";
    spec.name = "MacBook Speakers";
    spec.stream_directions = {0};
    spec.volume = 0.6f;
    speakers_ = hal_->AddDevice(spec);
    hal_->SetDefaultOutputDevice(speakers_);
    driver_ = std::make_unique<testpeer::TestAudioDriver>(hal_);
    audiosource::AudioDeviceManager().SetVisible(driver_->DeviceIdText(), false);
    hal_->SetDefaultOutputDevice(speakers_);
    factory_ = std::make_shared<OrrinAudioSourceV2FactoryAdapter>(
        std::make_shared<audiosource::AudioSourceFactory>(audiosource::AudioSourceFactory::kVirtual));
  }
  void TearDown() override {
    factory_.reset();
    driver_.reset();
  }

  testsupport::EnvGuard no_backup_{"AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY", std::nullopt};
  std::shared_ptr<platform::SimulatedAudioHal> hal_ = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scope_{hal_};
  platform::AudioObjectId speakers_ = 0;
  std::unique_ptr<testpeer::TestAudioDriver> driver_;
  std::shared_ptr<OrrinAudioSourceV2FactoryAdapter> factory_;
};

TEST_F(AudioAdapterTest, CodecsFormatAndAnUnknownCodec) {
  EXPECT_EQ(factory_->GetSupportedCodecs(), (std::vector<std::string>{"opus", "pcm"}));
  auto source = factory_->CreateAudioSource("opus");
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetSampleRate(), 48000u);
  EXPECT_EQ(source->GetChannelCount(), 2u);
  EXPECT_EQ(source->GetSampleCountPerPacket(), 960u);
  EXPECT_EQ(factory_->CreateAudioSource("aac"), nullptr);
}

TEST_F(AudioAdapterTest, OpusPacketsDecodeToTheSine) {
  Collector collector;
  auto source = factory_->CreateAudioSource("opus");
  ASSERT_TRUE(source);
  source->SetOutput(collector.Output());
  driver_->StartStreaming();
  source->Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return collector.Count() >= 150; }, 20s));
  source->Stop();
  driver_->StopStreaming();
  const double rate = double(collector.Count() - 1) / std::max(collector.Seconds(), 1e-3);
  EXPECT_GT(rate, 35.0);
  EXPECT_LT(rate, 70.0);

  const auto packets = collector.Packets();
  int error = 0;
  OpusDecoder* decoder = opus_decoder_create(48000, 2, &error);
  ASSERT_EQ(error, OPUS_OK);
  std::vector<float> left;
  std::vector<float> pcm(960 * 2);
  for (const auto& p : packets) {
    ASSERT_GT(p.size(), 0u);
    ASSERT_LE(p.size(), 1024u);
    const int frames = opus_decode_float(decoder, p.data(), int32_t(p.size()), pcm.data(), 960, 0);
    ASSERT_EQ(frames, 960);
    for (int i = 0; i < frames; ++i) left.push_back(pcm[2 * i]);
  }
  opus_decoder_destroy(decoder);
  left.erase(left.begin(), left.begin() + 5 * 960);  // the encoder's start-up
  EXPECT_GT(ToneSnr(left), 20.0);
}

TEST_F(AudioAdapterTest, ASecondSourceStopsTheFirst) {
  Collector first_packets, second_packets;
  auto first = factory_->CreateAudioSource("opus");
  ASSERT_TRUE(first);
  first->SetOutput(first_packets.Output());
  driver_->StartStreaming();
  first->Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return first_packets.Count() >= 10; }, 20s));
  auto second = factory_->CreateAudioSource("opus");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  // Stopped: nothing more arrives once Stop has returned.
  const size_t after = first_packets.Count();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(first_packets.Count(), after);
  second->SetOutput(second_packets.Output());
  second->Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return second_packets.Count() >= 10; }, 20s));
  second->Stop();
  driver_->StopStreaming();
}

class RecordingAudioSource : public audiosource::IAudioSource {
 public:
  bool Start() override {
    ++starts;
    return true;
  }
  void Stop() override { ++stops; }
  void SetOutput(audiosource::AudioOutputCallback output) override { this->output = std::move(output); }
  uint32_t GetSampleRate() const override { return 44100; }
  uint32_t GetChannels() const override { return 1; }
  uint32_t GetSamplesPerPacket() const override { return 441; }
  std::atomic<int> starts{0}, stops{0};
  audiosource::AudioOutputCallback output;
};

TEST(AudioSourceAdapterTest, ForwardsAndNeverStopsOnDestruction) {
  auto recording = std::make_shared<RecordingAudioSource>();
  auto adapter = std::make_shared<OrrinAudioSourceV2Adapter>(recording);
  EXPECT_EQ(adapter->GetSampleRate(), 44100u);
  EXPECT_EQ(adapter->GetChannelCount(), 1u);
  EXPECT_EQ(adapter->GetSampleCountPerPacket(), 441u);
  std::vector<uint32_t> sizes;
  adapter->SetOutput([&](const uint8_t*, uint32_t n) { sizes.push_back(n); });
  ASSERT_TRUE(recording->output);
  const uint8_t packet[3] = {1, 2, 3};
  recording->output(packet, 3);
  EXPECT_EQ(sizes, std::vector<uint32_t>{3});
  adapter->Start();
  EXPECT_EQ(recording->starts, 1);
  adapter.reset();
  EXPECT_EQ(recording->stops, 0) << "stopping is the caller's business";
}

}  // namespace
