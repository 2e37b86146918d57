// The system-audio recorder, the backup device policy and the audio device
// manager against a private PulseAudio daemon.
#include <gtest/gtest.h>
#include <pulse/simple.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "AudioSource/device/macos/sck/sck_audio_device_control_policy.h"
#include "AudioSource/recorder/sck/sck_recorder.h"
#include "kvlog/log_fmt.h"
#include "platform/audio/audio_hal.h"
#include "platform/capture/stream_audio.h"
#include "pulse_daemon/pulse_daemon.h"
#include "pulse_environment.h"
#include "pulse_sck_fixture.h"
#include "sck_fixture.h"

namespace {

using namespace audiosource;
using namespace scktest;
using namespace std::chrono_literals;

// Power of one frequency in the left channel of a 48 kHz float stereo packet.
double Power(const std::vector<uint8_t>& packet, double hz) {
  const size_t frames = packet.size() / 8;
  std::vector<float> s(packet.size() / 4);
  std::memcpy(s.data(), packet.data(), s.size() * 4);
  const double w = 2 * M_PI * hz / 48000;
  double re = 0, im = 0;
  for (size_t i = 0; i < frames; ++i) {
    re += s[2 * i] * std::cos(w * double(i));
    im -= s[2 * i] * std::sin(w * double(i));
  }
  return (re * re + im * im) / double(frames * frames);
}

class Packets {
 public:
  AudioOutputCallback Output() {
    return [this](const uint8_t* d, uint32_t n) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (n != 7680) wrong_size_ = true;
      packets_.emplace_back(d, d + n);
    };
  }
  // The packets from `from` on.
  std::vector<std::vector<uint8_t>> Since(size_t from) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (from >= packets_.size()) return {};
    return {packets_.begin() + long(from), packets_.end()};
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_.size();
  }
  bool WrongSize() {
    std::lock_guard<std::mutex> lock(mutex_);
    return wrong_size_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> packets_;
  bool wrong_size_ = false;
};

// A packet dominated by the tone.
bool Carries(const std::vector<uint8_t>& packet, double hz, double other) {
  const double p = Power(packet, hz);
  return p > 1e-3 && p > 100 * Power(packet, other);
}

// The test process's own playback, from a thread of its own.
class OwnTone {
 public:
  OwnTone(double hz, const std::string& name) {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 48000, 2};
    int error = 0;
    simple_ = pa_simple_new(nullptr, name.c_str(), PA_STREAM_PLAYBACK, nullptr, name.c_str(), &spec, nullptr,
                            nullptr, &error);
    if (!simple_) return;
    thread_ = std::thread([this, hz] {
      std::vector<float> chunk(960 * 2);
      uint64_t n = 0;
      while (!stop_) {
        for (size_t i = 0; i < 960; ++i, ++n) {
          chunk[2 * i] = chunk[2 * i + 1] = float(0.5 * std::sin(2 * M_PI * hz * double(n) / 48000));
        }
        int e = 0;
        if (pa_simple_write(simple_, chunk.data(), chunk.size() * 4, &e) < 0) break;
      }
    });
  }
  ~OwnTone() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (simple_) pa_simple_free(simple_);
  }
  bool ok() const { return simple_ != nullptr; }

 private:
  pa_simple* simple_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

pulsetest::SinkInputPlace WaitForSinkInput(const std::string& name, const std::string& sink = "") {
  pulsetest::SinkInputPlace place;
  WaitFor(
      [&] {
        place = pulsetest::FindSinkInput(name);
        return place.index >= 0 && (sink.empty() || place.sink == sink);
      },
      10s);
  return place;
}

class PulseSck : public PulseSckLayer {
 protected:
  PulseSck() : PulseSckLayer("100%") {}
  void SetUp() override {
    PulseSckLayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    modules_before_ = pulsetest::Pactl({"list", "short", "modules"});
  }
  // Waits for a packet carrying `hz` (and not `other`) after `from`.
  bool WaitForTone(Packets& packets, size_t from, double hz, double other, std::chrono::milliseconds limit = 10s) {
    return WaitFor(
        [&] {
          for (const auto& p : packets.Since(from)) {
            if (Carries(p, hz, other)) return true;
          }
          return false;
        },
        limit);
  }

  std::string modules_before_;
};

class ToneTest : public PulseSck, public ::testing::WithParamInterface<bool> {};

