#include "min_mode/min_mode_main_widget.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "component/fade_animation.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.h"
#include "kvlog/log_fmt.h"
#include "min_mode/base_widget.h"
#include "min_mode/mirror/mirror_widget.h"
#include "min_mode/tooltips/back_guide_tooltip.h"
#include "min_mode/tooltips/choose_screen_tooltip.h"
#include "min_mode/tooltips/dkvxs_install_toolstip.h"
#include "min_mode/tooltips/priority_tooltip_widget.h"
#include "min_mode/tooltips/user_experience_plan_toolstip.h"
#include "orrin/utils/permission/permission_manager.h"
#include "ui_min_mode_main_widget.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

constexpr unsigned int kMainWidgetWeakNetworkMs = 3000;
constexpr unsigned int kScreenShareBitrate = 8192;
constexpr int kBackGuidePriority = 99;
constexpr int kPointerWatchMs = 100;

// A fade runs while either of its two animations runs.
bool Running(const FadeAnimation* fade) {
  for (auto* a : fade->findChildren<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (a->state() == QAbstractAnimation::Running) return true;
  }
  return false;
}

}  // namespace

MinModeMainWidget::MinModeMainWidget(QWidget* parent)
    : MovableWidget(parent), ui_(new Ui_MinModeMainWidget), construct_time_(QDateTime::currentMSecsSinceEpoch()) {
  qRegisterMetaType<ServiceClass>("ServiceClass");
  qRegisterMetaType<WindowModeManager::Mode>("WindowModeManager::Mode");
  ui_->setupUi(this);
  AddMirrorPage();
  InitUI();
  InitConnection();
  InitMirrorToolsbarHideTimer();
  // Nobody can listen yet; kept for the interface.
  emit DongleReadyToShow();
  SetAutoAdjustSize(true);
}

MinModeMainWidget::~MinModeMainWidget() {
  if (mirror_widget_) {
    for (QWidget* tips : mirror_widget_->TipWindows()) tips->removeEventFilter(this);
  }
  delete ui_;
}

void MinModeMainWidget::SetHideIntervals(int show_ms, int weak_network_ms) {
  show_interval_ = show_ms;
  weak_network_interval_ = weak_network_ms;
}

// The mirroring bar is the only page of connect_state, built without a parent.
void MinModeMainWidget::AddMirrorPage() {
  mirror_widget_ = new MirrorWidget();
  mirror_widget_->setObjectName(QStringLiteral("mirror_widget"));
  ui_->connect_state->addWidget(mirror_widget_);
  ui_->connect_state->setCurrentIndex(0);
}

// The screen card is the first page after the empty one.
void MinModeMainWidget::AddChooseScreenPage() {
  choose_screen_tooltip_ = new ChooseScreenTooltip(this);
  ui_->tooltip_state->addWidget(choose_screen_tooltip_);
  connect(choose_screen_tooltip_, &ChooseScreenTooltip::DisconnectBtnClicked, this,
          &MinModeMainWidget::ShowSwitchDeviceDialog);
}

void MinModeMainWidget::InitUI() {
  InitTooltips();
  InitAnimation();
  InitShadow();
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint |
                 Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  // Only meaningful on macOS.
  setAttribute(Qt::WA_MacAlwaysShowToolWindow);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    move(static_cast<int>(available.width() / 2 - 0.5 * width() * GetOriginFactorRatio()), available.height() / 4);
  }
  show_animation_->Start();
  raise();
}

void MinModeMainWidget::InitShadow() {
  auto* shadow = new QGraphicsDropShadowEffect(ui_->connect_state);
  shadow->setBlurRadius(6);
  shadow->setOffset(0, 3);
  shadow->setColor(QColor(QStringLiteral("#30444444")));
  ui_->connect_state->setGraphicsEffect(shadow);
}

void MinModeMainWidget::InitAnimation() {
  hide_animation_ = new FadeAnimation(this, false, this);
  show_animation_ = new FadeAnimation(this, true, this);
  connect(hide_animation_, &FadeAnimation::finished, this, [this] {
    hide();
    if (IsCasting() && InMiniMode()) {
      expand_button_.SetAnchorPos(kTop, QPoint(x() + width() / 2, 0));
      expand_button_.StartShowAni(true);
    }
  });
  connect(show_animation_, &FadeAnimation::finished, this, [this] {
    if (recenter_) SetAnchorPos(kCenter, kDefaultPos);
    recenter_ = false;
  });
}

