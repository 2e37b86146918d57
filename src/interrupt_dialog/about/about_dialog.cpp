#include "interrupt_dialog/about/about_dialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QPixmap>
#include <QUrl>
#include <QUrlQuery>

#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "controller/statistics_service.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "kvlog/log_fmt.h"
#include "ui_about_dialog.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "websocket_server/web_socket_server.h"

using utils::kLogTag;

namespace {

constexpr int kPressesToTrigger = 5;

template <typename Button>
void FillAboutButton(Button* button, const QString& text) {
  button->SetSize(QSize(154, 36), QSize(400, 36));
  button->SetPadding(40);
  button->SetColor(kBlueSeries);
  QFont font;
  font.setPixelSize(14);
  button->SetText(text, font, CustomPushButton::kDefaultTextColor);
}

// The receiver's version from the SDK object, "" without one.
QString ReceiverVersion(Controller& controller) {
  std::shared_ptr<SdkObj> sdk = controller.GetSdkObj();
  return sdk ? QString::fromStdString(sdk->GetRemoteDeviceVersion()) : QString();
}

}  // namespace

QString AboutDialog::LicenseUrl() {
  // The same agreement service and application code as the plan's pages.
  const QUrl plan(UserExperiencePlanData().GetUserExpPlanUrl());
  const QString app_code = QUrlQuery(plan).queryItemValue(QStringLiteral("appCode"));
  return QStringLiteral("https://%1/agreement?appCode=%2&type=1&index=6").arg(plan.host(), app_code);
}

AboutDialog::AboutDialog(QWidget* parent) : MovableWidget(parent), ui_(new Ui_AboutDialog) {
  ui_->setupUi(this);
  border_ = new InterruptWidgetBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  border_->SetMainButton(ui_->main_btn);

  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);

  // The receiver's version is outside text: never rich text.
  ui_->description->setTextFormat(Qt::PlainText);
  ui_->description->setText(GetDescriptionText(-1));
  ui_->icon->setPixmap(QPixmap(QStringLiteral(":/image/about_icon@2x.png")));
  ui_->icon->setScaledContents(true);
  ui_->title->setText(tr("About"));
  FillAboutButton(ui_->main_btn, tr("User experience plan"));
  FillAboutButton(ui_->minor_btn, tr("Open source license"));
  ui_->filings->setText(QString());
  ui_->filings_2->setText(QString());

  ui_->icon->installEventFilter(this);
  ui_->filings->installEventFilter(this);
  ui_->filings_2->installEventFilter(this);

  connect(ui_->main_btn, &QPushButton::clicked, this, [this] {
    hide();
    if (QWidget* plan = DialogManager::GetUserExperiencePlanDialog()) plan->show();
  });
  connect(ui_->minor_btn, &QPushButton::clicked, this, [this] {
    hide();
    QDesktopServices::openUrl(QUrl(LicenseUrl()));
  });
  connect(border_, &InterruptWidgetBorder::closeClicked, this, [this] { hide(); });
  connect(&press_timer_, &QTimer::timeout, this, [this] {
    press_count_ = 0;
    press_timer_.stop();
  });
  SetAutoAdjustSize(true);
}

AboutDialog::~AboutDialog() { delete ui_; }

void AboutDialog::SetController(QSharedPointer<Controller> controller) {
  controller_ = controller;
  if (!controller_) return;
  connect(controller_.data(), &Controller::Connected, this,
          [this](int code) { ui_->description->setText(GetDescriptionText(code)); });
  connect(controller_.data(), &Controller::Disconnected, this,
          [this] { ui_->description->setText(GetDescriptionText(-1)); });
}

QString AboutDialog::GetDescriptionText(int code) {
  const QString client = QStringLiteral("Oversea %1(%2)").arg(GetClientVersion(), GetCommitHash());
  QString receiver;
  if (!controller_) {
    KVLOGE(kLogTag, "controller is null");
  } else if (code == 0) {
    receiver = ReceiverVersion(*controller_);
  }
  QString text = QStringLiteral("%1: %2").arg(tr("Version"), client);
  if (!receiver.isEmpty()) {
    text += QStringLiteral("\n%1: %2").arg(tr("Receiver"), receiver);
    EventReport::Instance()->SetCommonProperty("receiver_app_version", ReceiverVersion(*controller_).toStdString());
  }
  KVLOGI(kLogTag, "about version: {}", text.toStdString());
  return text;
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->icon &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    press_timer_.start(press_window_ms_);
    if (press_count_++ >= kPressesToTrigger - 1) {
      hide();
      press_count_ = 0;
      OnBackDoor();
    }
  }
  return QObject::eventFilter(watched, event);
}

void AboutDialog::OnBackDoor() {
  KVLOGI(kLogTag, "Trigger software backdoor");
  if (!controller_) {
    KVLOGE(kLogTag, "controller is null");
    return;
  }
  if (!debug_server_) {
    debug_server_ = new WebSocketServer(this);
    debug_server_->SetController(controller_);
  }
  if (!controller_->GetStatisticsService()) {
    if (std::shared_ptr<SdkObj> sdk = controller_->GetSdkObj()) sdk->InitStatisticsService();
  }
  if (auto statistics = controller_->GetStatisticsService()) statistics->Start();
  const uint16_t port = debug_server_->Port();
  QTimer::singleShot(page_delay_ms_, this, [port] {
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
  });
}

void AboutDialog::showEvent(QShowEvent* event) {
  Q_UNUSED(event);
  SetAnchorPos(kCenter, kDefaultPos);
}
