#include "interrupt_dialog/login_dialog/logout_dialog.h"

#include <QByteArray>

#include "config/setting.h"
#include "data_center/data_center.h"

void LogoutDialog::ClearLoginInfo() {
  Setting::SetValue<QByteArray>(Setting::kLinkToken, QByteArray());
  Setting::SetValue<QByteArray>(Setting::kLinkRefreshToken, QByteArray());
  LinkSessionData* session = DataCenter::GetLinkSessionData();
  session->SetToken(nullptr);
  session->SetUserInfo(nullptr);
  session->SetLoginStatus(kLoggedOut);
}
