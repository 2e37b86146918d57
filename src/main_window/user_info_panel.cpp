#include "main_window/user_info_panel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "controller/controller.h"
#include "data_center/data_center.h"
#include "data_center/link_session_data.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "kvlog/log_fmt.h"
#include "main_window/more_menu.h"
#include "request/image/image_request.h"
#include "request/login/login_replies.h"
#include "request/request_host.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

constexpr int kPanelBand = 8;
constexpr int kPanelWidth = 240;
constexpr int kPanelAvatarSize = 40;

// A grey disc with a white head and shoulders.
QPixmap StandInAvatar(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xC9, 0xCD, 0xD4));
  painter.drawEllipse(QRectF(0, 0, size, size));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(size * 0.34, size * 0.2, size * 0.32, size * 0.32));
  painter.drawEllipse(QRectF(size * 0.18, size * 0.58, size * 0.64, size * 0.6));
  return pixmap;
}

// The body's and the head's side margins and the space after the avatar.
constexpr int kBodySide = 6;
constexpr int kHeadSide = 12;
constexpr int kHeadSpacing = 10;
// The width the name and the organisation have beside the avatar.
constexpr int kNamesWidth = kPanelWidth - 2 * kBodySide - 2 * kHeadSide - kPanelAvatarSize - kHeadSpacing;

// Names from the account service may be of any length; the panel keeps its
// width. A name too long for its line ends in "…" and shows whole as the
// line's tool tip.
void ShowElided(QLabel* label, const QString& text) {
  const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, kNamesWidth);
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : utils::PlainToolTip(text));
  label->setAccessibleName(text);
}

QFont PixelFont(int pixels, QFont::Weight weight) {
  QFont font;
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

}  // namespace

UserInfoPanel::UserInfoPanel(QWidget* parent) : CustomMenu(true, parent) {
  setObjectName(QStringLiteral("user_info_panel"));
  setAccessibleName(tr("Account"));
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(kPanelWidth + 2 * kPanelBand);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kPanelBand, kPanelBand, kPanelBand, kPanelBand);
  SetMargin(layout->contentsMargins());
  layout->setSpacing(0);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(kBodySide, 12, kBodySide, 6);
  body->setSpacing(2);
  layout->addLayout(body);

  auto* head = new QHBoxLayout;
  head->setContentsMargins(kHeadSide, 0, kHeadSide, 8);
  head->setSpacing(kHeadSpacing);
  avatar_ = new QLabel(this);
  avatar_->setObjectName(QStringLiteral("user_avatar"));
  avatar_->setFixedSize(kPanelAvatarSize, kPanelAvatarSize);
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("user_name"));
  // The name comes from the account service: text, never markup.
  name_->setTextFormat(Qt::PlainText);
  name_->setFont(PixelFont(14, QFont::DemiBold));
  name_->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 0.9);"));
  team_ = new QLabel(this);
  team_->setObjectName(QStringLiteral("user_team"));
  team_->setTextFormat(Qt::PlainText);
  team_->setFont(PixelFont(12, QFont::Normal));
  team_->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 0.6);"));
  auto* names = new QVBoxLayout;
  names->setContentsMargins(0, 0, 0, 0);
  names->setSpacing(2);
  names->addWidget(name_);
  names->addWidget(team_);
  head->addWidget(avatar_);
  head->addLayout(names, 1);
  body->addLayout(head);

  login_ = menu_look::MakeItem(this, "login_item", tr("Switch account"));
  logout_ = menu_look::MakeItem(this, "logout_item", tr("Log out"));
  delete_account_ = menu_look::MakeItem(this, "delete_account_item", tr("Delete account"));
  body->addWidget(login_);
  body->addWidget(logout_);
  body->addWidget(delete_account_);

  connect(login_, &QPushButton::clicked, this, &UserInfoPanel::LoginClicked);
  connect(logout_, &QPushButton::clicked, this, &UserInfoPanel::LogoutClicked);
  connect(delete_account_, &QPushButton::clicked, this, &UserInfoPanel::DeleteAccountClicked);

  LinkSessionData* session = DataCenter::GetLinkSessionData();
  connect(session, &LinkSessionData::UserInfoChanged, this, &UserInfoPanel::OnUserInfoChanged, Qt::QueuedConnection);
  connect(session, &LinkSessionData::LoginStatusChanged, this, &UserInfoPanel::OnUserInfoChanged,
          Qt::QueuedConnection);
  connect(session, &LinkSessionData::CurrentTeamChanged, this, [this] { Refresh(isVisible()); },
          Qt::QueuedConnection);
  connect(session, &LinkSessionData::TeamsInfoChanged, this, [this] { Refresh(isVisible()); },
          Qt::QueuedConnection);
  connect(
      session, &LinkSessionData::CacheFaceIconChanged, this, [this] { Refresh(isVisible()); }, Qt::QueuedConnection);
  Refresh(false);
  adjustSize();
}

