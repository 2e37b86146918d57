#include "interrupt_dialog/login_dialog/wechat_login_page.h"

#include <QCoreApplication>
#include <QImage>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "component/button/border_push_button.h"
#include "component/button/color_series.h"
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

WechatLoginPage::WechatLoginPage(QWidget* parent) : LoginPageBase(tr("Log in with WeChat"), parent) {
  setObjectName(QStringLiteral("WechatLoginPage"));
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("wechat_content"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(10);

  qr_ = new QLabel(content);
  qr_->setObjectName(QStringLiteral("wechat_qr_image"));
  qr_->setAccessibleName(tr("WeChat QR code"));
  qr_->setAlignment(Qt::AlignCenter);
  qr_->setTextFormat(Qt::PlainText);
  qr_->setMinimumSize(kWechatQrSide, kWechatQrSide);
  column->addWidget(qr_, 0, Qt::AlignHCenter);

  status_ = new QLabel(content);
  status_->setObjectName(QStringLiteral("wechat_status"));
  status_->setAccessibleName(tr("WeChat login status"));
  status_->setTextFormat(Qt::PlainText);
  status_->setAlignment(Qt::AlignHCenter);
  status_->setWordWrap(true);
  column->addWidget(status_);

  message_ = new QLabel(content);
  message_->setObjectName(QStringLiteral("wechat_message"));
  message_->setAccessibleName(tr("WeChat login message"));
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignHCenter);
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #EF0F6B;"));
  message_->hide();
  column->addWidget(message_);

  auto* refresh = new BorderPushButton(content);
  refresh->SetColor(kBlueSeries);
  refresh->SetSize(QSize(120, 32), QSize(200, 32));
  refresh->SetPadding(12);
  QFont font = refresh->font();
  font.setPixelSize(14);
  refresh->SetText(tr("Refresh"), font, QColor(QStringLiteral("#2B8CFF")));
  refresh->setObjectName(QStringLiteral("wechat_refresh"));
  refresh->setAccessibleName(tr("Refresh WeChat QR code"));
  refresh->setFocusPolicy(Qt::StrongFocus);
  refresh->hide();
  refresh_ = refresh;
  column->addWidget(refresh_, 0, Qt::AlignHCenter);

  Body()->addWidget(content);
  Body()->addStretch(1);
  setFocusProxy(refresh_);

  poll_timer_.setSingleShot(true);
  poll_timer_.setInterval(kDefaultPollIntervalMs);
  connect(&poll_timer_, &QTimer::timeout, this, &WechatLoginPage::Poll);
  connect(refresh_, &QPushButton::clicked, this, [this] {
    if (!running_) return;
    ++generation_;
    request_.reset();
    RequestQr();
  });
}

WechatLoginPage::~WechatLoginPage() { Stop(); }

void WechatLoginPage::showEvent(QShowEvent* event) {
  LoginPageBase::showEvent(event);
  Start();
}

void WechatLoginPage::hideEvent(QHideEvent* event) {
  LoginPageBase::hideEvent(event);
  // A minimised window keeps its login going.
  if (!event->spontaneous()) Stop();
}

void WechatLoginPage::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && refresh_->isVisible() &&
      refresh_->isEnabled()) {
    refresh_->click();
    return;
  }
  LoginPageBase::keyPressEvent(event);
}

request::LoginRequest* WechatLoginPage::PageRequest() {
  if (!request_) {
    const auto context = GetRequestContext();
    if (!context) return nullptr;
    request_ = std::make_unique<request::LoginRequest>(context);
  }
  return request_.get();
}

void WechatLoginPage::Start() {
  if (running_) return;
  running_ = true;
  ++generation_;
  RequestQr();
}

void WechatLoginPage::Stop() {
  const bool had_requests = request_ != nullptr;
  running_ = false;
  ++generation_;
  poll_timer_.stop();
  // Its destructor cancels: replies still under way are dropped.
  request_.reset();
  if (had_requests) KVLOGI(utils::kLogTag, "wechat login stopped");
  if (state_ != State::kLoggedIn && state_ != State::kNeedBind) state_ = State::kIdle;
}

bool WechatLoginPage::Current(uint64_t generation, const char* what) const {
  if (running_ && generation == generation_) return true;
  KVLOGI(utils::kLogTag, "wechat login: late {} reply ignored", what);
  return false;
}

void WechatLoginPage::SetState(State state, const QString& text) {
  state_ = state;
  status_->setText(text);
  // A screen reader reads the state itself.
  status_->setAccessibleName(text);
  message_->clear();
  message_->hide();
  const bool final_state = state == State::kExpired || state == State::kCancelled || state == State::kFailed;
  refresh_->setVisible(final_state);
  if (final_state && isVisible()) refresh_->setFocus();
}

void WechatLoginPage::ShowError(const QString& text) {
  message_->setText(text);
  message_->setAccessibleName(text);
  message_->show();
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
