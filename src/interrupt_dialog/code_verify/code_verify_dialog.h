// The safe-mode verification code: a row of digit boxes and a prompt line in
// the rounded frame, and a separate notice for a receiver that stopped
// waiting. The owner compares the typed code's length with the count and
// reports the receiver's verdict through SetVerifyStatus.
#pragma once

#include "component/movable_widget.h"

class InterruptWidgetBorder;
class InterruptWidgetDialog;
class QEvent;
class QShowEvent;
class Ui_CodeVerifyDialog;

class CodeVerifyDialog : public MovableWidget {
  Q_OBJECT

 public:
  enum VerifyStatus { kVerifyInput = 0, kVerifySuccess = 1, kVerifyTimeout = 2, kVerifyError = 3 };

  explicit CodeVerifyDialog(QWidget* parent = nullptr);
  ~CodeVerifyDialog() override;

  void SetVerifyNumCount(int count);
  // A value outside the enum does nothing.
  void SetVerifyStatus(VerifyStatus status);
  // Prompt back, input cleared without inputChanged, window hidden.
  void Hide();

 signals:
  void inputChanged(const QString& text);
  void closeClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  // Refits the prompt when the layout gives it its width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetTips(const QString& text, const QColor& color);
  void FitTips();
  void InitTimeoutNotice();

  Ui_CodeVerifyDialog* ui_ = nullptr;
  InterruptWidgetBorder* border_ = nullptr;
  // A window of its own for the program's life; not deleted with the dialog.
  InterruptWidgetDialog* timeout_notice_ = nullptr;
};
