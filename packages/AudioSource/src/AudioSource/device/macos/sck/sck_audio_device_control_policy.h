// The backup device policy: Apply mutes the default output device and starts
// SckAudioEngine, which sends the captured system audio as 7680-byte
// datagrams to the virtual-driver recorder's port on 127.0.0.1.
#pragma once

#include <memory>
#include <string>

#include "AudioSource/device/i_audio_device_control_policy.h"
#include "AudioSource/device/macos/sck/pcm_packetiser.h"

namespace audiosource {

class SckAudioEngine : public PcmPacketiser {
 public:
  ~SckAudioEngine() override;
  void createSocket();
  void closeSocket();

 protected:
  void OnStart() override { createSocket(); }
  void OnStop() override { closeSocket(); }
  bool PrepareBlock() override;
  void Emit(const uint8_t* data, size_t size) override;
  std::atomic<bool>& FormatLogged() override;

 private:
  int audio_sock_ = -1;
  uint16_t port_ = 0;
};

inline constexpr const char* kAudioDeviceControlPolicyId = "ZentorAudioDevice_SCK";

class SCKAudioDeviceControlPolicy : public IAudioDeviceControlPolicy {
 public:
  SCKAudioDeviceControlPolicy();
  ~SCKAudioDeviceControlPolicy() override;
  bool Init() override;
  void Apply() override;
  void Restore() override;
  std::string GetId() const override;
  float GetVolume() const override;
  bool IsMute() const override;

  class SCKAudioDeviceControlPolicyImpl;
  // The engine, while the implementation exists (for tests).
  std::shared_ptr<SckAudioEngine> Engine() const;

 private:
  std::shared_ptr<SCKAudioDeviceControlPolicyImpl> impl_;
};

}  // namespace audiosource
