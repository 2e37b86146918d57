// The panel's speaker as a speaker of this computer: with the PulseAudio HAL
// on a private daemon, sharing system audio makes the driver's output device
// a sink named by its UID (the default output while shared); what a program
// plays into it comes out of the audio source as Opus packets of the tone;
// the sink goes with the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "AudioSource/audio_source_factory.h"
#include "opus_decoded.h"
#include "platform/audio/audio_hal.h"
#include "policy_fixture.h"
#include "pulse_daemon/pulse_daemon.h"
#include "pulse_environment.h"
#include "testsupport/env_guard.h"
#include "testsupport/wait.h"

namespace {

using namespace audiosource;
using namespace std::chrono_literals;

constexpr const char* kUid = "ZentorAudioDevice_UID";

std::string DefaultSink() {
  std::string s = pulsetest::Pactl({"get-default-sink"});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// From the first loud sample on, up to `count` samples; empty until there
// are that many.
std::vector<float> ToneFrom(const std::vector<float>& left, size_t count) {
  auto first = std::find_if(left.begin(), left.end(), [](float v) { return std::fabs(v) > 0.2f; });
  // Past the onset and the encoder's settling.
  const size_t skip = 4800;
  if (first == left.end() || size_t(left.end() - first) < skip + count) return {};
  return std::vector<float>(first + long(skip), first + long(skip + count));
}

TEST(VirtualSpeakerPulse, WhatIsPlayedIntoTheSpeakerComesOutAsOpus) {
  PULSE_TEST_REQUIRE_DAEMON();
  testsupport::EnvGuard no_backup("AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY", std::nullopt);
  auto hal = platform::MakeAudioHal("PULSEAUDIO");
  ASSERT_TRUE(hal);
  platform::ScopedAudioHal scope(hal);
  const std::string user_sink = DefaultSink();
  ASSERT_FALSE(user_sink.empty()) << "no default sink before sharing";
  ASSERT_EQ(pulsetest::CountNamed("sinks", kUid), 0);
  audiotest::OpusDecoded decoded;
  {
    policytest::ApplyWatcher watcher;
    AudioSourceFactory factory(AudioSourceFactory::kVirtual);
    auto source = factory.CreateAudioSource("opus");
    ASSERT_TRUE(source);
    source->SetOutput(decoded.Output());
    ASSERT_TRUE(source->Start());
    EXPECT_EQ(watcher.Types(), std::vector<std::string>{"virtual_device"});
    EXPECT_EQ(pulsetest::CountNamed("sinks", kUid), 1);
    EXPECT_EQ(DefaultSink(), kUid) << "the speaker is the default output while shared";

    const std::string file = pulsetest::WriteToneFile(440, 30);
    pulsetest::BackgroundTool play({"paplay", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
                                    "--latency-msec=20", "-d", kUid, file});
    std::vector<float> tone;
    ASSERT_TRUE(testsupport::WaitFor([&] { return !(tone = ToneFrom(decoded.Left(), 48000)).empty(); }, 30s))
        << decoded.Left().size() << " samples decoded";
    EXPECT_NEAR(pulsetest::ZeroCrossingHz(tone, 48000), 440, 22);
    EXPECT_EQ(decoded.bad_decode(), 0);
    source->Stop();
    EXPECT_EQ(DefaultSink(), user_sink) << "the user's output is back";
  }
  EXPECT_EQ(pulsetest::CountNamed("sinks", kUid), 0) << "the sink goes with the source";
}

}  // namespace
