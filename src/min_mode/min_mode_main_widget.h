// The floating mini-mode bar: shown while casting, it fades out behind an
// expand button at the top edge when the pointer leaves it, pops up once on
// a weak network and shows one tooltip card below itself, picked by priority.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

#include "component/movable_widget.h"
#include "controller/service_class.h"
#include "event_report/connect_event_report.h"
#include "event_report/mirror_event_report.h"
#include "event_report/utils_event_report.h"
#include "min_mode/expend_toolsbar_button/expend_toolsbar_button.h"
#include "utils/window_mode_manager.h"

class BackGuideTooltip;
class ChooseScreenTooltip;
class Controller;
class DkvxsInstallToolstip;
class DoNotDisturbDialog;
class FadeAnimation;
class MirrorManager;
class MirrorWidget;
class PermissionDialog;
class PriorityTooltipWidget;
class SatisfactionSurveyDialog;
class SwitchDeviceDialog;
class Ui_MinModeMainWidget;
class UserExperiencePlanToolstip;

class MinModeMainWidget : public MovableWidget, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit MinModeMainWidget(QWidget* parent = nullptr);
  ~MinModeMainWidget() override;

  // Start-up calls each once, in this order.
  void SetWindowModeManager(WindowModeManager* manager);
  void SetController(QSharedPointer<Controller> controller);
  void SetScreenPermissionDialog(QSharedPointer<PermissionDialog> dialog);
  void SetSatisfactionSurveyDialog(QSharedPointer<SatisfactionSurveyDialog> dialog);
  void SetDoNotDisturbDialog(QSharedPointer<DoNotDisturbDialog> dialog);
  void SetSwitchDeviceDialog(QSharedPointer<SwitchDeviceDialog> dialog);
  void SetMirrorManager(std::shared_ptr<MirrorManager> manager);

  // The hide timer's two periods: after a show (1000 ms) and for the
  // weak-network pop-up (3000 ms).
  void SetHideIntervals(int show_ms, int weak_network_ms);

  bool nativeEventFilter(const QByteArray& event_type, void* message, long* result) override;

  void ShowSwitchDeviceDialog();
  void ShowTooltipPriority(PriorityTooltipWidget* tooltip);
  void UpdateCurTooltipByPriority();
  // `force` interrupts a running fade.
  void StartShowAni(bool force);
  void StartHidenAni(bool force);

  const QTimer& hide_timer() const { return hide_timer_; }
  ExpendToolsbarButton& expand_button() { return expand_button_; }

 signals:
  void DongleReadyToShow();
  void ShowAppListWindow();

 public slots:
  void OnWindowModeChanged(WindowModeManager::Mode mode);
  void OnSwitch2MaxModeClick();
  void OnClickedExitBtn();
  void OnControlDisconnected();
  void OnStartMirror();
  void OnStopMirror();
  void OnControlConnected(int error_code);
  void OnUpdateTooltip();
  void OnServiceInitSuccess(ServiceClass service_class);
  bool NeedCompleteConfig();
  void OnShowChooseScreen(bool);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void InitUI();
  void InitConnection();
  void InitTooltips();
  void InitAnimation();
  void InitShadow();
  void InitMirrorToolsbarHideTimer();
  void AddMirrorPage();
  void AddChooseScreenPage();

  void OnHideTimeout();
  void OnExpandClicked(const QPoint& center_pos);
  void KeepOnScreen();
  void OnHeartBeatLostDurationChanged(unsigned int ms);
  void OnConnected(int code);
  void OnError(int code);
  void OnDisconnected();

  bool IsCasting() const;
  bool InMiniMode() const;
  bool FadeRunning() const;
  // The pointer rests on the bar or on one of its tooltips.
  bool PointerOver() const;
  void RestartHideTimer();
  void WatchPointer();

  Ui_MinModeMainWidget* ui_ = nullptr;
  ChooseScreenTooltip* choose_screen_tooltip_ = nullptr;
  UserExperiencePlanToolstip* plan_tooltip_ = nullptr;
  DkvxsInstallToolstip* install_tooltip_ = nullptr;
  BackGuideTooltip* back_guide_tooltip_ = nullptr;
  MirrorWidget* mirror_widget_ = nullptr;

  QSharedPointer<Controller> controller_;
  QSharedPointer<PermissionDialog> permission_dialog_;
  QSharedPointer<SatisfactionSurveyDialog> survey_dialog_;
  QSharedPointer<DoNotDisturbDialog> do_not_disturb_dialog_;
  QSharedPointer<SwitchDeviceDialog> switch_device_dialog_;

  ExpendToolsbarButton expand_button_;
  FadeAnimation* hide_animation_ = nullptr;
  FadeAnimation* show_animation_ = nullptr;
  bool pressed_ = false;
  QTimer hide_timer_;
  // While casting, where the pointer is (every 100 ms): the bar's fade
  // counts from the moment the pointer left both the bar and its tips.
  QTimer pointer_watch_;
  QElapsedTimer since_pointer_over_;
  bool pointer_was_over_ = false;
  int show_interval_ = 1000;
  int weak_network_interval_ = 3000;
  std::optional<int64_t> construct_time_;
  bool recenter_ = false;
  bool weak_network_tip_ = false;
  // Not owned; cleared when the manager goes.
  QPointer<WindowModeManager> window_mode_manager_;
  QList<PriorityTooltipWidget*> tooltip_queue_;
  QDateTime mirror_start_time_;

  event::UtilsEventReport utils_report_;
  event::ConnectEventReport connect_report_;
  event::MirrorEventReport mirror_report_;
};
