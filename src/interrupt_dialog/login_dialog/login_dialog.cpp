#include "interrupt_dialog/login_dialog/login_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "component/close_bar.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "interrupt_dialog/login_dialog/login_cache.h"
#include "interrupt_dialog/login_dialog/login_pages.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "interrupt_dialog/login_dialog/scan_login_page.h"
#include "interrupt_dialog/login_dialog/wechat_login_page.h"
#include "kvlog/log_fmt.h"
#include "request/login/login_replies.h"
#include "request/login/login_request.h"
#include "utils/log_tag.h"

namespace {

constexpr int kRestoreDelayMs = 10;

// A page of fixed width, centred in the dialog that its tabs may widen.
QWidget* CentredPage(QWidget* page, QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(page, 0, Qt::AlignHCenter);
  return holder;
}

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

LoginDialog::~LoginDialog() {
  // A dialog destroyed while open ends its sign-in as a close does.
  const bool open = isVisible();
  EndRequests();
  if (open) DropHalfLogin();
}

void LoginDialog::InitUI() {
  setObjectName(QStringLiteral("login_dialog"));
  setAccessibleName(tr("Log in"));
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  border_ = new InterruptWidgetBorder(this);
  // Each page has its own close bar.
  for (QPushButton* close : border_->findChildren<QPushButton*>()) close->hide();
  stacked_ = new QStackedWidget(border_);
  stacked_->setObjectName(QStringLiteral("login_pages"));

  // The login area: a tab per way to log in over the way's page.
  login_area_ = new QWidget(stacked_);
  login_area_->setObjectName(QStringLiteral("login_area"));
  auto* area_layout = new QVBoxLayout(login_area_);
  area_layout->setContentsMargins(0, 0, 0, 0);
  area_layout->setSpacing(0);
  auto* close_bar = new CloseBar(login_area_);
  close_bar->setObjectName(QStringLiteral("login_close_bar"));
  close_bar->SetMargin(24, 0, 0, 0);
  for (QPushButton* button : close_bar->findChildren<QPushButton*>()) button->setAccessibleName(tr("Close"));
  connect(close_bar, &CloseBar::CloseClicked, this, &QWidget::hide);
  area_layout->addWidget(close_bar);
  auto* tabs = new QHBoxLayout;
  tabs->setContentsMargins(24, 12, 24, 16);
  tabs->setSpacing(8);
  way_tabs_ = new QButtonGroup(this);
  way_tabs_->setExclusive(true);
  const struct {
    LoginWay way;
    const char* name;
    QString text;
  } kTabs[] = {
      {kMobileWay, "login_way_mobile", tr("Mobile number")},
      {kScanWay, "login_way_scan", tr("Scan code")},
      {kWechatWay, "login_way_wechat", tr("WeChat")},
  };
  for (const auto& t : kTabs) {
    auto* tab = new QPushButton(t.text, login_area_);
    tab->setObjectName(QString::fromLatin1(t.name));
    tab->setAccessibleName(t.text);
    tab->setCheckable(true);
    tab->setFlat(true);
    tab->setCursor(Qt::PointingHandCursor);
    tab->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; border-bottom: 2px solid transparent; padding: 4px 6px; font-size: 13px;"
        " color: rgba(0, 0, 0, 0.6); background: transparent; }"
        "QPushButton:checked { color: #2B8CFF; border-bottom-color: #2B8CFF; }"
        "QPushButton:focus { color: #2B8CFF; background: rgba(43, 140, 255, 0.12); border-radius: 4px; }"));
    way_tabs_->addButton(tab, t.way);
    tabs->addWidget(tab);
  }
  tabs->addStretch(1);
  way_tabs_->button(kMobileWay)->setChecked(true);
  area_layout->addLayout(tabs);
  login_ways_ = new QStackedWidget(login_area_);
  login_ways_->setObjectName(QStringLiteral("login_ways"));
  login_page_ = new LoginPage(login_ways_);
  AddLoginWayPage(login_page_);
  scan_page_ = new ScanLoginPage(login_ways_);
  AddLoginWayPage(scan_page_);
  wechat_login_page_ = new WechatLoginPage(login_ways_);
  AddLoginWayPage(wechat_login_page_);
  // The stack is as wide as its pages whatever their texts would like (a
  // long title wraps), so the page stays in the middle.
  login_ways_->setFixedWidth(login_page_->minimumWidth());
  area_layout->addWidget(login_ways_, 1, Qt::AlignHCenter);

  team_page_ = new TeamPage(stacked_);
  wechat_page_ = new WechatBindPage(stacked_);
  stacked_->addWidget(login_area_);
  stacked_->addWidget(CentredPage(team_page_, stacked_));
  stacked_->addWidget(CentredPage(wechat_page_, stacked_));
  stacked_->setCurrentWidget(login_area_);
  border_->AddContent(stacked_);
  layout->addWidget(border_);
  adjustSize();
  SetAnchorPos(kCenter, kDefaultPos);
}

