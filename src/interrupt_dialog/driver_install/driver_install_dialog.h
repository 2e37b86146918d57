// Asks the user to install the virtual camera and audio drivers, with a
// picture for the running macOS version and a restart button; the install
// button takes an installed look once the stored readiness test passes.
#pragma once

#include <QTimer>
#include <functional>

#include "component/movable_widget.h"

class Ui_DriverInstallDialog;

class DriverInstallDialog : public MovableWidget {
  Q_OBJECT

 public:
  explicit DriverInstallDialog(QWidget* parent = nullptr);
  ~DriverInstallDialog() override;

  // Resets the install button to "Go to install" and stores the readiness test.
  void Init(std::function<bool()> installed);

 signals:
  void GoToInstallClicked();
  void RestartAppClicked();
  void CloseClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void InitUI();
  void InitConnection();
  void SetInstallButton();
  void CheckInstalled();

  Ui_DriverInstallDialog* ui_ = nullptr;
  QTimer timer_;
  std::function<bool()> installed_;
};
