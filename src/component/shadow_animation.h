// Prepared animations of a button's drop shadow (colour, blur, offset); their
// start values follow the effect through UpdateEffectStyle.
#pragma once

#include <QObject>

class QGraphicsDropShadowEffect;
class QPropertyAnimation;

class ShadowAnimation : public QObject {
  Q_OBJECT

 public:
  ShadowAnimation(QGraphicsDropShadowEffect* effect, QObject* parent);

  // Takes the effect's current values as start values; the colour ends at
  // the current colour with alpha 0.
  void UpdateEffectStyle();

 private:
  QGraphicsDropShadowEffect* effect_ = nullptr;
  QPropertyAnimation* blur_animation_ = nullptr;
  QPropertyAnimation* color_animation_ = nullptr;
  QPropertyAnimation* offset_animation_ = nullptr;
};
