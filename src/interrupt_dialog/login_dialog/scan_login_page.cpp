#include "interrupt_dialog/login_dialog/scan_login_page.h"

#include <qrencode.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "request/login/login_request.h"
#include "utils/log_tag.h"

namespace {

constexpr int kQrQuietZone = 4;
constexpr size_t kMaxLoginCodeLength = 128;

}  // namespace

QImage MakeQrImage(const std::string& text, int scale) {
  if (text.empty() || scale <= 0) return QImage();
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  if (!code) return QImage();
  const int modules = code->width;
  const int side = (modules + 2 * kQrQuietZone) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      // Bit 0 of each module byte: dark.
      if (code->data[y * modules + x] & 1) {
        painter.fillRect((x + kQrQuietZone) * scale, (y + kQrQuietZone) * scale, scale, scale, Qt::black);
      }
    }
  }
  painter.end();
  QRcode_free(code);
  return image;
}

bool IsUsableLoginCode(const std::string& code) {
  if (code.empty() || code.size() > kMaxLoginCodeLength) return false;
  for (const char c : code) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

QString QrLoginErrorText(request::ReqErrCode code) {
  switch (static_cast<int>(code)) {
    case request::kDnsResolveFailed:
    case request::kNetworkError:
    case request::kProxyError:
    case request::kTransferError:
    case 2:
      return QCoreApplication::translate("ScanLoginPage", "Network error, check your connection and try again");
    case request::kJsonError:
      return QCoreApplication::translate("ScanLoginPage", "The login service sent an answer that cannot be read");
    case request::kClientError:
      return QCoreApplication::translate("ScanLoginPage", "The login service refused the request");
    case request::kServerError:
      return QCoreApplication::translate("ScanLoginPage", "The login service is not available, try again later");
    case request::kUnauthorized:
      return QCoreApplication::translate("ScanLoginPage", "The login was not authorised, try again");
    case request::kRequestTooFrequent:
      return QCoreApplication::translate("ScanLoginPage", "Requests too frequent, try again later");
    case request::kSessionRequestFailed:
      return QCoreApplication::translate("ScanLoginPage", "No login session could be started, try again");
    default:
      return QCoreApplication::translate("ScanLoginPage", "Login failed, try again");
  }
}

ScanLoginPage::ScanLoginPage(QWidget* parent)
    : QrLoginPageBase({tr("Scan to log in"), tr("Login QR code"), tr("Scan login status"), tr("Scan login message"), tr("Refresh"),
                       tr("Refresh QR code")},
                      QStringLiteral("scan"), "scan login", 200, kDefaultPollIntervalMs, parent) {
  setObjectName(QStringLiteral("ScanLoginPage"));
}

ScanLoginPage::~ScanLoginPage() { ScanLoginPage::Stop(); }

void ScanLoginPage::Stop() {
  if (StopRequests()) KVLOGI(utils::kLogTag, "scan login stopped");
  if (state_ == State::kLoggingIn) {
    // The authorised poll left its incomplete token in the session; the
    // refresh that completes it was dropped.
    KVLOGI(utils::kLogTag, "scan login: left before the token was stored, session token dropped");
    DataCenter::GetLinkSessionData()->SetToken(nullptr);
  }
  if (state_ != State::kLoggedIn) state_ = State::kIdle;
}

void ScanLoginPage::SetState(State state, const QString& text) {
  state_ = state;
  ShowStatus(text, state == State::kExpired || state == State::kRejected || state == State::kFailed);
}

void ScanLoginPage::RequestQr() {
  poll_timer_.stop();
  qr_->clear();
  SetState(State::kLoading, tr("Getting the QR code..."));
  request::LoginRequest* request = PageRequest();
  if (!request) {
    SetState(State::kFailed, tr("The QR code could not be shown"));
    ShowError(QrLoginErrorText(request::kNetworkError));
    return;
  }
  const uint64_t generation = generation_;
  QPointer<ScanLoginPage> self(this);
  auto on_code = [self, generation](request::ReqErrCode code, const std::string& id) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, generation, code, id] {
          if (self) self->OnCode(generation, code, id);
        },
        Qt::QueuedConnection);
  };
  // A held code is refreshed; the first one is created.
  const bool sent = code_id_.empty() ? request->RequestLinkQRCode(on_code)
                                     : request->RefreshLinkQRCode(code_id_, on_code);
  if (!sent) {
    SetState(State::kFailed, tr("The QR code could not be shown"));
    ShowError(QrLoginErrorText(request::kNetworkError));
  }
}

