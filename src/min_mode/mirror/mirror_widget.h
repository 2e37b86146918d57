// The mini-mode mirroring bar: the receiver icon, "Mirroring" with a
// weak-network note under it, and the app-list, pause/resume and stop
// buttons, each with a hover tooltip under the bar.
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QTimer>
#include <array>
#include <memory>
#include <utility>

#include "controller/service_class.h"
#include "event_report/mirror_event_report.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "min_mode/base_widget.h"

class MirrorManager;
class QKeyEvent;
class QShowEvent;
class Tooltips;
class Ui_MirrorWidget;

class MirrorWidget : public BaseWidget {
  Q_OBJECT

 public:
  explicit MirrorWidget(BaseWidget* parent = nullptr);
  ~MirrorWidget() override;

  void SetMirrorManager(std::shared_ptr<MirrorManager> manager);
  void PauseMirror();
  void ResumeMirror();
  // The buttons' tooltips: windows of their own, under the bar.
  QList<QWidget*> TipWindows() const;
  // How long a tip stays once the pointer left its button or the tip, to
  // cross between them (300 ms).
  void SetTipLeaveDelay(int ms) { tip_leave_timer_.setInterval(ms); }

 signals:
  void switchModeBtnClicked();
  void windowCastBtnClicked(bool is_show);
  void ShowAppListWindow();

 public slots:
  void OnExitBtnClick();
  void OnPauseBtnClick();
  void OnControllerChange();
  void OnServiceInitSuccess(ServiceClass service_class);
  void SetScreenPermissionWidget(QSharedPointer<PermissionDialog> widget);
  void InitTooltips();
  void ResetState();
  void OnWindowCastBtnClick();
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* window, QEvent* event) override;
  void JudgeAndShowTooltip(bool show, QObject* src_window, QObject* judge_window, Tooltips& tips);

 private:
  void InitUI();
  void InitConnection();
  void InitExitBtn();
  void InitAppCastBtn();
  void InitPauseBtn();
  void OnHeartBeatLostDurationChanged(unsigned int ms);
  void HideTipsLeft();
  // Each button with its tip: app list, stop, pause.
  std::array<std::pair<QWidget*, Tooltips*>, 3> ButtonTips() const;

  // Created without a parent: top-level pop-ups under the bar.
  std::unique_ptr<Tooltips> pause_tips_;
  std::unique_ptr<Tooltips> app_cast_tips_;
  std::unique_ptr<Tooltips> exit_tips_;
  QTimer tip_leave_timer_;
  Ui_MirrorWidget* ui_ = nullptr;
  bool paused_ = false;
  bool window_list_shown_ = false;
  QSharedPointer<PermissionDialog> permission_dialog_;
  std::shared_ptr<MirrorManager> mirror_manager_;
  event::MirrorEventReport mirror_report_;
};
