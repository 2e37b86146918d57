#include "AudioSource/device/audio_device_control_policy_factory.h"

#include "AudioSource/device/dongle_audio_device_control_policy.h"
#include "AudioSource/device/local_audio_device_control_policy.h"
#include "AudioSource/device/none_audio_device_control_policy.h"
#include "AudioSource/device/virtual_audio_device_control_policy.h"

namespace audiosource {

std::shared_ptr<IAudioDeviceControlPolicy> AudioDeviceControlPolicyFactory::CreatePolicy(PolicyType type) const {
  switch (type) {
    case kDongle:
      return std::make_shared<TamselDeviceControlPolicy>();
    case kLocal:
      return std::make_shared<LocalAudioDeviceControlPolicy>();
    case kVirtual:
      return std::make_shared<VirtualAudioDeviceControlPolicy>();
    case kNone:
      return std::make_shared<NoneAudioDeviceControlPolicy>();
  }
  return nullptr;
}

}  // namespace audiosource
