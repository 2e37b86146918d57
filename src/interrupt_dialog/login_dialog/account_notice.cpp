#include "interrupt_dialog/login_dialog/account_notice.h"

#include <QUrl>

#include "interrupt_dialog/interrupt_widget_dialog.h"

void FillAccountNotice(InterruptWidgetDialog& dialog, const QString& title, const QString& description,
                       const QString& button) {
  dialog.SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  dialog.SetTitle(title);
  dialog.SetDescription(description, Qt::AlignHCenter);
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  dialog.SetMainButtonText(button, Qt::white, main_series);
  dialog.SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  QObject::connect(&dialog, &InterruptWidgetDialog::mainBtnClicked, &dialog, &QWidget::hide);
  QObject::connect(&dialog, &InterruptWidgetDialog::closeClicked, &dialog, &QWidget::hide);
  dialog.adjustSize();
  dialog.resize(dialog.sizeHint());
}
