// A logged-in account session for the cloud-request tests.
#pragma once

#include <QByteArray>
#include <memory>

#include "config/setting.h"
#include "data_center/data_center.h"

namespace apptest {

constexpr long long kLoginExpiry = 4102444800;  // 2100-01-01

inline void LogIn() {
  Setting::SetValue<QByteArray>(Setting::kLinkToken, QByteArray("sealed-access"));
  Setting::SetValue<QByteArray>(Setting::kLinkRefreshToken, QByteArray("sealed-refresh"));
  Setting::GetInstance()->SetValueInternal<long long>(Setting::kLinkTokenExpirationTime, kLoginExpiry);
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  session->SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"access", "refresh", kLoginExpiry}));
  auto user = std::make_shared<LinkSessionUser>();
  user->user_id = "user-7";
  session->SetUserInfo(user);
  auto team = std::make_shared<LinkSessionTeam>();
  team->identity_id = "team-1";
  session->SetTeamsInfo({team});
  session->SetCurrentTeam("team-1");
  session->SetLoginStatus(kLoggedIn);
}

inline bool LoginCleared() {
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  return Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken).isEmpty() &&
         Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkRefreshToken).isEmpty() &&
         session->GetToken() == nullptr && session->GetUserInfo() == nullptr &&
         session->GetLoginStatus() == kLoggedOut;
}

}  // namespace apptest
