// The prompt that offers a driver install for the BYOD feature: a dialog
// frame with one Install button. While shown it polls the readiness check
// and hides itself once the driver is ready; Install alone never closes it.
#pragma once

#include <QTimer>
#include <functional>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class ByodDriverInstallDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit ByodDriverInstallDialog(QWidget* parent = nullptr);
  ~ByodDriverInstallDialog() override;

  // Replaces both functions; the last call wins.
  void Init(std::function<void()> install, std::function<bool()> installed);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Poll();

  std::function<void()> install_;
  std::function<bool()> installed_;
  QTimer timer_;
};
