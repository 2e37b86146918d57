#include "main_window/connected_page/pages/mirror_page/mirror_options/options.h"

#include <QPainter>
#include <QTimer>

#include "config/setting.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/permission/permission_dialog_factory.h"
#include "kvlog/log_fmt.h"
#include "main_window/connected_page/pages/mirror_page/mirror_options/option_item.h"
#include "orrin/utils/permission/permission_manager.h"
#include "ui_options.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {

bool Stored(Setting::SettingKey key) { return Setting::GetInstance()->GetValueInternal<bool>(key); }

// Sets the row's state without running its handler.
void Sync(OptionItem* row, bool on) {
  if (row->isChecked() == on) return;
  row->blockSignals(true);
  row->SetChecked(on);
  row->blockSignals(false);
}

}  // namespace

Options::Options(QWidget* parent)
    : QWidget(parent),
      ui_(new Ui::Options),
      permission_dialog_(PermissionDialogFactory::CreatePermissionDialog(kAccessibility)) {
  ui_->setupUi(this);
  connect(DataCenter::GetByodData(), &ByodData::micphoneStartedChange, this, &Options::OnSpeakerStartedChanged);
  QTimer::singleShot(0, this, [this] {
    InitTouchBack();
    InitSessionAudit();
    InitWeakNet();
    InitHardware();
    InitFullScreen();
    InitEnhancedQuality();
    InitPcSpeaker();
  });
}

Options::~Options() { delete ui_; }

void Options::SetController(QSharedPointer<Controller> controller) { controller_ = std::move(controller); }

void Options::InitTouchBack() {
  ui_->touchback_->SetIcon(QStringLiteral(":/image/option_icon_touchback@2x.png"));
  ui_->touchback_->SetName(tr("Touch"));
  auto* touch = DataCenter::GetTouchbackData();
  ui_->touchback_->SetChecked(touch->IsOpend() && touch->IsEnabled());
  connect(ui_->touchback_, &OptionItem::toggled, this, &Options::SetTouchBack);
  if (permission_dialog_)
    connect(permission_dialog_.get(), &PermissionDialog::checkPermissionAccessed, this, &Options::OnPermissionAccessed);
}

void Options::InitSessionAudit() {
  ui_->dnd_->SetIcon(QStringLiteral(":/image/option_icon_dnd@2x.png"));
  ui_->dnd_->SetName(tr("Exclusive mode"));
  ui_->dnd_->SetChecked(Stored(Setting::kDNDMode));
  connect(ui_->dnd_, &OptionItem::toggled, this, &Options::SetSessionAudit);
}

void Options::InitWeakNet() {
  ui_->weak_net_->SetIcon(QStringLiteral(":/image/option_icon_weaknet@2x.png"));
  ui_->weak_net_->SetName(tr("Weak Net Mode"));
  ui_->weak_net_->SetChecked(Stored(Setting::kWeakNetwork));
  connect(ui_->weak_net_, &OptionItem::toggled, this, &Options::SetWeakNet);
}

void Options::InitHardware() {
  ui_->hd_->SetIcon(QStringLiteral(":/image/option_icon_hd@2x.png"));
  ui_->hd_->SetName(tr("Hardware Acceleration"));
  ui_->hd_->SetChecked(Stored(Setting::kEnableHardwareAcceleration));
  connect(ui_->hd_, &OptionItem::toggled, this, &Options::SetHardware);
}

void Options::InitFullScreen() {
  ui_->fullscreen_->SetIcon(QStringLiteral(":/image/option_icon_fullscreen@2x.png"));
  ui_->fullscreen_->SetName(tr("Full screen stretch"));
  ui_->fullscreen_->SetChecked(!Stored(Setting::kKeepAspectRatio));
  connect(ui_->fullscreen_, &OptionItem::toggled, this, &Options::SetFullScreen);
}

void Options::InitEnhancedQuality() {
  ui_->quality_enhance_->SetIcon(QStringLiteral(":/image/option_icon_quality_enhance@2x.png"));
  ui_->quality_enhance_->SetName(tr("Enhanced quality"));
  ui_->quality_enhance_->SetChecked(Stored(Setting::kEnhanceVideoQuality));
  connect(ui_->quality_enhance_, &OptionItem::toggled, this, &Options::SetEnhancedQuality);
}

