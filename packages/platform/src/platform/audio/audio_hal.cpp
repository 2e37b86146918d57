#include "platform/audio/audio_hal.h"

#include <mutex>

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

}  // namespace

std::shared_ptr<AudioHal> CurrentAudioHal() {
  std::lock_guard<std::mutex> lock(HalMutex());
  if (OverrideHal()) return OverrideHal();
  static std::shared_ptr<AudioHal> chosen = ChooseBackend<AudioHal>(
      "AUDIO_HAL", {{"SIMULATED", [] { return 1; }, [] { return std::make_shared<SimulatedAudioHal>(); }}});
  return chosen;
}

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
