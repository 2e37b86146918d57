#include "interrupt_dialog/update/update_fail_dialog.h"

#include <QUrl>

UpdateFailDialog::UpdateFailDialog(QWidget* parent) : InterruptWidgetDialog(parent) { InitUI(); }

void UpdateFailDialog::InitUI() {
  SetTitle(tr("Download fail"));
  SetDescription(tr("Waiting timeout"), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  SetMainButtonText(tr("Retry"), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
}
