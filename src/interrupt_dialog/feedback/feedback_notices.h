// The notices around a problem report: uploading (an animation, no
// buttons), received and failed.
#pragma once

#include <QMovie>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class QuestionFeedbackLoadingDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit QuestionFeedbackLoadingDialog(QWidget* parent = nullptr);

  // Restarts the animation from its first frame and shows the notice.
  void Show();
  void Hide();

 private:
  void InitUI();
  void InitConnection();

  QMovie movie_;
};

class QuestionFeedbackSuccessDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit QuestionFeedbackSuccessDialog(QWidget* parent = nullptr);

 private:
  void InitUI();
  void InitConnection();
};

class QuestionFeedbackFailDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit QuestionFeedbackFailDialog(QWidget* parent = nullptr);

 private:
  void InitUI();
  void InitConnection();
};
