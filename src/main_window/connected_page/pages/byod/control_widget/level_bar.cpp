#include "main_window/connected_page/pages/byod/control_widget/level_bar.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "ui_level_bar.h"

LevelBar::LevelBar(QWidget* parent) : QWidget(parent), ui_(new Ui::LevelBar) {
  ui_->setupUi(this);
  setProperty("level", 5);
}

LevelBar::~LevelBar() { delete ui_; }

void LevelBar::SetLevel(int level) {
  level_ = level;
  setProperty("level", level);
  QLabel* const segments[] = {ui_->lv_0, ui_->lv_1, ui_->lv_2, ui_->lv_3, ui_->lv_4,
                              ui_->lv_5, ui_->lv_6, ui_->lv_7, ui_->lv_8, ui_->lv_9};
  style()->unpolish(this);
  for (QLabel* segment : segments) style()->unpolish(segment);
  style()->polish(this);
  for (QLabel* segment : segments) style()->polish(segment);
  repaint();
}

void LevelBar::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QWidget::paintEvent(event);
}
