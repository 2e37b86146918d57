#include "min_mode/expend_toolsbar_button/expend_toolsbar_button.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "component/fade_animation.h"
#include "kvlog/log_fmt.h"
#include "min_mode/mouse_tracking.h"
#include "ui_expend_toolsbar_button.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

constexpr qreal kToolsbarButtonOpaque = 0.99;
constexpr int kZoomMs = 100;
constexpr int kBreathMs = 4000;
// A release this close to the press on both axes is a click.
constexpr int kClickSlop = 9;
// The show fade slides the button this far down.
constexpr int kShowSlide = 10;

int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

ExpendToolsbarButton::ExpendToolsbarButton(QWidget* parent) : MovableWidget(parent), ui_(new Ui_ExpendToolsbarButton) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint |
                 Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_MacAlwaysShowToolWindow);
  setAttribute(Qt::WA_TranslucentBackground);

  setFocusPolicy(Qt::NoFocus);
  SetAnchorPos(kTop, kDefaultPos);
  setFocusPolicy(Qt::StrongFocus);

  // The window's own crossings, also while another program is active.
  InitNotifyAndMouseTracking(winId());
  SetMouseExitTrackingCallBack([this](unsigned long view) { mouseTrackingExitEvent(view); });
  SetMouseEnterTrackingCallBack([this](unsigned long view) { mouseTrackingEnterEvent(view); });

  leave_timer_ = new QTimer(this);
  connect(leave_timer_, &QTimer::timeout, this, &ExpendToolsbarButton::OnLeavePoll);

  InitBreathAni();
  InitAnimation();
  SetIcon(false);

  const double r = GetOriginFactorRatio();
  const int w = width();
  const int h = height();
  enlarged_size_ = QSize(RoundHalfUp(RoundHalfUp(w * 1.5) * r), RoundHalfUp(r * RoundHalfUp(h * 1.5)));
  normal_size_ = QSize(RoundHalfUp(w * r), RoundHalfUp(h * r));

  ui_->icon->setScaledContents(true);
  InitScreenSlots();
}

ExpendToolsbarButton::~ExpendToolsbarButton() {
  // The callbacks must not outlive the button.
  SetMouseExitTrackingCallBack(nullptr);
  SetMouseEnterTrackingCallBack(nullptr);
  delete ui_;
}

void ExpendToolsbarButton::InitBreathAni() {
  breath_animation_ = new QPropertyAnimation(this, "windowOpacity", this);
  breath_animation_->setDuration(kBreathMs);
  breath_animation_->setStartValue(kToolsbarButtonOpaque);
  breath_animation_->setKeyValueAt(0.5, 0.2);
  breath_animation_->setEndValue(kToolsbarButtonOpaque);
  breath_animation_->setLoopCount(-1);
}

void ExpendToolsbarButton::InitAnimation() {
  zoom_in_animation_ = new QPropertyAnimation(this, "geometry", this);
  zoom_in_animation_->setDuration(kZoomMs);
  zoom_in_animation_->setEasingCurve(QEasingCurve::Linear);
  zoom_out_animation_ = new QPropertyAnimation(this, "geometry", this);
  zoom_out_animation_->setDuration(kZoomMs);
  zoom_out_animation_->setEasingCurve(QEasingCurve::Linear);

  hide_animation_ = new FadeAnimation(this, false, this);
  show_animation_ = new FadeAnimation(this, true, this);
  connect(hide_animation_, &FadeAnimation::finished, this, [this] {
    hide_running_ = false;
    hide();
    const QRect g = geometry();
    emit clicked(QPoint(g.x() + g.width() / 2, g.y()));
  });
  connect(show_animation_, &FadeAnimation::finished, this, [this] {
    show_running_ = false;
    StayClear();
    FollowPointer();
  });
  // A move while an animation ran is undone by its end.
  connect(zoom_in_animation_, &QPropertyAnimation::finished, this, &ExpendToolsbarButton::StayClear);
  connect(zoom_out_animation_, &QPropertyAnimation::finished, this, &ExpendToolsbarButton::StayClear);
}

void ExpendToolsbarButton::SetKeepClear(const QRect& rect) {
  keep_clear_ = rect;
  if (isVisible()) StayClear();
}

void ExpendToolsbarButton::StayClear() {
  if (keep_clear_.isEmpty()) return;
  // The room the button takes here: its hovered size, centred, and the show slide.
  const QRect g = geometry();
  const int extra = std::max(0, enlarged_size_.width() - g.width());
  const QRect room(g.x() - extra / 2, g.y(), g.width() + extra,
                   std::max(g.height(), enlarged_size_.height()) + kShowSlide);
  if (!room.intersects(keep_clear_)) return;
  QScreen* screen = QGuiApplication::screenAt(g.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // The two places beside the rectangle, as button positions.
  const int left = keep_clear_.left() - room.width() + extra / 2;
  const int right = keep_clear_.right() + 1 + extra / 2;
  const bool left_fits = left - extra / 2 >= area.left();
  const bool right_fits = right - extra / 2 + room.width() - 1 <= area.right();
  int x = g.x();
  if (left_fits && (!right_fits || g.x() - left <= right - g.x())) {
    x = left;
  } else if (right_fits) {
    x = right;
  } else {
    return;
  }
  move(x, g.y());
}

void ExpendToolsbarButton::SetIcon(bool hover) {
  const QSize size = hover ? QSize(16, 4) : QSize(15, 1);
  const double scale = ScaleCache();
  ui_->icon->setPixmap(QPixmap(hover ? ":/image/tool_bar_hover@2x.png" : ":/image/tool_bar_nor@2x.png"));
  ui_->icon->setFixedSize(RoundHalfUp(size.width() * scale), RoundHalfUp(size.height() * scale));
}

void ExpendToolsbarButton::InitScreenSlots() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    KVLOGE(utils::kLogTag, "get primaryScreen fail");
    return;
  }
  screen_rect_ = screen->geometry();
  connect(screen, &QScreen::geometryChanged, this, &ExpendToolsbarButton::OnScreenResolutionChanged);
}

