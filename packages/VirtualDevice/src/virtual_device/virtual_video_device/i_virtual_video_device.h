// A virtual video device: fed encoded frames, it shows them as a camera of
// the computer and hands each finished picture to its listener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "virtual_device/video_frame.h"
#include "virtual_device/virtual_device_types.h"

namespace virtual_device {

class IVirtualVideoDevice {
 public:
  class IVirtualVideoDeviceListener {
   public:
    virtual ~IVirtualVideoDeviceListener() = default;
    virtual void OnError(ErrorCode error) = 0;
    virtual void OnDecodeData(std::shared_ptr<IVideoFrame> frame) = 0;
  };

  virtual ~IVirtualVideoDevice() = default;

  virtual ErrorCode Init() = 0;
  virtual ErrorCode DeInit() = 0;
  virtual ErrorCode Start() = 0;
  virtual ErrorCode Stop() = 0;
  virtual ErrorCode FeedData(std::shared_ptr<std::vector<uint8_t>> data, VideoTimePoint timePoint) = 0;
  virtual ErrorCode FeedRawData(std::shared_ptr<IVideoFrame> frame) = 0;
  virtual ErrorCode SetPreviewData(std::shared_ptr<IVideoFrame> frame) = 0;
  virtual ErrorCode ChangeDecoderFormat(VideoFormat format) = 0;
  virtual VideoFormat GetCurDecoderFormat() = 0;
  virtual std::vector<VideoFormatID> GetSupportedDecodeCodecs() = 0;
  // Replaces (and destroys) the owned listener.
  virtual void SetListener(std::unique_ptr<IVirtualVideoDeviceListener> listener) {
    std::unique_ptr<IVirtualVideoDeviceListener> old;
    std::lock_guard<std::mutex> lock(listenerMutex_);
    old = std::move(listener_);
    listener_ = std::move(listener);
  }
  virtual void SetDeviceName(const std::string& /*name*/) {}

 protected:
  // Runs fn with the listener, when there is one; frame threads call it while
  // SetListener may replace the listener.
  void WithListener(const std::function<void(IVirtualVideoDeviceListener&)>& fn) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    if (listener_) fn(*listener_);
  }

  std::mutex listenerMutex_;
  std::unique_ptr<IVirtualVideoDeviceListener> listener_;
};

}  // namespace virtual_device
