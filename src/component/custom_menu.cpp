#include "component/custom_menu.h"

CustomMenu::CustomMenu(bool embedded, QWidget* parent) : QWidget(parent), embedded_(embedded) {
  if (embedded_) return;
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  setWindowFlags(windowFlags() | Qt::Tool);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
}

void CustomMenu::SetMargin(const QMargins& margins) {
  left_margin_ = margins.left();
  top_margin_ = margins.top();
  right_margin_ = margins.right();
  bottom_margin_ = margins.bottom();
}

void CustomMenu::Move(const QPoint& pos, bool with_margins) {
  QPoint target = pos;
  if (with_margins) target -= QPoint(left_margin_, top_margin_);
  // A floating panel is a window: its position is global.
  if (!embedded_ && parentWidget() != nullptr) target = parentWidget()->mapToGlobal(target);
  move(target);
}

QPoint CustomMenu::Pos(bool with_margins) {
  QPoint result = pos();
  if (with_margins) result += QPoint(left_margin_, top_margin_);
  if (!embedded_ && parentWidget() != nullptr) result = parentWidget()->mapFromGlobal(result);
  return result;
}

QSize CustomMenu::Size(bool with_margins) {
  if (!with_margins) return size();
  return QSize(width() - left_margin_ - right_margin_, height() - top_margin_ - bottom_margin_);
}
