// The system-audio capture layer over the private PulseAudio daemon: its
// stream audio and audio HAL in place, its sink unmuted at a given volume.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio_hal.h"
#include "platform/capture/stream_audio.h"
#include "pulse_daemon/pulse_daemon.h"
#include "sck_fixture.h"

namespace scktest {

inline std::string SinkMute() { return pulsetest::Pactl({"get-sink-mute", pulsetest::kSinkName}); }
inline std::string SinkVolume() { return pulsetest::Pactl({"get-sink-volume", pulsetest::kSinkName}); }

class PulseSckLayer : public SckLayer {
 protected:
  explicit PulseSckLayer(std::string volume) : volume_(std::move(volume)) {}
  void SetUp() override {
    PULSE_TEST_REQUIRE_DAEMON();
    SckLayer::SetUp();
    auto audio = platform::StreamAudio::Make("PULSEAUDIO");
    ASSERT_NE(audio, nullptr) << "the daemon runs, yet the PulseAudio stream audio does not connect";
    old_audio_ = platform::StreamAudio::Set(audio);
    auto hal = platform::MakeAudioHal("PULSEAUDIO");
    ASSERT_NE(hal, nullptr);
    hal_ = std::make_unique<platform::ScopedAudioHal>(hal);
    pulsetest::Pactl({"set-sink-mute", pulsetest::kSinkName, "0"});
    pulsetest::Pactl({"set-sink-volume", pulsetest::kSinkName, volume_});
  }
  void TearDown() override {
    if (!layer_) return;
    hal_.reset();
    platform::StreamAudio::Set(old_audio_);
    SckLayer::TearDown();
  }

  std::shared_ptr<platform::StreamAudio> old_audio_;
  std::unique_ptr<platform::ScopedAudioHal> hal_;

 private:
  std::string volume_;
};

}  // namespace scktest
