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
  using CodeCallback = std::function<void(ReqErrCode)>;
  using SessionCallback = std::function<void(ReqErrCode, const std::string&)>;
  using UserCallback =
      std::function<void(ReqErrCode, std::shared_ptr<LinkSessionUser>, std::shared_ptr<LinkSessionTeam>)>;
  using TeamsCallback = std::function<void(ReqErrCode, std::vector<std::shared_ptr<LinkSessionTeam>>)>;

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

  // Finish replies that passed the cancelled test; they read no member.
  static void OnRefreshToken(ReqErrCode code, const std::string& body, CodeCallback callback);
  static void OnRequestUserTeamsInfo(ReqErrCode code, const std::string& body, TeamsCallback callback);

 private:
  std::string host_;
};

}  // namespace request