void Options::InitPcSpeaker() {
  ui_->pc_speaker_->SetIcon(QStringLiteral(":/image/pc_speaker.png"));
  ui_->pc_speaker_->SetName(tr("Transmit sound"));
  ui_->pc_speaker_->SetChecked(!Stored(Setting::kPcSpeaker));
  connect(ui_->pc_speaker_, &OptionItem::toggled, this, &Options::SetPcSpeaker);
}

void Options::SetTouchBack(bool on) {
  Sync(ui_->touchback_, on);
  if (on && !kvs::utils::PermissionManager::GetInstance()->CheckPostEventAccess()) {
    // Runs this handler again with false, which stores touch-back off.
    ui_->touchback_->SetChecked(false);
    if (permission_dialog_) permission_dialog_->show();
    return;
  }
  KVLOGI(kLogTag, "set touch back: {}", on);
  auto* touch = DataCenter::GetTouchbackData();
  if (on && !touch->IsEnabled()) KVLOGE(kLogTag, "touch back is disabled, maybe is a bug");
  touch->SetToggled(on);
  report_.TouchConfig(on);
}

void Options::OnPermissionAccessed(bool granted) {
  if (!permission_dialog_) return;
  if (granted)
    permission_dialog_->hide();
  else
    permission_dialog_->show();
}

void Options::SetSessionAudit(bool on) {
  Sync(ui_->dnd_, on);
  if (on == Stored(Setting::kDNDMode)) return;
  Setting::SetValue(Setting::kDNDMode, on);
  KVLOGI(kLogTag, "set session audit: {}", on);
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr, set session audit fail");
    return;
  }
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screen share service get fail");
    return;
  }
  report_.DndModeConfig(on);
  service->SetSessionAudit(on);
}

void Options::SetWeakNet(bool on) {
  Setting::SetValue(Setting::kWeakNetwork, on);
  KVLOGI(kLogTag, "set weak net: {}", on);
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr");
    return;
  }
  report_.WeakConfig(on);
  // Taken under the controller's lock; the reference keeps it alive for the call.
  if (auto sdk = controller_->GetSdkObj()) sdk->SetHeartBeatTimeout(on ? 60 : 15);
}

void Options::SetHardware(bool on) {
  Setting::SetValue(Setting::kEnableHardwareAcceleration, on);
  report_.HardwareAccelerateConfig(on);
  KVLOGI(kLogTag, "set HD enable: {}", on);
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr");
    return;
  }
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screen share service get fail");
    return;
  }
  service->SetEncodeMode(on ? 0 : 1);
}

void Options::SetFullScreen(bool on) {
  Sync(ui_->fullscreen_, on);
  Setting::SetValue(Setting::kKeepAspectRatio, !on);
  emit FullScreenChanged(on);
  KVLOGI(kLogTag, "set full screen: {}", on);
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr");
    return;
  }
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screen share service get fail");
    return;
  }
  service->SetAspectRatioMode(on ? 0 : 1);
  report_.KeepRatioConfig(!on);
}

void Options::SetEnhancedQuality(bool on) {
  Setting::SetValue(Setting::kEnhanceVideoQuality, on);
  KVLOGI(kLogTag, "set enhanced quality: {}", on);
  if (!controller_) {
    KVLOGE(kLogTag, "controller is nullptr");
    return;
  }
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screen share service get fail");
    return;
  }
  report_.ExhancedPictureConfig(on);
  service->SetScreenOutPutMode(on ? 0 : 1);
}

void Options::SetPcSpeaker(bool on) {
  Setting::SetValue(Setting::kPcSpeaker, !on);
  KVLOGI(kLogTag, "set SendAudio quality: {}", on);
  if (!controller_) return;
  auto service = controller_->GetScreenShareService();
  if (!service) {
    KVLOGE(kLogTag, "screen share service get fail");
    return;
  }
  const bool busy = service->IsCasting() || DataCenter::GetByodData()->GetSpeakerHasStarted();
  service->SetAudioStart(on, busy);
}

void Options::OnSpeakerStartedChanged() {
  ui_->pc_speaker_->setVisible(!DataCenter::GetByodData()->GetSpeakerHasStarted());
}

void Options::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
  QColor rim(0, 76, 255);
  struct Ring {
    int inset;
    int alpha;
  };
  for (const Ring ring : {Ring{3, 120}, Ring{2, 80}, Ring{1, 63}}) {
    rim.setAlpha(ring.alpha);
    painter.setPen(rim);
    painter.drawRoundedRect(ring.inset, ring.inset, width() - 2 * ring.inset, height() - 2 * ring.inset, 8, 8);
  }
  painter.end();
  QWidget::paintEvent(event);
}
