#include "interrupt_dialog/login_dialog/login_dialog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "interrupt_dialog/login_dialog/login_pages.h"
#include "kvlog/log_fmt.h"
#include "request/login/login_replies.h"
#include "request/login/login_request.h"
#include "utils/log_tag.h"

namespace {

constexpr int kRestoreDelayMs = 10;

// The cache file's text; empty with the reason when it cannot be used.
bool ReadCacheFile(const char* name, std::string* text) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
  if (!file.open(QIODevice::ReadOnly)) {
    KVLOGW(utils::kLogTag, "restore login: {} not readable: {}", name, file.errorString().toStdString());
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) {
    KVLOGW(utils::kLogTag, "restore login: {} is empty", name);
    return false;
  }
  text->assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

void RestoreUser() {
  std::string text;
  if (!ReadCacheFile("user_info.json", &text)) return;
  request::login_reply::UserReply reply;
  try {
    reply = request::login_reply::ReadUser(text);
  } catch (const std::exception& e) {
    KVLOGW(utils::kLogTag, "restore login: user_info.json unreadable: {}", request::login_reply::ErrorText(e));
    return;
  }
  if (!reply.user) {
    KVLOGW(utils::kLogTag, "restore login: user_info.json holds code {}", reply.code);
    return;
  }
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  session->SetUserInfo(reply.user);
  if (reply.team) session->SetCurrentTeam(reply.team->identity_id);
}

void RestoreTeams() {
  std::string text;
  if (!ReadCacheFile("user_teams.json", &text)) return;
  request::login_reply::TeamsReply reply;
  try {
    reply = request::login_reply::ReadTeams(text);
  } catch (const std::exception& e) {
    KVLOGW(utils::kLogTag, "restore login: user_teams.json unreadable: {}", request::login_reply::ErrorText(e));
    return;
  }
  DataCenter::GetLinkSessionData()->SetTeamsInfo(reply.teams);
}

}  // namespace

LoginDialog::LoginDialog() : MovableWidget(nullptr) {
  InitUI();
  InitConnection();
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::InitUI() {
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  border_ = new InterruptWidgetBorder(this);
  stacked_ = new QStackedWidget(border_);
  stacked_->setObjectName(QStringLiteral("login_pages"));
  login_page_ = new LoginPage(stacked_);
  team_page_ = new TeamPage(stacked_);
  wechat_page_ = new WechatBindPage(stacked_);
  stacked_->addWidget(login_page_);
  stacked_->addWidget(team_page_);
  stacked_->addWidget(wechat_page_);
  stacked_->setCurrentWidget(login_page_);
  border_->AddContent(stacked_);
  layout->addWidget(border_);
  adjustSize();
  SetAnchorPos(kCenter, kDefaultPos);
}

void LoginDialog::InitConnection() {
  connect(border_, &InterruptWidgetBorder::closeClicked, this, &QWidget::hide);
  connect(DataCenter::GetLinkSessionData(), &LinkSessionData::LoginStatusChanged, this,
          &LoginDialog::OnLoginStatusChanged);
}

void LoginDialog::OnLoginStatusChanged(LoginStatus new_status, LoginStatus /*old_status*/) {
  // Logging in is consent to the user experience plan.
  if (new_status == kLoggedIn) Setting::SetValue<bool>(Setting::kAgreeUserPlan, true);
}

void LoginDialog::SetRequestContext(std::shared_ptr<request::RequestContext> context) {
  context_ = context;
  login_page_->SetRequestContext(context);
  team_page_->SetRequestContext(context);
  wechat_page_->SetRequestContext(context);
  if (!context) return;
  login_request_ = std::make_unique<request::LoginRequest>(context);
  QTimer::singleShot(kRestoreDelayMs, this, &LoginDialog::RestoreCachedLogin);
}

void LoginDialog::RestoreCachedLogin() {
  RestoreUser();
  RestoreTeams();
}
