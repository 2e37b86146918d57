#include "interrupt_dialog/driver_install/driver_install_dialog.h"

#include <QFont>
#include <QPixmap>

#include "component/button/color_series.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "kvlog/log_fmt.h"
#include "ui_driver_install_dialog.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/process_info.h"

namespace {

constexpr int kDriverInstallPollMs = 200;
const QSize kButtonMin(214, 36);
const QSize kButtonMax(400, 36);

QFont DriverInstallFont14() {
  QFont font;
  font.setPixelSize(14);
  return font;
}

// The blue series without its drop shadow.
ColorSeries ButtonColors() {
  ColorSeries colors = kBlueSeries;
  colors.shadow = kGraySeries.shadow;
  return colors;
}

}  // namespace

DriverInstallDialog::DriverInstallDialog(QWidget* parent)
    : MovableWidget(parent), ui_(new Ui_DriverInstallDialog) {
  ui_->setupUi(this);
  InitUI();
  InitConnection();
}

DriverInstallDialog::~DriverInstallDialog() { delete ui_; }

void DriverInstallDialog::Init(std::function<bool()> installed) {
  SetInstallButton();
  installed_ = std::move(installed);
}

void DriverInstallDialog::InitUI() {
  auto* border = new InterruptWidgetBorder(this);
  border->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border);
  border->SetMainButton(ui_->main_btn);
  connect(border, &InterruptWidgetBorder::closeClicked, this, &DriverInstallDialog::CloseClicked);

  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);
  ui_->img->setScaledContents(true);

  SetInstallButton();
  ui_->minor_btn->SetSize(kButtonMin, kButtonMax);
  ui_->minor_btn->SetPadding(10);
  ui_->minor_btn->SetColor(ButtonColors());
  ui_->minor_btn->SetText(tr("Restart app"), DriverInstallFont14(), kBlueSeries.normal);

  if (ProcessInfo::Compare("13.0") < 0) {
    ui_->install_spacer->changeSize(20, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui_->text_spacer->changeSize(20, 71, QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui_->verticalLayout->invalidate();
    ui_->minor_btn->hide();
    ui_->minor_btn->SetSize(QSize(214, 0), QSize(400, 0));
    ui_->minor_btn->SetPadding(0);
  }

  QString picture;
  if (ProcessInfo::Available("15.0")) {
    picture = QStringLiteral(":/image/macos15_driver_install_zentor@2x.png");
  } else if (ProcessInfo::Available("13.0")) {
    picture = QStringLiteral(":/image/macos13_driver_install_zentor@2x.png");
  } else {
    picture = QStringLiteral(":/image/macos12_driver_install_zentor@2x.png");
    if (!ProcessInfo::Available("12.3")) KVLOGE(utils::kLogTag, "macos version < 12.3, not need this dialog");
  }
  const QPixmap pixmap =
      QPixmap(picture).scaled(ui_->img->maximumSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  ui_->img->setPixmap(pixmap);
  ui_->img->show();
}

void DriverInstallDialog::InitConnection() {
  connect(ui_->main_btn, &QPushButton::clicked, this, &DriverInstallDialog::GoToInstallClicked);
  connect(ui_->minor_btn, &QPushButton::clicked, this, [this] {
    emit RestartAppClicked();
    hide();
  });
  connect(this, &DriverInstallDialog::CloseClicked, this, &QWidget::hide);
  connect(this, &DriverInstallDialog::RestartAppClicked, this, [] { QuitAppWithRestartRet(); });
  connect(&timer_, &QTimer::timeout, this, &DriverInstallDialog::CheckInstalled);
}

void DriverInstallDialog::SetInstallButton() {
  ui_->main_btn->SetSize(kButtonMin, kButtonMax);
  ui_->main_btn->SetColor(ButtonColors());
  ui_->main_btn->SetPadding(10);
  ui_->main_btn->SetText(tr("Go to install"), DriverInstallFont14(), CustomPushButton::kDefaultTextColor);
}

void DriverInstallDialog::CheckInstalled() {
  if (!installed_ || !installed_()) return;
  ui_->main_btn->SetColor(kGraySeries);
  const QString text = ProcessInfo::Compare("13.0") < 0 ? tr("InstalledAndRebot") : tr("Installed");
  ui_->main_btn->SetText(text, DriverInstallFont14(), Qt::white);
}

void DriverInstallDialog::showEvent(QShowEvent* event) {
  MovableWidget::showEvent(event);
  timer_.start(kDriverInstallPollMs);
}

void DriverInstallDialog::hideEvent(QHideEvent* event) {
  MovableWidget::hideEvent(event);
  timer_.stop();
}
