#include "interrupt_dialog/login_dialog/qr_login_page_base.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "component/button/border_push_button.h"
#include "component/button/color_series.h"
#include "kvlog/log_fmt.h"
#include "request/login/login_request.h"
#include "utils/log_tag.h"

QrLoginPageBase::QrLoginPageBase(const Texts& texts, const QString& prefix, const char* log_name, int qr_side,
                                 int poll_interval_ms, QWidget* parent)
    : LoginPageBase(texts.title, parent), log_name_(log_name) {
  auto* content = new QWidget(this);
  content->setObjectName(prefix + QStringLiteral("_content"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(10);

  qr_ = new QLabel(content);
  qr_->setObjectName(prefix + QStringLiteral("_qr_image"));
  qr_->setAccessibleName(texts.qr_name);
  qr_->setAlignment(Qt::AlignCenter);
  qr_->setTextFormat(Qt::PlainText);
  qr_->setMinimumSize(qr_side, qr_side);
  column->addWidget(qr_, 0, Qt::AlignHCenter);

  status_ = new QLabel(content);
  status_->setObjectName(prefix + QStringLiteral("_status"));
  status_->setAccessibleName(texts.status_name);
  status_->setTextFormat(Qt::PlainText);
  status_->setAlignment(Qt::AlignHCenter);
  status_->setWordWrap(true);
  column->addWidget(status_);

  message_ = new QLabel(content);
  message_->setObjectName(prefix + QStringLiteral("_message"));
  message_->setAccessibleName(texts.message_name);
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignHCenter);
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #EF0F6B;"));
  KeepMessageSpace(message_);
  message_->hide();
  column->addWidget(message_);

  auto* refresh = new BorderPushButton(content);
  refresh->SetColor(kBlueSeries);
  refresh->SetSize(QSize(120, 32), QSize(200, 32));
  refresh->SetPadding(12);
  QFont font = refresh->font();
  font.setPixelSize(14);
  refresh->SetText(texts.refresh, font, QColor(QStringLiteral("#2B8CFF")));
  refresh->setObjectName(prefix + QStringLiteral("_refresh"));
  refresh->setAccessibleName(texts.refresh_name);
  refresh->setFocusPolicy(Qt::StrongFocus);
  // Focused, its border thickens.
  refresh->setStyleSheet(refresh->styleSheet() + QStringLiteral("QPushButton:focus { border: 2px solid #2B8CFF; }"));
  refresh->hide();
  refresh_ = refresh;
  column->addWidget(refresh_, 0, Qt::AlignHCenter);

  Body()->addWidget(content);
  Body()->addStretch(1);
  setFocusProxy(refresh_);

  poll_timer_.setSingleShot(true);
  poll_timer_.setInterval(poll_interval_ms);
  connect(&poll_timer_, &QTimer::timeout, this, [this] { Poll(); });
  connect(refresh_, &QPushButton::clicked, this, [this] {
    if (!running_) return;
    ++generation_;
    request_.reset();
    RequestQr();
  });
}

QrLoginPageBase::~QrLoginPageBase() = default;

void QrLoginPageBase::showEvent(QShowEvent* event) {
  LoginPageBase::showEvent(event);
  // A window that is closing may show the page for a moment on its way out
  // (its pages change while it hides): no round then.
  if (window()->isVisible()) Start();
}

void QrLoginPageBase::hideEvent(QHideEvent* event) {
  LoginPageBase::hideEvent(event);
  // A minimised window keeps its login going.
  if (!event->spontaneous()) Stop();
}

request::LoginRequest* QrLoginPageBase::PageRequest() {
  if (!request_) {
    const auto context = GetRequestContext();
    if (!context) return nullptr;
    request_ = std::make_unique<request::LoginRequest>(context);
  }
  return request_.get();
}

void QrLoginPageBase::Start() {
  if (running_) return;
  running_ = true;
  ++generation_;
  RequestQr();
}

bool QrLoginPageBase::StopRequests() {
  const bool had_requests = request_ != nullptr;
  running_ = false;
  ++generation_;
  poll_timer_.stop();
  // Its destructor cancels: replies still under way are dropped.
  request_.reset();
  return had_requests;
}

bool QrLoginPageBase::Current(uint64_t generation, const char* what) const {
  if (running_ && generation == generation_) return true;
  KVLOGI(utils::kLogTag, "{}: late {} reply ignored", log_name_, what);
  return false;
}

void QrLoginPageBase::ShowStatus(const QString& text, bool final_state) {
  status_->setText(text);
  // A screen reader reads the state itself.
  status_->setAccessibleName(text);
  message_->clear();
  message_->hide();
  refresh_->setVisible(final_state);
  if (final_state && isVisible()) refresh_->setFocus();
}

void QrLoginPageBase::ShowError(const QString& text) {
  message_->setText(text);
  message_->setAccessibleName(text);
  message_->show();
}
