// A virtual audio device fed with encoded packets; it owns its listener.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "virtual_device/decoder/audio_decoder/audio_decoder.h"
#include "virtual_device/virtual_audio_device/audio_frame.h"
#include "virtual_device/virtual_device_types.h"

namespace virtual_device {

class IVirtualAudioDevice {
 public:
  class IVirtualAudioDeviceListener {
   public:
    virtual ~IVirtualAudioDeviceListener() = default;
    virtual void OnError(ErrorCode code) {}
    virtual void OnDecodeData(std::shared_ptr<IAudioFrame> frame) {}
  };

  virtual ~IVirtualAudioDevice() = default;

  virtual ErrorCode Init() = 0;
  virtual ErrorCode Start() = 0;
  virtual ErrorCode Stop() = 0;
  virtual ErrorCode FeedData(std::shared_ptr<std::vector<uint8_t>> packet,
                             std::chrono::steady_clock::time_point time) = 0;
  virtual ErrorCode FeedRawData(std::shared_ptr<IAudioFrame> frame) = 0;
  virtual ErrorCode ChangeDecoderFormat(AudioFormat format) = 0;
  virtual AudioFormat GetCurDecoderFormat() = 0;
  virtual std::vector<AudioFormatID> GetSupportedDecodeCodecs() = 0;

  // Replaces the owned listener, destroying the previous one.
  virtual void SetListener(std::unique_ptr<IVirtualAudioDeviceListener> listener) {
    std::unique_ptr<IVirtualAudioDeviceListener> old;
    std::lock_guard<std::mutex> lock(listenerMutex_);
    old = std::move(listener_);
    listener_ = std::move(listener);
  }
  virtual void SetDeviceName(const std::string& name) {}

 protected:
  // Guards the listener against its replacement while it is called.
  std::mutex listenerMutex_;
  std::unique_ptr<IVirtualAudioDeviceListener> listener_;
};

}  // namespace virtual_device
