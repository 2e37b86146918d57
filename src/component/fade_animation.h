// Fades a widget in or out over 200 ms while sliding it vertically.
#pragma once

#include <QObject>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QWidget;

class FadeAnimation : public QObject {
  Q_OBJECT

 public:
  // Installs an opacity effect on the widget at once: a fade-in widget is
  // transparent until its first Start.
  FadeAnimation(QWidget* widget, bool fadeIn, QObject* parent);

  // Restarts both animations from the widget's current position; the fade
  // drives the opacity effect the widget then carries, if any.
  void Start();
  // Puts a sliding widget at the slide's end, then stops both animations.
  void Stop();
  // Takes effect at the next Start; 0 fades without moving.
  void SetYOffset(int offset);

 signals:
  void finished();

 private:
  QGraphicsOpacityEffect* effect_ = nullptr;
  QPropertyAnimation* opacity_animation_ = nullptr;
  QPropertyAnimation* slide_animation_ = nullptr;
  bool fade_in_ = true;
  int y_offset_ = 10;
  QWidget* widget_ = nullptr;
};
