#include "interrupt_dialog/login_dialog/logout_dialog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QUrl>

#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/login_dialog/login_cache.h"
#include "kvlog/log_fmt.h"
#include "request/login/login_request.h"
#include "utils/log_tag.h"

LogoutDialog::LogoutDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

LogoutDialog::~LogoutDialog() = default;

void LogoutDialog::InitUI() {
  SetIconUrl(QUrl(QStringLiteral(":/image/about_icon@2x.png")));
  SetTitle(tr("Tips"));
  SetDescription(tr("Confirm logout?"), Qt::AlignHCenter);
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  SetMainButtonText(tr("Confirm"), Qt::white, main_series);
  SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());
}

void LogoutDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &LogoutDialog::OnConfirm);
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}

void LogoutDialog::SetRequestContext(std::shared_ptr<request::RequestContext> context) {
  if (!context) return;
  context_ = context;
  login_request_ = std::make_unique<request::LoginRequest>(context);
}

void LogoutDialog::OnConfirm() {
  hide();
  if (!login_request_) {
    // No account service to tell: the local login goes all the same.
    KVLOGW(utils::kLogTag, "logout without request context, clear local login only");
    ClearLocalLogin();
    return;
  }
  // The request clears the local login before it is sent; the reply runs on
  // the requester's thread and touches nothing here.
  login_request_->Logout(
      [](request::ReqErrCode code) { KVLOGI(utils::kLogTag, "logout reply: {}", static_cast<int>(code)); });
}

void LogoutDialog::ClearLoginInfo() {
  const bool was_signed_in = DataCenter::GetLinkSessionData()->GetLoginStatus() != kLoggedOut;
  ClearLocalLogin();
  if (!was_signed_in) return;
  // The account service ended the login: the user is told why.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, [] { DialogManager::ShowLinkOfflineDialog(); }, Qt::QueuedConnection);
  }
}

void LogoutDialog::ClearLocalLogin() {
  Setting::SetValue<QByteArray>(Setting::kLinkToken, QByteArray());
  Setting::SetValue<QByteArray>(Setting::kLinkRefreshToken, QByteArray());
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  session->SetToken(nullptr);
  session->SetUserInfo(nullptr);
  // The next user must not meet this one's organisations.
  session->SetTeamsInfo({});
  session->SetCurrentTeam(std::string());
  LoginCache::Forget();
  session->SetLoginStatus(kLoggedOut);
}
