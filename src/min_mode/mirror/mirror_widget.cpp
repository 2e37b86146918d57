#include "min_mode/mirror/mirror_widget.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "component/button/color_series.h"
#include "component/tooltips/tooltips.h"
#include "mirror_manager/mirror_manager.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "mac/wlan.h"
#include "ui_mirror_widget.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/text_utils.h"

namespace {

const QString kPauseImage = QStringLiteral(":/image/pause@2x.png");
const QString kResumeImage = QStringLiteral(":/image/resume@2x.png");
const QString kAppCastImage = QStringLiteral(":/image/app_cast@2x.png");
const QString kWindowListImage = QStringLiteral(":/image/switch_near_device_unfold@2x.png");
const QString kStopImage = QStringLiteral(":/image/min_stop_mirror@2x.png");
constexpr unsigned int kMirrorWidgetWeakNetworkMs = 3000;
constexpr int kTipsGap = 17;
constexpr int kTipLeaveDelayMs = 300;

}  // namespace

MirrorWidget::MirrorWidget(BaseWidget* parent)
    : BaseWidget(parent),
      pause_tips_(std::make_unique<Tooltips>()),
      app_cast_tips_(std::make_unique<Tooltips>()),
      exit_tips_(std::make_unique<Tooltips>()),
      ui_(new Ui_MirrorWidget) {
  ui_->setupUi(this);
  InitUI();
  InitConnection();
}

MirrorWidget::~MirrorWidget() {
  // The tips go after this body, and their last events must not reach a
  // filter whose buttons are gone.
  for (QWidget* tips : TipWindows()) tips->removeEventFilter(this);
  delete ui_;
}

void MirrorWidget::SetMirrorManager(std::shared_ptr<MirrorManager> manager) { mirror_manager_ = std::move(manager); }

void MirrorWidget::InitUI() {
  InitExitBtn();
  InitAppCastBtn();
  InitPauseBtn();
  InitTooltips();
  // Measured in the label's own font (its style sheet's size and weight, so
  // polished first); a text too long ends in "…" and shows whole as the tool tip.
  QLabel* label = ui_->remote_device_name;
  label->ensurePolished();
  const QString whole = tr("Mirroring");
  const QString shown = label->fontMetrics().elidedText(whole, Qt::ElideRight, label->maximumWidth());
  label->setText(shown);
  label->setToolTip(shown == whole ? QString() : whole);
  ui_->network_weak->setText(
      GetElidedText(ui_->network_weak->text(), ui_->network_weak->font(), ui_->network_weak->width(), 2));
  ui_->network_weak->hide();
}

void MirrorWidget::InitExitBtn() {
  ui_->exit->SetColor(kRedSeries);
  ui_->exit->SetBgImage(QUrl(kStopImage));
  ui_->exit->SetRoundRadius(true);
  ui_->exit->UpdateStyle();
}

void MirrorWidget::InitAppCastBtn() {
  QSizePolicy policy = ui_->app_cast->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  ui_->app_cast->setSizePolicy(policy);
  ui_->app_cast->SetColor(kBlueSeries);
  ui_->app_cast->SetBgImage(QUrl(kAppCastImage));
  ui_->app_cast->SetRoundRadius(true);
  ui_->app_cast->UpdateStyle();
}

void MirrorWidget::InitPauseBtn() {
  ui_->pause->SetColor(kBlueSeries);
  ui_->pause->SetBgImage(QUrl(kPauseImage));
  ui_->pause->SetRoundRadius(true);
  ui_->pause->UpdateStyle();
}

void MirrorWidget::InitTooltips() {
  app_cast_tips_->SetText(tr("Wake up homepage"));
  pause_tips_->SetText(tr("Pause mirror"));
  exit_tips_->SetText(tr("Stop"));
  ui_->exit->installEventFilter(this);
  ui_->app_cast->installEventFilter(this);
  ui_->pause->installEventFilter(this);
  for (QWidget* tips : TipWindows()) tips->installEventFilter(this);
  tip_leave_timer_.setSingleShot(true);
  tip_leave_timer_.setInterval(kTipLeaveDelayMs);
  connect(&tip_leave_timer_, &QTimer::timeout, this, &MirrorWidget::HideTipsLeft);
  QTimer::singleShot(0, this, [this] {
    ScaleWindow(app_cast_tips_.get());
    ScaleWindow(pause_tips_.get());
    ScaleWindow(exit_tips_.get());
  });
}

