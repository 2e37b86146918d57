#include "component/tooltips/tooltips.h"

#include <QPixmap>

#include "kvlog/log_fmt.h"
#include "ui_tooltips.h"
#include "utils/log_tag.h"

Tooltips::Tooltips(QWidget* parent) : QWidget(parent), ui_(new Ui_Tooltips) {
  KVLOGI(utils::kLogTag, "Create Tooltips: {}", static_cast<const void*>(this));
  ui_->setupUi(this);
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  ui_->icon->setScaledContents(true);
  ui_->icon->hide();
}

Tooltips::~Tooltips() {
  disconnect();
  KVLOGD(utils::kLogTag, "Delete Tooltips: {}", static_cast<const void*>(this));
  delete ui_;
}

void Tooltips::SetText(const QString& text) {
  ui_->label->setText(text);
  // The outer layout keeps the inner widget's old size hint until told.
  ui_->widget->updateGeometry();
  resize(sizeHint());
}

void Tooltips::SetIcon(const QString& path) {
  if (path.isEmpty()) {
    ui_->icon->hide();
    return;
  }
  ui_->icon->setPixmap(QPixmap(path));
  ui_->icon->show();
}

void Tooltips::enterEvent(QEvent* event) {
  emit mouseEnter();
  QWidget::enterEvent(event);
}
