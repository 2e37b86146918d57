// The base of the pop-up panels: a frameless tool window, or a plain child
// when embedded. The margins are the transparent band around the visible
// body; Move, Pos and Size can work on the body instead of the widget.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QWidget>

class CustomMenu : public QWidget {
  Q_OBJECT

 public:
  explicit CustomMenu(bool embedded, QWidget* parent = nullptr);

  void SetMargin(const QMargins& margins);
  // The point is in the parent's coordinates; with margins it names the
  // body's top-left corner.
  virtual void Move(const QPoint& pos, bool with_margins);
  virtual QPoint Pos(bool with_margins);
  virtual QSize Size(bool with_margins);

 private:
  bool embedded_;
  int left_margin_ = 0;
  int right_margin_ = 0;
  int top_margin_ = 0;
  int bottom_margin_ = 0;
};
