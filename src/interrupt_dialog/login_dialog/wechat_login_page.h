// The WeChat login page: WeChat's QR picture, its long-poll state while the
// page is shown, and the account token for the authorisation code once the
// user confirmed in WeChat. When the account service asks for a mobile
// number first, the page hands over to the binding page. Leaving the page
// cancels its requests; a reply that comes later is only logged.
#pragma once

#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>

#include "interrupt_dialog/login_dialog/login_pages.h"
#include "request/request_define.h"

namespace request {
class LoginRequest;
}

class QLabel;
class QPushButton;

class WechatLoginPage : public LoginPageBase {
  Q_OBJECT

 public:
  enum class State { kIdle, kLoading, kWaiting, kScanned, kExpired, kCancelled, kLoggingIn, kLoggedIn, kNeedBind,
                     kFailed };

  // Pause between two long polls.
  static constexpr int kDefaultPollIntervalMs = 500;

  explicit WechatLoginPage(QWidget* parent = nullptr);
  ~WechatLoginPage() override;

  void SetPollInterval(int ms) { poll_timer_.setInterval(ms); }
  State GetState() const { return state_; }
  const std::string& QrId() const { return qr_id_; }
  // Cancels every request of the page and stops polling.
  void Stop();

 signals:
  // The token is stored; the dialog finishes the login.
  void LoggedIn();
  // The account service wants a mobile number bound to this WeChat login.
  void BindMobileRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Start();
  void RequestQr();
  void Poll();
  void OnQr(uint64_t generation, request::ReqErrCode code, const std::string& picture, const std::string& qr_id);
  void OnStatus(uint64_t generation, request::ReqErrCode code, int status, const std::string& auth_code);
  void OnToken(uint64_t generation, request::ReqErrCode code);
  bool Current(uint64_t generation, const char* what) const;
  void SetState(State state, const QString& text);
  void ShowError(const QString& text);
  request::LoginRequest* PageRequest();

  QLabel* qr_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QTimer poll_timer_;
  State state_ = State::kIdle;
  std::string qr_id_;
  uint64_t generation_ = 0;
  bool running_ = false;
  std::unique_ptr<request::LoginRequest> request_;
};
