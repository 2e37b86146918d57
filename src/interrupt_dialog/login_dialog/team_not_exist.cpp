#include "interrupt_dialog/login_dialog/team_not_exist.h"

#include <QUrl>

TeamNotExist::TeamNotExist(QWidget* parent) : InterruptWidgetDialog(parent) {
  SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  SetTitle(tr("Organization no longer exists"));
  SetDescription(tr("The organization you were using has been dissolved or you have been removed from it."),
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
