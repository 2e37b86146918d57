#include "interrupt_dialog/login_dialog/account_delete_dialog.h"

#include <QUrl>

AccountDeleteDialog::AccountDeleteDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  SetTitle(tr("Account deleted"));
  SetDescription(tr("This account has been deleted and can no longer be used. Please log in with another account."),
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
