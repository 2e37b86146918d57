#include "interrupt_dialog/login_dialog/login_pages.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>

#include "component/button/color_series.h"
#include "component/button/custom_push_button.h"
#include "component/check_box/no_style_check_box.h"
#include "component/close_bar.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "data_center/link_session_data.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "kvlog/log_fmt.h"
#include "request/image/image_request.h"
#include "request/login/login_request.h"
#include "request/request_host.h"
#include "utils/log_tag.h"

namespace {

constexpr int kPageWidth = 360;
constexpr int kFieldHeight = 40;
constexpr int kLogoSize = 32;
constexpr int kMaxNumberLength = 20;
constexpr int kMaxCodeLength = 12;
constexpr char kAgreementLink[] = "agreement";
constexpr char kPrivacyLink[] = "privacy";

std::atomic<int> tick_interval_ms{1000};

// No colour in the sheet: a sheet's colour would give the hint the typed
// text's colour too. Both come from the palette.
const QString kFieldStyle = QStringLiteral(
    "QLineEdit { border: 1px solid rgba(0, 0, 0, 0.12); border-radius: 8px; padding: 0 12px; font-size: 14px;"
    " background: white; }"
    "QLineEdit:focus { border-color: #2B8CFF; }");

// The hint's grey, the connect code field's.
const QColor kHintColour(0, 0, 0, 0x4D);
const QColor kTypedColour(0, 0, 0, 230);

QLineEdit* MakeField(QWidget* parent, const char* name, const QString& hint, int max_length) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setPlaceholderText(hint);
  field->setAccessibleName(hint);
  field->setMaxLength(max_length);
  field->setFixedHeight(kFieldHeight);
  QPalette palette = field->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Text, kTypedColour);
    palette.setColor(group, QPalette::PlaceholderText, kHintColour);
  }
  field->setPalette(palette);
  field->setStyleSheet(kFieldStyle);
  field->setAttribute(Qt::WA_MacShowFocusRect, false);
  return field;
}

CustomPushButton* MakeMainButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new CustomPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(text);
  button->SetSize(QSize(kPageWidth - 48, kFieldHeight), QSize(kPageWidth - 48, kFieldHeight));
  QFont font;
  font.setPixelSize(14);
  button->SetText(text, font, Qt::white);
  button->SetColor(kBlueSeries);
  button->SetRoundRadius(true);
  button->UpdateStyle();
  // Focused, a darker ring. Return reaches it through its page, which
  // presses it only without Shift or Ctrl.
  button->setStyleSheet(button->styleSheet() + QStringLiteral("QPushButton:focus { border: 2px solid #0F5FC2; }"));
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

// Blanks and dashes typed or pasted between the digits.
QString WithoutSeparators(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c.isSpace() || c == QLatin1Char('-')) continue;
    out.append(c);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

LoginPageBase::LoginPageBase(const QString& title, QWidget* parent)
    : QWidget(parent), generation_(std::make_shared<int>(0)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 0, 24, 24);
  layout->setSpacing(12);
  close_bar_ = new CloseBar(this);
  close_bar_->setObjectName(QStringLiteral("page_close_bar"));
  for (QPushButton* button : close_bar_->findChildren<QPushButton*>()) button->setAccessibleName(tr("Close"));
  close_bar_->SetMargin(0, 0, 0, 0);
  layout->addWidget(close_bar_);
  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("page_title"));
  title_->setAccessibleName(title);
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignHCenter);
  // A title longer than the page's width goes on to a second line.
  title_->setWordWrap(true);
  QFont font = title_->font();
  font.setPixelSize(18);
  font.setBold(true);
  title_->setFont(font);
  title_->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 0.9);"));
  layout->addWidget(title_);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 8, 0, 0);
  body_->setSpacing(12);
  layout->addLayout(body_, 1);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("page_message"));
  // Texts from the account service's answers never render as markup.
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignHCenter);
  QFont message_font = message_->font();
  message_font.setPixelSize(12);
  message_->setFont(message_font);
  message_->setStyleSheet(QStringLiteral("color: #EF0F6B;"));
  KeepMessageSpace(message_);
  message_->hide();
  layout->addWidget(message_);
  setFixedWidth(kPageWidth);
  setMinimumHeight(420);
  connect(close_bar_, &CloseBar::CloseClicked, this, &LoginPageBase::CloseClicked);
}

