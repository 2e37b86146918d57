// Offers to upload a bug report after the program quit unexpectedly; its
// owner does the work on `upload` and `cancel`.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class CrashUploadDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit CrashUploadDialog(QWidget* parent = nullptr);

 signals:
  void upload();
  void cancel();

 private:
  void InitUI();
  void InitConnection();
};
