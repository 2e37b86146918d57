// Offers to restart the program after the screen resolution changed.
#pragma once

#include <QSharedPointer>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class Controller;

class RestartDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit RestartDialog(QWidget* parent = nullptr);

  // Written by the dialog manager; nothing here reads it.
  QSharedPointer<Controller> controller_;

 private:
  void InitUI();
  void InitConnection();
};
