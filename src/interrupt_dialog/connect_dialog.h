// The progress of one connect attempt and, when it fails, the reason, on
// the common modal frame. It also asks whether the computer may join the
// receiver's Wi-Fi. Cancel and close are the owner's to handle.
#pragma once

#include <QMovie>
#include <QString>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class ConnectDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit ConnectDialog(QWidget* parent = nullptr);
  ~ConnectDialog() override;

  // An empty ssid: the computer stays on its network.
  void ShowConnecting(const QString& name, const QString& ssid);
  void ShowError(int code, bool hotspot, bool switch_failed);

 signals:
  void switchWifiConfirmEnd();

 private:
  void OnMainButton();
  void ShowSpinner();
  // The cause, then the line about the network centred on its own.
  void SetWifiDescription(const QString& line);

  bool connecting_ = true;
  QMovie movie_;
  QString wifi_name_;
};
