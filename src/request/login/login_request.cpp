#include "request/login/login_request.h"

#include <QDateTime>
#include <nlohmann/json.hpp>
#include <utility>

#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/login_dialog/login_cache.h"
#include "kvlog/log_fmt.h"
#include "request/component/http/http_requester_interface.h"
#include "request/login/login_replies.h"
#include "request/mask_secrets.h"
#include "request/request_context.h"
#include "request/request_host.h"
#include "utils/host_identity.h"
#include "utils/log_tag.h"

namespace request {
namespace {

using nlohmann::json;
using utils::kLogTag;

constexpr char kSessionPath[] = "/api/auth/login/session";
constexpr char kLoginPath[] = "/api/auth/login/mobile";
constexpr char kLogoutPath[] = "/api/auth/logout";
constexpr char kRefreshPath[] = "/api/auth/login/token/refresh";
constexpr char kCaptchaPath[] = "/api/auth/login/mobile-captchas/send";
constexpr char kUserInfoPath[] = "/api/auth/user/info";
constexpr char kTeamsPath[] = "/api/auth/user/company/info";
constexpr char kChoicePath[] = "/api/auth/user/company/choice";
constexpr long kNoTimeLimit = -1;

using Flag = std::shared_ptr<std::atomic<bool>>;

LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

void LogJsonError(const std::exception& e, const std::string& body) {
  KVLOGE(kLogTag, "json error, ec: {}, json_str: {}", login_reply::ErrorText(e), MaskSecrets(body));
}

void SaveToken(std::shared_ptr<LinkSessionToken> token) {
  std::string password = GetUserHostUUID();
  const bool by_uuid = !password.empty();
  if (!by_uuid) password = GetUserHostName();
  Setting::SetValue<QByteArray>(Setting::kLinkToken, EncryptString(token->access_token, password));
  Setting::SetValue<QByteArray>(Setting::kLinkRefreshToken, EncryptString(token->refresh_token, password));
  Setting::SetValue<int>(Setting::kTokenEncodePasswordType, by_uuid ? 1 : 0);
  Setting::SetValue<long long>(Setting::kLinkTokenExpirationTime, static_cast<long long>(token->expiry));
}

// Reads a token reply and stores it (with the user cache emptied after a
// login); the result for the callback.
ReqErrCode FinishToken(const std::string& body, bool empty_user_cache) {
  try {
    const ReqErrCode code = HttpCodeToReqErrCode(login_reply::ReadCode(body), false);
    if (code != kSuccess) return code;
    auto token = std::make_shared<LinkSessionToken>(
        login_reply::ReadToken(body, QDateTime::currentSecsSinceEpoch()));
    SaveToken(token);
    Session()->SetToken(token);
    if (empty_user_cache) LoginCache::WriteUserInfoToCache(std::string());
    return kSuccess;
  } catch (const std::exception& e) {
    LogJsonError(e, body);
  }
  return kJsonError;
}

// Reads "code" of a reply that stores nothing; 3 when unreadable.
ReqErrCode ReadMappedCode(const std::string& body, bool logout) {
  try {
    return HttpCodeToReqErrCode(login_reply::ReadCode(body), logout);
  } catch (const std::exception& e) {
    LogJsonError(e, body);
    return kJsonError;
  }
}

}  // namespace

LoginRequest::LoginRequest(std::shared_ptr<RequestContext> context)
    : IRequest(std::move(context)), host_(GetLinkHost()) {}

LoginRequest::~LoginRequest() { Cancel(); }

bool LoginRequest::RequestSession(SessionCallback callback) {
  if (!callback) return false;
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->Get(host_, kSessionPath, [flag, callback](ReqErrCode code, const std::string& body) {
    if (flag->load()) return;
    if (!CheckAndHandleHttpCode(code)) {
      callback(code, std::string());
      return;
    }
    KVLOGI(kLogTag, "get session {}", MaskSecrets(body));
    std::string id;
    try {
      id = login_reply::ReadSession(body);
    } catch (const std::exception& e) {
      LogJsonError(e, body);
      callback(kJsonError, std::string());
      return;
    }
    if (id.empty()) KVLOGE(kLogTag, "session id is empty");
    callback(kSuccess, id);
  });
}

bool LoginRequest::Login(const std::string& mobile, const std::string& captcha, CodeCallback callback) {
  auto http = context->http_requester;
  std::string body;
  try {
    body = json{{"mobile", mobile}, {"mobileCaptcha", captcha}}.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "create json body fail, ec: {}", login_reply::ErrorText(e));
    callback(kJsonError);
    return true;
  }
  Flag flag = cancelled;
  return http->PostJson(
      host_, kLoginPath, body,
      [flag, callback](ReqErrCode code, const std::string& reply) {
        if (flag->load()) return;
        if (code != kSuccess) {
          callback(code);
          return;
        }
        KVLOGI(kLogTag, "Login res: {}", MaskSecrets(reply));
        callback(FinishToken(reply, true));
      },
      kNoTimeLimit);
}

