// The expand button of the hidden mini-mode bar: a small blue pill at the
// top edge of the screen that breathes, grows under the pointer and, when
// clicked, fades out and reports where the bar is to come back. It keeps
// beside a rectangle it must not cover.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "component/movable_widget.h"

class FadeAnimation;
class QPropertyAnimation;
class QTimer;
class Ui_ExpendToolsbarButton;

class ExpendToolsbarButton : public MovableWidget {
  Q_OBJECT

 public:
  explicit ExpendToolsbarButton(QWidget* parent = nullptr);
  ~ExpendToolsbarButton() override;

  // `force` interrupts a running fade.
  void StartShowAni(bool force);
  void StartHidenAni(bool force);

  void InitBreathAni();
  void InitAnimation();
  // true: the hover picture.
  void SetIcon(bool hover);
  void InitScreenSlots();
  void StartZoomInAni();
  void StartZoomOutAni();
  void OnScreenResolutionChanged(const QRect& rect);
  void mouseTrackingEnterEvent(unsigned long view);
  void mouseTrackingExitEvent(unsigned long view);

  // The leave poll's period (100 ms).
  void SetLeavePollInterval(int ms) { leave_poll_interval_ = ms; }

  // A rectangle in global coordinates the button never covers, hovered or
  // sliding in: it moves sideways beside it, on its screen. Empty: none.
  void SetKeepClear(const QRect& rect);

 signals:
  void clicked(const QPoint& center_pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnLeavePoll();
  void StartBreath();
  void StopBreath();
  void StayClear();
  void EndZoom();
  void FollowPointer();
  bool FadeRunning() const { return hide_running_ || show_running_; }

  Ui_ExpendToolsbarButton* ui_ = nullptr;
  bool pressed_ = false;
  // The last crossing put the pointer on the button.
  bool hovered_ = false;
  QPoint press_pos_;
  QPropertyAnimation* zoom_in_animation_ = nullptr;
  QPropertyAnimation* zoom_out_animation_ = nullptr;
  QPropertyAnimation* breath_animation_ = nullptr;
  QTimer* leave_timer_ = nullptr;
  int leave_poll_interval_ = 100;
  QSize enlarged_size_;
  QSize normal_size_;
  FadeAnimation* hide_animation_ = nullptr;
  FadeAnimation* show_animation_ = nullptr;
  bool hide_running_ = false;
  bool show_running_ = false;
  bool hidden_ = true;
  QRect screen_rect_;
  QRect keep_clear_;
};
