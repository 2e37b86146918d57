// The WeChat login page: WeChat's QR picture, its long-poll state while the
// page is shown, and the account token for the authorisation code once the
// user confirmed in WeChat. When the account service asks for a mobile
// number first, the page hands over to the binding page. Leaving the page
// cancels its requests; a reply that comes later is only logged.
#pragma once

#include <cstdint>
#include <string>

#include "interrupt_dialog/login_dialog/qr_login_page_base.h"
#include "request/request_define.h"

class WechatLoginPage : public QrLoginPageBase {
  Q_OBJECT

 public:
  enum class State { kIdle, kLoading, kWaiting, kScanned, kExpired, kCancelled, kLoggingIn, kLoggedIn, kNeedBind,
                     kFailed };

  // Pause between two long polls.
  static constexpr int kDefaultPollIntervalMs = 500;

  explicit WechatLoginPage(QWidget* parent = nullptr);
  ~WechatLoginPage() override;

  State GetState() const { return state_; }
  const std::string& QrId() const { return qr_id_; }
  void Stop() override;

 signals:
  // The token is stored; the dialog finishes the login.
  void LoggedIn();
  // The account service wants a mobile number bound to this WeChat login.
  void BindMobileRequested();

 private:
  void RequestQr() override;
  void Poll() override;
  void OnQr(uint64_t generation, request::ReqErrCode code, const std::string& picture, const std::string& qr_id);
  void OnStatus(uint64_t generation, request::ReqErrCode code, int status, const std::string& auth_code);
  void OnToken(uint64_t generation, request::ReqErrCode code);
  void SetState(State state, const QString& text);

  State state_ = State::kIdle;
  std::string qr_id_;
};
