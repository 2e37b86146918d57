// Simulated audio devices for the device policy and audio source tests: the
// speakers (default output), a headset, and helpers to read the log written
// since a mark and to watch the apply notification.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "platform/audio/simulated_audio_hal.h"
#include "platform/notification_center.h"
#include "sck_fixture.h"
#include "testsupport/log_file.h"

namespace policytest {

using scktest::WaitFor;

// The log lines written after its construction.
class LogMark {
 public:
  LogMark() : start_(testsupport::ReadOwnLog().size()) {}
  std::vector<std::string> Lines() const {
    auto all = testsupport::ReadOwnLog();
    if (all.size() <= start_) return {};
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(start_), all.end());
  }
  bool Has(const std::string& text) const { return Index(text) >= 0; }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : Lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  // Index of the first line holding the text, -1 when none.
  int Index(const std::string& text) const {
    auto lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return int(i);
    }
    return -1;
  }

 private:
  size_t start_;
};

// Records "VirtualAudioApplyNotification" posts with their thread.
class ApplyWatcher {
 public:
  ApplyWatcher() {
    token_ = platform::NotificationCenter::Default().AddObserver(
        "VirtualAudioApplyNotification", [this](const platform::Notification& n) {
          std::lock_guard<std::mutex> lock(mutex_);
          std::string type = "<no info>";
          if (n.user_info) {
            auto it = n.user_info->find("VirtualAudioApplyNotificationTypeKey");
            type = it == n.user_info->end() ? "<no key>" : it->second;
            if (n.user_info->size() != 1) type += " <extra keys>";
          }
          types_.push_back(type);
          threads_.push_back(std::this_thread::get_id());
        });
  }
  ~ApplyWatcher() { platform::NotificationCenter::Default().RemoveObserver(token_); }
  std::vector<std::string> Types() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return types_;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  uint64_t token_ = 0;
  std::vector<std::string> types_;
  std::vector<std::thread::id> threads_;
};

class Devices : public scktest::SckLayer {
 protected:
  void SetUp() override {
    SckLayer::SetUp();
    speakers_ = Add("BuiltInSpeakerDevice", "MacBook Speakers", 0.6f, false);
    headset_ = Add("usb-headset", "USB Headset", 0.3f, false);
    hal_->SetDefaultOutputDevice(speakers_);
  }
  platform::AudioObjectId Add(const std::string& uid, const std::string& name, float volume, bool mute,
                              std::vector<uint32_t> streams = {0}) {
    platform::SimulatedAudioHal::DeviceSpec spec;
    spec.uid = uid;
    spec.name = name;
    spec.stream_directions = std::move(streams);
    spec.volume = volume;
    spec.mute = mute;
    return hal_->AddDevice(spec);
  }
  static std::string Id(platform::AudioObjectId id) { return std::to_string(id); }
  // Writes to the device itself or one of its controls.
  size_t WritesOn(platform::AudioObjectId device) const {
    const auto controls = {device, hal_->VolumeControl(device), hal_->MuteControl(device)};
    size_t n = 0;
    for (const auto& w : hal_->Writes()) {
      n += std::find(controls.begin(), controls.end(), w.object) != controls.end();
    }
    return n;
  }

  std::shared_ptr<platform::SimulatedAudioHal> hal_ = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scope_{hal_};
  platform::AudioObjectId speakers_ = 0, headset_ = 0;
};

}  // namespace policytest
