// The account login window: the dialog border around the login, organisation
// and WeChat-binding pages. The login page area has a row of tabs for the
// three ways to log in (mobile number, scan, WeChat). With a request context
// it restores the cached user and organisations into the session model; a
// login stores consent to the user experience plan.
#pragma once

#include <QStackedWidget>
#include <memory>
#include <vector>

#include "component/movable_widget.h"
#include "data_center/link_session_data.h"
#include "request/request_define.h"

namespace request {
class RequestContext;
class LoginRequest;
}  // namespace request

class InterruptWidgetBorder;
class LoginPage;
class ScanLoginPage;
class WechatLoginPage;
class TeamPage;
class WechatBindPage;
class QButtonGroup;
class QPushButton;

class LoginDialog : public MovableWidget {
  Q_OBJECT

 public:
  // The ways to log in, in the order of their tabs.
  enum LoginWay { kMobileWay = 0, kScanWay = 1, kWechatWay = 2 };

  LoginDialog();
  ~LoginDialog() override;

  // Kept and passed to the pages; a non-null one also gets the dialog's
  // account requests and, 10 ms later, the cached login restored.
  void SetRequestContext(std::shared_ptr<request::RequestContext> context);

  std::shared_ptr<request::RequestContext> GetRequestContext() const { return context_; }
  request::LoginRequest* GetLoginRequest() const { return login_request_.get(); }
  LoginPage* GetLoginPage() const { return login_page_; }
  TeamPage* GetTeamPage() const { return team_page_; }
  WechatBindPage* GetWechatBindPage() const { return wechat_page_; }
  ScanLoginPage* GetScanLoginPage() const { return scan_page_; }
  WechatLoginPage* GetWechatLoginPage() const { return wechat_login_page_; }
  // The stack under the tabs: the mobile-number page first; the scan and
  // WeChat QR pages go in beside it.
  QStackedWidget* GetLoginWays() const { return login_ways_; }
  QPushButton* GetWayTab(LoginWay way) const;
  // Puts a way's page under the tabs (a login page leaves closing to the
  // tabs' close bar).
  void AddLoginWayPage(QWidget* page);
  // The page the dialog shows now (one of the stack's pages).
  QWidget* CurrentPage() const;

 public slots:
  void ShowMobileLoginPage();
  void ShowScanLoginPage();
  void ShowWechatLoginPage();
  void ShowWechatBindPage();
  void ShowTeamPage();
  // After any login way stored the token: signed in, the user and the
  // organisations fetched, then the organisation page when there is a
  // choice (left without one, or when the login ends under it, signed
  // out), else the dialog closes.
  void OnLoggedIn();

 signals:
  // The after-login chain ended: the dialog closed or shows the teams.
  void LoginFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void InitUI();
  void InitConnection();
  void OnLoginStatusChanged(LoginStatus new_status, LoginStatus old_status);
  void RestoreCachedLogin();
  void ShowLoginWay(LoginWay way);
  void OnUserInfo(request::ReqErrCode code);
  void OnTeams(request::ReqErrCode code, const std::vector<std::shared_ptr<LinkSessionTeam>>& teams);
  // Replies of the dialog's own requests sent so far are dropped.
  void CancelChain();
  // The same for the dialog's and all its pages' requests.
  void EndRequests();
  // The login the dialog now holds is whole: its token, user and teams, and
  // the organisation chosen when there was a choice.
  void CommitLogin();
  // A token stored since the last whole login whose chain no longer runs
  // (its page left, the dialog closed) is dropped with the whole local login.
  void DropHalfLogin();

  InterruptWidgetBorder* border_ = nullptr;
  QStackedWidget* stacked_ = nullptr;
  QWidget* login_area_ = nullptr;
  QStackedWidget* login_ways_ = nullptr;
  QButtonGroup* way_tabs_ = nullptr;
  LoginPage* login_page_ = nullptr;
  TeamPage* team_page_ = nullptr;
  WechatBindPage* wechat_page_ = nullptr;
  ScanLoginPage* scan_page_ = nullptr;
  WechatLoginPage* wechat_login_page_ = nullptr;
  std::shared_ptr<request::RequestContext> context_;
  std::unique_ptr<request::LoginRequest> login_request_;
  std::shared_ptr<int> chain_;
  // The token of the last whole login (or the one found at the opening).
  std::shared_ptr<LinkSessionToken> kept_token_;
  // From a stored token to its user and teams, and on to the choice.
  bool chain_running_ = false;
};
