#include "virtual_device/utils/virtual_device_manager/audio_virtual_device_manager.h"

#include <string>

#include "kvlog/log_fmt.h"
#include "virtual_device/log_tag.h"
#include "virtual_device/utils/virtual_device_manager/audio_device_manager.h"
#include "virtual_device/virtual_audio_device/virtual_audio_driver.h"

namespace virtual_device_manager {

using virtual_device::kLogTag;

class AudioVirtualDeviceManager::AudioVirtualDeviceManagerImpl {
 public:
  bool SetInputDeviceVisiable(bool visible) { return manager_->SetVisible(Find(), visible); }

  bool BecomeToDefaultInputDevice() {
    remembered_ = manager_->GetDefaultDeviceId(true);
    return manager_->SetDefaultDeviceById(Find(), true);
  }

  bool ResignDefaultInputDevice() {
    const std::string id = Find();
    const std::string current = manager_->GetDefaultDeviceId(true);
    if (id != current) {
      KVLOGI(kLogTag, "change audio input device by user aleady");
      return true;
    }
    if (remembered_.empty()) return true;
    const bool ok = manager_->SetDefaultDeviceById(remembered_, true);
    KVLOGI(kLogTag, "reset default input device = {}, ret = {}", remembered_, ok);
    return ok;
  }

  bool GetInputDevicePort(uint16_t& port) { return manager_->GetInputDevicePort(Find(), port); }
  bool ClearInputDeviceAudioData() { return manager_->ClearInputDeviceAudioData(Find()); }
  bool InputDeviceIsVisiable() { return !Find().empty(); }
  bool OpenInputDevice() {
    return manager_->UseDriverDevice(virtual_device::audio_driver::kVirtualInputDeviceUid, true);
  }
  bool CloseInputDevice() {
    return manager_->UseDriverDevice(virtual_device::audio_driver::kVirtualInputDeviceUid, false);
  }

 private:
  std::string Find() { return manager_->FindDeviceIdByHardwareId(virtual_device::audio_driver::kVirtualInputDeviceUid); }

  std::string remembered_;
  std::shared_ptr<AudioDeviceManager> manager_ = std::make_shared<AudioDeviceManager>();
};

AudioVirtualDeviceManager::AudioVirtualDeviceManager() : impl_(std::make_shared<AudioVirtualDeviceManagerImpl>()) {}
AudioVirtualDeviceManager::~AudioVirtualDeviceManager() = default;

bool AudioVirtualDeviceManager::SetInputDeviceVisiable(bool visible) { return impl_->SetInputDeviceVisiable(visible); }
bool AudioVirtualDeviceManager::BecomeToDefaultInputDevice() { return impl_->BecomeToDefaultInputDevice(); }
bool AudioVirtualDeviceManager::ResignDefaultInputDevice() { return impl_->ResignDefaultInputDevice(); }
bool AudioVirtualDeviceManager::GetInputDevicePort(uint16_t& port) { return impl_->GetInputDevicePort(port); }
bool AudioVirtualDeviceManager::ClearInputDeviceAudioData() { return impl_->ClearInputDeviceAudioData(); }
bool AudioVirtualDeviceManager::InputDeviceIsVisiable() { return impl_->InputDeviceIsVisiable(); }
bool AudioVirtualDeviceManager::OpenInputDevice() { return impl_->OpenInputDevice(); }
bool AudioVirtualDeviceManager::CloseInputDevice() { return impl_->CloseInputDevice(); }

}  // namespace virtual_device_manager