void ScanLoginPage::OnCode(uint64_t generation, request::ReqErrCode code, const std::string& id) {
  if (!Current(generation, "code")) return;
  if (code != request::kSuccess) {
    KVLOGW(utils::kLogTag, "scan login: no code, ec: {}", static_cast<int>(code));
    SetState(State::kFailed, tr("The QR code could not be shown"));
    ShowError(QrLoginErrorText(code));
    return;
  }
  if (!IsUsableLoginCode(id)) {
    KVLOGW(utils::kLogTag, "scan login: unusable code id of {} bytes", id.size());
    SetState(State::kFailed, tr("The QR code could not be shown"));
    ShowError(tr("The login service sent an unusable QR code"));
    return;
  }
  const QImage image = MakeQrImage(id, kQrScale);
  if (image.isNull()) {
    SetState(State::kFailed, tr("The QR code could not be shown"));
    return;
  }
  code_id_ = id;
  qr_->setPixmap(QPixmap::fromImage(image));
  SetState(State::kWaiting, tr("Scan the QR code with the mobile app to log in"));
  poll_timer_.start();
}

void ScanLoginPage::Poll() {
  if (!running_ || code_id_.empty()) return;
  request::LoginRequest* request = PageRequest();
  if (!request) return;
  const uint64_t generation = generation_;
  QPointer<ScanLoginPage> self(this);
  const bool sent = request->GetLinkLoginStatus(
      code_id_, [self, generation](request::ReqErrCode code, const request::LoginRequest::LinkLoginStatus& status) {
        const int value = static_cast<int>(status);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, code, value] {
              if (self) self->OnStatus(generation, code, value);
            },
            Qt::QueuedConnection);
      });
  if (!sent) {
    ShowError(QrLoginErrorText(request::kNetworkError));
    poll_timer_.start();
  }
}

void ScanLoginPage::OnStatus(uint64_t generation, request::ReqErrCode code, int status) {
  if (!Current(generation, "status")) return;
  if (code != request::kSuccess) {
    // A failed poll does not end the login: the next one may pass.
    KVLOGW(utils::kLogTag, "scan login: poll failed, ec: {}", static_cast<int>(code));
    ShowError(QrLoginErrorText(code));
    poll_timer_.start();
    return;
  }
  switch (status) {
    case request::LoginRequest::kWaitingScanning:
      SetState(State::kWaiting, tr("Scan the QR code with the mobile app to log in"));
      break;
    case request::LoginRequest::kScanned:
      SetState(State::kScanned, tr("Scanned. Confirm the login on your phone."));
      break;
    case request::LoginRequest::kExpired:
      SetState(State::kExpired, tr("The QR code has expired. Refresh it to try again."));
      return;
    case request::LoginRequest::kAuthRejected:
      SetState(State::kRejected, tr("The login was rejected on the phone"));
      return;
    case request::LoginRequest::kAuthorized: {
      SetState(State::kLoggingIn, tr("Logging in..."));
      QPointer<ScanLoginPage> self(this);
      const bool sent = PageRequest()->RefreshToken([self, generation](request::ReqErrCode token_code) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, token_code] {
              if (self) self->OnToken(generation, token_code);
            },
            Qt::QueuedConnection);
      });
      if (!sent) OnToken(generation, request::kJsonError);
      return;
    }
    default:
      break;  // unknown: keep polling
  }
  poll_timer_.start();
}

void ScanLoginPage::OnToken(uint64_t generation, request::ReqErrCode code) {
  if (!Current(generation, "token")) return;
  if (code != request::kSuccess) {
    KVLOGW(utils::kLogTag, "scan login: token refresh failed, ec: {}", static_cast<int>(code));
    code_id_.clear();
    SetState(State::kFailed, tr("Login failed, refresh the QR code to try again"));
    ShowError(QrLoginErrorText(code));
    return;
  }
  KVLOGI(utils::kLogTag, "scan login: logged in");
  code_id_.clear();
  SetState(State::kLoggedIn, tr("Logged in"));
  emit LoggedIn();
}
