#include "interrupt_dialog/login_dialog/link_offline_dialog.h"

#include <QUrl>

LinkOfflineDialog::LinkOfflineDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  SetTitle(tr("Account offline"));
  SetDescription(tr("Your login has expired or your account has logged in on another device. Please log in again."),
                 Qt::AlignHCenter);
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Got it"), Qt::white, main_series);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
  adjustSize();
  resize(sizeHint());
}
