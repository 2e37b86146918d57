#include "AudioSource/device/macos/sck/sck_audio_device_control_policy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <optional>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "AudioSource/log_tag.h"
#include "AudioSource/recorder/virtual_driver/virtual_driver_recorder.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

// ---- engine ----

SckAudioEngine::~SckAudioEngine() {
  stopSckEngine();
  closeSocket();
}

void SckAudioEngine::createSocket() {
  audio_sock_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (audio_sock_ >= 0) {
    timeval tv{1, 0};
    ::setsockopt(audio_sock_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
  }
  KVLOGI(kLogTag, "create socket");
}

void SckAudioEngine::closeSocket() {
  if (audio_sock_ >= 0) {
    ::close(audio_sock_);
    audio_sock_ = -1;
  }
}

bool SckAudioEngine::PrepareBlock() {
  port_ = VirtualDriverRecorder::GetRecordPort();
  if (port_ == 0) {
    KVLOGD(kLogTag, "record port not set");
    return false;
  }
  return true;
}

void SckAudioEngine::Emit(const uint8_t* data, size_t size) {
  if (audio_sock_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port_);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  (void)::sendto(audio_sock_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
}

std::atomic<bool>& SckAudioEngine::FormatLogged() {
  static std::atomic<bool> logged{false};
  return logged;
}

// ---- policy ----

class SCKAudioDeviceControlPolicy::SCKAudioDeviceControlPolicyImpl : public IAudioDeviceControlPolicy {
 public:
  SCKAudioDeviceControlPolicyImpl()
      : manager_(std::make_shared<AudioDeviceManager>()), engine_(std::make_shared<SckAudioEngine>()) {}
  ~SCKAudioDeviceControlPolicyImpl() override { engine_->stop(); }
  bool Init() override { return SckAudioAvailable(); }
  void Apply() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The first Apply's record stays until Restore: a second one would
      // save the muted state.
      if (!saved_) {
        const std::string id = manager_->GetDefaultDeviceId();
        saved_ = manager_->GetDeviceInfo(id);
        saved_->id = id;
      }
      if (!saved_->id.empty()) manager_->SetMute(saved_->id, true);
    }
    engine_->start();
  }
  void Restore() override {
    engine_->stop();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!saved_) return;
    const std::string current = manager_->GetDefaultDeviceId();
    if (!saved_->id.empty() && saved_->id == current) {
      manager_->SetVolume(saved_->id, saved_->volume);
      manager_->SetMute(saved_->id, saved_->mute);
    }
    saved_.reset();
  }
  std::string GetId() const override { return kAudioDeviceControlPolicyId; }
  float GetVolume() const override { return 1.0f; }
  bool IsMute() const override { return false; }

  std::shared_ptr<SckAudioEngine> engine() const { return engine_; }

 private:
  std::shared_ptr<AudioDeviceManager> manager_;
  std::shared_ptr<SckAudioEngine> engine_;
  std::mutex mutex_;
  std::optional<AudioDeviceManager::DeviceInfo> saved_;
};

SCKAudioDeviceControlPolicy::SCKAudioDeviceControlPolicy() {
  if (SckAudioAvailable()) impl_ = std::make_shared<SCKAudioDeviceControlPolicyImpl>();
}
SCKAudioDeviceControlPolicy::~SCKAudioDeviceControlPolicy() = default;
bool SCKAudioDeviceControlPolicy::Init() { return impl_ ? impl_->Init() : false; }
void SCKAudioDeviceControlPolicy::Apply() {
  if (impl_) impl_->Apply();
}
void SCKAudioDeviceControlPolicy::Restore() {
  if (impl_) impl_->Restore();
}
std::string SCKAudioDeviceControlPolicy::GetId() const { return impl_ ? impl_->GetId() : std::string(); }
float SCKAudioDeviceControlPolicy::GetVolume() const { return impl_ ? impl_->GetVolume() : 0.0f; }
bool SCKAudioDeviceControlPolicy::IsMute() const { return impl_ ? impl_->IsMute() : true; }
std::shared_ptr<SckAudioEngine> SCKAudioDeviceControlPolicy::Engine() const {
  return impl_ ? impl_->engine() : nullptr;
}

}  // namespace audiosource