void LoginDialog::InitConnection() {
  connect(border_, &InterruptWidgetBorder::closeClicked, this, &QWidget::hide);
  connect(login_page_, &LoginPageBase::CloseClicked, this, &QWidget::hide);
  connect(team_page_, &LoginPageBase::CloseClicked, this, &QWidget::hide);
  connect(wechat_page_, &LoginPageBase::CloseClicked, this, &QWidget::hide);
  connect(way_tabs_, &QButtonGroup::idClicked, this, [this](int id) {
    switch (id) {
      case kScanWay:
        ShowScanLoginPage();
        break;
      case kWechatWay:
        ShowWechatLoginPage();
        break;
      default:
        ShowMobileLoginPage();
        break;
    }
  });
  connect(login_page_, &LoginPage::LoggedIn, this, &LoginDialog::OnLoggedIn);
  connect(scan_page_, &LoginPageBase::CloseClicked, this, &QWidget::hide);
  connect(wechat_login_page_, &LoginPageBase::CloseClicked, this, &QWidget::hide);
  connect(scan_page_, &ScanLoginPage::LoggedIn, this, &LoginDialog::OnLoggedIn);
  connect(wechat_login_page_, &WechatLoginPage::LoggedIn, this, &LoginDialog::OnLoggedIn);
  connect(wechat_login_page_, &WechatLoginPage::BindMobileRequested, this, &LoginDialog::ShowWechatBindPage);
  connect(wechat_page_, &WechatBindPage::Bound, this, &LoginDialog::OnLoggedIn);
  connect(wechat_page_, &WechatBindPage::TokenNeeded, this, &LoginDialog::ShowWechatLoginPage);
  connect(team_page_, &TeamPage::TeamChosen, this, [this] {
    CommitLogin();
    hide();
    emit LoginFinished();
  });
  connect(DataCenter::GetLinkSessionData(), &LinkSessionData::LoginStatusChanged, this,
          &LoginDialog::OnLoginStatusChanged);
  // The page left has cancelled its requests by now.
  const auto page_left = [this] {
    if (isVisible()) DropHalfLogin();
  };
  connect(login_ways_, &QStackedWidget::currentChanged, this, page_left);
  connect(stacked_, &QStackedWidget::currentChanged, this, page_left);
}

void LoginDialog::AddLoginWayPage(QWidget* page) {
  if (auto* login_page = qobject_cast<LoginPageBase*>(page)) login_page->SetCloseBarVisible(false);
  login_ways_->addWidget(page);
}

QPushButton* LoginDialog::GetWayTab(LoginWay way) const { return qobject_cast<QPushButton*>(way_tabs_->button(way)); }

QWidget* LoginDialog::CurrentPage() const {
  QWidget* page = stacked_->currentWidget();
  if (page == login_area_) return login_ways_->currentWidget();
  return page->findChild<LoginPageBase*>(QString(), Qt::FindDirectChildrenOnly);
}

