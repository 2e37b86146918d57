// Result codes of the cloud requests, the mapping of account-service codes to
// them, and the case-insensitive order of header names.
#pragma once

#include <QMetaType>
#include <string>

namespace request {

enum ReqErrCode : int {
  kSuccess = 0,
  kDnsResolveFailed = 1,
  // 2 is reserved; it counts with the network failures.
  kJsonError = 3,
  kNetworkError = 4,
  kProxyError = 5,
  kTransferError = 6,
  kClientError = 7,
  kServerError = 8,
  kUnauthorized = 9,
  kRequestTooFrequent = 10,
  kRedirection = 11,
  kNeedBindMobile = 12,
  kNeedReGetToken = 13,
  kTeamNotExist = 14,
  kSessionRequestFailed = 15,
  kUnknown = 16,
};

// An account reply's "code" as a result; with logout set, 401 also clears
// the local login.
ReqErrCode HttpCodeToReqErrCode(int code, bool logout);

// True exactly for kSuccess. Sets the session's offline flag for network
// failures, clears it otherwise, and logs out on kUnauthorized.
bool CheckAndHandleHttpCode(ReqErrCode code);

// Header-name order without regard to case (bytes through tolower).
struct ci {
  bool operator()(const std::string& a, const std::string& b) const;
};

}  // namespace request

Q_DECLARE_METATYPE(request::ReqErrCode)