bool LoginRequest::Logout(CodeCallback callback) {
  const std::shared_ptr<LinkSessionToken> token = Session()->GetToken();
  if (!token) {
    callback(kUnauthorized);
    KVLOGI(kLogTag, "no token, maybe not login");
    return true;
  }
  // The refresh token goes too: it would mint new access tokens.
  Setting::SetValue<QByteArray>(Setting::kLinkToken, QByteArray());
  Setting::SetValue<QByteArray>(Setting::kLinkRefreshToken, QByteArray());
  Session()->SetToken(nullptr);
  Session()->SetUserInfo(nullptr);
  Session()->SetLoginStatus(kLoggedOut);
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->PostJson(host_, kLogoutPath, std::string(), token->access_token,
                        [flag, callback](ReqErrCode code, const std::string& body) {
                          if (flag->load()) return;
                          KVLOGI(kLogTag, "Logout res: {}", MaskSecrets(body));
                          if (!CheckAndHandleHttpCode(code)) {
                            callback(code);
                            return;
                          }
                          callback(ReadMappedCode(body, true));
                        });
}

bool LoginRequest::RefreshToken(CodeCallback callback) {
  if (!callback) return false;
  const std::shared_ptr<LinkSessionToken> token = Session()->GetToken();
  if (!token || token->refresh_token.empty()) return false;
  std::string body;
  try {
    body = json{{"refreshToken", token->refresh_token}}.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "create json body fail, ec: {}, refresh: {}", login_reply::ErrorText(e), "***");
    callback(kJsonError);
    return true;
  }
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->PostJson(
      host_, kRefreshPath, body,
      [flag, callback](ReqErrCode code, const std::string& reply) {
        if (flag->load()) return;
        if (code != kSuccess) {
          callback(code);
          return;
        }
        KVLOGI(kLogTag, "RefreshToken res: {}", MaskSecrets(reply));
        OnRefreshToken(code, reply, callback);
      },
      kNoTimeLimit);
}

void LoginRequest::OnRefreshToken(ReqErrCode /*code*/, const std::string& body, CodeCallback callback) {
  callback(FinishToken(body, false));
}

bool LoginRequest::RequestMobilephoneCaptcha(const std::string& mobile, CodeCallback callback, bool for_binding) {
  auto http = context->http_requester;
  std::string body;
  try {
    body = json{{"mobile", mobile}, {"type", for_binding ? 4 : 5}}.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "create json body fail, ec: {}", login_reply::ErrorText(e));
    callback(kJsonError);
    return true;
  }
  KVLOGI(kLogTag, "request captcha");
  Flag flag = cancelled;
  return http->PostJson(
      host_, kCaptchaPath, body,
      [flag, callback](ReqErrCode code, const std::string& reply) {
        if (flag->load()) return;
        KVLOGI(kLogTag, "captcha res: {}", MaskSecrets(reply));
        if (!CheckAndHandleHttpCode(code)) {
          callback(code);
          return;
        }
        callback(ReadMappedCode(reply, true));
      },
      kNoTimeLimit);
}

