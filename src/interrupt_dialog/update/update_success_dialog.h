// The installer is downloaded and checked.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class UpdateSuccessDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit UpdateSuccessDialog(QWidget* parent = nullptr);

 private:
  void InitUI();
};