// A zoom waits for a running fade: the fade's slide would put back the x the
// zoom moves, leaving the enlarged button off its centre.
void ExpendToolsbarButton::StartZoomInAni() {
  if (size() != normal_size_ || FadeRunning()) return;
  const int x = this->x();
  const int y = this->y();
  zoom_in_animation_->setStartValue(QRect(QPoint(x, y), normal_size_));
  zoom_in_animation_->setEndValue(
      QRect(QPoint(x + (normal_size_.width() - enlarged_size_.width()) / 2, y), enlarged_size_));
  zoom_in_animation_->start();
}

void ExpendToolsbarButton::StartZoomOutAni() {
  if (size() != enlarged_size_ || FadeRunning()) return;
  const int x = this->x();
  const int y = this->y();
  zoom_out_animation_->setStartValue(QRect(QPoint(x, y), enlarged_size_));
  zoom_out_animation_->setEndValue(
      QRect(QPoint(x + (enlarged_size_.width() - normal_size_.width()) / 2, y), normal_size_));
  zoom_out_animation_->start();
  leave_timer_->stop();
}

// Puts a running zoom at its end, so a fade starts from a whole size.
void ExpendToolsbarButton::EndZoom() {
  for (QPropertyAnimation* zoom : {zoom_in_animation_, zoom_out_animation_}) {
    if (zoom->state() != QAbstractAnimation::Running) continue;
    zoom->stop();
    setGeometry(zoom->endValue().toRect());
  }
}

// The zoom a crossing asked for while a fade ran.
void ExpendToolsbarButton::FollowPointer() {
  if (pressed_) return;
  if (hovered_)
    StartZoomInAni();
  else
    StartZoomOutAni();
}

void ExpendToolsbarButton::OnScreenResolutionChanged(const QRect& rect) {
  if (rect == screen_rect_) return;
  screen_rect_ = rect;
  KVLOGI(utils::kLogTag, "screen resolution change to QRect({}, {}, {}, {})", rect.left(), rect.top(), rect.width(),
         rect.height());
}

void ExpendToolsbarButton::StartBreath() {
  setWindowOpacity(kToolsbarButtonOpaque);
  breath_animation_->start();
}

void ExpendToolsbarButton::StopBreath() {
  setWindowOpacity(kToolsbarButtonOpaque);
  breath_animation_->stop();
}

void ExpendToolsbarButton::mouseTrackingEnterEvent(unsigned long view) {
  if (view != static_cast<unsigned long>(winId()) || isActiveWindow()) return;
  hovered_ = true;
  StartZoomInAni();
  StopBreath();
  leave_timer_->start(leave_poll_interval_);
}

void ExpendToolsbarButton::mouseTrackingExitEvent(unsigned long /*view*/) {}

void ExpendToolsbarButton::OnLeavePoll() {
  if (geometry().contains(QCursor::pos()) || !isVisible()) return;
  hovered_ = false;
  StartZoomOutAni();
  StartBreath();
}

void ExpendToolsbarButton::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  press_pos_ = event->screenPos().toPoint();
  leave_timer_->stop();
  // A drag slides the button along the top edge from where it is now.
  SetAnchorPos(kTop, QPoint(x() + width() / 2, y()));
  MovableWidget::mousePressEvent(event);
}

void ExpendToolsbarButton::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ = false;
  if (!testAttribute(Qt::WA_UnderMouse)) {
    StartZoomOutAni();
  } else {
    const QPoint moved = event->screenPos().toPoint() - press_pos_;
    if (std::abs(moved.x()) <= kClickSlop && std::abs(moved.y()) <= kClickSlop && !FadeRunning()) {
      // The click hides the button: a forced hide that follows it fades nothing.
      hidden_ = true;
      EndZoom();
      hide_running_ = true;
      hide_animation_->Start();
    }
  }
  MovableWidget::mouseReleaseEvent(event);
}

void ExpendToolsbarButton::mouseMoveEvent(QMouseEvent* event) {
  MovableWidget::mouseMoveEvent(event);
  StayClear();
}

void ExpendToolsbarButton::showEvent(QShowEvent* event) {
  MovableWidget::showEvent(event);
  StayClear();
}

void ExpendToolsbarButton::enterEvent(QEvent* event) {
  if (pressed_) return;
  hovered_ = true;
  SetIcon(true);
  StartZoomInAni();
  StopBreath();
  QWidget::enterEvent(event);
}

void ExpendToolsbarButton::leaveEvent(QEvent* event) {
  if (pressed_) return;
  hovered_ = false;
  SetIcon(false);
  StartZoomOutAni();
  if (isVisible()) StartBreath();
  QWidget::leaveEvent(event);
}

void ExpendToolsbarButton::StartShowAni(bool force) {
  if (!hidden_ || (FadeRunning() && !force)) return;
  show();
  if (isVisible()) StartBreath();
  EndZoom();
  hide_animation_->Stop();
  hide_running_ = false;
  show_running_ = true;
  show_animation_->Start();
  hidden_ = false;
}

void ExpendToolsbarButton::StartHidenAni(bool force) {
  if (hidden_ || (FadeRunning() && !force)) return;
  show_animation_->Stop();
  show_running_ = false;
  EndZoom();
  hide_running_ = true;
  hide_animation_->Start();
  StopBreath();
  hidden_ = true;
}
