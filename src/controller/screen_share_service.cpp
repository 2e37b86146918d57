#include "controller/screen_share_service.h"

#include "VideoSource/content/video_content.h"
#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "orrin/manager/screen_share_manager.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {
constexpr int32_t kVirtualWidth = 2560;
constexpr int32_t kWideVirtualWidth = 3360;
constexpr int32_t kVirtualHeight = 1440;
constexpr kvs::utils::AspectRatioMode kKeepAspectRatio = 1;
}  // namespace

std::shared_ptr<kvs::ScreenShareManager> ScreenShareService::Manager() {
  std::lock_guard<std::mutex> lock(mutex_);
  return manager_;
}

void ScreenShareService::OnInitSuccess(std::shared_ptr<kvs::ScreenShareManager> manager) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    manager_ = manager;
    virtual_width_ = kVirtualWidth;
    virtual_height_ = kVirtualHeight;
  }
  if (manager) manager->SetVirtualDisplayResolution(kVirtualWidth, kVirtualHeight);
  emit InitSuccess();
}

void ScreenShareService::OnStarted() {
  KVLOGI(kLogTag, "Controller get OnStarted");
  DataCenter::GetMirrorData()->SetMirrorStatus(true);
  emit Started();
}

void ScreenShareService::OnStopped() {
  KVLOGI(kLogTag, "Controller get OnStopped");
  DataCenter::GetMirrorData()->SetMirrorStatus(false);
  emit Stopped();
}

void ScreenShareService::OnEnabled(bool enabled) { KVLOGI(kLogTag, "Controller get OnEnabled {}", enabled); }

void ScreenShareService::OnDenied(kvs::utils::DeniedReasonCode reason) {
  KVLOGI(kLogTag, "Controller get OnDenied {}", static_cast<int>(reason));
  emit RequestDenied();
}

void ScreenShareService::OnError(int error) {
  KVLOGI(kLogTag, "Controller get OnError {}", error);
  emit Errored(error);
}

void ScreenShareService::OnAudioStop() {
  KVLOGI(kLogTag, "Controller get OnAudioStop");
  emit AudioStopped();
}

void ScreenShareService::OnNotifyReceiverScreenInfo(const std::vector<std::string>& names,
                                                    const std::string& default_screen,
                                                    const std::string& current_screen) {
  KVLOGI(kLogTag, "Controller get OnNotifyReceiverScreenInfo {}, {}, {}", names.size(), default_screen,
         current_screen);
  QStringList list;
  for (const auto& name : names) list << QString::fromStdString(name);
  const QString default_name = QString::fromStdString(default_screen);
  const QString current_name = QString::fromStdString(current_screen);
  std::shared_ptr<kvs::ScreenShareManager> manager;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ultra_wide_receiver_ = false;
    virtual_width_ = kVirtualWidth;
    virtual_height_ = kVirtualHeight;
    reported_screen_name_ = current_name.isEmpty() ? default_name : current_name;
    manager = manager_;
  }
  if (manager) manager->SetVirtualDisplayResolution(kVirtualWidth, kVirtualHeight);
  emit NotifyReceiverScreenInfo(list, default_name, current_name);
}

void ScreenShareService::OnNotifyReceiverExtraScreenInfo(const std::vector<kvs::ScreenInfo>& screens) {
  if (screens.empty()) return;
  const kvs::ScreenInfo* chosen = &screens.front();
  for (const auto& screen : screens)
    if (screen.is_default) chosen = &screen;
  const int32_t width = chosen->width;
  const int32_t height = chosen->height;
  if (width < 1 || height < 1) {
    KVLOGE(kLogTag, "receiver default screen size error({},{})", width, height);
    return;
  }
  const bool wide = utils::IsAspectRatio23(width, height);
  const int32_t virtual_width = wide ? kWideVirtualWidth : kVirtualWidth;
  std::shared_ptr<kvs::ScreenShareManager> manager;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ultra_wide_receiver_ = wide;
    virtual_width_ = virtual_width;
    virtual_height_ = kVirtualHeight;
    manager = manager_;
  }
  if (manager) manager->SetVirtualDisplayResolution(virtual_width, kVirtualHeight);
  KVLOGI(kLogTag, "SetVirtualDisplayResolution, receiver screen = ({},{}), virtual screen = ({},{})", width, height,
         virtual_width, kVirtualHeight);
}

