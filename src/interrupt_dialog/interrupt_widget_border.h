// The white rounded frame with a close button and a soft shadow that wraps
// the body of the application's dialogs.
#pragma once

#include <QWidget>

class FadeAnimation;
class Ui_InterruptWidgetBorder;

class InterruptWidgetBorder : public QWidget {
  Q_OBJECT

 public:
  explicit InterruptWidgetBorder(QWidget* parent = nullptr);
  ~InterruptWidgetBorder() override;

  void AddContent(QWidget* widget);

 signals:
  void closeClicked();

 protected:
  // Each show pushes an arrow override cursor, each hide pops one.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Ui_InterruptWidgetBorder* ui_ = nullptr;
  FadeAnimation* fade_animation_ = nullptr;
};
