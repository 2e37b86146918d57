#include "interrupt_dialog/ultrasonic_fail_dialog.h"

#include <QUrl>

UltrasonicFailDialog::UltrasonicFailDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  SetTitle(tr("Bluetooth not turned on"));
  SetDescription(tr("Please turn on your system Bluetooth"), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Got it"), Qt::white, main_series);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}

void UltrasonicFailDialog::SetFailReason(FailReason reason) {
  switch (reason) {
    case kBluetoothOff:
      SetTitle(tr("Bluetooth not turned on"));
      SetDescription(tr("Please turn on your system Bluetooth"), Qt::AlignHCenter);
      break;
    case kMicrophoneOff:
      SetTitle(tr("The microphone is not on"));
      SetDescription(tr("Please turn on your computer microphone"), Qt::AlignHCenter);
      break;
  }
  adjustSize();
  resize(sizeHint());
}
