// The installer's download failed.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class UpdateFailDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit UpdateFailDialog(QWidget* parent = nullptr);

 private:
  void InitUI();
};
