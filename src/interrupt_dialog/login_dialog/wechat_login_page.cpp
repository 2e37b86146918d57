#include "interrupt_dialog/login_dialog/wechat_login_page.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "interrupt_dialog/login_dialog/scan_login_page.h"
#include "kvlog/log_fmt.h"
#include "request/login/login_request.h"
#include "utils/log_tag.h"

namespace {

constexpr int kWechatQrSide = 200;
// A picture larger than this is not shown.
constexpr size_t kMaxWechatPictureBytes = 4 * 1024 * 1024;

using WxStatus = request::LoginRequest::WechatLoginStatus;

}  // namespace

WechatLoginPage::WechatLoginPage(QWidget* parent)
    : QrLoginPageBase({tr("Log in with WeChat"), tr("WeChat QR code"), tr("WeChat login status"), tr("WeChat login message"), tr("Refresh"),
                       tr("Refresh WeChat QR code")},
                      QStringLiteral("wechat"), "wechat login", kWechatQrSide, kDefaultPollIntervalMs, parent) {
  setObjectName(QStringLiteral("WechatLoginPage"));
}

WechatLoginPage::~WechatLoginPage() { WechatLoginPage::Stop(); }

void WechatLoginPage::Stop() {
  if (StopRequests()) KVLOGI(utils::kLogTag, "wechat login stopped");
  if (state_ != State::kLoggedIn && state_ != State::kNeedBind) state_ = State::kIdle;
}

void WechatLoginPage::SetState(State state, const QString& text) {
  state_ = state;
  ShowStatus(text, state == State::kExpired || state == State::kCancelled || state == State::kFailed);
}

void WechatLoginPage::RequestQr() {
  poll_timer_.stop();
  qr_->clear();
  qr_id_.clear();
  SetState(State::kLoading, tr("Getting the QR code..."));
  request::LoginRequest* request = PageRequest();
  if (!request) {
    SetState(State::kFailed, tr("The WeChat QR code could not be shown"));
    ShowError(QrLoginErrorText(request::kNetworkError));
    return;
  }
  const uint64_t generation = generation_;
  QPointer<WechatLoginPage> self(this);
  request->RequestWechatQRCode(
      [self, generation](request::ReqErrCode code, const std::string& picture, const std::string& qr_id) {
        // The picture is not kept when it cannot be one.
        const std::string bytes = picture.size() <= kMaxWechatPictureBytes ? picture : std::string();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, code, bytes, qr_id] {
              if (self) self->OnQr(generation, code, bytes, qr_id);
            },
            Qt::QueuedConnection);
      });
}

void WechatLoginPage::OnQr(uint64_t generation, request::ReqErrCode code, const std::string& picture,
                           const std::string& qr_id) {
  if (!Current(generation, "qr")) return;
  if (code != request::kSuccess) {
    KVLOGW(utils::kLogTag, "wechat login: no QR, ec: {}", static_cast<int>(code));
    SetState(State::kFailed, tr("The WeChat QR code could not be shown"));
    ShowError(QrLoginErrorText(code));
    return;
  }
  QImage image;
  if (!picture.empty()) {
    image.loadFromData(reinterpret_cast<const uchar*>(picture.data()), static_cast<int>(picture.size()));
  }
  if (image.isNull() || qr_id.empty()) {
    KVLOGW(utils::kLogTag, "wechat login: QR picture of {} bytes not shown", picture.size());
    SetState(State::kFailed, tr("The WeChat QR code could not be shown"));
    ShowError(tr("WeChat sent a QR code that is not a picture"));
    return;
  }
  qr_id_ = qr_id;
  qr_->setPixmap(QPixmap::fromImage(image.scaled(kWechatQrSide, kWechatQrSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  SetState(State::kWaiting, tr("Scan the QR code with WeChat to log in"));
  Poll();
}

void WechatLoginPage::Poll() {
  if (!running_ || qr_id_.empty()) return;
  request::LoginRequest* request = PageRequest();
  if (!request) return;
  const uint64_t generation = generation_;
  QPointer<WechatLoginPage> self(this);
  request->GetWechatLoginStatus(
      qr_id_, [self, generation](request::ReqErrCode code, WxStatus status, const std::string& auth_code) {
        const int value = static_cast<int>(status);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, code, value, auth_code] {
              if (self) self->OnStatus(generation, code, value, auth_code);
            },
            Qt::QueuedConnection);
      });
}

void WechatLoginPage::OnStatus(uint64_t generation, request::ReqErrCode code, int status,
                               const std::string& auth_code) {
  if (!Current(generation, "status")) return;
  if (code != request::kSuccess) {
    KVLOGW(utils::kLogTag, "wechat login: poll failed, ec: {}", static_cast<int>(code));
    ShowError(QrLoginErrorText(code));
    poll_timer_.start();
    return;
  }
  switch (static_cast<WxStatus>(status)) {
    case WxStatus::kWaiting:
      SetState(State::kWaiting, tr("Scan the QR code with WeChat to log in"));
      break;
    case WxStatus::kScanned:
      SetState(State::kScanned, tr("Scanned. Confirm the login in WeChat."));
      break;
    case WxStatus::kExpired:
      SetState(State::kExpired, tr("The QR code has expired. Refresh it to try again."));
      return;
    case WxStatus::kCancelled:
      SetState(State::kCancelled, tr("The login was cancelled in WeChat"));
      return;
    case WxStatus::kConfirmed: {
      // The code goes into the token request's address.
      if (!IsUsableLoginCode(auth_code)) {
        KVLOGW(utils::kLogTag, "wechat login: unusable authorisation code of {} bytes", auth_code.size());
        SetState(State::kFailed, tr("Login failed, refresh the QR code to try again"));
        ShowError(QrLoginErrorText(request::kJsonError));
        return;
      }
      SetState(State::kLoggingIn, tr("Logging in..."));
      QPointer<WechatLoginPage> self(this);
      const bool sent = PageRequest()->RequestWechatToken(auth_code, [self, generation](request::ReqErrCode token_code) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, token_code] {
              if (self) self->OnToken(generation, token_code);
            },
            Qt::QueuedConnection);
      });
      if (!sent) OnToken(generation, request::kSessionRequestFailed);
      return;
    }
    default:
      break;  // unknown: keep polling
  }
  poll_timer_.start();
}

void WechatLoginPage::OnToken(uint64_t generation, request::ReqErrCode code) {
  if (!Current(generation, "token")) return;
  if (code == request::kNeedBindMobile) {
    KVLOGI(utils::kLogTag, "wechat login: a mobile number is to be bound");
    SetState(State::kNeedBind, tr("Bind your mobile number to finish the login"));
    emit BindMobileRequested();
    return;
  }
  if (code != request::kSuccess) {
    KVLOGW(utils::kLogTag, "wechat login: token failed, ec: {}", static_cast<int>(code));
    SetState(State::kFailed, tr("Login failed, refresh the QR code to try again"));
    ShowError(QrLoginErrorText(code));
    return;
  }
  KVLOGI(utils::kLogTag, "wechat login: logged in");
  SetState(State::kLoggedIn, tr("Logged in"));
  emit LoggedIn();
}
