#include "component/fade_animation.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace {
constexpr int kDurationMs = 200;
constexpr qreal kFadeOpaque = 0.99;
}  // namespace

FadeAnimation::FadeAnimation(QWidget* widget, bool fadeIn, QObject* parent)
    : QObject(parent), fade_in_(fadeIn), y_offset_(fadeIn ? 10 : -10), widget_(widget) {
  effect_ = new QGraphicsOpacityEffect(this);
  effect_->setOpacity(fade_in_ ? 0.0 : kFadeOpaque);
  widget_->setGraphicsEffect(effect_);

  opacity_animation_ = new QPropertyAnimation(effect_, "opacity", this);
  opacity_animation_->setDuration(kDurationMs);
  opacity_animation_->setStartValue(fade_in_ ? 0.0 : kFadeOpaque);
  opacity_animation_->setEndValue(fade_in_ ? kFadeOpaque : 0.0);

  slide_animation_ = new QPropertyAnimation(widget_, "pos", this);
  slide_animation_->setDuration(kDurationMs);
  slide_animation_->setStartValue(widget_->pos());
  slide_animation_->setEndValue(widget_->pos() + QPoint(0, y_offset_));

  connect(slide_animation_, &QPropertyAnimation::finished, this, &FadeAnimation::finished);
}

void FadeAnimation::Start() {
  const QPoint pos = widget_->pos();
  slide_animation_->setStartValue(pos);
  slide_animation_->setEndValue(pos + QPoint(0, y_offset_));
  Stop();
  // The opacity effect the widget carries now; a running animation cannot
  // change its target, so this follows Stop. With another effect (a shadow
  // put on later) or none the widget only slides.
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget_->graphicsEffect());
  opacity_animation_->setTargetObject(effect);
  if (effect) opacity_animation_->start();
  slide_animation_->start();
}

void FadeAnimation::Stop() {
  if (slide_animation_->state() == QAbstractAnimation::Running) widget_->move(slide_animation_->endValue().toPoint());
  opacity_animation_->stop();
  slide_animation_->stop();
}

void FadeAnimation::SetYOffset(int offset) { y_offset_ = offset; }