void LoginPageBase::KeepMessageSpace(QLabel* message) {
  // Two lines as the label lays them out.
  const QString text = message->text();
  message->setText(QStringLiteral("X\nX"));
  message->setMinimumHeight(message->heightForWidth(kPageWidth));
  message->setText(text);
  QSizePolicy policy = message->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  message->setSizePolicy(policy);
}

void LoginPageBase::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    QPushButton* button = ReturnButton();
    if (button && button->isVisible() && button->isEnabled()) {
      button->click();
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

LoginPageBase::~LoginPageBase() {
  if (request_) request_->Cancel();
}

void LoginPageBase::SetRequestContext(std::shared_ptr<request::RequestContext> context) {
  CancelRequests();
  context_ = std::move(context);
  request_ = context_ ? std::make_unique<request::LoginRequest>(context_) : nullptr;
}

QString LoginPageBase::Title() const { return title_->text(); }

QString LoginPageBase::Message() const { return message_->isHidden() ? QString() : message_->text(); }

void LoginPageBase::CancelRequests() {
  generation_ = std::make_shared<int>(0);
  if (request_) {
    // A cancelled object stays cancelled: later requests go on a new one.
    request_->Cancel();
    request_ = std::make_unique<request::LoginRequest>(context_);
  }
  OnRequestsCancelled();
}

void LoginPageBase::ShowMessage(const QString& text) {
  message_->setText(text);
  message_->setAccessibleName(text);
  message_->setVisible(!text.isEmpty());
}

void LoginPageBase::ShowError(request::ReqErrCode code) { ShowMessage(ErrorText(code)); }

void LoginPageBase::SetCloseBarVisible(bool visible) { close_bar_->setVisible(visible); }

void LoginPageBase::AskForCode(MobileCodeFields* fields, const QString& number, bool bind) {
  if (!Request()) {
    ShowError(request::kUnknown);
    return;
  }
  ShowMessage(QString());
  fields->SetAsking(true);
  auto post = MainThread();
  QPointer<LoginPageBase> self(this);
  const bool sent = Request()->RequestMobilephoneCaptcha(
      number.toStdString(),
      [post, self, fields](request::ReqErrCode code) {
        post([self, fields, code] {
          // The fields go with their page.
          if (!self) return;
          fields->SetAsking(false);
          if (code == request::kSuccess) {
            fields->StartCountdown();
            fields->CodeField()->setFocus(Qt::OtherFocusReason);
          } else {
            self->ShowError(code);
          }
        });
      },
      bind);
  if (!sent) {
    fields->SetAsking(false);
    ShowError(request::kUnknown);
  }
}

std::function<void(std::function<void()>)> LoginPageBase::MainThread() {
  QPointer<LoginPageBase> self(this);
  std::weak_ptr<int> generation = generation_;
  return [self, generation](std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [self, generation, work] {
          if (!self || generation.expired()) {
            KVLOGI(utils::kLogTag, "login page reply after the page was left, dropped");
            return;
          }
          work();
        },
        Qt::QueuedConnection);
  };
}

void LoginPageBase::hideEvent(QHideEvent* event) {
  // Leaving the page (or closing the dialog) ends what it asked for.
  if (!event->spontaneous()) CancelRequests();
  QWidget::hideEvent(event);
}

QString LoginPageBase::ErrorText(request::ReqErrCode code) {
  switch (static_cast<int>(code)) {
    case request::kSuccess:
      return QString();
    case request::kDnsResolveFailed:
    case 2:
    case request::kNetworkError:
    case request::kProxyError:
    case request::kTransferError:
      return tr("Network error. Check the connection and try again.");
    case request::kJsonError:
      return tr("The server's answer could not be read. Try again later.");
    case request::kClientError:
      return tr("The mobile number or the verification code is wrong or has expired");
    case request::kServerError:
      return tr("The server is busy. Try again later.");
    case request::kUnauthorized:
      return tr("Your login has expired. Log in again.");
    case request::kRequestTooFrequent:
      return tr("Requests too frequent, try again later");
    case request::kRedirection:
      return tr("The server moved. Try again later.");
    case request::kNeedBindMobile:
      return tr("Bind a mobile number to finish the login");
    case request::kNeedReGetToken:
      return tr("The binding could not be finished. Scan the WeChat code again.");
    case request::kTeamNotExist:
      return tr("Organization no longer exists");
    case request::kSessionRequestFailed:
      return tr("No login session could be started. Try again later.");
    default:
      break;
  }
  return tr("Login failed. Try again later.");
}