void MirrorWidget::InitConnection() {
  connect(ui_->exit, &QPushButton::clicked, this, &MirrorWidget::OnExitBtnClick);
  connect(ui_->pause, &QPushButton::clicked, this, &MirrorWidget::OnPauseBtnClick);
  connect(ui_->app_cast, &QPushButton::clicked, this, [this] {
    emit ShowAppListWindow();
    QTimer::singleShot(10, this, [this] { app_cast_tips_->hide(); });
  });
  connect(this, &BaseWidget::ControllerChange, this, &MirrorWidget::OnControllerChange);
  connect(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged, this,
          [this](bool) { ui_->network_weak->hide(); });
}

void MirrorWidget::OnExitBtnClick() {
  KVLOGI(utils::kLogTag, "stop btn clicked");
  if (!controller_) return;
  if (!mirror_manager_) {
    KVLOGE(utils::kLogTag, "mirror manager is nullptr, call stop mirror fail");
    return;
  }
  mirror_report_.EndMirror(event::kToolbar);
  mirror_manager_->StopMirror();
  QTimer::singleShot(10, this, [this] { exit_tips_->hide(); });
}

QList<QWidget*> MirrorWidget::TipWindows() const {
  return {pause_tips_.get(), app_cast_tips_.get(), exit_tips_.get()};
}

std::array<std::pair<QWidget*, Tooltips*>, 3> MirrorWidget::ButtonTips() const {
  return {{{ui_->app_cast, app_cast_tips_.get()}, {ui_->exit, exit_tips_.get()}, {ui_->pause, pause_tips_.get()}}};
}

void MirrorWidget::OnPauseBtnClick() {
  if (!controller_) return;
  mirror_report_.PauseMirror(paused_);
  if (paused_)
    ResumeMirror();
  else
    PauseMirror();
  pause_tips_->hide();
}

void MirrorWidget::PauseMirror() {
  paused_ = true;
  pause_tips_->SetText(tr("Resume mirror"));
  ui_->pause->SetBgImage(QUrl(kResumeImage));
  if (!controller_) return;
  if (auto service = controller_->GetScreenShareService()) service->Pause();
}

void MirrorWidget::ResumeMirror() {
  paused_ = false;
  pause_tips_->SetText(tr("Pause mirror"));
  ui_->pause->SetBgImage(QUrl(kPauseImage));
  if (!controller_) return;
  if (auto service = controller_->GetScreenShareService()) service->Resume();
}

void MirrorWidget::ResetState() {
  paused_ = false;
  pause_tips_->SetText(tr("Pause mirror"));
  ui_->pause->SetBgImage(QUrl(kPauseImage));
  ui_->app_cast->SetBgImage(QUrl(kAppCastImage));
  window_list_shown_ = false;
}

void MirrorWidget::OnControllerChange() {
  if (!controller_) return;
  Controller* controller = controller_.data();
  connect(controller, &Controller::ServiceInitSuccess, this, &MirrorWidget::OnServiceInitSuccess);
  connect(controller, &Controller::Disconnected, this, &MirrorWidget::ResetState);
  connect(controller, &Controller::Error, this, &MirrorWidget::ResetState);
  connect(controller, &Controller::HeartBeatLostDurationChanged, this, &MirrorWidget::OnHeartBeatLostDurationChanged);
}