void MinModeMainWidget::InitConnection() {
  // The bar declares the signal; none of its controls emits it.
  connect(mirror_widget_, &MirrorWidget::switchModeBtnClicked, this, &MinModeMainWidget::OnSwitch2MaxModeClick);
  connect(mirror_widget_, &MirrorWidget::ShowAppListWindow, this, &MinModeMainWidget::ShowAppListWindow);
  connect(&expand_button_, &ExpendToolsbarButton::clicked, this, &MinModeMainWidget::OnExpandClicked);
}

void MinModeMainWidget::InitMirrorToolsbarHideTimer() {
  connect(&hide_timer_, &QTimer::timeout, this, &MinModeMainWidget::OnHideTimeout);
  pointer_watch_.setInterval(kPointerWatchMs);
  connect(&pointer_watch_, &QTimer::timeout, this, &MinModeMainWidget::WatchPointer);
}

// By the pointer's place, not by crossing events alone: a tip does not always
// get the leave of a pointer moving off it.
void MinModeMainWidget::WatchPointer() {
  const bool over = PointerOver();
  if (over) since_pointer_over_.start();
  if (pointer_was_over_ && !over) RestartHideTimer();
  pointer_was_over_ = over;
}

void MinModeMainWidget::InitTooltips() {
  ui_->tooltip_state->addWidget(new QWidget(this));
  AddChooseScreenPage();
  plan_tooltip_ = new UserExperiencePlanToolstip(this);
  install_tooltip_ = new DkvxsInstallToolstip(this);
  back_guide_tooltip_ = new BackGuideTooltip(this);
  for (QWidget* page : std::initializer_list<QWidget*>{plan_tooltip_, install_tooltip_, back_guide_tooltip_}) {
    ui_->tooltip_state->addWidget(page);
  }
  for (int i = 0; i < ui_->tooltip_state->count(); ++i) {
    if (auto* card = qobject_cast<PriorityTooltipWidget*>(ui_->tooltip_state->widget(i))) {
      connect(card, &PriorityTooltipWidget::priorityChange, this, &MinModeMainWidget::UpdateCurTooltipByPriority);
    }
  }
  OnUpdateTooltip();
  connect(ui_->tooltip_state, &QStackedWidget::currentChanged, this, &MinModeMainWidget::OnUpdateTooltip);
}

// Setters.

void MinModeMainWidget::SetWindowModeManager(WindowModeManager* manager) {
  if (window_mode_manager_) disconnect(window_mode_manager_, nullptr, this, nullptr);
  window_mode_manager_ = manager;
  if (manager) {
    connect(manager, &WindowModeManager::ModeChanged, this, &MinModeMainWidget::OnWindowModeChanged,
            Qt::UniqueConnection);
  }
}

void MinModeMainWidget::SetController(QSharedPointer<Controller> controller) {
  controller_ = controller;
  for (int i = 0; i < ui_->connect_state->count(); ++i) {
    if (auto* page = qobject_cast<BaseWidget*>(ui_->connect_state->widget(i))) {
      page->controller_ = controller;
      emit page->ControllerChange();
    }
  }
  choose_screen_tooltip_->SetController(controller);
  if (!controller) return;
  // Earlier connections stay: start-up calls this once.
  connect(controller.data(), &Controller::ServiceInitSuccess, this, &MinModeMainWidget::OnServiceInitSuccess,
          Qt::QueuedConnection);
  connect(controller.data(), &Controller::Connected, this, &MinModeMainWidget::OnConnected);
  connect(controller.data(), &Controller::Error, this, &MinModeMainWidget::OnError);
  connect(controller.data(), &Controller::Canceled, this, [] { KVLOGI(utils::kLogTag, "Canceled"); });
  connect(controller.data(), &Controller::Disconnected, this, &MinModeMainWidget::OnDisconnected);
  if (auto sdk = controller->GetSdkObj()) {
    connect(sdk.get(), &SdkObj::HeartBeatLostDurationChanged, this,
            &MinModeMainWidget::OnHeartBeatLostDurationChanged);
  }
}

void MinModeMainWidget::SetScreenPermissionDialog(QSharedPointer<PermissionDialog> dialog) {
  permission_dialog_ = dialog;
  mirror_widget_->SetScreenPermissionWidget(dialog);
}

