#include "main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "kvlog/log_fmt.h"
#include "ui_camera_control_widget.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

CameraControlWidget::CameraControlWidget(QWidget* parent) : QWidget(parent), ui_(new Ui::CameraControlWidget) {
  ui_->setupUi(this);
  // The switches show no text of their own.
  ui_->camera_btn->setAccessibleName(tr("Camera switch"));
  ui_->flip_btn->setAccessibleName(tr("Image flip switch"));
  Toggled(false);
  InitSlots();
}

CameraControlWidget::~CameraControlWidget() { delete ui_; }

void CameraControlWidget::Toggled(bool open) {
  KVLOGI(utils::kLogTag, "set camera open ui: {}", open);
  opend_ = open;
  ui_->flip_control->setVisible(open);
  setFixedHeight(static_cast<int>(ScaleCache() * (open ? 96 : 48) + 0.5));
  ui_->camera_btn->setProperty("opend", open);
  style()->unpolish(this);
  style()->unpolish(ui_->camera_btn);
  style()->polish(this);
  style()->polish(ui_->camera_btn);
  repaint();
}

void CameraControlWidget::Rotation180(bool flip) {
  KVLOGI(utils::kLogTag, "set camera flip ui: {}", flip);
  ui_->flip_btn->setProperty("opend", flip);
  flip_ = flip;
  style()->unpolish(this);
  style()->unpolish(ui_->flip_btn);
  style()->polish(this);
  style()->polish(ui_->flip_btn);
  repaint();
}

void CameraControlWidget::InitSlots() {
  connect(ui_->camera_btn, &QPushButton::clicked, this, [this] {
    KVLOGI(utils::kLogTag, "click camera open: {}", !opend_);
    emit CameraToggleClicked(!opend_);
  });
  connect(ui_->flip_btn, &QPushButton::clicked, this, [this] {
    KVLOGI(utils::kLogTag, "click camera flip: {}", !flip_);
    emit CameraRotation180Clicked(!flip_);
  });
}

void CameraControlWidget::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QWidget::paintEvent(event);
}
