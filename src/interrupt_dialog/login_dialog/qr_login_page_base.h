// What the scan and WeChat login pages share: the QR picture, the status and
// message lines and the refresh button, a poll timer, and the round of
// requests the page runs while it is shown.
#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "interrupt_dialog/login_dialog/login_pages.h"

namespace request {
class LoginRequest;
}

class QLabel;
class QPushButton;

class QrLoginPageBase : public LoginPageBase {
  Q_OBJECT

 public:
  // The page's own names and translated texts.
  struct Texts {
    QString title;
    QString qr_name;
    QString status_name;
    QString message_name;
    QString refresh;
    QString refresh_name;
  };

  // Object names start with prefix ("scan" gives scan_qr_image ...); log
  // lines with log_name.
  QrLoginPageBase(const Texts& texts, const QString& prefix, const char* log_name, int qr_side, int poll_interval_ms,
                  QWidget* parent);
  ~QrLoginPageBase() override;

  void SetPollInterval(int ms) { poll_timer_.setInterval(ms); }
  // Cancels every request of the page and stops polling.
  virtual void Stop() = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Return refreshes a code that came to its end.
  QPushButton* ReturnButton() const override { return refresh_; }

  // A new round: a fresh QR code, then its polls.
  virtual void RequestQr() = 0;
  virtual void Poll() = 0;

  // False, with a log line, for a reply of an earlier or stopped round.
  bool Current(uint64_t generation, const char* what) const;
  // The status line; a final state offers the refresh button.
  void ShowStatus(const QString& text, bool final_state);
  void ShowError(const QString& text);
  request::LoginRequest* PageRequest();
  // Ends the round: later replies are dropped. True when requests were made.
  bool StopRequests();

  QLabel* qr_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QTimer poll_timer_;
  uint64_t generation_ = 0;
  bool running_ = false;

 private:
  void Start();

  const char* log_name_;
  std::unique_ptr<request::LoginRequest> request_;
};
