#include "interrupt_dialog/update/update_new_version_dialog.h"

#include <QUrl>

UpdateNewVersionDialog::UpdateNewVersionDialog(QWidget* parent) : InterruptWidgetDialog(parent) { InitUI(); }

void UpdateNewVersionDialog::InitUI() {
  SetTitle(tr("Find new version"));
  // Filled for each update found.
  SetDescription(QString(), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_update_download@2x.png")));
  SetMainButtonText(tr("Update"), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Reminder next time"), kBlueSeries.normal, kBlueSeries);
}

void UpdateNewVersionDialog::SetForceStatus(bool force) {
  SetMinorButtonText(force ? QString() : tr("Reminder next time"), kBlueSeries.normal, kBlueSeries);
}
