// The base of the frameless windows: placement against the centre or an edge
// of the primary screen, dragging (free when centred, along the edge when
// anchored to one) and an optional re-fit to the size hint at every paint.
#pragma once

#include <QPoint>
#include <QWidget>

class MovableWidget : public QWidget {
  Q_OBJECT

 public:
  enum AnchorDirection { kCenter = 0, kTop = 1, kLeft = 2, kRight = 3, kBottom = 4 };

  // Selects the default placement of a direction.
  static const QPoint kDefaultPos;

  explicit MovableWidget(QWidget* parent = nullptr) : QWidget(parent, Qt::WindowFlags()) {}

  // Places the widget, then stores the direction as the anchor for drags
  // (even a value outside the enum).
  void SetAnchorPos(AnchorDirection direction, const QPoint& pos);
  void SetMovable(bool movable) { movable_ = movable; }
  void SetAutoAdjustSize(bool enable) { auto_adjust_size_ = enable; }

 protected:
  void InitAnchorPos(AnchorDirection direction, const QPoint& pos);

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int default_top_margin_ = 32;
  int default_right_margin_ = 10;
  int default_left_margin_ = 10;
  int default_bottom_margin_ = 10;
  bool dragging_ = false;
  bool movable_ = true;
  bool auto_adjust_size_ = false;
  QPoint press_pos_;
  AnchorDirection anchor_ = kCenter;
  int top_offset_ = 32;
  int left_offset_ = 10;
  int right_offset_ = 10;
  int bottom_offset_ = 10;
};
