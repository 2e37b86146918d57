// The application's handle of the screen-share feature: forwards to the
// object while it lives, answers the defaults once it is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orrin/utils/sdk_types.h"

namespace videosource {
class IVideoContent;
}

namespace kvs {

class ScreenShareObj;

class ScreenShareManager {
 public:
  explicit ScreenShareManager(const std::shared_ptr<ScreenShareObj>& object);

  bool Start(utils::CastMode mode);
  bool Stop();
  bool Pause();
  bool Resume();
  void SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode);
  bool IsCasting();
  bool SetVirtualDisplayResolution(int width, int height);
  bool OpenVirtualDisplay(bool open, unsigned long& display_id);
  void SetAspectRatioMode(utils::AspectRatioMode mode);
  bool SetSessionAudit(bool lock);
  void SetEncodeMode(utils::EncodeMode mode);
  void SetIQOMode(bool on);
  void RegisterWindowStatusCallback(std::function<void()> callback);
  void SetVideoContent(std::shared_ptr<videosource::IVideoContent> content);
  std::shared_ptr<videosource::IVideoContent> GetVideoContent();
  void SetBitrate(uint32_t bitrate);
  void RegisterOutFrameChangeCallback(std::function<void(uint32_t, uint32_t)> callback);
  void RegisterIQOAvaliableCallback(std::function<void(bool)> callback);
  void SetScreenOutPutMode(utils::OutputMode mode);
  void SetMinFrameRate(int fps);
  // Forwarded to EnableAudioSend.
  void SetAudioStart(bool start, bool force);
  void ChooseScreen(const std::string& name);
  void NotifyRemoteScreenNameVisible(bool visible);

 private:
  std::weak_ptr<ScreenShareObj> object_;
};

}  // namespace kvs