// ---------------------------------------------------------------------------

void MobileCodeFields::SetTickIntervalMs(int ms) { tick_interval_ms.store(ms > 0 ? ms : 1000); }

MobileCodeFields::MobileCodeFields(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mobile_code_fields"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  number_ = MakeField(this, "mobile_number", tr("Mobile number"), kMaxNumberLength);
  number_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  layout->addWidget(number_);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  code_ = MakeField(this, "sms_code", tr("Verification code"), kMaxCodeLength);
  code_->setInputMethodHints(Qt::ImhDigitsOnly);
  row->addWidget(code_, 1);
  get_code_ = new QPushButton(tr("Get code"), this);
  get_code_->setObjectName(QStringLiteral("get_code"));
  get_code_->setAccessibleName(tr("Get code"));
  get_code_->setFixedHeight(kFieldHeight);
  get_code_->setCursor(Qt::PointingHandCursor);
  // Return on it asks for the code, as Space does, rather than logging in.
  get_code_->installEventFilter(this);
  get_code_->setStyleSheet(QStringLiteral(
      "QPushButton { border: 1px solid #2B8CFF; border-radius: 8px; color: #2B8CFF; background: white;"
      " font-size: 13px; padding: 0 10px; }"
      "QPushButton:hover { background: rgba(43, 140, 255, 0.08); }"
      "QPushButton:focus { border-width: 2px; }"
      "QPushButton:disabled { border-color: rgba(0, 0, 0, 0.12); color: rgba(0, 0, 0, 0.25); }"));
  // As wide as its longest text (the focus ring's wider border included), so
  // the row keeps its layout through the countdown.
  get_code_->ensurePolished();
  int widest = 0;
  for (int seconds = 0; seconds <= kCountdownSeconds; ++seconds) {
    get_code_->setText(seconds == 0 ? tr("Get code") : tr("Resend in %1 s").arg(seconds));
    widest = std::max(widest, get_code_->sizeHint().width() + 2);
  }
  get_code_->setFixedWidth(widest);
  row->addWidget(get_code_);
  layout->addLayout(row);
  setTabOrder(number_, code_);
  setTabOrder(code_, get_code_);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("countdown"));
  connect(timer_, &QTimer::timeout, this, &MobileCodeFields::Tick);
  connect(number_, &QLineEdit::textChanged, this, [this] {
    UpdateCodeButton();
    emit Edited();
  });
  connect(code_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // A pasted code often carries blanks around or inside it.
    const QString cleaned = WithoutSeparators(text);
    if (cleaned != text) code_->setText(cleaned);
  });
  connect(code_, &QLineEdit::textChanged, this, &MobileCodeFields::Edited);
  connect(get_code_, &QPushButton::clicked, this, &MobileCodeFields::CodeRequested);
  UpdateCodeButton();
}

