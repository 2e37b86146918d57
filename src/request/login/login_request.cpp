#include "request/login/login_request.h"

#include <QDateTime>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/login_dialog/login_cache.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "kvlog/log_fmt.h"
#include "request/component/http/http_requester_interface.h"
#include "request/login/login_replies.h"
#include "request/login/wechat_answers.h"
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
constexpr char kQrCreatePath[] = "/api/auth/scan-login/qrcode/create";
constexpr char kQrRefreshPath[] = "/api/auth/scan-login/qrcode/refresh";
constexpr char kWxQrPath[] = "/api/auth/weixin/qrcode";
constexpr char kWxPollPath[] = "/connect/l/qrconnect";
constexpr char kWxTokenPath[] = "/api/auth/weixin/token/code/";
constexpr char kWxBindPath[] = "/api/auth/weixin/bind";
constexpr char kSessionHeader[] = "x-session-id";
constexpr long kNoTimeLimit = -1;
constexpr long kShortTimeLimit = 4000;

using Flag = std::shared_ptr<std::atomic<bool>>;
using Lock = std::shared_ptr<std::mutex>;

// Runs store under the request's store lock unless it was cancelled; false
// when it was. Cancel waits for a store under way, so a reply stores nothing
// once its request was cancelled.
template <typename Store>
bool StoreUnlessCancelled(const Lock& lock, const Flag& flag, Store&& store) {
  std::lock_guard<std::mutex> guard(*lock);
  if (flag->load()) return false;
  store();
  return true;
}

// The result a finishing step hands its callback, caught for a call after
// the store lock.
ReqErrCode Caught(const std::function<void(std::function<void(ReqErrCode)>)>& step) {
  ReqErrCode result = kUnknown;
  step([&result](ReqErrCode code) { result = code; });
  return result;
}

LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

