// The cloud account session: login status, user, organisations, tokens, face
// icon and offline flag. Restores a login from the settings' tokens at
// construction. Getters return copies; signals are emitted outside the lock.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum LoginStatus : int32_t {
  kLoggedOut = 0,
  kAuthenticated = 1,
  kLoggedIn = 2,
};
Q_DECLARE_METATYPE(LoginStatus)

struct LinkSessionToken {
  std::string access_token;
  std::string refresh_token;
  int64_t expiry = 0;  // seconds since the epoch
};

struct LinkSessionUser {
  std::string user_id;
  QString display_name;
  QString mobile;
  QString avatar;
};

struct LinkSessionTeam {
  bool identity_type = false;  // true when "identityType" is 1
  std::string identity_id;
  std::string company_id;
  std::string company_code;
  QString logo;
  QString company_name;
  QString short_name;
};

class LinkSessionData : public QObject {
  Q_OBJECT

 public:
  explicit LinkSessionData(QObject* parent = nullptr);

  void SetLoginStatus(LoginStatus status);
  LoginStatus GetLoginStatus() const { return status_.load(); }
  void SetUserInfo(std::shared_ptr<LinkSessionUser> user);
  std::shared_ptr<LinkSessionUser> GetUserInfo() const;
  void SetTeamsInfo(const std::vector<std::shared_ptr<LinkSessionTeam>>& teams);
  std::vector<std::shared_ptr<LinkSessionTeam>> GetTeamsInfo() const;
  void SetCurrentTeam(const std::string& identity_id);
  std::string GetCurrentTeam() const;
  // Emits nothing and writes no setting.
  void SetToken(std::shared_ptr<LinkSessionToken> token);
  std::shared_ptr<LinkSessionToken> GetToken() const;
  void SetCacheFaceIcon(const QPixmap& icon);
  QPixmap GetCacheFaceIcon() const;
  // Emits only when the value changes.
  void SetOffline(bool offline);
  bool IsOffline() const { return offline_.load(); }
  void SetWxSessionId(const std::string& id);
  std::string GetWxSessionId() const;

 signals:
  void LoginStatusChanged(LoginStatus new_status, LoginStatus old_status);
  void UserInfoChanged();
  void TeamsInfoChanged();
  void CurrentTeamChanged();
  void CacheFaceIconChanged();
  void LinkOffline(bool no_network);

 private:
  void Restore();

  mutable std::mutex mutex_;
  std::string wx_session_id_;
  std::shared_ptr<LinkSessionToken> token_;
  std::atomic<LoginStatus> status_{kLoggedOut};
  std::shared_ptr<LinkSessionUser> user_;
  std::string current_team_;
  std::vector<std::shared_ptr<LinkSessionTeam>> teams_;
  std::atomic<bool> offline_{false};
  // Made only when set: a pixmap needs the GUI application.
  std::optional<QPixmap> face_icon_;
};