bool MobileCodeFields::eventFilter(QObject* watched, QEvent* event) {
  if (watched == get_code_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (get_code_->isEnabled()) get_code_->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString MobileCodeFields::Number() const {
  QString number = WithoutSeparators(number_->text());
  if (number.startsWith(QLatin1String("+86"))) number.remove(0, 3);
  static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
  return mobile.match(number).hasMatch() ? number : QString();
}

QString MobileCodeFields::Code() const {
  const QString code = WithoutSeparators(code_->text());
  static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
  return digits.match(code).hasMatch() ? code : QString();
}

bool MobileCodeFields::HasInput() const {
  return !number_->text().trimmed().isEmpty() && !code_->text().trimmed().isEmpty();
}

void MobileCodeFields::StartCountdown() {
  seconds_left_ = kCountdownSeconds;
  timer_->start(tick_interval_ms.load());
  UpdateCodeButton();
}

void MobileCodeFields::StopCountdown() {
  timer_->stop();
  seconds_left_ = 0;
  UpdateCodeButton();
}

void MobileCodeFields::SetAsking(bool asking) {
  asking_ = asking;
  UpdateCodeButton();
}

void MobileCodeFields::Tick() {
  if (--seconds_left_ <= 0) StopCountdown();
  UpdateCodeButton();
}

void MobileCodeFields::UpdateCodeButton() {
  const QString text = seconds_left_ > 0 ? tr("Resend in %1 s").arg(seconds_left_) : tr("Get code");
  get_code_->setText(text);
  get_code_->setAccessibleName(text);
  get_code_->setEnabled(seconds_left_ <= 0 && !asking_ && !number_->text().trimmed().isEmpty());
}

// ---------------------------------------------------------------------------

LoginPage::LoginPage(QWidget* parent) : LoginPageBase(tr("Log in with mobile number"), parent) {
  setObjectName(QStringLiteral("mobile_login_page"));
  fields_ = new MobileCodeFields(this);
  const QString last = Setting::GetInstance()->GetValueInternal<QString>(Setting::kLinkLastPhoneNumber);
  fields_->NumberField()->setText(last);
  Body()->addWidget(fields_);

  agreement_ = new NoStyleCheckBox(this);
  agreement_->setObjectName(QStringLiteral("agreement_check"));
  agreement_->SetText(tr("I have read and agree to the %1 and the %2")
                          .arg(QStringLiteral("<a href=\"%1\" style=\"color:#2B8CFF;text-decoration:none\">%2</a>")
                                   .arg(QLatin1String(kAgreementLink), tr("User agreement").toHtmlEscaped()),
                               QStringLiteral("<a href=\"%1\" style=\"color:#2B8CFF;text-decoration:none\">%2</a>")
                                   .arg(QLatin1String(kPrivacyLink), tr("Privacy policy").toHtmlEscaped())));
  agreement_->setAccessibleName(tr("Agree to the user agreement and the privacy policy"));
  agreement_->setMaximumHeight(60);
  for (QPushButton* icon : agreement_->findChildren<QPushButton*>()) {
    icon->setAccessibleName(tr("Agree to the user agreement and the privacy policy"));
    icon->setFocusPolicy(Qt::StrongFocus);
    // Focused, the box gets a blue ring; its picture moves inside the ring.
    icon->setStyleSheet(
        QStringLiteral("QPushButton#icon:focus { border-image: none; border: 1px solid #2B8CFF; border-radius: 3px;"
                       " image: url(\":/image/mirror_item_checkbox_nor@2x.png\"); }"
                       "QPushButton#icon:focus:checked { image: url(\":/image/mirror_item_checkbox_sel@2x.png\"); }"));
  }
  for (QLabel* label : agreement_->findChildren<QLabel*>()) {
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAccessibleName(tr("User agreement") + QStringLiteral(", ") + tr("Privacy policy"));
    // Its links take the focus by Tab: the text shows when it has it.
    label->setStyleSheet(QStringLiteral("QLabel:focus { background: rgba(43, 140, 255, 0.12); border-radius: 4px; }"));
    connect(label, &QLabel::linkActivated, this, &LoginPage::OnLink);
  }
  Body()->addWidget(agreement_);
  Body()->addStretch(1);

  login_ = MakeMainButton(this, "login_button", tr("Log in"));
  Body()->addWidget(login_, 0, Qt::AlignHCenter);

  setTabOrder(fields_->NumberField(), fields_->CodeField());
  setTabOrder(fields_->CodeField(), fields_->GetCodeButton());
  if (QPushButton* icon = agreement_->findChild<QPushButton*>()) {
    setTabOrder(fields_->GetCodeButton(), icon);
    setTabOrder(icon, login_);
  } else {
    setTabOrder(fields_->GetCodeButton(), login_);
  }

  connect(fields_, &MobileCodeFields::Edited, this, &LoginPage::UpdateLoginButton);
  connect(fields_, &MobileCodeFields::CodeRequested, this, &LoginPage::OnGetCode);
  connect(agreement_, &NoStyleCheckBox::Clicked, this, &LoginPage::UpdateLoginButton);
  connect(login_, &QPushButton::clicked, this, &LoginPage::OnLogin);
  UpdateLoginButton();
}

QPushButton* LoginPage::LoginButton() const { return login_; }

void LoginPage::OnRequestsCancelled() {
  logging_in_ = false;
  fields_->SetAsking(false);
  UpdateLoginButton();
}

void LoginPage::showEvent(QShowEvent* event) {
  LoginPageBase::showEvent(event);
  QLineEdit* first = fields_->NumberField()->text().isEmpty() ? fields_->NumberField() : fields_->CodeField();
  first->setFocus(Qt::OtherFocusReason);
}

void LoginPage::UpdateLoginButton() {
  login_->setEnabled(!logging_in_ && fields_->HasInput() && agreement_->IsChecked());
}

void LoginPage::OnLink(const QString& link) {
  QSharedPointer<UserExperiencePlanData> plan = DialogManager::GetUserExperiencePlanData();
  if (!plan) {
    KVLOGW(utils::kLogTag, "no plan data for the link {}", link.toStdString());
    return;
  }
  if (link == QLatin1String(kAgreementLink)) {
    plan->OpenUserAgreement();
  } else if (link == QLatin1String(kPrivacyLink)) {
    plan->OpenPrivacyPolicy();
  }
}

void LoginPage::OnGetCode() {
  const QString number = fields_->Number();
  if (number.isEmpty()) {
    ShowMessage(tr("Enter a valid mobile number"));
    return;
  }
  AskForCode(fields_, number, false);
}

void LoginPage::OnLogin() {
  const QString number = fields_->Number();
  if (number.isEmpty()) {
    ShowMessage(tr("Enter a valid mobile number"));
    return;
  }
  const QString code = fields_->Code();
  if (code.isEmpty()) {
    ShowMessage(tr("Enter the verification code you received"));
    return;
  }
  if (!agreement_->IsChecked()) return;
  if (!Request()) {
    ShowError(request::kUnknown);
    return;
  }
  ShowMessage(QString());
  logging_in_ = true;
  UpdateLoginButton();
  Setting::SetValue<QString>(Setting::kLinkLastPhoneNumber, number);
  auto post = MainThread();
  QPointer<LoginPage> self(this);
  const bool sent = Request()->Login(number.toStdString(), code.toStdString(), [post, self](request::ReqErrCode code) {
    post([self, code] {
      if (!self) return;
      self->logging_in_ = false;
      self->UpdateLoginButton();
      if (code == request::kSuccess) {
        self->fields_->CodeField()->clear();
        self->fields_->StopCountdown();
        emit self->LoggedIn();
      } else {
        self->ShowError(code);
      }
    });
  });
  if (!sent) {
    logging_in_ = false;
    UpdateLoginButton();
    ShowError(request::kUnknown);
  }
}

// ---------------------------------------------------------------------------

TeamPage::TeamPage(QWidget* parent) : LoginPageBase(tr("Choose your organization"), parent) {
  setObjectName(QStringLiteral("team_page"));
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("team_list"));
  scroll_->setAccessibleName(tr("Organizations"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_ = new QWidget(scroll_);
  list_->setObjectName(QStringLiteral("team_rows"));
  list_layout_ = new QVBoxLayout(list_);
  list_layout_->setContentsMargins(0, 0, 0, 0);
  list_layout_->setSpacing(8);
  list_layout_->addStretch(1);
  scroll_->setWidget(list_);
  // The rows sit on the page's white.
  scroll_->viewport()->setAutoFillBackground(false);
  list_->setAutoFillBackground(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, QWidget#team_rows { background: transparent; }"));
  Body()->addWidget(scroll_, 1);
  empty_ = new QLabel(tr("No organization"), this);
  empty_->setObjectName(QStringLiteral("team_empty"));
  empty_->setAccessibleName(tr("No organization"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 0.45);"));
  empty_->hide();
  Body()->addWidget(empty_);
}

TeamPage::~TeamPage() {
  for (auto& entry : logo_requests_) entry.second->Cancel();
}

void TeamPage::OnRequestsCancelled() {
  choosing_ = false;
  for (auto& entry : logo_requests_) entry.second->Cancel();
  logo_requests_.clear();
}

QPixmap TeamPage::PlaceholderLogo(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xE5, 0xE8, 0xEE));
  painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
  painter.setBrush(QColor(0xB8, 0xBE, 0xC9));
  painter.drawRect(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.45));
  return pixmap;
}

void TeamPage::ShowTeams() { ShowTeams(DataCenter::GetLinkSessionData()->GetTeamsInfo()); }

void TeamPage::ShowTeams(const std::vector<std::shared_ptr<LinkSessionTeam>>& teams) {
  CancelRequests();
  choosing_ = false;
  ShowMessage(QString());
  for (QPushButton* row : rows_) {
    list_layout_->removeWidget(row);
    delete row;
  }
  rows_.clear();
  teams_ = teams;
  const std::string current = DataCenter::GetLinkSessionData()->GetCurrentTeam();
  QWidget* previous = nullptr;
  for (size_t i = 0; i < teams_.size(); ++i) {
    const std::shared_ptr<LinkSessionTeam>& team = teams_[i];
    QString name = team ? team->company_name : QString();
    if (name.trimmed().isEmpty() && team) name = team->short_name;
    if (name.trimmed().isEmpty()) name = tr("Unnamed organization");
    auto* row = new QPushButton(list_);
    row->setObjectName(QStringLiteral("team_row_%1").arg(i));
    row->setAccessibleName(name);
    row->setToolTip(name);
    row->setCheckable(true);
    row->setChecked(team && team->identity_id == current);
    row->setCursor(Qt::PointingHandCursor);
    row->setFixedHeight(52);
    row->setIconSize(QSize(kLogoSize, kLogoSize));
    row->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; padding: 0 12px; border: 1px solid rgba(0, 0, 0, 0.08);"
        " border-radius: 8px; background: white; font-size: 14px; color: rgba(0, 0, 0, 0.9); }"
        "QPushButton:hover, QPushButton:focus { border-color: #2B8CFF; }"
        "QPushButton:checked { background: rgba(43, 140, 255, 0.08); border-color: #2B8CFF; }"));
    // A button's text is plain; long names end in an ellipsis, in the font
    // the sheet gives the row, within the row beside its logo (its padding
    // and border, the logo's gap, room for the list's scroll bar).
    row->ensurePolished();
    const QFontMetrics metrics(row->font());
    const int scroll_bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const int text_room = kPageWidth - 48 - 2 * 12 - 2 - kLogoSize - 8 - scroll_bar;
    // "&" would be a mnemonic: it is doubled to show as typed.
    row->setText(metrics.elidedText(name, Qt::ElideRight, text_room).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // An address that names no picture keeps the placeholder.
    const QString logo = team ? request::ResolveImageUrl(team->logo, GetLinkHost()) : QString();
    const auto known = logos_.find(logo);
    row->setIcon(QIcon(known != logos_.end() ? known->second : PlaceholderLogo(kLogoSize)));
    list_layout_->insertWidget(static_cast<int>(i), row);
    connect(row, &QPushButton::clicked, this, [this, i] { OnRowClicked(static_cast<int>(i)); });
    if (previous) setTabOrder(previous, row);
    previous = row;
    rows_.push_back(row);
    if (!logo.isEmpty() && known == logos_.end()) RequestLogo(logo);
  }
  empty_->setVisible(rows_.empty());
  scroll_->setVisible(!rows_.empty());
  if (!rows_.empty()) rows_.front()->setFocus(Qt::OtherFocusReason);
}

void TeamPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    for (QPushButton* row : rows_) {
      if (row->hasFocus()) {
        row->click();
        return;
      }
    }
  }
  LoginPageBase::keyPressEvent(event);
}

