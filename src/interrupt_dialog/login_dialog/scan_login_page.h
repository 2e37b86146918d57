// The scan login page: a QR code made here from the account service's code
// id, its status polled on a timer while the page is shown, and the token
// refreshed once the phone authorised the login. Leaving the page cancels
// its requests; a reply that comes later is only logged.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "interrupt_dialog/login_dialog/qr_login_page_base.h"
#include "request/request_define.h"

// The QR code of the text, black modules on white with a four-module quiet
// zone, each module scale pixels; a null image when it cannot be encoded.
QImage MakeQrImage(const std::string& text, int scale);

// A code id or authorisation code the account service may send: letters,
// digits, "-" and "_", 1 to 128 of them (it goes into a request path).
bool IsUsableLoginCode(const std::string& code);

// The message of a failed scan or WeChat login request.
QString QrLoginErrorText(request::ReqErrCode code);

class ScanLoginPage : public QrLoginPageBase {
  Q_OBJECT

 public:
  enum class State { kIdle, kLoading, kWaiting, kScanned, kExpired, kRejected, kLoggingIn, kLoggedIn, kFailed };

  static constexpr int kDefaultPollIntervalMs = 2000;
  static constexpr int kQrScale = 6;

  explicit ScanLoginPage(QWidget* parent = nullptr);
  ~ScanLoginPage() override;

  State GetState() const { return state_; }
  // The code id the QR code shows now; empty before one came.
  const std::string& CodeId() const { return code_id_; }
  void Stop() override;

 signals:
  // The token is stored; the dialog finishes the login.
  void LoggedIn();

 private:
  void RequestQr() override;
  void Poll() override;
  void OnCode(uint64_t generation, request::ReqErrCode code, const std::string& id);
  void OnStatus(uint64_t generation, request::ReqErrCode code, int status);
  void OnToken(uint64_t generation, request::ReqErrCode code);
  void SetState(State state, const QString& text);

  State state_ = State::kIdle;
  std::string code_id_;
};