void MinModeMainWidget::SetSatisfactionSurveyDialog(QSharedPointer<SatisfactionSurveyDialog> dialog) {
  survey_dialog_ = dialog;
}

void MinModeMainWidget::SetDoNotDisturbDialog(QSharedPointer<DoNotDisturbDialog> dialog) {
  do_not_disturb_dialog_ = dialog;
}

void MinModeMainWidget::SetSwitchDeviceDialog(QSharedPointer<SwitchDeviceDialog> dialog) {
  switch_device_dialog_ = dialog;
}

void MinModeMainWidget::SetMirrorManager(std::shared_ptr<MirrorManager> manager) {
  mirror_widget_->SetMirrorManager(std::move(manager));
}

bool MinModeMainWidget::nativeEventFilter(const QByteArray& /*event_type*/, void* /*message*/, long* /*result*/) {
  return false;
}

// State tests.

bool MinModeMainWidget::IsCasting() const {
  if (!controller_) return false;
  auto service = controller_->GetScreenShareService();
  return service && service->IsCasting();
}

bool MinModeMainWidget::InMiniMode() const {
  return window_mode_manager_ && window_mode_manager_->GetMode() == WindowModeManager::kMini;
}

bool MinModeMainWidget::FadeRunning() const { return Running(hide_animation_) || Running(show_animation_); }

// Showing and hiding.

void MinModeMainWidget::StartShowAni(bool force) {
  const bool casting = IsCasting();
  if (isVisible() && casting) return;
  if (!FadeRunning() || force) {
    setVisible(casting);
    hide_animation_->Stop();
    show_animation_->Start();
    return;
  }
  if (InMiniMode() && !isVisible() && !expand_button_.isVisible()) {
    if (casting) show();
    KVLOGE(utils::kLogTag, "Abnormal condition, will force show, skip animation");
  }
}

void MinModeMainWidget::StartHidenAni(bool force) {
  if (!isVisible()) return;
  ui_->tooltip_state->setCurrentIndex(0);
  if (!FadeRunning() || force) {
    show_animation_->Stop();
    hide_animation_->Start();
  }
}

bool MinModeMainWidget::PointerOver() const {
  if (!isVisible()) return false;
  if (testAttribute(Qt::WA_UnderMouse)) return true;
  // The bar is never the active window (the window manager leaves it
  // alone), and a tooltip shown under the pointer takes it off the bar.
  const QPoint at = QCursor::pos();
  if (frameGeometry().contains(at)) return true;
  for (const QWidget* tip : mirror_widget_->TipWindows()) {
    if (tip && tip->isVisible() && tip->frameGeometry().contains(at)) return true;
  }
  return false;
}

// The bar stays while the pointer rests on it or a tip, whichever window is
// active, and a full period after it left them.
void MinModeMainWidget::OnHideTimeout() {
  if (PointerOver()) return;
  if (since_pointer_over_.isValid() && since_pointer_over_.elapsed() < hide_timer_.interval()) return;
  StartHidenAni(true);
  hide_timer_.stop();
}

bool MinModeMainWidget::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate && IsCasting()) hide_timer_.start(show_interval_);
  return MovableWidget::event(event);
}

// The bar fades about a second after the pointer left it and its buttons'
// tips, unless it comes back.
void MinModeMainWidget::leaveEvent(QEvent* event) {
  RestartHideTimer();
  MovableWidget::leaveEvent(event);
}

// A full period from now (the weak-network pop-up keeps its own).
void MinModeMainWidget::RestartHideTimer() {
  if (IsCasting() && !pressed_) hide_timer_.start(hide_timer_.isActive() ? hide_timer_.interval() : show_interval_);
}

void MinModeMainWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  // A drag then slides the bar along the top edge.
  if (IsCasting()) SetAnchorPos(kTop, QPoint(x() + width() / 2, y()));
  MovableWidget::mousePressEvent(event);
}

void MinModeMainWidget::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ = false;
  if (IsCasting() && !testAttribute(Qt::WA_UnderMouse)) StartHidenAni(true);
  MovableWidget::mouseReleaseEvent(event);
}

void MinModeMainWidget::enterEvent(QEvent* event) {
  if (IsCasting() && !pressed_ && !expand_button_.isVisible()) StartShowAni(false);
  MovableWidget::enterEvent(event);
}