void UserInfoPanel::SetController(QSharedPointer<Controller> controller) {
  controller_ = std::move(controller);
  avatar_url_.clear();
  OnUserInfoChanged();
}

QPixmap UserInfoPanel::Avatar(int size) const {
  const QPixmap face = DataCenter::GetLinkSessionData()->GetCacheFaceIcon();
  if (face.isNull() || DataCenter::GetLinkSessionData()->GetLoginStatus() == kLoggedOut) return StandInAvatar(size);
  return PixmapToCircle(face, QSize(size, size));
}

void UserInfoPanel::OnUserInfoChanged() {
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  const std::shared_ptr<LinkSessionUser> user = session->GetUserInfo();
  // Only a signed-in user's picture is fetched; an address that names no
  // picture keeps the stand-in.
  const bool signed_in = session->GetLoginStatus() != kLoggedOut;
  const QString url =
      user && signed_in ? request::ResolveImageUrl(user->avatar, GetLinkHost()) : QString();
  if (url != avatar_url_) {
    // The picture held is another user's (or none's).
    if (avatar_request_) avatar_request_->Cancel();
    avatar_request_.reset();
    avatar_url_ = url;
    if (!session->GetCacheFaceIcon().isNull()) session->SetCacheFaceIcon(QPixmap());
  }
  if (!url.isEmpty() && !avatar_request_ && controller_) {
    avatar_request_ = std::make_shared<request::ImageRequest>(controller_->GetContext());
    // The picture arrives on the requester's thread; the session hands it
    // to the main thread through its signal.
    const bool sent = avatar_request_->RequestImage(url, [](const QPixmap& picture) {
      if (!picture.isNull()) DataCenter::GetLinkSessionData()->SetCacheFaceIcon(picture);
    });
    if (!sent) KVLOGW(utils::kLogTag, "avatar request not sent");
  }
  Refresh(isVisible());
}

void UserInfoPanel::Refresh(bool ask_dialogs) {
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  const std::shared_ptr<LinkSessionUser> user = session->GetUserInfo();
  const bool signed_in = session->GetLoginStatus() != kLoggedOut;
  QString name = user ? user->display_name : QString();
  // Without a display name the number shows with its middle hidden.
  if (name.trimmed().isEmpty() && user) {
    name = QString::fromStdString(request::login_reply::MaskMobile(user->mobile.toStdString()));
  }
  if (name.trimmed().isEmpty()) name = signed_in ? tr("Signed in") : tr("Not signed in");
  ShowElided(name_, name);
  QString team;
  if (signed_in) {
    const std::string current = session->GetCurrentTeam();
    for (const auto& t : session->GetTeamsInfo()) {
      if (t && !current.empty() && t->identity_id == current) {
        team = t->company_name.trimmed().isEmpty() ? t->short_name : t->company_name;
        break;
      }
    }
  }
  ShowElided(team_, team);
  team_->setVisible(!team.isEmpty());
  avatar_->setPixmap(Avatar(kPanelAvatarSize));
  if (ask_dialogs) {
    login_->setEnabled(DialogManager::GetLoginDialog() != nullptr);
    logout_->setEnabled(signed_in && DialogManager::GetLogoutDialog() != nullptr);
  } else {
    logout_->setEnabled(signed_in);
  }
  delete_account_->setEnabled(signed_in);
  emit UserChanged();
}

void UserInfoPanel::showEvent(QShowEvent* event) {
  Refresh();
  CustomMenu::showEvent(event);
}

void UserInfoPanel::paintEvent(QPaintEvent*) { menu_look::PaintBody(this, QMargins(kPanelBand, kPanelBand, kPanelBand, kPanelBand)); }
