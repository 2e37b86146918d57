// The login dialog's pages: mobile-number login, organisation choice and
// WeChat binding. Each shows its close bar and title, keeps the request
// context it is given and its own account-request object, and drops the
// replies of its requests once it is hidden or destroyed.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "request/request_define.h"

namespace request {
class RequestContext;
class LoginRequest;
class ImageRequest;
}  // namespace request

class CloseBar;
class CustomPushButton;
class NoStyleCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
struct LinkSessionTeam;

class MobileCodeFields;

class LoginPageBase : public QWidget {
  Q_OBJECT

 public:
  LoginPageBase(const QString& title, QWidget* parent);
  ~LoginPageBase() override;

  // A fresh account-request object on the context (none for null).
  void SetRequestContext(std::shared_ptr<request::RequestContext> context);
  std::shared_ptr<request::RequestContext> GetRequestContext() const { return context_; }
  QString Title() const;
  // The page's error or hint line; empty when none.
  QString Message() const;
  // Replies of the requests sent so far change nothing any more.
  void CancelRequests();
  // The result's text on the page's message line.
  void ShowError(request::ReqErrCode code);
  // Pages under the login dialog's tabs leave closing to the tabs' bar.
  void SetCloseBarVisible(bool visible);

  // The text the pages show for a request's result; empty for success.
  static QString ErrorText(request::ReqErrCode code);

 signals:
  void CloseClicked();

 protected:
  // Null without a request context.
  request::LoginRequest* Request() const { return request_.get(); }
  void ShowMessage(const QString& text);
  QVBoxLayout* Body() const { return body_; }
  // Wraps work for the main thread: run there later unless the page was
  // hidden, cancelled or destroyed meanwhile (then only logged).
  std::function<void(std::function<void()>)> MainThread();
  // Asks for a verification code to the number (for a WeChat binding when
  // bind); the fields' countdown starts once it was sent.
  void AskForCode(MobileCodeFields* fields, const QString& number, bool bind);
  void hideEvent(QHideEvent* event) override;
  // Return or keypad Enter, wherever the focus is on the page, presses the
  // page's main button when it is shown and enabled.
  void keyPressEvent(QKeyEvent* event) override;
  virtual QPushButton* ReturnButton() const { return nullptr; }
  // The message line keeps its space while hidden.
  static void KeepMessageSpace(QLabel* message);
  // The dropped requests' busy state goes: their buttons come back.
  virtual void OnRequestsCancelled() {}

 private:
  CloseBar* close_bar_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* message_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  std::shared_ptr<request::RequestContext> context_;
  std::unique_ptr<request::LoginRequest> request_;
  std::shared_ptr<int> generation_;
};

// The mobile number and SMS-code fields with the "Get code" button and its
// countdown, shared by the login and the binding pages.
class MobileCodeFields : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCountdownSeconds = 60;

  explicit MobileCodeFields(QWidget* parent = nullptr);

  QLineEdit* NumberField() const { return number_; }
  QLineEdit* CodeField() const { return code_; }
  QPushButton* GetCodeButton() const { return get_code_; }
  // The number without blanks and dashes; empty when it is no mobile number
  // (11 digits starting with 1, optionally after "+86").
  QString Number() const;
  // The code without blanks; empty unless 4 to 8 digits.
  QString Code() const;
  bool HasInput() const;
  // "Get code" stays disabled for the countdown, then comes back.
  void StartCountdown();
  void StopCountdown();
  // While a captcha request is out the button is disabled too.
  void SetAsking(bool asking);
  int SecondsLeft() const { return seconds_left_; }
  // The countdown's tick; tests shorten it.
  static void SetTickIntervalMs(int ms);

 signals:
  void Edited();
  void CodeRequested();

 protected:
  // Return on "Get code" presses it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Tick();
  void UpdateCodeButton();

  QLineEdit* number_ = nullptr;
  QLineEdit* code_ = nullptr;
  QPushButton* get_code_ = nullptr;
  QTimer* timer_ = nullptr;
  int seconds_left_ = 0;
  bool asking_ = false;
};

class LoginPage : public LoginPageBase {
  Q_OBJECT

 public:
  explicit LoginPage(QWidget* parent = nullptr);

  MobileCodeFields* Fields() const { return fields_; }
  NoStyleCheckBox* Agreement() const { return agreement_; }
  QPushButton* LoginButton() const;

 signals:
  // The token is stored: the common after-login chain goes on.
  void LoggedIn();

 protected:
  void showEvent(QShowEvent* event) override;
  QPushButton* ReturnButton() const override { return LoginButton(); }

 private:
  void OnRequestsCancelled() override;
  void UpdateLoginButton();
  void OnGetCode();
  void OnLogin();
  void OnLink(const QString& link);

  MobileCodeFields* fields_ = nullptr;
  NoStyleCheckBox* agreement_ = nullptr;
  CustomPushButton* login_ = nullptr;
  bool logging_in_ = false;
};

class TeamPage : public LoginPageBase {
  Q_OBJECT

 public:
  explicit TeamPage(QWidget* parent = nullptr);
  ~TeamPage() override;

  // Rows for the session's organisations (or the given ones), logos asked
  // for afresh.
  void ShowTeams();
  void ShowTeams(const std::vector<std::shared_ptr<LinkSessionTeam>>& teams);
  std::vector<QPushButton*> Rows() const { return rows_; }
  // The stand-in logo until the real one comes.
  static QPixmap PlaceholderLogo(int size);

 signals:
  // The account service took the choice.
  void TeamChosen(const QString& identity_id);

 protected:
  // Return chooses the row that has the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnRequestsCancelled() override;
  void OnRowClicked(int index);
  void RequestLogo(const QString& url);
  void SetLogo(const QString& url, const QPixmap& picture);

  QScrollArea* scroll_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* list_layout_ = nullptr;
  QLabel* empty_ = nullptr;
  std::vector<QPushButton*> rows_;
  std::vector<std::shared_ptr<LinkSessionTeam>> teams_;
  std::map<QString, QPixmap> logos_;
  std::map<QString, std::shared_ptr<request::ImageRequest>> logo_requests_;
  bool choosing_ = false;
};

class WechatBindPage : public LoginPageBase {
  Q_OBJECT

 public:
  explicit WechatBindPage(QWidget* parent = nullptr);

  MobileCodeFields* Fields() const { return fields_; }
  QPushButton* BindButton() const;

 signals:
  // The binding stored the token.
  void Bound();
  // The binding's session is spent: a new WeChat token is needed.
  void TokenNeeded();

 protected:
  QPushButton* ReturnButton() const override { return BindButton(); }

 private:
  void OnRequestsCancelled() override;
  void UpdateBindButton();
  void OnGetCode();
  void OnBind();

  MobileCodeFields* fields_ = nullptr;
  CustomPushButton* bind_ = nullptr;
  bool binding_ = false;
};
