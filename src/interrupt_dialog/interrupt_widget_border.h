// The white rounded frame with a close button and a soft shadow that wraps
// the body of the application's dialogs.
#pragma once

#include <QPointer>
#include <QWidget>

class FadeAnimation;
class QAbstractButton;
class Ui_InterruptWidgetBorder;

class InterruptWidgetBorder : public QWidget {
  Q_OBJECT

 public:
  explicit InterruptWidgetBorder(QWidget* parent = nullptr);
  ~InterruptWidgetBorder() override;

  void AddContent(QWidget* widget);
  // The button Return and Enter press in the framed window; none by default.
  void SetMainButton(QAbstractButton* button);
  // Escape: the close button's click. Return and Enter: the main button's,
  // when it is shown and enabled. False when nothing was pressed.
  bool PressClose();
  bool PressMainButton();

 signals:
  void closeClicked();

 protected:
  // Each show pushes an arrow override cursor, each hide pops one.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Ui_InterruptWidgetBorder* ui_ = nullptr;
  FadeAnimation* fade_animation_ = nullptr;
  QPointer<QAbstractButton> main_button_;
};
