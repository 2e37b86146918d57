// The audio source on its backup path against a private PulseAudio daemon:
// the virtual device policy falls back to the system-audio capture policy,
// whose engine feeds the virtual-driver recorder, and Opus packets come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "AudioSource/audio_source_factory.h"
#include "kvlog/log_fmt.h"
#include "opus_decoded.h"
#include "platform/audio/audio_hal.h"
#include "platform/capture/stream_audio.h"
#include "policy_fixture.h"
#include "pulse_daemon/pulse_daemon.h"
#include "pulse_environment.h"
#include "pulse_sck_fixture.h"
#include "testsupport/env_guard.h"

namespace {

using namespace audiosource;
using namespace policytest;
using namespace std::chrono_literals;

using scktest::SinkMute;
using scktest::SinkVolume;

// Signal-to-noise ratio (dB) of a 1 kHz tone in one 20 ms window of 48 kHz
// samples (20 whole periods), and the tone's amplitude.
double WindowSnr(const float* x, double* amplitude) {
  double s = 0, c = 0;
  for (size_t i = 0; i < 960; ++i) {
    const double w = 2.0 * M_PI * 1000.0 * double(i) / 48000.0;
    s += x[i] * std::sin(w);
    c += x[i] * std::cos(w);
  }
  s *= 2.0 / 960.0;
  c *= 2.0 / 960.0;
  double signal = 0, noise = 0;
  for (size_t i = 0; i < 960; ++i) {
    const double w = 2.0 * M_PI * 1000.0 * double(i) / 48000.0;
    const double fit = s * std::sin(w) + c * std::cos(w);
    signal += fit * fit;
    noise += (x[i] - fit) * (x[i] - fit);
  }
  *amplitude = std::hypot(s, c);
  return 10.0 * std::log10(std::max(signal, 1e-12) / std::max(noise, 1e-12));
}

// The first packet index from `from` on whose window carries the tone, -1 when none.
long FirstTone(const std::vector<float>& left, size_t from) {
  for (size_t k = from; (k + 1) * 960 <= left.size(); ++k) {
    double amplitude = 0;
    if (WindowSnr(left.data() + k * 960, &amplitude) > 10.0 && amplitude > 0.05) return long(k);
  }
  return -1;
}

std::vector<double> Snrs(const std::vector<float>& left, size_t from, size_t count, std::vector<double>* amplitudes) {
  std::vector<double> out;
  for (size_t k = from; k < from + count && (k + 1) * 960 <= left.size(); ++k) {
    double amplitude = 0;
    out.push_back(WindowSnr(left.data() + k * 960, &amplitude));
    amplitudes->push_back(amplitude);
  }
  return out;
}

class BackupPathTest : public scktest::PulseSckLayer {
 protected:
  BackupPathTest() : PulseSckLayer("80%") {}
};

TEST_F(BackupPathTest, AChildsToneComesOutAsOpusPackets) {
  testsupport::EnvGuard backup("AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY", "1");
  testsupport::EnvGuard use_vd("AUDIO_SOURCE_USE_VIRTUALDRIVER_RECORDER", std::nullopt);
  testsupport::EnvGuard no_vd("AUDIO_SOURCE_DISABLE_VIRTUALDRIVER_RECORDER", std::nullopt);
  testsupport::EnvGuard use_sck("AUDIO_SOURCE_USE_SCK_RECORDER", std::nullopt);
  auto tone = pulsetest::PlayTone(1000, "kv-shared-tone");
  ASSERT_TRUE(WaitFor([] { return pulsetest::FindSinkInput("kv-shared-tone").index >= 0; }, 10s));

  ApplyWatcher watcher;
  AudioSourceFactory factory(AudioSourceFactory::kVirtual);
  auto source = factory.CreateAudioSource("opus");
  ASSERT_TRUE(source);
  audiotest::OpusDecoded decoded;
  source->SetOutput(decoded.Output());
  ASSERT_TRUE(source->Start());
  EXPECT_EQ(watcher.Types(), std::vector<std::string>{"backup_device"});
  EXPECT_EQ(SinkMute(), "Mute: yes\n") << "the sink is muted while sharing";

  // Once the tone is there, a second of it.
  long first = -1;
  EXPECT_TRUE(WaitFor(
      [&] {
        first = FirstTone(decoded.Left(), 0);
        return first >= 0;
      },
      15s))
      << decoded.Packets() << " packets, none carrying 1 kHz";
  const size_t from = size_t(std::max(first, 0L)) + 5;
  EXPECT_TRUE(WaitFor([&] { return decoded.Packets() >= from + 50; }, 15s));
  source->Stop();
  EXPECT_EQ(SinkMute(), "Mute: no\n") << "restored after";
  EXPECT_NE(SinkVolume().find("80%"), std::string::npos) << SinkVolume();
  EXPECT_TRUE(tone->Running());

  EXPECT_EQ(decoded.bad_size(), 0) << "packets of at most 1024 bytes";
  EXPECT_EQ(decoded.bad_decode(), 0);
  std::vector<double> amplitudes;
  auto snrs = Snrs(decoded.Left(), from, 50, &amplitudes);
  ASSERT_EQ(snrs.size(), 50u);
  const auto good = std::count_if(snrs.begin(), snrs.end(), [](double s) { return s > 20.0; });
  std::sort(snrs.begin(), snrs.end());
  std::sort(amplitudes.begin(), amplitudes.end());
  KVLOGI("TEST", "tone after {} packets; median SNR {:.1f} dB, {} of 50 windows above 20 dB, amplitude {:.3f}", first,
         snrs[25], good, amplitudes[25]);
  EXPECT_GT(snrs[25], 20.0) << "median SNR";
  // A loaded machine may leave gaps in the capture; most windows hold the tone.
  EXPECT_GE(good, 25) << "windows above 20 dB";
  EXPECT_GT(amplitudes[25], 0.2) << "median amplitude";
}

}  // namespace
