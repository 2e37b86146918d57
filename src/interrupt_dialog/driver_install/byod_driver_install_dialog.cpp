#include "interrupt_dialog/driver_install/byod_driver_install_dialog.h"

#include <QUrl>

#include "component/button/color_series.h"

namespace {
constexpr int kByodDriverInstallPollMs = 200;
}  // namespace

ByodDriverInstallDialog::ByodDriverInstallDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  SetTitle(tr("Driver install"));
  SetDescription(tr("Install the audio and video driver to experience complete audio and video sharing"),
                 Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  SetMainButtonText(tr("Install"), Qt::white, kBlueSeries);
  SetMinorButtonText(QString(), Qt::white, kBlueSeries);
  adjustSize();
  resize(sizeHint());

  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, [this] {
    if (install_) install_();
  });
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
  connect(&timer_, &QTimer::timeout, this, &ByodDriverInstallDialog::Poll);
}

ByodDriverInstallDialog::~ByodDriverInstallDialog() { timer_.stop(); }

void ByodDriverInstallDialog::Init(std::function<void()> install, std::function<bool()> installed) {
  install_ = std::move(install);
  installed_ = std::move(installed);
}

void ByodDriverInstallDialog::Poll() {
  if (installed_ && installed_()) hide();
}

void ByodDriverInstallDialog::showEvent(QShowEvent* event) {
  Q_UNUSED(event);
  timer_.start(kByodDriverInstallPollMs);
}

void ByodDriverInstallDialog::hideEvent(QHideEvent* event) {
  Q_UNUSED(event);
  timer_.stop();
}
