#include "request/request_define.h"

#include <cctype>

#include "data_center/data_center.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace request {

ReqErrCode HttpCodeToReqErrCode(int code, bool logout) {
  if (code == 40012101) return kRequestTooFrequent;
  if (code == 40012111) return kTeamNotExist;
  if (code == 40012109) return kNeedBindMobile;
  int value = code;
  if (value >= 1000) value %= 100;
  if (value == 200) return kSuccess;
  if (value == 401) {
    if (logout) {
      KVLOGI(utils::kLogTag, "http code 401, will logout");
      LogoutDialog::ClearLoginInfo();
    }
    return kUnauthorized;
  }
  if (value >= 400 && value <= 499) return kClientError;
  if (value >= 500 && value <= 999) return kServerError;
  KVLOGI(utils::kLogTag, "unknown link http code: {}", code);
  return kUnknown;
}

bool CheckAndHandleHttpCode(ReqErrCode code) {
  const int value = static_cast<int>(code);
  // 2 is reserved and counts with the network failures.
  const bool offline = value == 1 || value == 2 || value == 4 || value == 5 || value == 6;
  if (offline) {
    KVLOGI(utils::kLogTag, "http error: {}, will set offline status", value);
  } else if (code == kUnauthorized) {
    KVLOGI(utils::kLogTag, "http code 401, will logout");
    LogoutDialog::ClearLoginInfo();
  }
  DataCenter::GetLinkSessionData()->SetOffline(offline);
  return code == kSuccess;
}

bool ci::operator()(const std::string& a, const std::string& b) const {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace request
