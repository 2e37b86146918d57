// The base of the pages in the mini-mode bar: holds the controller handed
// down by the bar and fades in at every show.
#pragma once

#include <QSharedPointer>
#include <QWidget>

class Controller;
class FadeAnimation;

class BaseWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BaseWidget(QWidget* parent = nullptr);

  // Written by the page's owner, which then emits ControllerChange.
  QSharedPointer<Controller> controller_;

 signals:
  void ControllerChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  FadeAnimation* fade_in_animation_ = nullptr;
};
