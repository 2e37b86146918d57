#include "interrupt_dialog/connect_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <QUrl>

#include "component/button/style_template.h"
#include "config/setting.h"
#include "connection/connect_result_define.h"
#include "ui_interrupt_widget_dialog.h"

namespace {

constexpr int kConnectIconSize = 52;
const char kSpinner[] = ":image/connecting.gif";
const char kWifiPicture[] = ":/image/connect_wifi_icon@2x.png";
const char kFailPicture[] = ":/image/macos_download_fail@2x.png";

// Receiver names and network names come from the air: shown as text, runs
// of blanks kept.
QString Escaped(const QString& text) {
  const QString escaped = text.toHtmlEscaped();
  QString out;
  out.reserve(escaped.size());
  for (int i = 0; i < escaped.size(); ++i) {
    if (escaped.at(i) == QLatin1Char(' ') && i > 0 && escaped.at(i - 1) == QLatin1Char(' ')) {
      out += QStringLiteral("&nbsp;");
    } else {
      out += escaped.at(i);
    }
  }
  return out;
}

}  // namespace

ConnectDialog::ConnectDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  connecting_ = true;
  movie_.setFileName(QString::fromLatin1(kSpinner));
  movie_.setCacheMode(QMovie::CacheAll);
  SetCheckboxVisiable(false);
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &ConnectDialog::OnMainButton);
  ui_->icon->setScaledContents(true);
  const int size = component::Scaled(kConnectIconSize);
  ui_->icon->setFixedSize(size, size);
}

ConnectDialog::~ConnectDialog() = default;

void ConnectDialog::ShowSpinner() {
  ui_->icon->setMovie(&movie_);
  movie_.setScaledSize(ui_->icon->size());
  movie_.start();
}

void ConnectDialog::SetWifiDescription(const QString& line) {
  const QString cause =
      tr("The current computer and the IFPD device are not in the same network and cannot be connected.");
  SetDescriptionHtml(Escaped(cause) + QStringLiteral("<center>") + Escaped(line) + QStringLiteral("</center>"),
                     Qt::AlignHCenter);
}

void ConnectDialog::ShowConnecting(const QString& name, const QString& ssid) {
  SetTitle(tr("Connecting"));
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetCheckboxVisiable(false);
  wifi_name_ = ssid;
  if (!ssid.isEmpty()) {
    const bool confirmed = Setting::GetInstance()->GetValueInternal<bool>(Setting::kSwitchWifiConfirm);
    if (!confirmed) {
      SetMainButtonText(tr("Confirm"), Qt::white, kBlueSeries);
      SetCheckboxVisiable(true);
      movie_.stop();
      ui_->icon->setPixmap(QPixmap(QString::fromLatin1(kWifiPicture)));
      SetWifiDescription(tr("Whether to connect to Wi-Fi:") + ssid);
    } else {
      SetWifiDescription(tr("Connecting to Wi-Fi:") + ssid);
      ShowSpinner();
    }
  } else {
    const QString text = name.isEmpty()
                             ? Escaped(tr("Establishing connection with IFPD device"))
                             : Escaped(tr("Establishing connection with IFPD device %1")).arg(Escaped(name));
    SetDescriptionHtml(text, Qt::AlignHCenter);
    ShowSpinner();
  }
  ui_->icon->setAlignment(Qt::AlignCenter);
  SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
  show();
  connecting_ = true;
}

void ConnectDialog::OnMainButton() {
  if (!connecting_) {
    hide();
    return;
  }
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetCheckboxVisiable(false);
  Setting::GetInstance()->SetValueInternal<bool>(Setting::kSwitchWifiConfirm, IsChecked());
  emit switchWifiConfirmEnd();
  ShowSpinner();
  UpdateSize();
  SetWifiDescription(tr("Connecting to Wi-Fi:") + wifi_name_);
}

void ConnectDialog::ShowError(int code, bool hotspot, bool switch_failed) {
  SetTitle(tr("Connect failed"));
  QString text;
  if (hotspot) {
    text = tr("Unable to connect, please connect your current computer's WiFi to the hotspot of the IFPD device");
  } else if (switch_failed) {
    text = tr("Network switching  failed, please check the local and IFPD device network");
  } else if (code == connection::kRequestLinkCodeInputCodeError) {
    text = tr("The pincode has been entered incorrectly, please check again");
  } else if (code == connection::kRequestLinkCodeConnectionFailure) {
    text = tr("There may be a problem with the current network, please recheck");
  } else {
    text = tr("Error code");
  }
  SetDescription(text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')'), Qt::AlignHCenter);
  movie_.stop();
  SetIconUrl(QUrl(QString::fromLatin1(kFailPicture)));
  ColorSeries series = kBlueSeries;
  series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Confirm"), Qt::white, series);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  show();
  connecting_ = false;
}
