// The screen-share feature: the mirror-video and mirror-audio clients over
// the SDK's source adapters, the share's video and audio states, the frame
// subscriptions (statistics, video dump) and the virtual display.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <system_error>
#include <thread>
#include <vector>

#include "mirror_audio/client/mirror_audio_client.h"
#include "event_notify/receiver/event_notify_receiver.h"
#include "event_notify/sender/event_notify_sender.h"
#include "mirror_video/client/mirror_video_client.h"
#include "session_audit/protocol/session_audit_client.h"
#include "orrin/controller/end_flag.h"
#include "orrin/listener/screen_share_listener.h"
#include "orrin/utils/sdk_types.h"

namespace vexa::v1 {
class Vexa;
}
namespace videosource {
class IVideoContent;
}
namespace virtual_screen {
class VirtualScreen;
}

namespace kvs {

class VideoSourceFactory;

enum ShareState : int32_t {
  kReady = 0,
  kPause = 1,
  kStart = 2,
  kStarting = 3,
  kStopping = 4,
};

class ScreenShareObj : public std::enable_shared_from_this<ScreenShareObj> {
 public:
  class VideoListener : public vexa::video::MirrorVideoClient::IListener {
   public:
    explicit VideoListener(std::weak_ptr<ScreenShareObj> object) : object_(std::move(object)) {}
    void OnStarted(const std::string& id) override;
    void OnStopped(const std::string& id) override;
    void OnError(const std::string& id, std::error_code ec) override;
    void OnSinkCapabilitiesUpdated(const std::string& id,
                                   const std::vector<video_common::Capability>& capabilities) override;

   private:
    std::weak_ptr<ScreenShareObj> object_;
    EndFlag end_ = EndFlagOf(object_);
  };

  class AudioListener : public vexa::audio::MirrorAudioClient::IListener {
   public:
    explicit AudioListener(std::weak_ptr<ScreenShareObj> object) : object_(std::move(object)) {}
    void OnError(std::error_code ec) override;
    void OnStarted() override;
    void OnStopped() override;

   private:
    std::weak_ptr<ScreenShareObj> object_;
    EndFlag end_ = EndFlagOf(object_);
  };

  class AuditListener : public vexa::audit::SessionAuditClient::IListener {
   public:
    explicit AuditListener(std::weak_ptr<ScreenShareObj> object) : object_(std::move(object)) {}
    void OnRequestAllowed(const std::string& id) override;
    void OnRequestDenied(const std::string& id) override;
    void OnLocked(const std::string& id, bool ok) override;
    void OnUnlocked(const std::string& id, bool ok) override;

   private:
    std::weak_ptr<ScreenShareObj> object_;
    EndFlag end_ = EndFlagOf(object_);
  };

  class NotifyListener : public vexa::notify::EventNotifyReceiver::IListener {
   public:
    explicit NotifyListener(std::weak_ptr<ScreenShareObj> object) : object_(std::move(object)) {}
    void OnRecvEvent(const std::string& id, const std::string& event) override;

   private:
    std::weak_ptr<ScreenShareObj> object_;
    EndFlag end_ = EndFlagOf(object_);
  };

  ScreenShareObj();
  ~ScreenShareObj();
  ScreenShareObj(const ScreenShareObj&) = delete;
  ScreenShareObj& operator=(const ScreenShareObj&) = delete;

  // Before Init: the end flag of the controller that owns the object.
  void SetEndFlag(EndFlag flag) { end_ = std::move(flag); }
  const EndFlag& GetEndFlag() const { return end_; }
  void Init(std::shared_ptr<IScreenShareListener> listener, std::weak_ptr<vexa::v1::Vexa> session,
            utils::ScreenShareFlags flags);
  void InitVideoMirror(utils::VideoFlags flags);
  void InitAudioMirror(utils::AudioFlags flags);
  void AddAudioService(int32_t device_type);
  void CheckSaveVideo();
  void InitSessionAudit();
  void InitEventNotify();
  bool SupportSessionAudit();
  bool SetSessionAudit(bool lock);
  void ChooseScreen(const std::string& name);
  void NotifyRemoteScreenNameVisible(bool visible);

  bool Start(utils::CastMode mode);
  void StartMirror();
  bool JudgeAndStartAudio();
  bool Pause();
  bool Resume();
  bool Stop();
  bool IsCasting();
  void EnableAudioSend(bool to_start, bool is_force);
  void ResetMirrorState();
  std::string GetSessionId();

  void SetVideoContent(std::shared_ptr<videosource::IVideoContent> content);
  std::shared_ptr<videosource::IVideoContent> GetVideoContent();
  void SetScreenOutPutMode(utils::OutputMode mode);
  void SetIQOMode(bool on);
  void SetMinFrameRate(int fps);
  void SetEncodeMode(utils::EncodeMode mode);
  void SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode);
  void SetBitrate(uint32_t bitrate);
  void SetEncoderChangedNotify(std::function<void(const std::string&)> notify);
  void SetCapturerChangedNotify(std::function<void(const std::string&)> notify);
  void RegisterWindowStatusCallback(std::function<void()> callback);
  void RegisterOutFrameChangeCallback(std::function<void(uint32_t, uint32_t)> callback);
  void RegisterIQOAvaliableCallback(std::function<void(bool)> callback);
  void SetAspectRatioMode(utils::AspectRatioMode mode);
  // Subscribes the callback to the encoded frames in place of an earlier
  // one; empty: unsubscribes.
  void SetFrameSendCb(std::function<void(const uint8_t*, uint32_t)> callback);

  bool SetVirtualDisplayResolution(int width, int height);
  bool OpenVirtualDisplay(bool open, unsigned long& display_id);

  ShareState GetVideoState() const { return video_state_; }
  ShareState GetAudioState() const { return audio_state_; }
  std::shared_ptr<VideoSourceFactory> GetVideoSourceFactory() const { return video_source_factory_; }
  // The device type of the sound source; -1 without sound.
  int32_t GetAudioDeviceType() const { return audio_device_type_; }

 private:
  void SendScreenEvent(const std::string& text);
  // Stops video and sound of a running share, as Stop does.
  void StopClients();

  std::atomic<int32_t> frame_send_id_{-1};
  std::atomic<int32_t> dump_id_{-1};
  EndFlag end_;
  std::weak_ptr<vexa::v1::Vexa> session_;
  std::shared_ptr<vexa::notify::EventNotifySender> event_sender_;
  std::shared_ptr<vexa::notify::EventNotifyReceiver> event_receiver_;
  std::shared_ptr<vexa::video::MirrorVideoClient> mirror_video_client_;
  std::shared_ptr<VideoSourceFactory> video_source_factory_;
  std::shared_ptr<vexa::audio::MirrorAudioClient> mirror_audio_client_;
  std::shared_ptr<vexa::audio::IAudioSourceFactory> audio_source_factory_;
  std::shared_ptr<vexa::audit::SessionAuditClient> session_audit_client_;
  std::shared_ptr<IScreenShareListener> listener_;
  std::atomic<ShareState> video_state_{kReady};
  std::atomic<ShareState> audio_state_{kReady};
  std::atomic<utils::CastMode> cast_mode_{0};
  std::unique_ptr<virtual_screen::VirtualScreen> virtual_screen_;
  std::atomic<bool> audio_wanted_{true};
  int32_t audio_device_type_ = -1;
  // The encoder warm-up of InitVideoMirror, off the caller's thread.
  struct WarmUp;
  std::shared_ptr<WarmUp> warm_up_;
};

}  // namespace kvs
