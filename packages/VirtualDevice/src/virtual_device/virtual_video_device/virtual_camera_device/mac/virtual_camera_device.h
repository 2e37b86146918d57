// The virtual camera: decodes the panel's H.264 camera, fits each picture
// into a 1280 × 720 canvas (turned by 180 degrees on request) and hands it to
// the camera extension's sink stream (system 12.3 and later) or to the legacy
// plug-in's frame server, then to the listener for the preview.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "virtual_device/virtual_video_device/i_virtual_video_device.h"

namespace virtual_device {

inline constexpr char kCameraExtensionCreateStreamSinkNotification[] = "CameraExtensionCreateStreamSinkNotification";
inline constexpr char kCameraExtensionCreateStreamSinkNotificationSuccessKey[] =
    "CameraExtensionCreateStreamSinkNotificationSuccessKey";

class VirtualCameraDevice : public IVirtualVideoDevice {
 public:
  class VirtualCamerDeviceImpl;

  VirtualCameraDevice();
  ~VirtualCameraDevice() override;

  ErrorCode Init() override;
  ErrorCode DeInit() override;
  ErrorCode Start() override;
  ErrorCode Stop() override;
  ErrorCode FeedData(std::shared_ptr<std::vector<uint8_t>> data, VideoTimePoint timePoint) override;
  ErrorCode FeedRawData(std::shared_ptr<IVideoFrame> frame) override;
  ErrorCode SetPreviewData(std::shared_ptr<IVideoFrame> frame) override;
  ErrorCode ChangeDecoderFormat(VideoFormat format) override;
  VideoFormat GetCurDecoderFormat() override;
  std::vector<VideoFormatID> GetSupportedDecodeCodecs() override;
  // Ignored: the listener gets every frame.
  virtual void SetDecodeDataHookEnable(bool enable);
  void EnableRotation180(bool enable);

  VirtualCamerDeviceImpl& Impl() { return *impl_; }

 private:
  friend class VirtualCamerDeviceImpl;
  std::unique_ptr<VirtualCamerDeviceImpl> impl_;
};

// Posts an in-process notification; entries with an empty key or value are
// left out, an empty map posts no user information.
void PostNotification(const std::string& name, const std::map<std::string, std::string>& userInfo);

}  // namespace virtual_device
