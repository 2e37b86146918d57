#include "interrupt_dialog/crash_upload_dialog.h"

#include <QUrl>

CrashUploadDialog::CrashUploadDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void CrashUploadDialog::InitUI() {
  SetTitle(tr("ZentorWispClient has quit unexpectedly"));
  SetDescription(tr("Please upload a bug report to help us analyze the issue"), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Upload"), Qt::white, main_series);
  SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());
}

void CrashUploadDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &CrashUploadDialog::upload);
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &CrashUploadDialog::cancel);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &CrashUploadDialog::cancel);
}
