#include "platform/audio/audio_hal.h"

#include <mutex>
#include <vector>

#include "platform/audio/pulse_audio_hal.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/simulated_audio_hal.h"
#include "platform/backend.h"

namespace platform {
namespace {

std::mutex& HalMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AudioHal>& OverrideHal() {
  static std::shared_ptr<AudioHal> hal;
  return hal;
}

// The computer's audio daemon has started: the drivers installed in the
// system root bring their devices.
std::shared_ptr<AudioHal> MakeSimulatedAudioHal() {
  auto hal = std::make_shared<SimulatedAudioHal>();
  hal->RestartDaemon();
  return hal;
}

std::vector<BackendBuilder<AudioHal>> AudioHalBuilders() {
  return {
      {"PULSEAUDIO", [] { return PulseServerAnswers() ? 50 : 0; }, [] { return MakePulseAudioHal(); }},
      {"SIMULATED", [] { return 1; }, [] { return MakeSimulatedAudioHal(); }},
  };
}

}  // namespace

std::shared_ptr<AudioHal> CurrentAudioHal() {
  std::lock_guard<std::mutex> lock(HalMutex());
  if (OverrideHal()) return OverrideHal();
  static std::shared_ptr<AudioHal> chosen = ChooseBackend<AudioHal>("AUDIO_HAL", AudioHalBuilders());
  return chosen;
}

std::shared_ptr<AudioHal> MakeAudioHal(const std::string& name) { return MakeBackend(name, AudioHalBuilders()); }

ScopedAudioHal::ScopedAudioHal(std::shared_ptr<AudioHal> hal) {
  std::lock_guard<std::mutex> lock(HalMutex());
  previous_ = OverrideHal();
  OverrideHal() = std::move(hal);
}

ScopedAudioHal::~ScopedAudioHal() {
  std::lock_guard<std::mutex> lock(HalMutex());
  OverrideHal() = std::move(previous_);
}

}  // namespace platform
