// The scan login page: a QR code made here from the account service's code
// id, its status polled on a timer while the page is shown, and the token
// refreshed once the phone authorised the login. Leaving the page cancels
// its requests; a reply that comes later is only logged.
#pragma once

#include <QImage>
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

// The QR code of the text, black modules on white with a four-module quiet
// zone, each module scale pixels; a null image when it cannot be encoded.
QImage MakeQrImage(const std::string& text, int scale);

// A code id or authorisation code the account service may send: letters,
// digits, "-" and "_", 1 to 128 of them (it goes into a request path).
bool IsUsableLoginCode(const std::string& code);

// The message of a failed scan or WeChat login request.
QString QrLoginErrorText(request::ReqErrCode code);

class ScanLoginPage : public LoginPageBase {
  Q_OBJECT

 public:
  enum class State { kIdle, kLoading, kWaiting, kScanned, kExpired, kRejected, kLoggingIn, kLoggedIn, kFailed };

  static constexpr int kDefaultPollIntervalMs = 2000;
  static constexpr int kQrScale = 6;

  explicit ScanLoginPage(QWidget* parent = nullptr);
  ~ScanLoginPage() override;

  void SetPollInterval(int ms) { poll_timer_.setInterval(ms); }
  State GetState() const { return state_; }
  // The code id the QR code shows now; empty before one came.
  const std::string& CodeId() const { return code_id_; }
  // Cancels every request of the page and stops polling.
  void Stop();

 signals:
  // The token is stored; the dialog finishes the login.
  void LoggedIn();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Start();
  void RequestCode();
  void Poll();
  void OnCode(uint64_t generation, request::ReqErrCode code, const std::string& id);
  void OnStatus(uint64_t generation, request::ReqErrCode code, int status);
  void OnToken(uint64_t generation, request::ReqErrCode code);
  // False, with a log line, for a reply of an earlier or stopped round.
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
  std::string code_id_;
  uint64_t generation_ = 0;
  bool running_ = false;
  std::unique_ptr<request::LoginRequest> request_;
};
