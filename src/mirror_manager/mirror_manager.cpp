#include "mirror_manager/mirror_manager.h"

#include <QPointer>
#include <utility>

#include "PPTMode/ppt_mode_controller.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window_content_manager.h"
#include "component/mirror_menu/mirror_list/mirror_list_data.h"
#include "config/setting.h"
#include "controller/controller.h"
#include "controller/remote_control_service.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/update_gpu_dialog/update_gpu_dialog.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/permission/permission_manager.h"
#include "utils/app_switches.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {

bool SettingOf(Setting::SettingKey key) { return Setting::GetInstance()->GetValueInternal<bool>(key); }

// Runs the callable when the scope ends, whatever path leaves it.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

std::shared_ptr<videosource::IVideoContent> ScreenContent(uint64_t id) {
  return videosource::ScreenContentManager::CreateFromContentId(id);
}

std::shared_ptr<videosource::IVideoContent> WindowContent(uint64_t id) {
  return videosource::WindowContentManager::CreateFromContentId(id);
}

}  // namespace

MirrorManager::MirrorManager(QObject* parent)
    : QObject(parent), virtual_screen_error_dialog_(std::make_unique<VirtualScreenErrorDialog>()) {
  InitSlots();
}

MirrorManager::~MirrorManager() {
  // The presentation client stops in its destructor.
  ppt_controller_.reset();
  screen_permission_widget_.reset();
  mirror_list_data_.reset();
  controller_.reset();
}

void MirrorManager::InitSlots() {
  TouchbackData* touchback = DataCenter::GetTouchbackData();
  connect(touchback, &TouchbackData::enableChanged, this, &MirrorManager::UpdateTouchToggled);
  connect(touchback, &TouchbackData::toggled, this, &MirrorManager::UpdateTouchToggled);
}

void MirrorManager::SetController(QSharedPointer<Controller> controller) {
  if (controller_) disconnect(controller_.get(), nullptr, this, nullptr);
  controller_ = std::move(controller);
  if (!controller_) {
    KVLOGE(kLogTag, "set null controller");
    return;
  }
  connect(controller_.get(), &Controller::ServiceInitSuccess, this, &MirrorManager::OnServiceInitSuccess);
  connect(controller_.get(), &Controller::Connected, this, &MirrorManager::OnConnected);
  connect(controller_.get(), &Controller::Disconnected, this, &MirrorManager::OnDisconnect);
}

void MirrorManager::SetMirrorListData(std::shared_ptr<MirrorListData> list) {
  if (mirror_list_data_) disconnect(mirror_list_data_.get(), nullptr, this, nullptr);
  mirror_list_data_ = std::move(list);
  if (!mirror_list_data_) return;
  connect(mirror_list_data_.get(), &MirrorListData::SelectedChanged, this, &MirrorManager::OnSelectedChanged);
  connect(mirror_list_data_.get(), &MirrorListData::SourceListChanged, this, [this] {
    if (mirror_list_data_) UpdateTouchEnableStatus(mirror_list_data_->GetSelectedList());
  });
}

void MirrorManager::SetScreenPermissionWidget(QSharedPointer<PermissionDialog> widget) {
  if (!widget) return;
  KVLOGI(kLogTag, "set PermissionDialog");
  if (screen_permission_widget_) disconnect(screen_permission_widget_.get(), nullptr, this, nullptr);
  screen_permission_widget_ = std::move(widget);
  connect(screen_permission_widget_.get(), &PermissionDialog::checkPermissionAccessed, this, [this](bool access) {
    if (!screen_permission_widget_) return;
    if (access) {
      screen_permission_widget_->hide();
    } else {
      screen_permission_widget_->show();
    }
  });
}

void MirrorManager::OnServiceInitSuccess(ServiceClass service_class) {
  if (!controller_) {
    KVLOGE(kLogTag, "controller is null");
    return;
  }
  if (static_cast<int>(service_class) != 0) return;
  auto service = controller_->GetScreenShareService();
  if (!service) return;
  InitMirrorConfig();
  QPointer<MirrorManager> self(this);
  service->RegisterWindowStatusCallback([self] {
    if (self) emit self->WindowLost();
  });
  // A later session hands the same service again: one connection each.
  connect(this, &MirrorManager::WindowLost, this, &MirrorManager::OnWindowLose, Qt::UniqueConnection);
  connect(service.get(), &ScreenShareService::Started, this, &MirrorManager::OnStarted, Qt::UniqueConnection);
  connect(service.get(), &ScreenShareService::CreateVideosource, this, &MirrorManager::BeforeSDKMirroStart,
          Qt::UniqueConnection);
  connect(service.get(), &ScreenShareService::Stopped, this, &MirrorManager::OnStoped, Qt::UniqueConnection);
  connect(service.get(), &ScreenShareService::AudioStopped, this, &MirrorManager::OnAuidioStoped,
          Qt::UniqueConnection);
}

