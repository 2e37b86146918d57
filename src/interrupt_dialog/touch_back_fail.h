// Tells the user that touch-back could not be switched on, with the
// caller's reason.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class TouchBackFail : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit TouchBackFail(QWidget* parent = nullptr);

  // An empty message hides the description.
  void SetMessage(const QString& message);
  void Show();

 private:
  void InitUI();
  void InitConnection();
};