void TeamPage::RequestLogo(const QString& url) {
  if (logo_requests_.count(url) || !GetRequestContext()) return;
  auto image = std::make_shared<request::ImageRequest>(GetRequestContext());
  logo_requests_[url] = image;
  auto post = MainThread();
  QPointer<TeamPage> self(this);
  // The picture is turned into an image here; the pixmap is made on the main
  // thread.
  const bool sent = image->RequestImage(url, [post, self, url](const QPixmap& picture) {
    const QImage decoded = picture.toImage();
    post([self, url, decoded] {
      if (self) self->SetLogo(url, QPixmap::fromImage(decoded));
    });
  });
  if (!sent) KVLOGW(utils::kLogTag, "logo request not sent");
}

void TeamPage::SetLogo(const QString& url, const QPixmap& picture) {
  logo_requests_.erase(url);
  // Not a picture: the placeholder stays.
  if (picture.isNull()) {
    KVLOGW(utils::kLogTag, "organization logo is no picture");
    return;
  }
  const QPixmap scaled = picture.scaled(kLogoSize, kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  logos_[url] = scaled;
  for (size_t i = 0; i < rows_.size() && i < teams_.size(); ++i) {
    if (teams_[i] && request::ResolveImageUrl(teams_[i]->logo, GetLinkHost()) == url) {
      rows_[i]->setIcon(QIcon(scaled));
    }
  }
}

void TeamPage::OnRowClicked(int index) {
  if (index < 0 || static_cast<size_t>(index) >= teams_.size() || !teams_[index]) return;
  const std::string current = DataCenter::GetLinkSessionData()->GetCurrentTeam();
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i]->setChecked(teams_[i] && teams_[i]->identity_id == current);
  }
  if (choosing_) return;
  if (!Request()) {
    ShowError(request::kUnknown);
    return;
  }
  ShowMessage(QString());
  choosing_ = true;
  const std::string id = teams_[index]->identity_id;
  auto post = MainThread();
  QPointer<TeamPage> self(this);
  const bool sent = Request()->RequestChoicTeam(id, [post, self, id](request::ReqErrCode code) {
    post([self, id, code] {
      if (!self) return;
      self->choosing_ = false;
      if (code == request::kSuccess) {
        DataCenter::GetLinkSessionData()->SetCurrentTeam(id);
        emit self->TeamChosen(QString::fromStdString(id));
        return;
      }
      if (code == request::kTeamNotExist) {
        if (QWidget* notice = DialogManager::GetTeamNotExistDialog()) {
          notice->show();
          notice->raise();
        }
      }
      self->ShowError(code);
    });
  });
  if (!sent) {
    choosing_ = false;
    ShowError(request::kUnknown);
  }
}

