// The update prompt: a new version is ready to install.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class UpdateNewVersionDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit UpdateNewVersionDialog(QWidget* parent = nullptr);

  // A forced update offers no way to postpone: the minor button goes.
  void SetForceStatus(bool force);

 private:
  void InitUI();
};
