// The application's side of screen sharing: requests go to the SDK's
// screen-share manager, its callbacks come back as Qt signals.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orrin/listener/screen_share_listener.h"

namespace videosource {
class IVideoContent;
}

class ScreenShareService : public QObject, public kvs::IScreenShareListener {
  Q_OBJECT

 public:
  explicit ScreenShareService(QObject* parent = nullptr) : QObject(parent) {}

  void OnInitSuccess(std::shared_ptr<kvs::ScreenShareManager> manager) override;
  void OnStarted() override;
  void OnStopped() override;
  void OnEnabled(bool enabled) override;
  void OnDenied(kvs::utils::DeniedReasonCode reason) override;
  void OnError(int error) override;
  void OnAudioStop() override;
  void OnNotifyReceiverScreenInfo(const std::vector<std::string>& names, const std::string& default_screen,
                                  const std::string& current_screen) override;
  void OnNotifyReceiverExtraScreenInfo(const std::vector<kvs::ScreenInfo>& screens) override;
  void BeforeCreateVideoSource() override;

  void SetVideoContent(std::shared_ptr<videosource::IVideoContent> content);
  std::shared_ptr<videosource::IVideoContent> GetVideoContent();
  void Start(kvs::utils::CastMode mode);
  void Pause();
  void Resume();
  void Stop();
  bool IsCasting();
  void SetMinFrameRate(int fps);
  bool OpenVirtualDisplay(bool open, unsigned long& display_id);
  // An ultra-wide receiver always keeps the aspect ratio.
  void SetAspectRatioMode(kvs::utils::AspectRatioMode mode);
  bool SetSessionAudit(bool lock);
  void SetEncodeMode(kvs::utils::EncodeMode mode);
  void SetIQOMode(bool on);
  void RegisterWindowStatusCallback(std::function<void()> callback);
  void RegisterOutFrameChangeCallback(std::function<void(unsigned int, unsigned int)> callback);
  void RegisterIQOAvaliableCallback(std::function<void(bool)> callback);
  void SetScreenOutPutMode(kvs::utils::OutputMode mode);
  void SetEncoderOptions(kvs::utils::EncodeMode mode, kvs::utils::OutputMode output_mode);
  void SetAudioStart(bool start, bool force);
  void SetBitrate(unsigned int bitrate);
  // Not sent when it names the screen the receiver reported last.
  void ChooseScreen(const QString& name);
  void NotifyRemoteScreenNameVisible(bool show);

 signals:
  void Stopped();
  void Started();
  void RequestDenied();
  void Errored(int code);
  void NotifyReceiverScreenInfo(QStringList names, QString default_screen, QString current);
  void AudioStopped();
  void InitSuccess();
  void CreateVideosource();

 private:
  std::shared_ptr<kvs::ScreenShareManager> Manager();

  // Guards every member: screen callbacks write on SDK threads, requests
  // read on the main thread.
  std::mutex mutex_;
  QString reported_screen_name_;
  std::shared_ptr<kvs::ScreenShareManager> manager_;
  bool ultra_wide_receiver_ = false;
  int32_t virtual_width_ = 0;
  int32_t virtual_height_ = 0;
};