void MirrorManager::OnConnected(int error_code) {
  if (error_code != 0) return;
  InitPptMark();
  if (mirror_list_data_) mirror_list_data_->AsyncUpdateSource();
  InitSessionConfig();
}

void MirrorManager::OnDisconnect() {
  DataCenter::GetMirrorData()->OnNotifyReceiverScreenInfo({}, QString(), QString());
  if (mirror_list_data_) mirror_list_data_->AsyncResetList();
}

void MirrorManager::InitSessionConfig() {
  if (!controller_) {
    KVLOGE(kLogTag, "controller is null");
    return;
  }
  if (auto sdk = controller_->GetSdkObj()) {
    sdk->SetHeartBeatTimeout(SettingOf(Setting::kWeakNetwork) ? 60 : 15);
  }
  auto service = controller_->GetScreenShareService();
  if (service) {
    service->SetAspectRatioMode(SettingOf(Setting::kKeepAspectRatio) ? 1 : 0);
  } else {
    KVLOGE(kLogTag, "screenshare service is null");
  }
}

void MirrorManager::InitMirrorConfig() {
  if (!controller_) {
    KVLOGE(kLogTag, "controller is null");
    return;
  }
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screenshare service is null");
    return;
  }
  KVLOGI(kLogTag, "init mirror config");
  service->SetEncodeMode(SettingOf(Setting::kEnableHardwareAcceleration) ? 0 : 1);
  service->SetIQOMode(SettingOf(Setting::kEnableIQOMode));
  service->SetAspectRatioMode(SettingOf(Setting::kKeepAspectRatio) ? 1 : 0);
  service->SetScreenOutPutMode(SettingOf(Setting::kEnhanceVideoQuality) ? 0 : 1);
}

void MirrorManager::InitPptMark() {
  std::string address;
  if (auto sdk = controller_ ? controller_->GetSdkObj() : nullptr) address = sdk->GetRemoteAddresssInfo().ip;
  const std::string uuid = controller_ ? controller_->GetUuid() : std::string();
  KVLOGI(kLogTag, "init ppt controller {} {}", address, uuid);
  ppt_controller_.reset();
  ppt_controller_ = QSharedPointer<ppt::PPTModeController>::create(address);
  ppt_controller_->SetUUID(uuid);
  DialogManager::GetExtendedFunctionDialog();
}

void MirrorManager::StartPptMarkClient() {
  KVLOGI(kLogTag, "start ppt mark client");
  if (ppt_controller_) ppt_controller_->StartRun(0);
}

void MirrorManager::StopPptMarkClient() {
  KVLOGI(kLogTag, "stop ppt mark client");
  if (ppt_controller_) ppt_controller_->StopRun();
}

bool MirrorManager::StartMirror() { return StartMirror(SettingOf(Setting::kJoinCast) ? 0 : 1); }

