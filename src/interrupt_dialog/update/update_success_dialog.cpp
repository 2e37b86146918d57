#include "interrupt_dialog/update/update_success_dialog.h"

#include <QUrl>

UpdateSuccessDialog::UpdateSuccessDialog(QWidget* parent) : InterruptWidgetDialog(parent) { InitUI(); }

void UpdateSuccessDialog::InitUI() {
  SetTitle(tr("Download success"));
  SetDescription(QString(), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_success@2x.png")));
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Exit and install"), kBlueSeries.normal, kBlueSeries);
}
