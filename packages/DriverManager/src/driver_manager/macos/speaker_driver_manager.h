// The HAL audio driver: compares the shipped bundle with the installed one,
// installs it with one elevated script and puts the user's default devices
// and volumes back afterwards. Every facade forwards to one process-wide
// implementation object.
#pragma once

#include <cstdint>
#include <string>

#include "driver_manager/driver_manager.h"

namespace driver_manager {

enum SpeakerDriverType : int32_t {
  kSpeakerDriverZentor = 0,
  kSpeakerDriverTamsel = 1,
};

class SpeakerDriverManager : public IDriverManager {
 public:
  class SpeakerDriverManagerImpl;

  SpeakerDriverManager();
  ~SpeakerDriverManager() override;

  std::string GetProgramDriverPath() const override;
  std::string GetSystemDriverPath() const override;
  bool ShouldUpdateDriver() override;
  bool SystemDriverIsInstalled() override;
  bool InstallDriver() override;
  bool CanFindAudioDevce();
  void ResetIsCanceled();

 private:
  SpeakerDriverManagerImpl* impl_;  // not owned: the process-wide object
};

}  // namespace driver_manager