bool MirrorManager::StartMirror(kvs::utils::CastMode mode) {
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr");
    return false;
  }
  if (!DataCenter::GetConnectionData()->IsConnected()) {
    KVLOGE(kLogTag, "vexa not connected");
    return false;
  }
  if (!mirror_list_data_) return false;

  const auto selected = mirror_list_data_->GetSelectedList();
  const auto main_screen = videosource::ScreenContentManager::GetDefaultScreenContent();
  event::ContentType content_type = event::kApp;
  for (const auto& item : selected) {
    if (item->GetType() == DataItem::kVirtualScreen) {
      content_type = event::kDesktopExtra;
      break;
    }
    if (item->GetType() == DataItem::kScreen && main_screen && item->GetId() == main_screen->GetId()) {
      content_type = event::kWindow;
      break;
    }
    content_type = item->GetType() == DataItem::kApp ? event::kApp : event::kExExtra;
  }

  MirrorData* mirror_data = DataCenter::GetMirrorData();
  if (mirror_data->IsMirroring()) {
    KVLOGW(kLogTag, "already mirroring");
    return false;
  }
  mirror_event_report_.StartMirror(SettingOf(Setting::kEnableTouch), SettingOf(Setting::kDNDMode),
                                   SettingOf(Setting::kKeepAspectRatio), SettingOf(Setting::kWeakNetwork),
                                   SettingOf(Setting::kEnableHardwareAcceleration), SettingOf(Setting::kEnableIQOMode),
                                   content_type == event::kDesktopExtra, content_type, "");

  DialogManager::Instance();
  if (auto* gpu = qobject_cast<UpdateGpuDialog*>(DialogManager::GetUpdateGpuDialog())) {
    gpu->JudgeAndShowGpuDriverUpdateDialog();
  }
  InitMirrorConfig();

  if (selected.empty()) {
    KVLOGE(kLogTag, "no content");
    return false;
  }
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "get GetScreenShareService fail");
    return false;
  }
  if (is_mirroring_ || mirror_data->IsMirroring()) {
    KVLOGW(kLogTag, "already mirroring");
    return false;
  }

  std::shared_ptr<videosource::IVideoContent> content;
  const auto& first = selected.front();
  switch (first->GetType()) {
    case DataItem::kScreen:
      videosource::ScreenContentManager::GetAvaiableContents();
      content = ScreenContent(first->GetId());
      break;
    case DataItem::kApp:
      videosource::WindowContentManager::GetAvaiableContents();
      content = WindowContent(first->GetId());
      break;
    case DataItem::kVirtualScreen: {
      auto status = mirror_list_data_->GetVirtualScreenStatus();
      bool open = status.first;
      unsigned long display_id = status.second;
      if (!open) {
        open = service->OpenVirtualDisplay(true, display_id);
        if (!open) {
          KVLOGE(kLogTag, "open virtual display fail");
          content = main_screen;
        }
      }
      if (open) {
        KVLOGI(kLogTag, "open virtual display succuss, id: {}", display_id);
        mirror_list_data_->SetVirtualScreenStatus({true, display_id});
        content = ScreenContent(display_id);
      }
      break;
    }
    default:
      break;
  }

  if (content) {
    service->SetVideoContent(content);
    service->Start(mode);
    return true;
  }
  KVLOGE(kLogTag, "content is nullptr, will abandoned mirror; and flush window list");
  service->SetVideoContent(main_screen);
  mirror_list_data_->AsyncResetList();
  return false;
}

void MirrorManager::StopMirror() {
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr, stop fail");
    return;
  }
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screen service is nullptr, stop fail");
    return;
  }
  if (service->IsCasting()) service->Stop();
  if (!mirror_list_data_) return;
  auto status = mirror_list_data_->GetVirtualScreenStatus();
  if (status.first) {
    unsigned long display_id = status.second;
    service->OpenVirtualDisplay(false, display_id);
    mirror_list_data_->SetVirtualScreenStatus({false, status.second});
  }
}

std::shared_ptr<videosource::IVideoContent> MirrorManager::GetContent(std::shared_ptr<DataItem> data) {
  if (!data) {
    KVLOGE(kLogTag, "data is null, get content fail");
    return nullptr;
  }
  switch (data->GetType()) {
    case DataItem::kScreen:
      return ScreenContent(data->GetId());
    case DataItem::kVirtualScreen: {
      const bool no_list = !mirror_list_data_;
      const auto status = no_list ? std::pair<bool, uint64_t>{false, 0} : mirror_list_data_->GetVirtualScreenStatus();
      if (!no_list && status.first) return ScreenContent(status.second);
      KVLOGE(kLogTag, "error: data is nullptr({}) or virtual screen no open({})", no_list, !status.first);
      return nullptr;
    }
    case DataItem::kApp:
      return WindowContent(data->GetId());
    default:
      return nullptr;
  }
}