void LoginDialog::ShowLoginWay(LoginWay way) {
  if (QAbstractButton* tab = way_tabs_->button(way)) tab->setChecked(true);
  stacked_->setCurrentWidget(login_area_);
}

void LoginDialog::ShowMobileLoginPage() {
  ShowLoginWay(kMobileWay);
  login_ways_->setCurrentWidget(login_page_);
}

// The scan-code and WeChat QR pages come beside the mobile page.
void LoginDialog::ShowScanLoginPage() {
  ShowLoginWay(kScanWay);
  login_ways_->setCurrentWidget(scan_page_);
}

void LoginDialog::ShowWechatLoginPage() {
  ShowLoginWay(kWechatWay);
  login_ways_->setCurrentWidget(wechat_login_page_);
}

void LoginDialog::ShowWechatBindPage() { stacked_->setCurrentWidget(wechat_page_->parentWidget()); }

void LoginDialog::ShowTeamPage() {
  team_page_->ShowTeams();
  stacked_->setCurrentWidget(team_page_->parentWidget());
}

void LoginDialog::OnLoginStatusChanged(LoginStatus new_status, LoginStatus /*old_status*/) {
  // Logging in is consent to the user experience plan.
  if (new_status == kLoggedIn) Setting::SetValue<bool>(Setting::kAgreeUserPlan, true);
  if (new_status == kLoggedOut && isVisible() && stacked_->currentWidget() == team_page_->parentWidget()) {
    // The login ended under the organisation choice (a 401): its teams are
    // nobody's now, and the user logs in again from the first page.
    KVLOGI(utils::kLogTag, "login ended on the organisation page, back to the login");
    CancelChain();
    team_page_->ShowTeams({});
    ShowMobileLoginPage();
    login_page_->ShowError(request::kUnauthorized);
  }
}

void LoginDialog::SetRequestContext(std::shared_ptr<request::RequestContext> context) {
  CancelChain();
  context_ = context;
  login_page_->SetRequestContext(context);
  team_page_->SetRequestContext(context);
  wechat_page_->SetRequestContext(context);
  scan_page_->SetRequestContext(context);
  wechat_login_page_->SetRequestContext(context);
  if (!context) return;
  login_request_ = std::make_unique<request::LoginRequest>(context);
  QTimer::singleShot(kRestoreDelayMs, this, &LoginDialog::RestoreCachedLogin);
}

void LoginDialog::RestoreCachedLogin() {
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  if (!session->GetToken() || session->GetLoginStatus() == kLoggedOut) {
    // The files belong to a login that is over: nobody's name, avatar or
    // organisations come back from them.
    KVLOGI(utils::kLogTag, "restore login: not signed in, cached login forgotten");
    LoginCache::Forget();
    return;
  }
  RestoreUser();
  RestoreTeams();
}

void LoginDialog::CancelChain() {
  chain_ = std::make_shared<int>(0);
  chain_running_ = false;
  if (login_request_) {
    login_request_->Cancel();
    login_request_ = std::make_unique<request::LoginRequest>(context_);
  }
}

void LoginDialog::CommitLogin() {
  chain_running_ = false;
  kept_token_ = DataCenter::GetLinkSessionData()->GetToken();
}

void LoginDialog::DropHalfLogin() {
  if (chain_running_) return;
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  const std::shared_ptr<LinkSessionToken> token = session->GetToken();
  if (token == kept_token_) return;
  if (token || session->GetLoginStatus() != kLoggedOut) {
    // A token came, but not the user, the organisations or the choice that
    // go with it.
    KVLOGI(utils::kLogTag, "login left before its user, organisations and choice came, signed out");
    LogoutDialog::ClearLocalLogin();
  }
  kept_token_ = nullptr;
}

