// From the simulated virtual driver's system audio to encoded packets:
// the factory with the virtual device policy, the virtual-driver recorder and
// the Opus or RAW encoder, as the SDK drives them.
#include <gtest/gtest.h>
#include <opus/opus.h>
#include <pthread.h>

#include <cmath>
#include <cstring>

#include "AudioSource/audio_source_factory.h"
#include "AudioSource/recorder/virtual_driver/virtual_driver_recorder.h"
#include "policy_fixture.h"
#include "test_audio_driver.h"
#include "testsupport/env_guard.h"

namespace {

using namespace audiosource;
using namespace policytest;
using namespace std::chrono_literals;

class Collector {
 public:
  AudioOutputCallback Output() {
    return [this](const uint8_t* d, uint32_t n) {
      char name[16] = {};
      pthread_getname_np(pthread_self(), name, sizeof(name));
      std::lock_guard<std::mutex> lock(mutex_);
      packets_.emplace_back(d, d + n);
      if (std::string(name) != std::string("com.zentor.audio_io").substr(0, 15)) wrong_thread_++;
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
  int wrong_thread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wrong_thread_;
  }
  double Seconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::chrono::duration<double>(last_ - first_).count();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<uint8_t>> packets_;
  int wrong_thread_ = 0;
  std::chrono::steady_clock::time_point first_, last_;
};

// Signal-to-noise ratio (dB) of a 1 kHz tone in 48 kHz samples, fitted per
// 20 ms window (20 whole periods), so that a delay does not count as noise.
double ToneSnr(const std::vector<float>& x, double* amplitude) {
  double signal = 0, noise = 0, amp = 0;
  int windows = 0;
  for (size_t start = 0; start + 960 <= x.size(); start += 960, ++windows) {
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
    amp += std::hypot(s, c);
  }
  *amplitude = windows ? amp / windows : 0;
  return 10.0 * std::log10(signal / std::max(noise, 1e-12));
}

class EndToEndTest : public Devices {
 protected:
  void SetUp() override {
    Devices::SetUp();
    driver_ = std::make_unique<testpeer::TestAudioDriver>(hal_);
    AudioDeviceManager().SetVisible(std::to_string(driver_->device()), false);
    hal_->SetDefaultOutputDevice(speakers_);
  }
  void TearDown() override {
    driver_.reset();
    Devices::TearDown();
  }
  // Runs a source of the codec for about three seconds of the driver's sine.
  std::vector<std::vector<uint8_t>> Run(const std::string& codec) {
    testsupport::EnvGuard no_backup("AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY", std::nullopt);
    ApplyWatcher watcher;
    AudioSourceFactory factory(AudioSourceFactory::kVirtual);
    auto source = factory.CreateAudioSource(codec);
    EXPECT_TRUE(source);
    if (!source) return {};
    EXPECT_EQ(source->GetSampleRate(), 48000u);
    EXPECT_EQ(source->GetChannels(), 2u);
    EXPECT_EQ(source->GetSamplesPerPacket(), 960u);
    source->SetOutput(collector_.Output());
    driver_->StartStreaming();
    EXPECT_TRUE(source->Start());
    port_ = VirtualDriverRecorder::GetRecordPort();
    EXPECT_EQ(watcher.Types(), std::vector<std::string>{"virtual_device"});
    EXPECT_EQ(hal_->DefaultOutputDevice(), driver_->device());
    EXPECT_EQ(hal_->Hidden(driver_->device()), 0);
    EXPECT_TRUE(WaitFor([&] { return driver_->port() == port_; })) << "the driver reads the port";
    EXPECT_TRUE(driver_->WaitSent(port_, 3 * 48000 * 8, 30s));
    EXPECT_TRUE(WaitFor([&] { return collector_.Count() >= 140; }, 10s));
    source->Stop();
    driver_->StopStreaming();
    EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
    EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.6f);
    EXPECT_FALSE(hal_->Mute(speakers_));
    EXPECT_EQ(hal_->Hidden(driver_->device()), 1);
    EXPECT_EQ(collector_.wrong_thread(), 0) << "delivered on com.zentor.audio_io";
    const double rate = double(collector_.Count() - 1) / std::max(collector_.Seconds(), 1e-3);
    EXPECT_GT(rate, 30.0);
    EXPECT_LT(rate, 80.0);
    return collector_.Packets();
  }

