// The process-wide implementation object behind every SpeakerDriverManager.
// An installation holds the install mutex (taken with a try-lock) from start
// to end; the installing flag is set while the elevated script runs and the
// new device is awaited. Both waits are bounded.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "driver_manager/singleton.h"
#include "speaker_driver_manager.h"
#include "utils/audio_device_manager.h"

namespace driver_manager {

class SpeakerDriverManager::SpeakerDriverManagerImpl : public Singleton<SpeakerDriverManager::SpeakerDriverManagerImpl> {
 public:
  struct Timing {
    // Bound of the wait for the device-list change and of the device poll.
    std::chrono::milliseconds wait_limit{30000};
    std::chrono::milliseconds poll_interval{20};
    std::chrono::milliseconds listener_pause{500};
  };

  SpeakerDriverManagerImpl();
  ~SpeakerDriverManagerImpl() override;

  std::string GetProgramDriverPath() const { return program_driver_path_; }
  std::string GetSystemDriverPath() const { return system_driver_path_; }
  bool ShouldUpdateDriver();
  bool SystemDriverIsInstalled();
  bool InstallDriver();
  bool CanFindAudioDevce();
  void ResetIsCanceled();

  void SetTiming(const Timing& timing);
  bool installing() const { return installing_.load(); }
  bool HasListener() const;

  // "/Library/Audio/Plug-Ins/HAL/" under the system root.
  static std::string HalFolder();
  static std::string OldDriverPath();

 private:
  struct Semaphore;
  struct Listener;

  void SetDriverType(SpeakerDriverType type);
  static bool IsAudioDriver(const std::string& path);
  bool IsNeedUpdateDriver(const std::string& program_path, const std::string& system_path) const;
  bool HasOldDriver();
  void RemoveListener();
  Timing timing() const;

  SpeakerDriverType driver_type_ = kSpeakerDriverZentor;
  std::string device_uid_;
  std::string program_driver_path_;
  std::string system_driver_path_;
  std::shared_ptr<AudioDeviceManager> audio_device_manager_;
  mutable std::mutex listener_mutex_;
  std::shared_ptr<Listener> listener_;
  std::mutex install_mutex_;
  std::atomic<bool> installing_{false};
  mutable std::mutex timing_mutex_;
  Timing timing_;
};

}  // namespace driver_manager
