#include "min_mode/base_widget.h"

#include "component/fade_animation.h"

BaseWidget::BaseWidget(QWidget* parent) : QWidget(parent) {
  fade_in_animation_ = new FadeAnimation(this, true, this);
  fade_in_animation_->SetYOffset(0);
}

void BaseWidget::showEvent(QShowEvent* /*event*/) { fade_in_animation_->Start(); }
