#include "interrupt_dialog/touch_back_fail.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QUrl>

TouchBackFail::TouchBackFail(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void TouchBackFail::InitUI() {
  SetTitle(tr("Open fail"));
  SetDescription(QString(), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Confirm"), Qt::white, main_series);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());
}

void TouchBackFail::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}

void TouchBackFail::SetMessage(const QString& message) {
  SetDescription(message, Qt::AlignHCenter);
  // The new height has to reach this window's size hint now, not at the
  // next layout pass: drop the cached hints on the way up.
  for (QWidget* w = findChild<QWidget*>(QStringLiteral("description")); w && w != this; w = w->parentWidget()) {
    w->updateGeometry();
    if (w->layout()) w->layout()->invalidate();
  }
  if (layout()) layout()->invalidate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  adjustSize();
  resize(sizeHint());
}

void TouchBackFail::Show() {
  adjustSize();
  resize(sizeHint());
  show();
}
