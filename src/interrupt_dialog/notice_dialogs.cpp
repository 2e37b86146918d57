#include "interrupt_dialog/notice_dialogs.h"

#include <QUrl>
#include <mutex>

#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"

namespace {

const char kFailIcon[] = ":/image/macos_download_fail@2x.png";
const char kAboutIcon[] = ":/image/about_icon@2x.png";

// The main button's blue casts no shadow.
ColorSeries MainSeries() {
  ColorSeries series = kBlueSeries;
  series.shadow = kTransparentSeries.shadow;
  return series;
}

void FillNotice(InterruptWidgetDialog* dialog, const QString& title, const QString& description, const char* icon,
                const QString& main_text, const QString& minor_text) {
  dialog->SetTitle(title);
  dialog->SetDescription(description, Qt::AlignHCenter);
  dialog->SetIconUrl(QUrl(QString::fromLatin1(icon)));
  dialog->SetMainButtonText(main_text, Qt::white, MainSeries());
  dialog->SetMinorButtonText(minor_text, kBlueSeries.normal, kBlueSeries);
  dialog->adjustSize();
  dialog->resize(dialog->sizeHint());
}

}  // namespace

DoNotDisturbDialog::DoNotDisturbDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void DoNotDisturbDialog::InitUI() {
  FillNotice(this, tr("Screen share request rejected"),
             tr("Someone is using the device and has turned on the do not disturb mode if you still need to transmit "
                "the screen to the device, please inform the user to turn off the do not disturb mode"),
             kFailIcon, tr("Got it"), QString());
}

void DoNotDisturbDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
}

SwitchDeviceDialog::SwitchDeviceDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void SwitchDeviceDialog::SetController(QSharedPointer<Controller> controller) { controller_ = std::move(controller); }

void SwitchDeviceDialog::InitUI() {
  FillNotice(this, tr("Are you sure to disconnect?"), QString(), kAboutIcon, tr("Confirm"), tr("Cancel"));
}

void SwitchDeviceDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &SwitchDeviceDialog::Disconnect);
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &QWidget::hide);
}

void SwitchDeviceDialog::Disconnect() {
  if (controller_) {
    std::lock_guard<std::recursive_mutex> lock(controller_->mutex_);
    if (controller_->sdk_obj_) {
      DataCenter::GetConnectionData()->SetConnected(false);
      controller_->sdk_obj_->Disconnect();
    }
  }
  hide();
}

VirtualScreenErrorDialog::VirtualScreenErrorDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void VirtualScreenErrorDialog::InitUI() {
  FillNotice(this, tr("Expansion driver failed to open"),
             tr("The current computer does not support the expansion screen driver function"), kFailIcon,
             tr("Got it"), QString());
}

void VirtualScreenErrorDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
}
