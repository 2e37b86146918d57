// The notice that the account was logged out by the account service.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class LinkOfflineDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit LinkOfflineDialog(QWidget* parent = nullptr);
};
