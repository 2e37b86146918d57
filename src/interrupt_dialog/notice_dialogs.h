// Three fixed notices on the common modal frame: a screen share refused by
// do-not-disturb, the question before disconnecting, and the extended
// display that could not be opened. Each button and the close button end by
// hiding the notice.
#pragma once

#include <QSharedPointer>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class Controller;

class DoNotDisturbDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit DoNotDisturbDialog(QWidget* parent = nullptr);

 private:
  void InitUI();
  void InitConnection();
};

class SwitchDeviceDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit SwitchDeviceDialog(QWidget* parent = nullptr);

  void SetController(QSharedPointer<Controller> controller);

 private:
  void InitUI();
  void InitConnection();
  // Marks the connection ended and disconnects the SDK object, if any.
  void Disconnect();

  QSharedPointer<Controller> controller_;
};

class VirtualScreenErrorDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit VirtualScreenErrorDialog(QWidget* parent = nullptr);

 private:
  void InitUI();
  void InitConnection();
};
