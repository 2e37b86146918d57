#include "interrupt_dialog/update/update_download_dialog.h"

#include <QUrl>

UpdateDownloadDialog::UpdateDownloadDialog(QWidget* parent) : InterruptWidgetDialog(parent) { InitUI(); }

void UpdateDownloadDialog::InitUI() {
  SetTitle(tr("Install package downloading"));
  SetDescription(tr("0%"), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_update_download@2x.png")));
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
}
