// The installer's download progress.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class UpdateDownloadDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit UpdateDownloadDialog(QWidget* parent = nullptr);

 private:
  void InitUI();
};