void ScreenShareService::BeforeCreateVideoSource() {
  KVLOGI(kLogTag, "Controller get BeforeCreateVideoSource");
  emit CreateVideosource();
}

void ScreenShareService::SetVideoContent(std::shared_ptr<videosource::IVideoContent> content) {
  if (content) {
    KVLOGI(kLogTag, "Controller call SetVideoContent {}", content->GetDescription());
  } else {
    KVLOGI(kLogTag, "Controller call SetVideoContent nullptr");
  }
  if (auto manager = Manager()) manager->SetVideoContent(content);
  KVLOGI(kLogTag, "Controller call SetVideoContent end");
}

std::shared_ptr<videosource::IVideoContent> ScreenShareService::GetVideoContent() {
  KVLOGI(kLogTag, "Controller call GetVideoContent");
  auto manager = Manager();
  auto content = manager ? manager->GetVideoContent() : nullptr;
  KVLOGI(kLogTag, "Controller call GetVideoContent end {}", content != nullptr);
  return content;
}

void ScreenShareService::Start(kvs::utils::CastMode mode) {
  KVLOGI(kLogTag, "Controller call Start {}", mode);
  if (auto manager = Manager()) manager->Start(mode);
  KVLOGI(kLogTag, "Controller call Start end");
}

void ScreenShareService::Pause() {
  KVLOGI(kLogTag, "Controller call Pause");
  if (auto manager = Manager()) manager->Pause();
  KVLOGI(kLogTag, "Controller call Pause end");
}

void ScreenShareService::Resume() {
  KVLOGI(kLogTag, "Controller call Resume");
  if (auto manager = Manager()) manager->Resume();
  KVLOGI(kLogTag, "Controller call Resume end");
}

void ScreenShareService::Stop() {
  KVLOGI(kLogTag, "Controller call Stop");
  if (auto manager = Manager()) manager->Stop();
  KVLOGI(kLogTag, "Controller call Stop end");
}

bool ScreenShareService::IsCasting() {
  KVLOGI(kLogTag, "Controller call IsCasting");
  auto manager = Manager();
  const bool result = manager && manager->IsCasting();
  KVLOGI(kLogTag, "Controller call IsCasting end {}", result);
  return result;
}

void ScreenShareService::SetMinFrameRate(int fps) {
  KVLOGI(kLogTag, "Controller call SetMinFrameRate {}", fps);
  if (auto manager = Manager()) manager->SetMinFrameRate(fps);
  KVLOGI(kLogTag, "Controller call SetMinFrameRate end");
}

bool ScreenShareService::OpenVirtualDisplay(bool open, unsigned long& display_id) {
  KVLOGI(kLogTag, "Controller call OpenVirtualDisplay {} {}", open, display_id);
  auto manager = Manager();
  const bool result = manager && manager->OpenVirtualDisplay(open, display_id);
  KVLOGI(kLogTag, "Controller call OpenVirtualDisplay end {} {}", result, display_id);
  return result;
}

void ScreenShareService::SetAspectRatioMode(kvs::utils::AspectRatioMode mode) {
  KVLOGI(kLogTag, "Controller call SetAspectRatioMode {}", mode);
  std::shared_ptr<kvs::ScreenShareManager> manager;
  kvs::utils::AspectRatioMode forwarded = mode;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    manager = manager_;
    if (ultra_wide_receiver_) forwarded = kKeepAspectRatio;
  }
  if (manager) manager->SetAspectRatioMode(forwarded);
  KVLOGI(kLogTag, "Controller call SetAspectRatioMode end");
}

bool ScreenShareService::SetSessionAudit(bool lock) {
  KVLOGI(kLogTag, "Controller call SetSessionAudit {}", lock);
  auto manager = Manager();
  const bool result = manager && manager->SetSessionAudit(lock);
  KVLOGI(kLogTag, "Controller call SetSessionAudit end {}", result);
  return result;
}

