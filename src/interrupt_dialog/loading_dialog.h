// A busy indicator on the common dialog frame: a spinner in the icon's
// place, no texts and no buttons.
#pragma once

#include <QMovie>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class LoadingDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit LoadingDialog(QWidget* parent = nullptr);
  ~LoadingDialog() override;

  // Reloads and starts the spinner, then shows the dialog.
  void Show();
  void Hide();

 private:
  QMovie movie_;
};