// ---------------------------------------------------------------------------

WechatBindPage::WechatBindPage(QWidget* parent) : LoginPageBase(tr("Bind your mobile number"), parent) {
  setObjectName(QStringLiteral("wechat_bind_page"));
  auto* hint = new QLabel(tr("Bind a mobile number to finish the login"), this);
  hint->setObjectName(QStringLiteral("bind_hint"));
  hint->setAccessibleName(hint->text());
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignHCenter);
  hint->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 0.6); font-size: 13px;"));
  Body()->addWidget(hint);
  fields_ = new MobileCodeFields(this);
  Body()->addWidget(fields_);
  Body()->addStretch(1);
  bind_ = MakeMainButton(this, "bind_button", tr("Bind and log in"));
  Body()->addWidget(bind_, 0, Qt::AlignHCenter);
  setTabOrder(fields_->NumberField(), fields_->CodeField());
  setTabOrder(fields_->CodeField(), fields_->GetCodeButton());
  setTabOrder(fields_->GetCodeButton(), bind_);
  connect(fields_, &MobileCodeFields::Edited, this, &WechatBindPage::UpdateBindButton);
  connect(fields_, &MobileCodeFields::CodeRequested, this, &WechatBindPage::OnGetCode);
  connect(bind_, &QPushButton::clicked, this, &WechatBindPage::OnBind);
  UpdateBindButton();
}

