// Tells the user why ultrasound discovery cannot work.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class UltrasonicFailDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  enum FailReason { kBluetoothOff = 0, kMicrophoneOff = 1 };

  explicit UltrasonicFailDialog(QWidget* parent = nullptr);

  // Another value keeps the texts; the dialog is re-fitted either way.
  void SetFailReason(FailReason reason);
};
