#include "min_mode/tooltips/choose_screen_item.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include "ui_choose_screen_item.h"
#include "utils/app_utils.h"

ChooseScreenItem::ChooseScreenItem(QWidget* parent) : QWidget(parent), ui_(new Ui_ChooseScreenItem) {
  ui_->setupUi(this);
  // Names come from the receiver: never read as markup.
  ui_->screen_name->setTextFormat(Qt::PlainText);
}

ChooseScreenItem::~ChooseScreenItem() { delete ui_; }

void ChooseScreenItem::SetName(const QString& name) {
  name_ = name;
  // A name wider than the tile ends in "…" and shows whole as the tool tip;
  // measured in the style sheet's font, inside the label's frame.
  QLabel* label = ui_->screen_name;
  label->ensurePolished();
  const int room = ui_->widget_2->maximumWidth() - 2 * label->frameWidth();
  const QString shown = label->fontMetrics().elidedText(name, Qt::ElideRight, room);
  label->setText(shown);
  label->setToolTip(shown == name ? QString() : utils::PlainToolTip(name));
}

QString ChooseScreenItem::GetName() const { return name_; }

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