QPushButton* WechatBindPage::BindButton() const { return bind_; }

void WechatBindPage::OnRequestsCancelled() {
  binding_ = false;
  fields_->SetAsking(false);
  UpdateBindButton();
}

void WechatBindPage::UpdateBindButton() { bind_->setEnabled(!binding_ && fields_->HasInput()); }

void WechatBindPage::OnGetCode() {
  const QString number = fields_->Number();
  if (number.isEmpty()) {
    ShowMessage(tr("Enter a valid mobile number"));
    return;
  }
  AskForCode(fields_, number, true);
}

void WechatBindPage::OnBind() {
  const QString number = fields_->Number();
  if (number.isEmpty()) {
    ShowMessage(tr("Enter a valid mobile number"));
    return;
  }
  const QString code = fields_->Code();
  if (code.isEmpty()) {
    ShowMessage(tr("Enter the verification code you received"));
    return;
  }
  if (!Request()) {
    ShowError(request::kUnknown);
    return;
  }
  ShowMessage(QString());
  binding_ = true;
  UpdateBindButton();
  auto post = MainThread();
  QPointer<WechatBindPage> self(this);
  const bool sent =
      Request()->BindWechatMobile(number.toStdString(), code.toStdString(), [post, self](request::ReqErrCode code) {
        post([self, code] {
          if (!self) return;
          self->binding_ = false;
          self->UpdateBindButton();
          if (code == request::kSuccess) {
            self->fields_->CodeField()->clear();
            self->fields_->StopCountdown();
            emit self->Bound();
            return;
          }
          self->ShowError(code);
          if (code == request::kNeedReGetToken || code == request::kSessionRequestFailed) emit self->TokenNeeded();
        });
      });
  if (!sent) {
    binding_ = false;
    UpdateBindButton();
    ShowError(request::kUnknown);
  }
}