// Also runs after the fade-outs this widget starts itself; the weak-network
// pop-up's longer timer keeps it still.
void MinModeMainWidget::OnExpandClicked(const QPoint& center_pos) {
  if (hide_timer_.isActive() && hide_timer_.interval() > show_interval_) return;
  if (!IsCasting()) return;
  hide_timer_.start(show_interval_);
  utils_report_.ShowToolBar();
  expand_button_.StartHidenAni(true);
  SetAnchorPos(kTop, center_pos);
  KeepOnScreen();
  StartShowAni(true);
}

// Whole on the screen, wherever the button was.
void MinModeMainWidget::KeepOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  move(std::clamp(x(), 0, std::max(0, area.width() - width())),
       std::clamp(y(), 0, std::max(0, area.height() - height())));
}

// Casting.

void MinModeMainWidget::OnStartMirror() {
  ui_->tooltip_state->setCurrentIndex(0);
  SetAnchorPos(kTop, kDefaultPos);
  hide_timer_.start(show_interval_);
  pointer_watch_.start();
  mirror_start_time_ = QDateTime::currentDateTime();
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  if (InMiniMode()) show();
}

void MinModeMainWidget::OnStopMirror() {
  setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
  if (InMiniMode()) show();
  hide_timer_.stop();
  pointer_watch_.stop();
  // A null start time gives 0.
  mirror_report_.MirrorDuration(mirror_start_time_.secsTo(QDateTime::currentDateTime()));
  if (InMiniMode()) {
    expand_button_.StartHidenAni(true);
    recenter_ = true;
    StartShowAni(true);
  }
}

void MinModeMainWidget::OnServiceInitSuccess(ServiceClass service_class) {
  KVLOGI(utils::kLogTag, "Init service: {}", static_cast<int>(service_class));
  if (service_class != kScreenShare || !controller_) return;
  auto service = controller_->GetScreenShareService();
  if (!service) return;
  service->SetBitrate(kScreenShareBitrate);
  // Each initialisation adds these again.
  connect(service.get(), &ScreenShareService::Started, this, [this] {
    KVLOGI(utils::kLogTag, "OnStartMirror");
    OnStartMirror();
  });
  connect(service.get(), &ScreenShareService::Stopped, this, [this] {
    KVLOGI(utils::kLogTag, "Stopped");
    OnStopMirror();
  });
  connect(service.get(), &ScreenShareService::RequestDenied, this, [this] {
    KVLOGI(utils::kLogTag, "RequestDenied");
    if (do_not_disturb_dialog_) do_not_disturb_dialog_->show();
  });
}

// The connection.

void MinModeMainWidget::OnConnected(int code) {
  KVLOGI(utils::kLogTag, "OnControlConnected error code {}", code);
  OnControlConnected(code);
}

void MinModeMainWidget::OnControlConnected(int error_code) {
  if (error_code != 0) KVLOGE(utils::kLogTag, "OnControlConnected error code {}", error_code);
  const ConnectInfo info = controller_ ? controller_->GetLastConnectInfo() : ConnectInfo{};
  const std::string version =
      GetReceiverVersionFromIpPincode(DataCenter::GetMdnsData()->GetMdnsInfo(), info.ip, info.code);
  const auto way = static_cast<event::ConnectWay>(info.connect_way);
  // The record's code kind (0 a local code, 1 a link code) stands for the network type.
  const auto network = static_cast<event::NetworkType>(info.code_type);
  const auto ip = static_cast<event::IpType>(info.ip_type);
  connect_report_.ConnectRet(error_code == 0, way, network, ip, version, info.bssid);
  if (error_code == 0 && construct_time_) {
    connect_report_.ConnectionDuration(QDateTime::currentMSecsSinceEpoch() - *construct_time_, way, network, ip,
                                       version);
    construct_time_.reset();
  }
}

void MinModeMainWidget::OnError(int code) {
  KVLOGI(utils::kLogTag, "OnControlConnected error code {}", code);
  connect_report_.Disconnect();
  weak_network_tip_ = false;
}

void MinModeMainWidget::OnDisconnected() {
  KVLOGI(utils::kLogTag, "Disconnected");
  OnControlDisconnected();
  weak_network_tip_ = false;
}

void MinModeMainWidget::OnControlDisconnected() { SetAnchorPos(kCenter, kDefaultPos); }