TEST_P(ToneTest, AChildsToneReachesTheRecorderAsPackets) {
  const bool muted = GetParam();
  ASSERT_EQ(SinkMute(), "Mute: no\n") << "the fixture's sink";
  if (muted) pulsetest::Pactl({"set-sink-mute", pulsetest::kSinkName, "1"});
  auto tone = pulsetest::PlayTone(1000, "kv-child-tone");
  ASSERT_GE(WaitForSinkInput("kv-child-tone").index, 0);

  SCKRecorder recorder;
  ASSERT_TRUE(recorder.Init());
  Packets packets;
  recorder.SetOutput(packets.Output());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(recorder.Start());
  const bool heard = WaitForTone(packets, 0, 1000, 440);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  recorder.Stop();
  EXPECT_TRUE(heard) << packets.Count() << " packets, none carrying 1 kHz";
  EXPECT_FALSE(packets.WrongSize());
  // Loose: the machine may be loaded, and a sanitizer build is slower to
  // connect to the daemon; the log keeps the time it took.
  KVLOGI("TEST", "1 kHz after {} ms (muted sink: {})", took.count(), muted);
  EXPECT_LT(took, 5s * testsupport::SlowBuildFactor());
  EXPECT_EQ(SinkMute(), muted ? "Mute: yes\n" : "Mute: no\n");
}

