#include "min_mode/tooltips/choose_screen_item.h"

#include <QMouseEvent>
#include <QStyle>

#include "ui_choose_screen_item.h"

ChooseScreenItem::ChooseScreenItem(QWidget* parent) : QWidget(parent), ui_(new Ui_ChooseScreenItem) {
  ui_->setupUi(this);
  // Names come from the receiver: never read as markup.
  ui_->screen_name->setTextFormat(Qt::PlainText);
}

ChooseScreenItem::~ChooseScreenItem() { delete ui_; }

void ChooseScreenItem::SetName(const QString& name) { ui_->screen_name->setText(name); }

QString ChooseScreenItem::GetName() const { return ui_->screen_name->text(); }

void ChooseScreenItem::SetSelected(bool selected) {
  ui_->main_widget->setProperty("checked", selected);
  ui_->main_widget->style()->unpolish(ui_->main_widget);
  ui_->main_widget->style()->polish(ui_->main_widget);
  update();
}

void ChooseScreenItem::SetVisible(bool visible) { ui_->main_widget->setVisible(visible); }

void ChooseScreenItem::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit Clicked();
}

void ChooseScreenItem::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void ChooseScreenItem::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