// At most once per connection, for the weak-network message of the bar.
void MinModeMainWidget::OnHeartBeatLostDurationChanged(unsigned int ms) {
  const bool main_window_visible = DataCenter::GetAppData()->GetMainWindowVisiable();
  const bool casting = IsCasting();
  KVLOGD(utils::kLogTag, "HeartBeatLostDurationChanged check minmode tips {} {} {} {}", main_window_visible, !casting,
         ms, isVisible());
  if (main_window_visible) {
    weak_network_tip_ = true;
    return;
  }
  if (!controller_) return;
  if (ms < kMainWidgetWeakNetworkMs || !casting || isVisible() || weak_network_tip_) return;
  hide_timer_.start(weak_network_interval_);
  expand_button_.StartHidenAni(true);
  StartShowAni(true);
  weak_network_tip_ = true;
}

// Tooltips.

void MinModeMainWidget::ShowTooltipPriority(PriorityTooltipWidget* tooltip) {
  if (!tooltip) {
    ui_->tooltip_state->setCurrentIndex(0);
    return;
  }
  tooltip_queue_.removeOne(tooltip);
  tooltip_queue_.append(tooltip);
  UpdateCurTooltipByPriority();
}

void MinModeMainWidget::UpdateCurTooltipByPriority() {
  PriorityTooltipWidget* winner = nullptr;
  // The last requested wins among equals.
  for (PriorityTooltipWidget* t : tooltip_queue_) {
    if (t->priority > -1 && (!winner || t->priority >= winner->priority)) winner = t;
  }
  if (!winner) {
    ui_->tooltip_state->setCurrentIndex(0);
    return;
  }
  ui_->tooltip_state->setCurrentWidget(winner);
  winner->adjustSize();
  adjustSize();
}

void MinModeMainWidget::OnUpdateTooltip() {
  for (int i = 0; i < ui_->tooltip_state->count(); ++i) {
    ui_->tooltip_state->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  }
  if (QWidget* current = ui_->tooltip_state->currentWidget()) {
    current->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    current->adjustSize();
  }
  ui_->tooltip_state->adjustSize();
  ui_->tooltip_state->show();
  adjustSize();
}

bool MinModeMainWidget::NeedCompleteConfig() {
  QWidget* current = ui_->tooltip_state->currentWidget();
  if (current != install_tooltip_ && current != plan_tooltip_) return false;
  back_guide_tooltip_->priority = kBackGuidePriority;
  emit back_guide_tooltip_->priorityChange();
  ShowTooltipPriority(back_guide_tooltip_);
  return true;
}

void MinModeMainWidget::OnShowChooseScreen(bool show) {
  if (!DataCenter::GetMirrorData()->ChooseReceiverScreenEnabled()) {
    ShowSwitchDeviceDialog();
    return;
  }
  ShowTooltipPriority(show ? choose_screen_tooltip_ : nullptr);
  if (!controller_) return;
  if (auto service = controller_->GetScreenShareService()) service->NotifyRemoteScreenNameVisible(show);
}

void MinModeMainWidget::ShowSwitchDeviceDialog() {
  if (switch_device_dialog_) switch_device_dialog_->show();
  ui_->tooltip_state->setCurrentIndex(0);
}

// Leaving the mini mode.

void MinModeMainWidget::OnSwitch2MaxModeClick() {
  if (permission_dialog_ && !kvs::utils::PermissionManager::GetInstance()->CheckScreenCaptureAccess()) {
    permission_dialog_->show();
    return;
  }
  if (window_mode_manager_) emit window_mode_manager_->ShowBig();
  if (IsCasting()) ui_->tooltip_state->setCurrentIndex(0);
  mirror_widget_->ResetState();
}

void MinModeMainWidget::OnClickedExitBtn() {
  if (survey_dialog_ && survey_dialog_->ShouldShow()) {
    survey_dialog_->show();
    return;
  }
  QCoreApplication::exit(0);
}

void MinModeMainWidget::OnWindowModeChanged(WindowModeManager::Mode mode) {
  const char* name = QMetaEnum::fromType<WindowModeManager::Mode>().valueToKey(mode);
  KVLOGI(utils::kLogTag, "change window to {}", name ? name : "unknown");
  if (mode == WindowModeManager::kBig) return;
  if (IsCasting()) hide_timer_.start(show_interval_);
  expand_button_.StartHidenAni(true);
  StartShowAni(true);
}