void LoginDialog::showEvent(QShowEvent* event) {
  kept_token_ = DataCenter::GetLinkSessionData()->GetToken();
  chain_running_ = false;
  MovableWidget::showEvent(event);
  SetAnchorPos(kCenter, kDefaultPos);
}

void LoginDialog::EndRequests() {
  CancelChain();
  // After these no reply of the dialog or its pages stores anything.
  login_page_->CancelRequests();
  team_page_->CancelRequests();
  wechat_page_->CancelRequests();
  scan_page_->Stop();
  wechat_login_page_->Stop();
}

void LoginDialog::hideEvent(QHideEvent* event) {
  // The requests end before the login is looked at.
  EndRequests();
  DropHalfLogin();
  // The next opening starts at the login ways, not at a page a closed login
  // left behind.
  if (stacked_->currentWidget() != login_area_) stacked_->setCurrentWidget(login_area_);
  MovableWidget::hideEvent(event);
}

namespace {

// Runs work on the main thread unless the chain it belongs to was cancelled.
void OnMainThread(QPointer<LoginDialog> dialog, std::weak_ptr<int> chain, std::function<void(LoginDialog*)> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [dialog, chain, work] {
        if (!dialog || chain.expired()) {
          KVLOGI(utils::kLogTag, "login chain reply after the dialog closed, dropped");
          return;
        }
        work(dialog.data());
      },
      Qt::QueuedConnection);
}

}  // namespace

void LoginDialog::OnLoggedIn() {
  DataCenter::GetLinkSessionData()->SetLoginStatus(kLoggedIn);
  if (!login_request_) {
    CommitLogin();
    hide();
    emit LoginFinished();
    return;
  }
  chain_running_ = true;
  QPointer<LoginDialog> self(this);
  std::weak_ptr<int> chain = chain_;
  const bool sent = login_request_->RequestLinkUserInfo(
      [self, chain](request::ReqErrCode code, std::shared_ptr<LinkSessionUser>, std::shared_ptr<LinkSessionTeam>) {
        OnMainThread(self, chain, [code](LoginDialog* d) { d->OnUserInfo(code); });
      });
  if (!sent) OnUserInfo(request::kUnknown);
}

void LoginDialog::OnUserInfo(request::ReqErrCode code) {
  if (code != request::kSuccess) {
    // Without the user the login is not complete: it goes, and the page
    // says why.
    KVLOGW(utils::kLogTag, "user info after login failed: {}", static_cast<int>(code));
    chain_running_ = false;
    LogoutDialog::ClearLocalLogin();
    ShowMobileLoginPage();
    login_page_->ShowError(code);
    return;
  }
  QPointer<LoginDialog> self(this);
  std::weak_ptr<int> chain = chain_;
  const bool sent = login_request_->RequestUserTeamsInfo(
      [self, chain](request::ReqErrCode code, std::vector<std::shared_ptr<LinkSessionTeam>> teams) {
        // The list comes with the reply (the session holds it already).
        OnMainThread(self, chain, [code, teams](LoginDialog* d) { d->OnTeams(code, teams); });
      });
  if (!sent) OnTeams(request::kUnknown, {});
}

void LoginDialog::OnTeams(request::ReqErrCode code, const std::vector<std::shared_ptr<LinkSessionTeam>>& teams) {
  // The user is signed in either way; without the list there is nothing to
  // choose from.
  if (code != request::kSuccess) {
    KVLOGW(utils::kLogTag, "teams after login failed: {}", static_cast<int>(code));
    // No list is better than an earlier user's.
    DataCenter::GetLinkSessionData()->SetTeamsInfo({});
    LoginCache::WriteUserTeamsToCache(std::string());
  }
  if (code == request::kSuccess && teams.size() > 1) {
    // The login is whole once an organisation is chosen: closing the page
    // before that signs out.
    team_page_->ShowTeams(teams);
    stacked_->setCurrentWidget(team_page_->parentWidget());
    emit LoginFinished();
    return;
  }
  CommitLogin();
  hide();
  emit LoginFinished();
}
