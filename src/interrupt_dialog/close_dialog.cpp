#include "interrupt_dialog/close_dialog.h"

#include <QUrl>

CloseDialog::CloseDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void CloseDialog::InitUI() {
  SetTitle(tr("Please confirm to exit the application"));
  SetDescription(QString(), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Exit the application"), Qt::white, main_series);
  SetMinorButtonText(tr("Minimize"), kBlueSeries.normal, kBlueSeries);
  SetCheckboxVisiable(true);
  adjustSize();
  resize(sizeHint());
}

void CloseDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &CloseDialog::Quit);
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &CloseDialog::Background);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &CloseDialog::Cancel);
}

void CloseDialog::Show() {
  adjustSize();
  resize(sizeHint());
  show();
}
