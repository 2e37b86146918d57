#include "interrupt_dialog/update_gpu_dialog/update_gpu_dialog.h"

#include <QDesktopServices>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

#include "kvlog/log_fmt.h"
#include "component/adjust_height_label.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

// Once per run, whichever notice reported it.
bool gpu_link_reported = false;

}  // namespace

UpdateGpuDialog::UpdateGpuDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  SetTitle(tr("Graphics driver version is too old"));
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Got it"), Qt::white, main_series);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);

  // The frame's form by name: its generated header belongs to the frame.
  auto* description = findChild<AdjustHeightLabel*>(QStringLiteral("description"));
  auto* content_layout = qobject_cast<QVBoxLayout*>(description->parentWidget()->layout());
  notice_ = new QLabel(this);
  notice_->setGeometry(description->geometry());
  notice_->setWordWrap(true);
  QFont font = notice_->font();
  font.setPixelSize(static_cast<int>(14 * GetOriginFactorRatio()));
  notice_->setFont(font);
  QPalette palette = notice_->palette();
  palette.setColor(notice_->foregroundRole(), QColor(QStringLiteral("#FF000000")));
  notice_->setPalette(palette);
  notice_->setAlignment(Qt::AlignHCenter);
  connect(notice_, &QLabel::linkActivated, this, [this] { OnLinkActivated(); });

  content_layout->removeWidget(description);
  description->hide();
  content_layout->insertWidget(4, notice_);
  adjustSize();
  resize(sizeHint());

  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
  setWindowModality(Qt::NonModal);
}

void UpdateGpuDialog::JudgeAndShowGpuDriverUpdateDialog() {}

void UpdateGpuDialog::OnLinkActivated() {
  if (!gpu_link_reported) {
    report_.GoUpdateGpuDriverVersion(manufacturer_.toUtf8().toStdString(), driver_version_.toUtf8().toStdString());
    gpu_link_reported = true;
  }
  // The task holds its own copy: the dialog may be gone when it runs.
  const QString url = driver_url_;
  QThreadPool::globalInstance()->start([url] {
    const bool ret = QDesktopServices::openUrl(QUrl(url));
    KVLOGE(utils::kLogTag, "open url ret: {}", ret);
  });
}
