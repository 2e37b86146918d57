// The notice that the chosen organisation no longer exists.
#pragma once

#include "interrupt_dialog/interrupt_widget_dialog.h"

class TeamNotExist : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit TeamNotExist(QWidget* parent = nullptr);
};
