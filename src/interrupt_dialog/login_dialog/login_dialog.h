// The account login window: the dialog border around the login, organisation
// and WeChat-binding pages. With a request context it restores the cached
// user and organisations into the session model; a login stores consent to
// the user experience plan.
#pragma once

#include <QStackedWidget>
#include <memory>

#include "component/movable_widget.h"
#include "data_center/link_session_data.h"

namespace request {
class RequestContext;
class LoginRequest;
}  // namespace request

class InterruptWidgetBorder;
class LoginPage;
class TeamPage;
class WechatBindPage;

class LoginDialog : public MovableWidget {
  Q_OBJECT

 public:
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

 private:
  void InitUI();
  void InitConnection();
  void OnLoginStatusChanged(LoginStatus new_status, LoginStatus old_status);
  void RestoreCachedLogin();

  InterruptWidgetBorder* border_ = nullptr;
  QStackedWidget* stacked_ = nullptr;
  LoginPage* login_page_ = nullptr;
  TeamPage* team_page_ = nullptr;
  WechatBindPage* wechat_page_ = nullptr;
  std::shared_ptr<request::RequestContext> context_;
  std::unique_ptr<request::LoginRequest> login_request_;
};