void MirrorWidget::OnServiceInitSuccess(ServiceClass service_class) {
  if (service_class != 0 || !controller_) return;
  auto service = controller_->GetScreenShareService();
  if (!service) return;
  connect(service.get(), &ScreenShareService::Started, this, &MirrorWidget::ResetState);
  connect(service.get(), &ScreenShareService::RequestDenied, this, &MirrorWidget::ResetState);
  connect(service.get(), &ScreenShareService::Stopped, this, &MirrorWidget::ResetState);
}

void MirrorWidget::OnHeartBeatLostDurationChanged(unsigned int ms) {
  const bool weak = ms > kMirrorWidgetWeakNetworkMs;
  if (weak && ui_->network_weak->isHidden()) {
    const std::string mac_ssid = wlan::Wlan().GetCurrentWlanInfo().ssid;
    const std::string receiver_ssid = controller_ ? controller_->GetLastDeviceInfo().wifi_info.ssid : std::string();
    const QString text = (!mac_ssid.empty() && mac_ssid == receiver_ssid)
                             ? tr("The current network is unstable")
                             : tr("The network is unstable, it is recommended to switch to the large screen hotspot");
    ui_->network_weak->setText(GetElidedText(text, ui_->network_weak->font(), ui_->network_weak->width(), 2));
  }
  ui_->network_weak->setVisible(weak);
}

void MirrorWidget::SetScreenPermissionWidget(QSharedPointer<PermissionDialog> widget) {
  if (!widget) return;
  permission_dialog_ = widget;
  connect(widget.data(), &PermissionDialog::checkPermissionAccessed, this, [this](bool is_access) {
    if (!permission_dialog_) return;
    if (is_access)
      permission_dialog_->hide();
    else
      permission_dialog_->show();
  });
}

void MirrorWidget::OnWindowCastBtnClick() {
  ui_->app_cast->SetBgImage(QUrl(window_list_shown_ ? kAppCastImage : kWindowListImage));
  window_list_shown_ = !window_list_shown_;
  emit windowCastBtnClicked(window_list_shown_);
  mirror_report_.ShowMirrorContent(event::kToolbar);
}

void MirrorWidget::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ui_->exit->isEnabled()) OnExitBtnClick();
  QWidget::keyPressEvent(event);
}

void MirrorWidget::showEvent(QShowEvent* event) {
  ui_->app_cast->SetBgImage(QUrl(kAppCastImage));
  window_list_shown_ = false;
  BaseWidget::showEvent(event);
}

bool MirrorWidget::eventFilter(QObject* window, QEvent* event) {
  const auto buttons = ButtonTips();
  for (const auto& [button, tips] : buttons) {
    if (window == button && event->type() == QEvent::Enter) {
      for (const auto& [other_button, other_tips] : buttons) {
        if (other_tips != tips) other_tips->hide();
      }
      JudgeAndShowTooltip(true, window, button, *tips);
    } else if ((window == button || window == tips) && event->type() == QEvent::Leave) {
      // The pointer may be on its way from the button onto its tip, or back.
      tip_leave_timer_.start();
    }
  }
  return BaseWidget::eventFilter(window, event);
}

// A tip goes once the pointer is on neither it nor its button.
void MirrorWidget::HideTipsLeft() {
  const QPoint at = QCursor::pos();
  for (const auto& [button, tips] : ButtonTips()) {
    const bool on_button = button->isVisible() && button->rect().contains(button->mapFromGlobal(at));
    if (tips->isVisible() && !on_button && !tips->frameGeometry().contains(at)) tips->hide();
  }
}

void MirrorWidget::JudgeAndShowTooltip(bool show, QObject* src_window, QObject* judge_window, Tooltips& tips) {
  if (src_window != judge_window || src_window == nullptr || !src_window->isWidgetType()) return;
  if (!show) {
    tips.hide();
    return;
  }
  auto* button = static_cast<QWidget*>(src_window);
  const QPoint g = button->mapToGlobal(QPoint(0, 0));
  const int x = g.x() - (tips.width() - button->width()) / 2;
  const int y = g.y() + button->height() / 2 + height() / 2 + static_cast<int>(std::lround(kTipsGap * ScaleCache()));
  tips.move(x, y);
  tips.show();
}