void MirrorManager::OnSelectedChanged() {
  if (!controller_) return;
  if (!mirror_list_data_) {
    KVLOGE(kLogTag, "data is nullptr");
    return;
  }
  const auto selected = mirror_list_data_->GetSelectedList();
  UpdateTouchEnableStatus(selected);
  if (!is_mirroring_) return;
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screen service get fail");
    return;
  }

  bool no_virtual_selected = true;
  for (const auto& item : selected) {
    if (item->GetType() == DataItem::kVirtualScreen) no_virtual_selected = false;
  }
  const auto status = mirror_list_data_->GetVirtualScreenStatus();
  auto list = mirror_list_data_;
  // Closes the virtual display after the new content is in place.
  ScopeExit close_virtual([&] {
    if (!status.first || !no_virtual_selected) return;
    unsigned long display_id = status.second;
    if (service->OpenVirtualDisplay(false, display_id)) list->SetVirtualScreenStatus({false, status.second});
  });

  if (!no_virtual_selected && !status.first) {
    unsigned long display_id = 0;
    if (!service->OpenVirtualDisplay(true, display_id)) {
      KVLOGE(kLogTag, "open virtual screen fail");
      virtual_screen_error_dialog_->show();
      emit mirror_list_data_->OpenVirtualScreenFail();
      return;
    }
    mirror_list_data_->SetVirtualScreenStatus({true, display_id});
  }
  if (selected.empty()) {
    KVLOGE(kLogTag, "single selected change, but selected list is empty");
    return;
  }
  auto content = GetContent(selected.front());
  if (!content) {
    KVLOGE(kLogTag, "content is nullptr, will use default screen and flush window list");
    content = videosource::ScreenContentManager::GetDefaultScreenContent();
    mirror_list_data_->AsyncUpdateSource();
    if (!content) {
      KVLOGE(kLogTag, "content is nullptr, app will crash");
      return;
    }
  }
  service->SetVideoContent(content);
}

void MirrorManager::BeforeSDKMirroStart() { SyncContent(); }

void MirrorManager::SyncContent() {
  if (!controller_ || !mirror_list_data_) return;
  const auto selected = mirror_list_data_->GetSelectedList();
  if (selected.empty()) return;
  auto service = controller_->GetScreenShareService();
  if (!service) return;
  auto current = service->GetVideoContent();
  if (!current) return;

  const auto& item = selected.front();
  if (item->GetType() == DataItem::kVirtualScreen) {
    const auto status = mirror_list_data_->GetVirtualScreenStatus();
    if (status.first) {
      if (item->GetId() != current->GetId()) {
        KVLOGW(kLogTag, "sync content");
        service->SetVideoContent(ScreenContent(status.second));
      }
    } else {
      KVLOGE(kLogTag, "reset mirror list");
      mirror_list_data_->AsyncResetList();
    }
    return;
  }
  if (item->GetId() == current->GetId()) return;
  KVLOGW(kLogTag, "content id diffrent {} != {}, sync content", item->GetId(), current->GetId());
  std::shared_ptr<videosource::IVideoContent> content;
  if (item->GetType() == DataItem::kApp) {
    content = WindowContent(item->GetId());
  } else if (item->GetType() == DataItem::kScreen) {
    content = ScreenContent(item->GetId());
  }
  if (content) service->SetVideoContent(content);
}

bool MirrorManager::CheckContent() {
  auto service = controller_ ? controller_->GetScreenShareService() : nullptr;
  auto content = service ? service->GetVideoContent() : nullptr;
  if (!content) {
    KVLOGE(kLogTag, "content is null");
    return false;
  }
  bool found = false;
  if (content->GetType() == videosource::ContentType::Window) {
    found = WindowContent(content->GetId()) != nullptr;
  } else if (content->GetType() == videosource::ContentType::Screen) {
    found = ScreenContent(content->GetId()) != nullptr;
  }
  if (!found) KVLOGE(kLogTag, "content not found");
  return found;
}

void MirrorManager::OnStarted() {
  if (is_mirroring_) {
    KVLOGW(kLogTag, "already mirroring");
    return;
  }
  is_mirroring_ = true;
  StartPptMarkClient();
  utils::SetSystemAutoSleep(false);

  auto service = controller_ ? controller_->GetScreenShareService() : nullptr;
  if (controller_ && mirror_list_data_ && service) {
    SyncContent();
    if (!CheckContent()) {
      KVLOGE(kLogTag, "content invalid, will use default screen");
      if (CheckScreenPermission()) {
        auto main_screen = videosource::ScreenContentManager::GetDefaultScreenContent();
        if (main_screen) {
          service->SetVideoContent(main_screen);
        } else {
          KVLOGE(kLogTag, "get default screen fail");
        }
      } else {
        KVLOGI(kLogTag, "no permission");
      }
    }
  }
  if (!controller_) return;
  auto remote = controller_->GetRemoteControlService();
  if (remote && remote->IsReceiverSupport()) {
    SetTouchBack(SettingOf(Setting::kEnableTouch));
  } else {
    KVLOGE(kLogTag, "remote input service is null");
  }
  if (service) {
    service->SetSessionAudit(SettingOf(Setting::kDNDMode));
    service->SetAudioStart(!SettingOf(Setting::kPcSpeaker), false);
  }
}

