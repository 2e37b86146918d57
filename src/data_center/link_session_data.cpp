#include "data_center/link_session_data.h"

#include <ctime>

#include "config/setting.h"
#include "kvlog/log_fmt.h"
#include "utils/host_identity.h"
#include "utils/log_tag.h"

namespace {

const int kLoginStatusType = qRegisterMetaType<LoginStatus>("LoginStatus");

}  // namespace

LinkSessionData::LinkSessionData(QObject* parent) : QObject(parent) {
  (void)kLoginStatusType;
  Restore();
}

void LinkSessionData::Restore() {
  Setting* setting = Setting::GetInstance();
  const QByteArray access = setting->GetValueInternal<QByteArray>(Setting::kLinkToken);
  const QByteArray refresh = setting->GetValueInternal<QByteArray>(Setting::kLinkRefreshToken);
  const long long expiry = setting->GetValueInternal<long long>(Setting::kLinkTokenExpirationTime);
  if (!access.isEmpty() && !refresh.isEmpty() && static_cast<long long>(std::time(nullptr)) < expiry) {
    const std::string password = setting->GetValueInternal<int>(Setting::kTokenEncodePasswordType) == 1
                                     ? GetUserHostUUID()
                                     : GetUserHostName();
    auto token = std::make_shared<LinkSessionToken>();
    token->access_token = DecryptString(access, password);
    token->refresh_token = DecryptString(refresh, password);
    token->expiry = expiry;
    // A token that does not decrypt is no login.
    if (!token->access_token.empty() && !token->refresh_token.empty()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        token_ = std::move(token);
      }
      KVLOGI(utils::kLogTag, "login init is true");
      status_.store(kLoggedIn);
      return;
    }
  }
  KVLOGI(utils::kLogTag, "login init is false");
}

void LinkSessionData::SetLoginStatus(LoginStatus status) {
  const LoginStatus old = status_.exchange(status);
  emit LoginStatusChanged(status, old);
}

void LinkSessionData::SetUserInfo(std::shared_ptr<LinkSessionUser> user) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    user_ = std::move(user);
  }
  emit UserInfoChanged();
}

std::shared_ptr<LinkSessionUser> LinkSessionData::GetUserInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return user_;
}

void LinkSessionData::SetTeamsInfo(const std::vector<std::shared_ptr<LinkSessionTeam>>& teams) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    teams_ = teams;
  }
  emit TeamsInfoChanged();
}

std::vector<std::shared_ptr<LinkSessionTeam>> LinkSessionData::GetTeamsInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return teams_;
}

void LinkSessionData::SetCurrentTeam(const std::string& identity_id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    current_team_ = identity_id;
  }
  emit CurrentTeamChanged();
}

std::string LinkSessionData::GetCurrentTeam() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_team_;
}

void LinkSessionData::SetToken(std::shared_ptr<LinkSessionToken> token) {
  std::lock_guard<std::mutex> lock(mutex_);
  token_ = std::move(token);
}

std::shared_ptr<LinkSessionToken> LinkSessionData::GetToken() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return token_;
}

void LinkSessionData::SetCacheFaceIcon(const QPixmap& icon) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    face_icon_ = icon;
  }
  emit CacheFaceIconChanged();
}

QPixmap LinkSessionData::GetCacheFaceIcon() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return face_icon_ ? *face_icon_ : QPixmap();
}

void LinkSessionData::SetOffline(bool offline) {
  if (offline_.exchange(offline) == offline) return;
  emit LinkOffline(offline);
}

void LinkSessionData::SetWxSessionId(const std::string& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  wx_session_id_ = id;
}

std::string LinkSessionData::GetWxSessionId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wx_session_id_;
}
