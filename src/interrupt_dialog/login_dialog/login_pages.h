// The login dialog's pages: mobile-number login, organisation choice and
// WeChat binding. Each shows its title and keeps the request context it is
// given for its account requests.
#pragma once

#include <QWidget>
#include <memory>

namespace request {
class RequestContext;
}

class QLabel;

class LoginPageBase : public QWidget {
  Q_OBJECT

 public:
  LoginPageBase(const QString& title, QWidget* parent);

  void SetRequestContext(std::shared_ptr<request::RequestContext> context) { context_ = std::move(context); }
  std::shared_ptr<request::RequestContext> GetRequestContext() const { return context_; }
  QString Title() const;

 private:
  QLabel* title_ = nullptr;
  std::shared_ptr<request::RequestContext> context_;
};

class LoginPage : public LoginPageBase {
  Q_OBJECT

 public:
  explicit LoginPage(QWidget* parent = nullptr);
};

class TeamPage : public LoginPageBase {
  Q_OBJECT

 public:
  explicit TeamPage(QWidget* parent = nullptr);
};

class WechatBindPage : public LoginPageBase {
  Q_OBJECT

 public:
  explicit WechatBindPage(QWidget* parent = nullptr);
};
