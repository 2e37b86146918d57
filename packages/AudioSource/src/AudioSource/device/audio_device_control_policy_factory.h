// Makes the device control policy of a type; Init is the caller's business.
#pragma once

#include <cstdint>
#include <memory>

#include "AudioSource/device/i_audio_device_control_policy.h"

namespace audiosource {

class AudioDeviceControlPolicyFactory {
 public:
  enum PolicyType : int32_t { kDongle = 0, kLocal = 1, kVirtual = 2, kNone = 3 };

  AudioDeviceControlPolicyFactory() = default;
  // Empty for a type outside 0 to 3.
  std::shared_ptr<IAudioDeviceControlPolicy> CreatePolicy(PolicyType type) const;
};

}  // namespace audiosource
