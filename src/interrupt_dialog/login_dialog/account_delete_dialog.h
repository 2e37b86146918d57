// The notice that the logged-in account was deleted.
#pragma once

#include <QSharedPointer>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class Controller;

class AccountDeleteDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit AccountDeleteDialog(QWidget* parent = nullptr);

  // Stored for the account pages; replaces any earlier controller.
  void SetController(QSharedPointer<Controller> controller) { controller_ = std::move(controller); }
  QSharedPointer<Controller> GetController() const { return controller_; }

 private:
  QSharedPointer<Controller> controller_;
};
