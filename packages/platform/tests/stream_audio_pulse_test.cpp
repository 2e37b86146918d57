// The PulseAudio back end of stream audio against a private daemon.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/capture/stream_audio.h"
#include "platform/capture/stream_capture.h"
#include "pulse_daemon/pulse_daemon.h"
#include "pulse_environment.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s) { return testsupport::WaitFor(pred, limit); }

struct Records {
  std::mutex mutex;
  std::vector<std::shared_ptr<const platform::AudioSampleBuffer>> all;
  std::thread::id first_thread;
  platform::StreamAudio::Sink Sink() {
    return [this](std::shared_ptr<const platform::AudioSampleBuffer> b) {
      std::lock_guard<std::mutex> lock(mutex);
      all.push_back(std::move(b));
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return all.size();
  }
  // Largest absolute sample seen.
  float Peak() {
    std::lock_guard<std::mutex> lock(mutex);
    float peak = 0;
    for (const auto& b : all)
      for (const auto& plane : b->planes)
        for (float v : plane) peak = std::max(peak, std::fabs(v));
    return peak;
  }
};

TEST(StreamAudioPulse, RecordsTheOtherClientsInFragmentsOfAtMost10ms) {
  PULSE_TEST_REQUIRE_DAEMON();
  auto audio = platform::StreamAudio::Make("PULSEAUDIO");
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->Name(), "PULSEAUDIO");
  auto tone = pulsetest::PlayTone(1000, "kv-fragment-tone");
  Records records;
  auto capture = audio->Start(true, records.Sink());
  ASSERT_NE(capture, nullptr);
  EXPECT_GT(capture->FragmentBytes(), 0u);
  EXPECT_LE(capture->FragmentBytes(), platform::kStreamAudioFragmentBytes);
  ASSERT_TRUE(WaitFor([&] { return records.Count() >= 100 && records.Peak() > 0.1f; }))
      << records.Count() << " records, peak " << records.Peak();
  capture.reset();
  const size_t after_stop = records.Count();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(records.Count(), after_stop) << "records after the capture ended";

  for (const auto& b : records.all) {
    ASSERT_TRUE(b->format.has_value());
    EXPECT_EQ(b->format->sample_rate, 48000.0);
    EXPECT_EQ(b->format->channels, 2u);
    EXPECT_EQ(b->format->bits_per_channel, 32u);
    ASSERT_EQ(b->planes.size(), 2u);
    EXPECT_GT(b->frames, 0u);
    EXPECT_LE(b->frames, platform::kStreamAudioFragmentFrames);
    EXPECT_EQ(b->planes[0].size(), b->frames);
  }
}

TEST(StreamAudioPulse, TwoCapturesShareOneSinkAndTheLastPutsEverythingBack) {
  PULSE_TEST_REQUIRE_DAEMON();
  const std::string modules = pulsetest::Pactl({"list", "short", "modules"});
  auto audio = platform::StreamAudio::Make("PULSEAUDIO");
  ASSERT_NE(audio, nullptr);
  auto tone = pulsetest::PlayTone(1000, "kv-shared-tone");
  ASSERT_TRUE(WaitFor([] { return pulsetest::FindSinkInput("kv-shared-tone").index >= 0; }));
  Records a, b;
  auto first = audio->Start(true, a.Sink());
  auto second = audio->Start(true, b.Sink());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::string capture_sink = pulsetest::FindSinkInput("kv-shared-tone").sink;
  EXPECT_NE(capture_sink, pulsetest::kSinkName);
  EXPECT_TRUE(WaitFor([&] { return a.Peak() > 0.1f && b.Peak() > 0.1f; }));
  first.reset();
  EXPECT_EQ(pulsetest::FindSinkInput("kv-shared-tone").sink, capture_sink);
  second.reset();
  EXPECT_EQ(pulsetest::FindSinkInput("kv-shared-tone").sink, pulsetest::kSinkName);
  EXPECT_EQ(pulsetest::Pactl({"list", "short", "modules"}), modules);
}

TEST(StreamAudioPulse, TestBinariesKeepTheSimulatedBackEnd) {
  // The user's server is never chosen by a test binary on its own.
  EXPECT_EQ(platform::StreamAudio::Get()->Name(), "SIMULATED");
}

}  // namespace
