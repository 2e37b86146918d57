// Asks whether to quit or keep running in the background when the main
// window closes; it only turns the frame's clicks into its own signals.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class CloseDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit CloseDialog(QWidget* parent = nullptr);

  void Show();

 signals:
  void Quit();
  void Background();
  void Cancel();

 private:
  void InitUI();
  void InitConnection();
};