void MirrorManager::OnStoped() {
  is_mirroring_ = false;
  StopPptMarkClient();
  SetTouchBack(false);
  utils::SetSystemAutoSleep(true);
  if (!mirror_list_data_) return;
  const auto status = mirror_list_data_->GetVirtualScreenStatus();
  if (!status.first) return;
  auto main_screen = videosource::ScreenContentManager::GetDefaultScreenContent();
  auto service = controller_ ? controller_->GetScreenShareService() : nullptr;
  if (!service) return;
  unsigned long display_id = status.second;
  service->OpenVirtualDisplay(false, display_id);
  mirror_list_data_->SetVirtualScreenStatus({false, status.second});
  if (main_screen) service->SetVideoContent(main_screen);
}

void MirrorManager::OnAuidioStoped() {
  if (!DataCenter::GetByodData()->GetSpeakerHasStarted()) return;
  if (!DataCenter::GetConnectionData()->IsConnected()) return;
  auto service = controller_ ? controller_->GetScreenShareService() : nullptr;
  if (!service) return;
  KVLOGI(kLogTag, "byom speaker is open, will restart audio");
  service->SetAudioStart(true, true);
}

void MirrorManager::OnWindowLose() {
  KVLOGI(kLogTag, "current app window lost");
  if (is_mirroring_) {
    KVLOGW(kLogTag, "will stop share");
    StopMirror();
  }
  if (!mirror_list_data_) return;
  const auto selected = mirror_list_data_->GetSelectedList();
  if (!selected.empty() && selected.front()->GetType() == DataItem::kApp) mirror_list_data_->AsyncResetList();
}

void MirrorManager::UpdateTouchEnableStatus(const std::vector<std::shared_ptr<DataItem>>& list) {
  bool enable = false;
  if (list.size() == 1 && list.front()->GetType() == DataItem::kScreen) {
    auto main_screen = videosource::ScreenContentManager::GetDefaultScreenContent();
    enable = main_screen && main_screen->GetId() == list.front()->GetId();
  }
  TouchbackData* touchback = DataCenter::GetTouchbackData();
  if (touchback->IsEnabled() != enable) touchback->SetEnable(enable);
}

void MirrorManager::UpdateTouchToggled() {
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr");
    return;
  }
  TouchbackData* touchback = DataCenter::GetTouchbackData();
  const bool open = touchback->IsOpend();
  const bool enable = touchback->IsEnabled();
  KVLOGI(kLogTag, "touchback status changed open: {}, enable: {}", open, enable);
  SetTouchBack(open && enable);
}

void MirrorManager::SetTouchBack(bool open) {
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr");
    return;
  }
  const bool enable = DataCenter::GetTouchbackData()->IsEnabled();
  KVLOGI(kLogTag, "SetTouchBack open: {}, enable: {}", open, enable);
  auto remote = controller_->GetRemoteControlService();
  if (!remote || !remote->IsReceiverSupport()) return;
  if (open) {
    if (enable && is_mirroring_ && !remote->HasStarted()) {
      remote->Start();
      if (mirror_list_data_) {
        const auto selected = mirror_list_data_->GetSelectedList();
        if (!selected.empty() && selected.front()->GetType() != DataItem::kApp) {
          remote->SetTargetScreen(selected.front()->GetId());
        }
      }
    }
  } else if (remote->HasStarted()) {
    remote->Stop();
  }
}

bool MirrorManager::CheckScreenPermission() const {
  if (!screen_permission_widget_) {
    KVLOGE(kLogTag, "screen_permission_widget_ is null, can not check permission");
    return false;
  }
  if (kvs::utils::PermissionManager::GetInstance()->CheckScreenCaptureAccess()) return true;
  screen_permission_widget_->show();
  return false;
}
