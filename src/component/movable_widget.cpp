#include "component/movable_widget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

const QPoint MovableWidget::kDefaultPos(-1, -1);

namespace {

// Keeps [v, v + size) inside [0, limit); a widget larger than the limit ends at 0.
int Clamp(int v, int size, int limit) {
  if (v + size > limit) v = limit - size;
  if (v <= 0) v = 0;
  return v;
}

}  // namespace

void MovableWidget::SetAnchorPos(AnchorDirection direction, const QPoint& pos) {
  InitAnchorPos(direction, pos);
  anchor_ = direction;
}

void MovableWidget::InitAnchorPos(AnchorDirection direction, const QPoint& pos) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Only the size counts: the area's origin is taken as (0, 0).
  const QRect area = screen->availableGeometry();
  const int aw = area.width();
  const int ah = area.height();
  const int w = width();
  const int h = height();
  const bool is_default = pos == kDefaultPos;
  int x = 0;
  int y = 0;
  switch (direction) {
    case kCenter:
      x = is_default ? aw / 2 - w / 2 : pos.x() - w / 2;
      y = is_default ? ah / 4 : pos.y() - h / 2;
      break;
    case kTop:
      top_offset_ = is_default ? default_top_margin_ : pos.y();
      x = (is_default ? aw / 2 : pos.x()) - w / 2;
      y = top_offset_;
      break;
    case kLeft:
      left_offset_ = is_default ? default_left_margin_ : pos.x();
      x = left_offset_;
      y = (is_default ? ah / 2 : pos.y()) - h / 2;
      break;
    case kRight:
      right_offset_ = is_default ? default_right_margin_ : pos.x();
      x = aw - w - right_offset_;
      y = (is_default ? ah / 2 : pos.y()) - h / 2;
      break;
    case kBottom:
      bottom_offset_ = is_default ? default_bottom_margin_ : pos.y();
      x = (is_default ? aw / 2 : pos.x()) - w / 2;
      y = ah - h - bottom_offset_;
      break;
    default:
      return;
  }
  setGeometry(x, y, w, h);
}

void MovableWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (!movable_) return;
  press_pos_ = event->localPos().toPoint();
  dragging_ = true;
}

void MovableWidget::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (!movable_) return;
  dragging_ = false;
}

void MovableWidget::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (!movable_) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QPoint target = event->globalPos() - press_pos_;
  // Dragging keeps to the full screen, not the available area.
  const QRect full = screen->geometry();
  const int sw = full.width();
  const int sh = full.height();
  const int w = width();
  const int h = height();
  switch (anchor_) {
    case kTop:
      setGeometry(Clamp(target.x(), w, sw), top_offset_, w, h);
      break;
    case kBottom:
      setGeometry(Clamp(target.x(), w, sw), sh - h - bottom_offset_, w, h);
      break;
    case kLeft:
      setGeometry(left_offset_, Clamp(target.y(), h, sh), w, h);
      break;
    case kRight:
      setGeometry(sw - w - right_offset_, Clamp(target.y(), h, sh), w, h);
      break;
    default:
      if ((event->buttons() & Qt::LeftButton) && dragging_) move(target);
      break;
  }
}

void MovableWidget::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  if (auto_adjust_size_ && size() != sizeHint()) adjustSize();
}
