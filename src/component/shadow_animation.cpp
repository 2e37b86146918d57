#include "component/shadow_animation.h"

#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>

ShadowAnimation::ShadowAnimation(QGraphicsDropShadowEffect* effect, QObject* parent)
    : QObject(parent), effect_(effect) {
  color_animation_ = new QPropertyAnimation(effect_, "color", this);
  color_animation_->setDuration(200);
  color_animation_->setStartValue(effect_->color());
  color_animation_->setEndValue(QStringLiteral("#00FFFFFF"));

  blur_animation_ = new QPropertyAnimation(effect_, "blurRadius", this);
  blur_animation_->setDuration(60);
  blur_animation_->setStartValue(effect_->blurRadius());
  blur_animation_->setEndValue(20);

  offset_animation_ = new QPropertyAnimation(effect_, "yOffset", this);
  offset_animation_->setDuration(200);
  offset_animation_->setStartValue(effect_->yOffset());
  offset_animation_->setEndValue(0);
}

void ShadowAnimation::UpdateEffectStyle() {
  blur_animation_->setStartValue(effect_->blurRadius());
  offset_animation_->setStartValue(effect_->yOffset());
  QColor color = effect_->color();
  color_animation_->setStartValue(color);
  color.setAlpha(0);
  color_animation_->setEndValue(color.name(QColor::HexArgb));
}