  std::unique_ptr<testpeer::TestAudioDriver> driver_;
  Collector collector_;
  uint16_t port_ = 0;
};

TEST_F(EndToEndTest, OpusPacketsDecodeToTheSine) {
  const auto packets = Run("opus");
  ASSERT_GE(packets.size(), 140u);
  int error = 0;
  OpusDecoder* decoder = opus_decoder_create(48000, 2, &error);
  ASSERT_EQ(error, OPUS_OK);
  std::vector<float> left;
  std::vector<float> pcm(960 * 2);
  for (const auto& p : packets) {
    ASSERT_LE(p.size(), 1024u);
    ASSERT_GT(p.size(), 0u);
    const int frames = opus_decode_float(decoder, p.data(), int32_t(p.size()), pcm.data(), 960, 0);
    ASSERT_EQ(frames, 960);
    for (int i = 0; i < frames; ++i) left.push_back(pcm[2 * i]);
  }
  opus_decoder_destroy(decoder);
  // Skip the encoder's start-up.
  left.erase(left.begin(), left.begin() + 5 * 960);
  double amplitude = 0;
  const double snr = ToneSnr(left, &amplitude);
  EXPECT_GT(snr, 20.0);
  EXPECT_NEAR(amplitude, 0.5, 0.1);
}

TEST_F(EndToEndTest, PcmPacketsAreTheSentFloatsAs16Bit) {
  const auto packets = Run("pcm");
  ASSERT_GE(packets.size(), 140u);
  const auto sent = driver_->SentTo(port_);
  ASSERT_GE(sent.size(), 7680u);
  std::vector<float> floats(sent.size() / 4);
  std::memcpy(floats.data(), sent.data(), floats.size() * 4);
  // Each packet is 960 sent frames; they follow each other unless the
  // recorder dropped a piece (only under heavy load). A drop inside a packet
  // leaves it two pieces, each a window of the sent floats, in order.
  const auto sample_at = [&](size_t f, size_t i) { return static_cast<int16_t>(floats[f * 2 + i] * 32767.0f); };
  const size_t sent_frames = floats.size() / 2;
  // Frames of packet from frame `from` on that match the sent frames from f.
  const auto matching = [&](const std::vector<int16_t>& packet, size_t from, size_t f) {
    size_t n = 0;
    while (from + n < 960 && f + n < sent_frames && sample_at(f + n, 0) == packet[(from + n) * 2] &&
           sample_at(f + n, 1) == packet[(from + n) * 2 + 1]) {
      ++n;
    }
    return n;
  };
  size_t frame = 0;
  size_t contiguous = 0;
  size_t split = 0;
  for (size_t k = 0; k < packets.size(); ++k) {
    ASSERT_EQ(packets[k].size(), 3840u) << k;
    std::vector<int16_t> packet(1920);
    std::memcpy(packet.data(), packets[k].data(), 3840);
    bool found = false;
    for (size_t f = frame; f + 960 <= sent_frames; ++f) {
      if (matching(packet, 0, f) == 960) {
        contiguous += (k > 0 && f == frame);
        frame = f + 960;
        found = true;
        break;
      }
    }
    if (!found) {
      // The longest prefix found at any later place, then the rest.
      size_t best = 0, at = 0;
      for (size_t f = frame; f < sent_frames; ++f) {
        const size_t n = matching(packet, 0, f);
        if (n > best) best = n, at = f;
      }
      for (size_t f = at + best; best > 0 && f + (960 - best) <= sent_frames; ++f) {
        if (matching(packet, best, f) == 960 - best) {
          frame = f + (960 - best);
          found = true;
          ++split;
          break;
        }
      }
    }
    ASSERT_TRUE(found) << "packet " << k << " is no window of the sent floats, nor two in order";
  }
  EXPECT_LE(split, packets.size() / 10);
  EXPECT_GE(contiguous, (packets.size() - 1) * 9 / 10);
}

}  // namespace