void ScreenShareService::SetEncodeMode(kvs::utils::EncodeMode mode) {
  KVLOGI(kLogTag, "Controller call SetEncodeMode {}", mode);
  if (auto manager = Manager()) manager->SetEncodeMode(mode);
  KVLOGI(kLogTag, "Controller call SetEncodeMode end");
}

void ScreenShareService::SetIQOMode(bool on) {
  KVLOGI(kLogTag, "Controller call SetIQOMode {}", on);
  if (auto manager = Manager()) manager->SetIQOMode(on);
  KVLOGI(kLogTag, "Controller call SetIQOMode end");
}

void ScreenShareService::RegisterWindowStatusCallback(std::function<void()> callback) {
  KVLOGI(kLogTag, "Controller call RegisterWindowStatusCallback");
  if (auto manager = Manager()) manager->RegisterWindowStatusCallback(callback);
  KVLOGI(kLogTag, "Controller call RegisterWindowStatusCallback end");
}

void ScreenShareService::RegisterOutFrameChangeCallback(std::function<void(unsigned int, unsigned int)> callback) {
  KVLOGI(kLogTag, "Controller call RegisterOutFrameChangeCallback");
  if (auto manager = Manager()) manager->RegisterOutFrameChangeCallback(callback);
  KVLOGI(kLogTag, "Controller call RegisterOutFrameChangeCallback end");
}

void ScreenShareService::RegisterIQOAvaliableCallback(std::function<void(bool)> callback) {
  KVLOGI(kLogTag, "Controller call RegisterIQOAvaliableCallback");
  if (auto manager = Manager()) manager->RegisterIQOAvaliableCallback(callback);
  KVLOGI(kLogTag, "Controller call RegisterIQOAvaliableCallback end");
}

void ScreenShareService::SetScreenOutPutMode(kvs::utils::OutputMode mode) {
  KVLOGI(kLogTag, "Controller call SetScreenOutPutMode {}", mode);
  if (auto manager = Manager()) manager->SetScreenOutPutMode(mode);
  KVLOGI(kLogTag, "Controller call SetScreenOutPutMode end");
}

void ScreenShareService::SetEncoderOptions(kvs::utils::EncodeMode mode, kvs::utils::OutputMode output_mode) {
  KVLOGI(kLogTag, "Controller call SetEncoderOptions {} {}", mode, output_mode);
  if (auto manager = Manager()) manager->SetEncodeOption(mode, output_mode);
  KVLOGI(kLogTag, "Controller call SetEncoderOptions end");
}

void ScreenShareService::SetAudioStart(bool start, bool force) {
  KVLOGI(kLogTag, "Controller call SetAudioStart {} {}", start, force);
  if (auto manager = Manager()) manager->SetAudioStart(start, force);
  KVLOGI(kLogTag, "Controller call SetAudioStart end");
}

void ScreenShareService::SetBitrate(unsigned int bitrate) {
  KVLOGI(kLogTag, "Controller call SetBitrate {}", bitrate);
  if (auto manager = Manager()) manager->SetBitrate(bitrate);
  KVLOGI(kLogTag, "Controller call SetBitrate end");
}

void ScreenShareService::ChooseScreen(const QString& name) {
  const std::string utf8 = name.toStdString();
  KVLOGI(kLogTag, "Controller call ChooseScreen {}", utf8);
  std::shared_ptr<kvs::ScreenShareManager> manager;
  bool send = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    manager = manager_;
    send = manager && name != reported_screen_name_;
    reported_screen_name_.clear();
  }
  if (send) manager->ChooseScreen(utf8);
  KVLOGI(kLogTag, "Controller call ChooseScreen end");
}

void ScreenShareService::NotifyRemoteScreenNameVisible(bool show) {
  KVLOGI(kLogTag, "Controller call NotifyRemoteScreenNameVisible {}", show);
  if (auto manager = Manager()) manager->NotifyRemoteScreenNameVisible(show);
  KVLOGI(kLogTag, "Controller call NotifyRemoteScreenNameVisible end");
}