void LogJsonError(const std::exception& e, const std::string& body, std::initializer_list<const char*> more_keys = {}) {
  KVLOGE(kLogTag, "json error, ec: {}, json_str: {}", login_reply::ErrorText(e), MaskSecrets(body, more_keys));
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
// login); the result for the callback, on_error when the reply is unusable.
ReqErrCode FinishToken(const std::string& body, bool empty_user_cache, bool logout = false,
                       ReqErrCode on_error = kJsonError) {
  try {
    const ReqErrCode code = HttpCodeToReqErrCode(login_reply::ReadCode(body), logout);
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
  return on_error;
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

std::string DeviceId() { return Setting::GetInstance()->GetValueInternal<QString>(Setting::kUuid).toStdString(); }

// "data"."qrCodeId" of a create or refresh reply after its "code"; the
// create reply must also carry a text "expireTime".
std::pair<ReqErrCode, std::string> ReadQrCodeId(const std::string& body, bool with_expiry) {
  try {
    const json j = json::parse(body);
    const ReqErrCode code = HttpCodeToReqErrCode(login_reply::ReadCode(body), true);
    if (code != kSuccess) return {code, std::string()};
    const json& data = j.at("data");
    std::string id = data.at("qrCodeId").get<std::string>();
    if (with_expiry) (void)data.at("expireTime").get<std::string>();
    return {kSuccess, id};
  } catch (const std::exception& e) {
    LogJsonError(e, body);
  }
  return {kJsonError, std::string()};
}

using WechatQRCallback = LoginRequest::WechatQRCallback;
using WeakContext = std::weak_ptr<RequestContext>;

void RequestWeCharQrPng(const std::string& qr_id, WechatQRCallback callback, std::shared_ptr<RequestContext> context,
                        Flag cancelled);

// Chained steps hold the context weakly: a closure's copy could otherwise be
// the last one and end the pool on one of its own workers.
void RequestWeCharPage(const std::string& redirect, WechatQRCallback callback,
                       std::shared_ptr<RequestContext> context, Flag cancelled) {
  const std::string host = GetWechatHost();
  const std::string path = "/connect/qrconnect?appid=" + GetWechatAppid() + "&redirect_uri=" + redirect;
  KVLOGI(kLogTag, "request wx qrcode page: {}{}", host, MaskSecrets(path));
  auto http = context->http_requester;
  WeakContext weak = context;
  const bool sent = http->Get(host, path, [callback, cancelled, weak](ReqErrCode code, const std::string& body) {
    if (cancelled->load()) return;
    KVLOGT(kLogTag, "wechat redirect url res: {}", MaskSecrets(body));
    if (code != kSuccess) {
      callback(code, std::string(), std::string());
      return;
    }
    const std::optional<std::string> qr_id = wechat_answer::CutQrId(body);
    if (!qr_id) {
      callback(kJsonError, std::string(), std::string());
      return;
    }
    KVLOGI(kLogTag, "get img id {}", *qr_id);
    const std::shared_ptr<RequestContext> context = weak.lock();
    if (!context) return;
    RequestWeCharQrPng(*qr_id, callback, context, cancelled);
  });
  if (!sent) {
    KVLOGE(kLogTag, "request wx qrcode page fail");
    callback(kUnknown, std::string(), std::string());
  }
}

void RequestWeCharQrPng(const std::string& qr_id, WechatQRCallback callback, std::shared_ptr<RequestContext> context,
                        Flag cancelled) {
  auto http = context->http_requester;
  const bool sent = http->Get(GetWechatHost(), "/connect/qrcode/" + qr_id,
                              [callback, cancelled, qr_id](ReqErrCode code, const std::string& body) {
                                if (cancelled->load()) return;
                                KVLOGI(kLogTag, "wechar qr png , size {} ", body.size());
                                if (code != kSuccess) {
                                  callback(code, std::string(), std::string());
                                  return;
                                }
                                callback(kSuccess, body, qr_id);
                              });
  if (!sent) {
    KVLOGE(kLogTag, "request wx qrcode png fail");
    callback(kUnknown, std::string(), std::string());
  }
}

}  // namespace

LoginRequest::LinkLoginStatus GetLinkLoginStatusFromStr(const std::string& status) {
  static const std::pair<const char*, LoginRequest::LinkLoginStatus> kTexts[] = {
      {"AUTHORIZED", LoginRequest::kAuthorized},       {"WAITING_SCANING", LoginRequest::kWaitingScanning},
      {"SCANNED", LoginRequest::kScanned},             {"EXPIRED", LoginRequest::kExpired},
      {"AUTH_REJECTED", LoginRequest::kAuthRejected},
  };
  for (const auto& t : kTexts) {
    if (status == t.first) return t.second;
  }
  return LoginRequest::kUnknown;
}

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
    // The reply's "data" is the session id, sent later as a credential.
    KVLOGI(kLogTag, "get session {}", MaskSecrets(body, {"data"}));
    std::string id;
    try {
      id = login_reply::ReadSession(body);
    } catch (const std::exception& e) {
      LogJsonError(e, body, {"data"});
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
  Lock lock = store_lock;
  return http->PostJson(
      host_, kLoginPath, body,
      [flag, lock, callback](ReqErrCode code, const std::string& reply) {
        if (flag->load()) return;
        if (code != kSuccess) {
          callback(code);
          return;
        }
        KVLOGI(kLogTag, "Login res: {}", MaskSecrets(reply));
        ReqErrCode result = kJsonError;
        if (!StoreUnlessCancelled(lock, flag, [&] { result = FinishToken(reply, true); })) return;
        callback(result);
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
  // The refresh token goes too (it would mint new access tokens), and so do
  // the user's cached records.
  LogoutDialog::ClearLocalLogin();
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
  Lock lock = store_lock;
  return http->PostJson(
      host_, kRefreshPath, body,
      [flag, lock, callback](ReqErrCode code, const std::string& reply) {
        if (flag->load()) return;
        if (code != kSuccess) {
          callback(code);
          return;
        }
        KVLOGI(kLogTag, "RefreshToken res: {}", MaskSecrets(reply));
        ReqErrCode result = kJsonError;
        const bool stored = StoreUnlessCancelled(
            lock, flag, [&] { result = Caught([&](CodeCallback done) { OnRefreshToken(code, reply, done); }); });
        if (stored) callback(result);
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
  Lock lock = store_lock;
  return http->Get(host_, kUserInfoPath, token->access_token,
                   [flag, lock, callback](ReqErrCode code, const std::string& body) {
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
                     const bool stored = StoreUnlessCancelled(lock, flag, [&] {
                       Session()->SetUserInfo(reply.user);
                       if (reply.team) Session()->SetCurrentTeam(reply.team->identity_id);
                       LoginCache::WriteUserInfoToCache(body);
                     });
                     if (stored) callback(kSuccess, reply.user, reply.team);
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
  Lock lock = store_lock;
  return http->Get(host_, kTeamsPath, token->access_token,
                   [flag, lock, callback](ReqErrCode code, const std::string& body) {
                     if (flag->load()) return;
                     FinishTeams(code, body, callback, [&](const std::function<void()>& store) {
                       return StoreUnlessCancelled(lock, flag, store);
                     });
                   });
}

void LoginRequest::OnRequestUserTeamsInfo(ReqErrCode code, const std::string& body, TeamsCallback callback) {
  FinishTeams(code, body, std::move(callback), [](const std::function<void()>& store) {
    store();
    return true;
  });
}

void LoginRequest::FinishTeams(ReqErrCode code, const std::string& body, TeamsCallback callback,
                               const std::function<bool(const std::function<void()>&)>& store) {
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
  // Stored before the callback: a request cancelled in between leaves no
  // signed-in user without the list.
  const bool stored = store([&] {
    Session()->SetTeamsInfo(reply.teams);
    LoginCache::WriteUserTeamsToCache(body);
  });
  if (stored) callback(kSuccess, reply.teams);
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

bool LoginRequest::RequestLinkQRCode(QRCodeCallback callback) {
  std::string body;
  try {
    body = json{{"deviceId", DeviceId()}}.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "create json body fail, ec: {}", login_reply::ErrorText(e));
    callback(kJsonError, std::string());
    return true;
  }
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->PostJson(
      host_, kQrCreatePath, body,
      [flag, callback](ReqErrCode code, const std::string& reply) {
        if (flag->load()) return;
        KVLOGI(kLogTag, "RequestLinkQRCode res: {}", MaskSecrets(reply));
        if (!CheckAndHandleHttpCode(code)) {
          callback(code, std::string());
          return;
        }
        const auto result = ReadQrCodeId(reply, true);
        callback(result.first, result.second);
      },
      kNoTimeLimit);
}

bool LoginRequest::RefreshLinkQRCode(const std::string& qr_code_id, QRCodeCallback callback) {
  if (!callback) return false;
  std::string body;
  try {
    body = json{{"deviceId", DeviceId()}, {"qrCodeId", qr_code_id}}.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "dump json body fail");
    body.clear();
  }
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->PostJson(
      host_, kQrRefreshPath, body,
      [flag, callback](ReqErrCode code, const std::string& reply) {
        if (flag->load()) return;
        OnRefreshLinkQRCode(code, reply, callback);
      },
      kShortTimeLimit);
}

void LoginRequest::OnRefreshLinkQRCode(ReqErrCode code, const std::string& body, QRCodeCallback callback) {
  KVLOGI(kLogTag, "refresh link qrcode res: {}", MaskSecrets(body));
  if (!CheckAndHandleHttpCode(code)) {
    callback(code, std::string());
    return;
  }
  const auto result = ReadQrCodeId(body, false);
  callback(result.first, result.second);
}

bool LoginRequest::GetLinkLoginStatus(const std::string& qr_code_id, LinkStatusCallback callback) {
  KVLOGI(kLogTag, "GetLinkLoginStatus qr_code_id {}", qr_code_id);
  const std::string path = "/api/auth/scan-login/" + qr_code_id + "/qrcode";
  KVLOGI(kLogTag, "check link qrcode status url: {}{}", host_, path);
  auto http = context->http_requester;
  Flag flag = cancelled;
  Lock lock = store_lock;
  return http->Get(host_, path, [flag, lock, callback](ReqErrCode code, const std::string& body) {
    if (flag->load()) return;
    if (code != kSuccess) {
      callback(code, kUnknown);
      return;
    }
    KVLOGI(kLogTag, "GetLinkLoginStatus content {}", MaskSecrets(body));
    if (body.empty()) {
      callback(kJsonError, kUnknown);
      return;
    }
    ReqErrCode result = kJsonError;
    LinkLoginStatus status = kUnknown;
    const bool stored = StoreUnlessCancelled(lock, flag, [&] {
      try {
        const json j = json::parse(body);
        result = HttpCodeToReqErrCode(login_reply::ReadCode(body), true);
        if (result == kSuccess) {
          const json& data = j.at("data");
          status = GetLinkLoginStatusFromStr(data.at("status").get<std::string>());
          if (status == kAuthorized) {
            auto token = std::make_shared<LinkSessionToken>();
            token->access_token = data.at("token").get<std::string>();
            token->refresh_token = data.at("refreshToken").get<std::string>();
            token->expiry = 0;
            Session()->SetToken(token);
          }
        }
      } catch (const std::exception& e) {
        LogJsonError(e, body);
        result = kJsonError;
        status = kUnknown;
      }
    });
    if (stored) callback(result, result == kSuccess ? status : kUnknown);
  });
}

bool LoginRequest::RequestWechatQRCode(WechatQRCallback callback) {
  const std::string appid = GetWechatAppid();
  KVLOGI(kLogTag, "request url: {}/api/auth/weixin/qrcode?appId={}", host_, appid);
  IHttpRequester::QueryMap query;
  query.emplace("appId", appid);
  auto http = context->http_requester;
  Flag flag = cancelled;
  WeakContext weak = context;
  return http->Get(
      host_, kWxQrPath, query, IHttpRequester::HeaderMap(),
      [flag, callback, weak](ReqErrCode code, const std::string& body) {
        if (flag->load()) return;
        KVLOGI(kLogTag, "qrcode res: {}", MaskSecrets(body));
        if (code != kSuccess) {
          callback(code, std::string(), std::string());
          return;
        }
        std::string redirect;
        try {
          const ReqErrCode mapped = HttpCodeToReqErrCode(login_reply::ReadCode(body), true);
          if (mapped != kSuccess) {
            callback(mapped, std::string(), std::string());
            return;
          }
          redirect = json::parse(body).at("data").get<std::string>();
        } catch (const std::exception& e) {
          LogJsonError(e, body);
          callback(kJsonError, std::string(), std::string());
          return;
        }
        KVLOGI(kLogTag, "get redict url {}", MaskSecrets(redirect));
        const std::shared_ptr<RequestContext> context = weak.lock();
        if (!context) return;
        RequestWeCharPage(redirect, callback, context, flag);
      },
      kShortTimeLimit);
}

bool LoginRequest::GetWechatLoginStatus(const std::string& qr_id, WechatStatusCallback callback) {
  KVLOGI(kLogTag, "GetWechatLoginStatus uuid {}", qr_id);
  IHttpRequester::QueryMap query;
  query.emplace("uuid", qr_id);
  auto http = context->http_requester;
  Flag flag = cancelled;
  return http->Get(
      GetWechatOpenPlatform(), kWxPollPath, query, IHttpRequester::HeaderMap(),
      [flag, callback](ReqErrCode code, const std::string& body) {
        if (flag->load()) return;
        if (code != kSuccess) {
          callback(code, WechatLoginStatus::kUnknown, std::string());
          return;
        }
        KVLOGI(kLogTag, "GetWechatLoginStatus content {}", MaskSecrets(body));
        if (body.empty()) {
          callback(kJsonError, WechatLoginStatus::kUnknown, std::string());
          return;
        }
        const wechat_answer::PollAnswer answer = wechat_answer::ParsePoll(body);
        callback(kSuccess, static_cast<WechatLoginStatus>(wechat_answer::StatusOfErrcode(answer.errcode)),
                 answer.code);
      },
      kNoTimeLimit);
}

bool LoginRequest::RequestWechatToken(const std::string& auth_code, CodeCallback callback) {
  if (!callback) return false;
  // The continuation holds what it needs by value: it may run after this
  // object is gone (it is cancelled then, and stops at the flag).
  const std::string host = host_;
  const std::string appid = GetWechatAppid();
  WeakContext weak = context;
  Flag flag = cancelled;
  Lock lock = store_lock;
  return RequestSession([host, appid, weak, flag, lock, auth_code, callback](ReqErrCode code, const std::string& id) {
    if (code != kSuccess) {
      KVLOGE(kLogTag, "request session fail");
      callback(kSessionRequestFailed);
      return;
    }
    Session()->SetWxSessionId(id);
    KVLOGI(kLogTag, "request wechat token");
    const std::string path = kWxTokenPath + appid + "?code=" + auth_code;
    IHttpRequester::HeaderMap headers;
    headers.emplace(kSessionHeader, id);
    KVLOGI(kLogTag, "wx token url: {}", MaskSecrets(host + path));
    if (flag->load()) return;
    const std::shared_ptr<RequestContext> context = weak.lock();
    if (!context) return;
    auto http = context->http_requester;
    const bool sent =
        http->Get(host, path, headers, [flag, lock, callback](ReqErrCode reply_code, const std::string& body) {
          if (flag->load()) return;
          ReqErrCode result = kJsonError;
          const bool stored = StoreUnlessCancelled(lock, flag, [&] {
            result = Caught([&](CodeCallback done) { OnRequestWechatToken(reply_code, body, done); });
          });
          if (stored) callback(result);
        });
    if (!sent) callback(kSessionRequestFailed);
  });
}

void LoginRequest::OnRequestWechatToken(ReqErrCode code, const std::string& body, CodeCallback callback) {
  KVLOGI(kLogTag, "wx Login res: {}", MaskSecrets(body));
  if (code != kSuccess) {
    callback(code);
    return;
  }
  callback(FinishToken(body, false, true, kJsonError));
}

bool LoginRequest::BindWechatMobile(const std::string& mobile, const std::string& captcha, CodeCallback callback) {
  std::string body;
  bool body_ok = true;
  try {
    body = json{{"mobile", mobile}, {"mobileCaptcha", captcha}}.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "create json body fail, ec: {}", login_reply::ErrorText(e));
    body_ok = false;
  }
  if (!callback) return false;
  if (!body_ok) {
    callback(kJsonError);
    return true;
  }
  const std::string session_id = Session()->GetWxSessionId();
  if (session_id.empty()) {
    KVLOGE(kLogTag, "request session fail");
    callback(kSessionRequestFailed);
    return true;
  }
  IHttpRequester::HeaderMap headers;
  headers.emplace(kSessionHeader, session_id);
  auto http = context->http_requester;
  Flag flag = cancelled;
  Lock lock = store_lock;
  return http->PostJson(host_, kWxBindPath, body, headers,
                        [flag, lock, callback](ReqErrCode code, const std::string& reply) {
                          if (flag->load()) return;
                          KVLOGI(kLogTag, "bind wechat mibile res: {}", MaskSecrets(reply));
                          if (code != kSuccess) {
                            callback(code);
                            return;
                          }
                          ReqErrCode result = kJsonError;
                          const bool stored = StoreUnlessCancelled(lock, flag, [&] {
                            result = Caught([&](CodeCallback done) { OnBindWechatMobile(kSuccess, reply, done); });
                          });
                          if (stored) callback(result);
                        });
}

void LoginRequest::OnBindWechatMobile(ReqErrCode /*code*/, const std::string& body, CodeCallback callback) {
  callback(FinishToken(body, false, true, kNeedReGetToken));
}

}  // namespace request
