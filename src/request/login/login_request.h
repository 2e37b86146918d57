// The account service's client: login session, mobile login by SMS code,
// logout, token refresh, user and organisation information. Every operation
// sends one request through the context's HTTP requester and calls back once
// on the requester's reply thread, unless the object was cancelled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data_center/link_session_data.h"
#include "request/request_define.h"
#include "request/request_interface.h"

namespace request {

class LoginRequest : public IRequest {
 public:
  // Scan-code login state, one per status text of the service.
  enum LinkLoginStatus {
    kAuthorized = 0,
    kWaitingScanning = 1,
    kScanned = 2,
    kExpired = 3,
    kAuthRejected = 4,
    kUnknown = 5,
  };
  // WeChat QR login state, from the long-poll answer's error code.
  enum class WechatLoginStatus {
    kConfirmed = 0,  // 405, the authorisation code is present
    kCancelled = 1,  // 403
    kWaiting = 2,    // 408
    kScanned = 3,    // 404
    kExpired = 4,    // 402, 666
    kUnknown = 5,
  };

  using CodeCallback = std::function<void(ReqErrCode)>;
  using SessionCallback = std::function<void(ReqErrCode, const std::string&)>;
  using UserCallback =
      std::function<void(ReqErrCode, std::shared_ptr<LinkSessionUser>, std::shared_ptr<LinkSessionTeam>)>;
  using TeamsCallback = std::function<void(ReqErrCode, std::vector<std::shared_ptr<LinkSessionTeam>>)>;
  // The code id; empty on every failure.
  using QRCodeCallback = std::function<void(ReqErrCode, const std::string&)>;
  using LinkStatusCallback = std::function<void(ReqErrCode, const LinkLoginStatus&)>;
  // The picture's bytes and the QR id; both empty on every failure.
  using WechatQRCallback = std::function<void(ReqErrCode, const std::string& picture, const std::string& qr_id)>;
  using WechatStatusCallback = std::function<void(ReqErrCode, WechatLoginStatus, const std::string& code)>;

  explicit LoginRequest(std::shared_ptr<RequestContext> context);
  ~LoginRequest();

  bool RequestSession(SessionCallback callback);
  bool Login(const std::string& mobile, const std::string& captcha, CodeCallback callback);
  bool Logout(CodeCallback callback);
  bool RefreshToken(CodeCallback callback);
  // type 4 when for_binding, else 5.
  bool RequestMobilephoneCaptcha(const std::string& mobile, CodeCallback callback, bool for_binding);
  bool RequestLinkUserInfo(UserCallback callback);
  bool RequestUserTeamsInfo(TeamsCallback callback);
  bool RequestChoicTeam(const std::string& identity_id, CodeCallback callback);

  // Scan-code login: create a code, refresh it (4000 ms limit), poll it.
  bool RequestLinkQRCode(QRCodeCallback callback);
  bool RefreshLinkQRCode(const std::string& qr_code_id, QRCodeCallback callback);
  bool GetLinkLoginStatus(const std::string& qr_code_id, LinkStatusCallback callback);

  // WeChat login: the QR picture (three chained requests), the long-poll
  // state, the token for an authorisation code (after a session request),
  // and the binding of a mobile number within that session.
  bool RequestWechatQRCode(WechatQRCallback callback);
  bool GetWechatLoginStatus(const std::string& qr_id, WechatStatusCallback callback);
  bool RequestWechatToken(const std::string& auth_code, CodeCallback callback);
  bool BindWechatMobile(const std::string& mobile, const std::string& captcha, CodeCallback callback);

  // Finish replies that passed the cancelled test; they read no member.
  static void OnRefreshToken(ReqErrCode code, const std::string& body, CodeCallback callback);
  static void OnRequestUserTeamsInfo(ReqErrCode code, const std::string& body, TeamsCallback callback);
  static void OnRefreshLinkQRCode(ReqErrCode code, const std::string& body, QRCodeCallback callback);
  static void OnRequestWechatToken(ReqErrCode code, const std::string& body, CodeCallback callback);
  // The code is not used: its closure calls it after the transport check.
  static void OnBindWechatMobile(ReqErrCode code, const std::string& body, CodeCallback callback);

 private:
  // The organisation-list reply; what it stores goes through store, which
  // is false when it stored nothing (the callback is then left out).
  static void FinishTeams(ReqErrCode code, const std::string& body, TeamsCallback callback,
                          const std::function<bool(const std::function<void()>&)>& store);

  std::string host_;
};

// The status of a status text, compared exactly; kUnknown for any other.
LoginRequest::LinkLoginStatus GetLinkLoginStatusFromStr(const std::string& status);

}  // namespace request