bool LoginRequest::RequestLinkUserInfo(UserCallback callback) {
  if (!callback) return false;
  const std::shared_ptr<LinkSessionToken> token = Session()->GetToken();
  if (!token) {
    callback(kUnauthorized, nullptr, nullptr);
    return true;
  }
  KVLOGI(kLogTag, "get user info");
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->Get(host_, kUserInfoPath, token->access_token,
                   [flag, callback](ReqErrCode code, const std::string& body) {
                     if (flag->load()) return;
                     KVLOGI(kLogTag, "get user info {}", MaskSecrets(body));
                     if (!CheckAndHandleHttpCode(code)) {
                       callback(code, nullptr, nullptr);
                       return;
                     }
                     login_reply::UserReply reply;
                     try {
                       reply = login_reply::ReadUser(body);
                     } catch (const std::exception& e) {
                       LogJsonError(e, body);
                       callback(kJsonError, nullptr, nullptr);
                       return;
                     }
                     const ReqErrCode mapped = HttpCodeToReqErrCode(reply.code, true);
                     if (mapped != kSuccess) {
                       callback(mapped, nullptr, nullptr);
                       return;
                     }
                     for (const auto& line : reply.logs) {
                       if (line.first == 'W') {
                         KVLOGW(kLogTag, "{}", line.second);
                       } else {
                         KVLOGE(kLogTag, "{}", line.second);
                       }
                     }
                     Session()->SetUserInfo(reply.user);
                     if (reply.team) Session()->SetCurrentTeam(reply.team->identity_id);
                     LoginCache::WriteUserInfoToCache(body);
                     callback(kSuccess, reply.user, reply.team);
                   });
}

bool LoginRequest::RequestUserTeamsInfo(TeamsCallback callback) {
  if (!callback) return false;
  const std::shared_ptr<LinkSessionToken> token = Session()->GetToken();
  if (!token) {
    callback(kUnauthorized, {});
    return true;
  }
  KVLOGI(kLogTag, "get teams info");
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->Get(host_, kTeamsPath, token->access_token,
                   [flag, callback](ReqErrCode code, const std::string& body) {
                     if (flag->load()) return;
                     OnRequestUserTeamsInfo(code, body, callback);
                   });
}

void LoginRequest::OnRequestUserTeamsInfo(ReqErrCode code, const std::string& body, TeamsCallback callback) {
  KVLOGI(kLogTag, "get teams info {}", MaskSecrets(body));
  if (!CheckAndHandleHttpCode(code)) {
    callback(code, {});
    return;
  }
  login_reply::TeamsReply reply;
  try {
    reply = login_reply::ReadTeams(body);
  } catch (const std::exception& e) {
    LogJsonError(e, body);
    callback(kJsonError, {});
    return;
  }
  const ReqErrCode mapped = HttpCodeToReqErrCode(reply.code, true);
  if (mapped != kSuccess) {
    callback(mapped, {});
    return;
  }
  for (const auto& line : reply.logs) KVLOGE(kLogTag, "{}", line);
  callback(kSuccess, reply.teams);
  Session()->SetTeamsInfo(reply.teams);
  LoginCache::WriteUserTeamsToCache(body);
}

bool LoginRequest::RequestChoicTeam(const std::string& identity_id, CodeCallback callback) {
  const std::shared_ptr<LinkSessionToken> token = Session()->GetToken();
  if (!token) {
    callback(kUnauthorized);
    return true;
  }
  std::string body;
  try {
    body = json{{"identityId", identity_id}}.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "create json body fail, ec: {}", login_reply::ErrorText(e));
    callback(kJsonError);
    return true;
  }
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->PostJson(host_, kChoicePath, body, token->access_token,
                        [flag, callback](ReqErrCode code, const std::string& reply) {
                          if (flag->load()) return;
                          KVLOGI(kLogTag, "choice team res: {}", MaskSecrets(reply));
                          if (!CheckAndHandleHttpCode(code)) {
                            callback(code);
                            return;
                          }
                          callback(ReadMappedCode(reply, true));
                        });
}

}  // namespace request
