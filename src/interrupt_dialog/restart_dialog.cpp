#include "interrupt_dialog/restart_dialog.h"

#include <QTimer>
#include <QUrl>

#include "controller/controller.h"
#include "utils/app_utils.h"

namespace {

constexpr int kRestartDelayMs = 50;

}  // namespace

RestartDialog::RestartDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void RestartDialog::InitUI() {
  SetTitle(tr("Resolution has changed"));
  SetDescription(tr("Please restart app to get better display"), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Restart app"), Qt::white, main_series);
  SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());
}

void RestartDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, [this] {
    hide();
    // Bound to the dialog: deleting it in the meantime cancels the restart.
    QTimer::singleShot(kRestartDelayMs, this, [] { QuitAppWithRestartRet(); });
  });
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}