INSTANTIATE_TEST_SUITE_P(Sink, ToneTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Muted" : "Audible"; });

TEST_F(PulseSck, TheProcesssOwnAudioIsLeftOut) {
  OwnTone own(440, "kv-own-tone");
  ASSERT_TRUE(own.ok());
  auto tone = pulsetest::PlayTone(1000, "kv-child-tone");
  ASSERT_GE(WaitForSinkInput("kv-own-tone").index, 0);
  ASSERT_GE(WaitForSinkInput("kv-child-tone").index, 0);

  SCKRecorder recorder;
  ASSERT_TRUE(recorder.Init());
  Packets packets;
  recorder.SetOutput(packets.Output());
  ASSERT_TRUE(recorder.Start());
  ASSERT_TRUE(WaitForTone(packets, 0, 1000, 440));
  // The child's stream plays into the capture sink, ours stays where it was.
  auto child = pulsetest::FindSinkInput("kv-child-tone");
  auto ours = pulsetest::FindSinkInput("kv-own-tone");
  EXPECT_NE(child.sink, pulsetest::kSinkName);
  EXPECT_EQ(ours.sink, pulsetest::kSinkName);
  // A while of capture: 1 kHz throughout, never 440 Hz.
  const size_t from = packets.Count();
  ASSERT_TRUE(WaitFor([&] { return packets.Count() >= from + 25; }, 10s));
  int with_own = 0;
  int with_child = 0;
  for (const auto& p : packets.Since(from)) {
    if (Power(p, 440) > 5e-3) ++with_own;  // ours would be ~6e-2, leakage ~5e-5
    if (Carries(p, 1000, 440)) ++with_child;
  }
  recorder.Stop();
  EXPECT_EQ(with_own, 0);
  // A loaded machine leaves gaps in the capture: most packets, not all.
  EXPECT_GT(with_child, 12);
}

TEST_F(PulseSck, StopPutsTheStreamsBackAndUnloadsWhatItLoaded) {
  // The players must outlast the case, however slow the build, for their
  // running at the end to say that the stop left them alone.
  constexpr double kToneSeconds = 120;
  const auto start = std::chrono::steady_clock::now();
  auto before = pulsetest::PlayTone(1000, "kv-before-tone", kToneSeconds);
  ASSERT_GE(WaitForSinkInput("kv-before-tone").index, 0);
  SCKRecorder recorder;
  ASSERT_TRUE(recorder.Init());
  Packets packets;
  recorder.SetOutput(packets.Output());
  ASSERT_TRUE(recorder.Start());
  ASSERT_TRUE(WaitFor([&] { return pulsetest::FindSinkInput("kv-before-tone").sink != pulsetest::kSinkName; }, 10s));
  EXPECT_NE(pulsetest::Pactl({"list", "short", "modules"}), modules_before_);
  // A stream that starts during the capture is moved too.
  auto during = pulsetest::PlayTone(1000, "kv-during-tone", kToneSeconds);
  ASSERT_GE(WaitForSinkInput("kv-during-tone").index, 0);
  EXPECT_TRUE(WaitFor([&] { return pulsetest::FindSinkInput("kv-during-tone").sink != pulsetest::kSinkName; }, 10s));

  recorder.Stop();
  EXPECT_EQ(pulsetest::FindSinkInput("kv-before-tone").sink, pulsetest::kSinkName);
  EXPECT_EQ(pulsetest::FindSinkInput("kv-during-tone").sink, pulsetest::kSinkName);
  EXPECT_EQ(pulsetest::Pactl({"list", "short", "modules"}), modules_before_);
  const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  ASSERT_LT(took.count(), kToneSeconds) << "the case outlasted its tones";
  EXPECT_TRUE(before->Running()) << "after " << took.count() << " s";
  EXPECT_TRUE(during->Running()) << "after " << took.count() << " s";
}

TEST_F(PulseSck, TheDeviceBackEndShowsTheNullSinkAndChangesIt) {
  AudioDeviceManager manager;
  ASSERT_TRUE(manager.Init());
  const std::string id = manager.GetDefaultDeviceId();
  EXPECT_NE(id, "0");
  EXPECT_EQ(manager.FindDeviceIdByHardwareId(pulsetest::kSinkName), id);
  EXPECT_EQ(manager.FindDeviceIdByDeviceName("KvTestSink", false), id);

  manager.SetMute(id, true);
  EXPECT_EQ(SinkMute(), "Mute: yes\n");
  manager.SetVolume(id, 0.5f);
  EXPECT_NE(SinkVolume().find("50%"), std::string::npos) << SinkVolume();
  auto info = manager.GetDeviceInfo(id);
  EXPECT_TRUE(info.mute);
  EXPECT_NEAR(info.volume, 0.5f, 0.01f);
  manager.SetMute(id, false);
  EXPECT_EQ(SinkMute(), "Mute: no\n");
  // Changes made elsewhere show through.
  pulsetest::Pactl({"set-sink-volume", pulsetest::kSinkName, "25%"});
  EXPECT_NEAR(manager.GetDeviceInfo(id).volume, 0.25f, 0.01f);
}

TEST_F(PulseSck, SourcesAreInputDevicesAndMonitorsAreLeftOut) {
  const std::string index =
      pulsetest::Pactl({"load-module", "module-null-source", "source_name=kv_test_source",
                        "description=KvTestSource"});
  ASSERT_FALSE(index.empty());
  AudioDeviceManager manager;
  const std::string input = manager.FindDeviceIdByDeviceName("KvTestSource", true);
  EXPECT_NE(input, "");
  EXPECT_EQ(manager.FindDeviceIdByHardwareId("kv_test_source"), input);
  EXPECT_EQ(manager.FindDeviceIdByDeviceName("KvTestSource", false), "");
  EXPECT_NE(input, manager.GetDefaultDeviceId());
  // The sink's monitor is no input device of its own.
  EXPECT_EQ(manager.FindDeviceIdByHardwareId(std::string(pulsetest::kSinkName) + ".monitor"), "");
  // Setting a source as the default output is refused.
  const std::string before = manager.GetDefaultDeviceId();
  manager.SetDefaultDeviceById(input);
  EXPECT_EQ(manager.GetDefaultDeviceId(), before);
  pulsetest::Pactl({"unload-module", index.substr(0, index.find('\n'))});
}

class PolicyTest : public PulseSck, public ::testing::WithParamInterface<bool> {};

TEST_P(PolicyTest, ApplyMutesTheSinkAndRestoreGivesBackTheUsersState) {
  const bool user_muted = GetParam();
  pulsetest::Pactl({"set-sink-volume", pulsetest::kSinkName, "80%"});
  pulsetest::Pactl({"set-sink-mute", pulsetest::kSinkName, user_muted ? "1" : "0"});
  SCKAudioDeviceControlPolicy policy;
  ASSERT_TRUE(policy.Init());
  policy.Apply();
  EXPECT_EQ(SinkMute(), "Mute: yes\n");
  // The engine's capture starts once its content lookup is done.
  EXPECT_TRUE(WaitFor([&] { return pulsetest::Pactl({"list", "short", "modules"}) != modules_before_; }, 10s));
  policy.Restore();
  EXPECT_EQ(SinkMute(), user_muted ? "Mute: yes\n" : "Mute: no\n");
  EXPECT_NE(SinkVolume().find("80%"), std::string::npos) << SinkVolume();
  EXPECT_TRUE(WaitFor([&] { return pulsetest::Pactl({"list", "short", "modules"}) == modules_before_; }, 10s));
}

INSTANTIATE_TEST_SUITE_P(User, PolicyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Muted" : "Audible"; });

}  // namespace
