// The logout confirmation on the common dialog frame, and the clearing of
// the local login.
#pragma once

#include <memory>

#include "interrupt_dialog/interrupt_widget_dialog.h"

namespace request {
class RequestContext;
class LoginRequest;
}  // namespace request

class LogoutDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit LogoutDialog(QWidget* parent = nullptr);
  ~LogoutDialog() override;

  // A non-null context replaces the account-request object; null is ignored.
  void SetRequestContext(std::shared_ptr<request::RequestContext> context);
  request::LoginRequest* GetLoginRequest() const { return login_request_.get(); }
  std::shared_ptr<request::RequestContext> GetRequestContext() const { return context_; }

  // Empties the stored tokens, the session's token, user and organisations
  // and the login cache files, and marks the session logged out; when it was
  // signed in, the account-offline notice follows on the main thread.
  // Callable from any thread.
  static void ClearLoginInfo();
  // The same without the notice, for a login the user ends.
  static void ClearLocalLogin();

 private:
  void InitUI();
  void InitConnection();
  void OnConfirm();

  std::shared_ptr<request::RequestContext> context_;
  std::unique_ptr<request::LoginRequest> login_request_;
};
