// Scan-code and WeChat login requests against the three test clouds.
#include <QByteArray>
#include <QDateTime>
#include <tuple>

#include "cloud_login_fixture.h"
#include "config/setting.h"
#include "request/login/wechat_answers.h"
#include "testsupport/log_file.h"
#include "utils/host_identity.h"

namespace cloudlogin {
namespace {

using request::LoginRequest;
using LinkStatus = LoginRequest::LinkLoginStatus;
using WxStatus = LoginRequest::WechatLoginStatus;
using CodeResults = Results<ReqErrCode>;
using IdResult = std::pair<ReqErrCode, std::string>;
using QrResult = std::tuple<ReqErrCode, std::string, std::string>;
using PollResult = std::tuple<ReqErrCode, WxStatus, std::string>;

LoginRequest::CodeCallback Into(CodeResults& r) {
  return [&r](ReqErrCode c) { r.Add(c); };
}

IdResult Create(World& w) {
  Results<IdResult> r;
  EXPECT_TRUE(w.login->RequestLinkQRCode([&](ReqErrCode c, const std::string& id) { r.Add({c, id}); }));
  return r.WaitOne();
}

IdResult Refresh(World& w, const std::string& id) {
  Results<IdResult> r;
  EXPECT_TRUE(w.login->RefreshLinkQRCode(id, [&](ReqErrCode c, const std::string& got) { r.Add({c, got}); }));
  return r.WaitOne();
}

std::pair<ReqErrCode, LinkStatus> Poll(World& w, const std::string& id) {
  Results<std::pair<ReqErrCode, LinkStatus>> r;
  EXPECT_TRUE(w.login->GetLinkLoginStatus(id, [&](ReqErrCode c, const LinkStatus& s) { r.Add({c, s}); }));
  return r.WaitOne();
}

QrResult WechatQr(World& w) {
  Results<QrResult> r;
  EXPECT_TRUE(w.login->RequestWechatQRCode(
      [&](ReqErrCode c, const std::string& picture, const std::string& id) { r.Add({c, picture, id}); }));
  return r.WaitOne();
}

PollResult WechatPoll(World& w, const std::string& id) {
  Results<PollResult> r;
  EXPECT_TRUE(w.login->GetWechatLoginStatus(
      id, [&](ReqErrCode c, WxStatus s, const std::string& code) { r.Add({c, s, code}); }));
  return r.WaitOne();
}

std::string Password() {
  const std::string uuid = GetUserHostUUID();
  return uuid.empty() ? GetUserHostName() : uuid;
}

std::string StoredAccessToken() {
  return DecryptString(Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken), Password());
}

TEST(LinkLoginStatusTest, StatusTexts) {
  const std::pair<std::string, int> cases[] = {
      {"AUTHORIZED", 0}, {"WAITING_SCANING", 1}, {"SCANNED", 2},   {"EXPIRED", 3}, {"AUTH_REJECTED", 4},
      {"WAITING_SCANNING", 5}, {"authorized", 5}, {"EXPIRED ", 5}, {"", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(request::GetLinkLoginStatusFromStr(c.first)), c.second) << c.first;
}

TEST(WechatAnswersTest, QrIdIsCutAtTheNextQuote) {
  const std::string m = request::wechat_answer::kQrMarker;
  ASSERT_EQ(m, cloud_peer::kWechatQrMarker);
  ASSERT_EQ(m.size(), 37u);
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"<img class=\"" + m + "W1\"/>", "W1"},
      {m + "\"", ""},
      {m + "W2", "W2"},                          // no quote: to the end
      {m + "A\"" + m + "B\"", "A"},              // the first marker
      {std::string("a\0b", 3) + m + std::string("x\0y\"", 4), std::string("x\0y", 3)},
      {m.substr(0, 36), std::nullopt},            // cut marker
      {"web_qrcode_img\" src='/connect/qrcode/W1'", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(request::wechat_answer::CutQrId(c.first), c.second) << c.first;
}

TEST(WechatAnswersTest, PollStatements) {
  struct Case {
    std::string body;
    uint32_t errcode;
    std::string code;
    int status;
  };
  const Case cases[] = {
      {"window.wx_errcode=408;", 408, "", 2},
      {"window.wx_errcode=404;window.wx_code='';", 404, "", 3},
      {"window.wx_errcode=405;window.wx_code='C1';", 405, "C1", 0},
      {"window.wx_errcode=403;", 403, "", 1},
      {"window.wx_errcode=402;", 402, "", 4},
      {"window.wx_errcode=666;", 666, "", 4},
      {"window.wx_errcode=406;", 406, "", 5},
      {"window.wx_code='C2';", 0, "C2", 5},
      {"window.wx_errcode = 408;", 0, "", 5},                 // the name carries the blank
      {"window.wx_errcode=408;window.wx_errcode=405", 405, "", 0},  // a later statement wins
      {"window.wx_code='a=b';", 0, "a", 5},                  // the value ends at its first "="
      {"window.wx_code=''';", 0, "'", 5},
      {"window.wx_code=C3", 0, "C3", 5},
      {"window.wx_errcode=4x8;", 0, "", 5},
      {"window.wx_errcode=4294967704;", 0, "", 5},            // past 32 bits
      {"window.wx_errcode=\n408\n;", 408, "", 2},
      {";;=;window.wx_errcode;=", 0, "", 5},
      {"", 0, "", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto answer = request::wechat_answer::ParsePoll(c.body);
    EXPECT_EQ(answer.errcode, c.errcode);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(request::wechat_answer::StatusOfErrcode(answer.errcode), c.status);
  }
}

TEST_P(CloudLoginTest, ScanLoginWireAsTheCloudRecordsIt) {
  // Qt's URL class decodes escaped unreserved characters before sending.
  const std::string poll_target =
      GetParam() == Impl::kQt ? "/api/auth/scan-login/QA/qrcode" : "/api/auth/scan-login/Q%41/qrcode";
  Run([&](World& w) {
    Setting::SetValue<QString>(Setting::kUuid, "dev-1");
    EXPECT_EQ(Create(w), IdResult(request::kSuccess, "Q1"));
    Setting::SetValue<QString>(Setting::kUuid, "dev-2");  // read anew by every call
    EXPECT_EQ(Refresh(w, "Q1"), IdResult(request::kSuccess, "Q2"));
    w.account->SetReply("GET", "/api/auth/scan-login/QA/qrcode", 200, R"({"code":200,"data":{"status":"SCANNED"}})");
    const size_t url_logged = httptest::LogCount("check link qrcode status url: " + w.account->BaseUrl() +
                                                 "/api/auth/scan-login/Q%41/qrcode");
    EXPECT_EQ(Poll(w, "Q%41"), std::make_pair(request::kSuccess, LoginRequest::kScanned));
    EXPECT_EQ(httptest::LogCount("check link qrcode status url: " + w.account->BaseUrl() +
                                 "/api/auth/scan-login/Q%41/qrcode"),
              url_logged + 1);

    struct Row {
      std::string method, target, body, form;
      long limit;
    };
    const Row rows[] = {
        {"POST", "/api/auth/scan-login/qrcode/create", R"({"deviceId":"dev-1"})", "post_json", -1},
        {"POST", "/api/auth/scan-login/qrcode/refresh", R"({"deviceId":"dev-2","qrCodeId":"Q1"})", "post_json", 4000},
        {"GET", poll_target, "", "get", -1},
    };
    const auto requests = w.account->Requests();
    const auto sent = w.recorder->SentList();
    ASSERT_EQ(requests.size(), std::size(rows));
    ASSERT_EQ(sent.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
      SCOPED_TRACE(rows[i].target);
      EXPECT_EQ(requests[i].method, rows[i].method);
      EXPECT_EQ(requests[i].target, rows[i].target);
      EXPECT_EQ(requests[i].body, rows[i].body);
      if (rows[i].method == "POST") { EXPECT_EQ(requests[i].Header("Content-Type"), "application/json"); }
      EXPECT_EQ(sent[i].form, rows[i].form);
      EXPECT_EQ(sent[i].url, w.account->BaseUrl());
      EXPECT_EQ(sent[i].limit, rows[i].limit);
    }
    EXPECT_EQ(w.open->Requests().size() + w.poll->Requests().size(), 0u);
  });
}

TEST_P(CloudLoginTest, ScanLoginPollReplies) {
  struct Case {
    std::string name;
    std::string body;  // "refused": the cloud stops
    ReqErrCode code;
    LinkStatus status;
    std::string session_access;  // the session token afterwards
  };
  const Case cases[] = {
      {"authorized", R"({"code":200,"data":{"status":"AUTHORIZED","token":"T9","refreshToken":"R9"}})",
       request::kSuccess, LoginRequest::kAuthorized, "T9"},
      {"authorized_without_refresh", R"({"code":200,"data":{"status":"AUTHORIZED","token":"T9"}})",
       request::kJsonError, LoginRequest::kUnknown, "AT1"},
      {"scanned_with_token", R"({"code":200,"data":{"status":"SCANNED","token":"T9","refreshToken":"R9"}})",
       request::kSuccess, LoginRequest::kScanned, "AT1"},
      {"unknown_text", R"({"code":200,"data":{"status":"GONE"}})", request::kSuccess, LoginRequest::kUnknown, "AT1"},
      {"empty", "", request::kJsonError, LoginRequest::kUnknown, "AT1"},
      {"not_json", "{", request::kJsonError, LoginRequest::kUnknown, "AT1"},
      {"refused", "refused", request::kNetworkError, LoginRequest::kUnknown, "AT1"},  // last
  };
  Run([&](World& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      LogInWithToken();
      const QByteArray sealed = Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken);
      Session()->SetOffline(false);
      if (c.body == "refused") {
        w.account->Stop();
      } else {
        w.account->SetReply("GET", "/api/auth/scan-login/Q1/qrcode", 200, c.body);
      }
      EXPECT_EQ(Poll(w, "Q1"), std::make_pair(c.code, c.status));
      const auto token = Session()->GetToken();
      ASSERT_NE(token, nullptr);
      EXPECT_EQ(token->access_token, c.session_access);
      if (c.session_access == "T9") {
        EXPECT_EQ(token->refresh_token, "R9");
        EXPECT_EQ(token->expiry, 0);
      }
      EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken), sealed);
      EXPECT_FALSE(Session()->IsOffline());
    }
    // The create request's transport check sets the offline flag.
    EXPECT_EQ(Create(w), IdResult(request::kNetworkError, ""));
    EXPECT_TRUE(Session()->IsOffline());
  });
}

TEST_P(CloudLoginTest, ScanLoginCreateAndRefreshReplies) {
  struct Case {
    std::string name;
    bool refresh;
    int status;
    std::string body;
    IdResult result;
    bool cleared;
  };
  const Case cases[] = {
      {"create_without_expiry", false, 200, R"({"code":200,"data":{"qrCodeId":"Q7"}})", {request::kJsonError, ""}, false},
      {"create_expiry_not_text", false, 200, R"({"code":200,"data":{"qrCodeId":"Q7","expireTime":5}})",
       {request::kJsonError, ""}, false},
      {"create", false, 200, R"({"code":200,"data":{"qrCodeId":"Q7","expireTime":"t"}})", {request::kSuccess, "Q7"}, false},
      {"create_server_error", false, 503, "down", {request::kServerError, ""}, false},
      {"refresh_without_expiry", true, 200, R"({"code":200,"data":{"qrCodeId":"Q8"}})", {request::kSuccess, "Q8"}, false},
      {"refresh_not_json", true, 200, "<html>", {request::kJsonError, ""}, false},
      {"refresh_code_401", true, 200, R"({"code":401})", {request::kUnauthorized, ""}, true},
      {"create_code_401", false, 200, R"({"code":401})", {request::kUnauthorized, ""}, true},
  };
  Run([&](World& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      LogInWithToken();
      w.account->SetReply("POST", c.refresh ? "/api/auth/scan-login/qrcode/refresh" : "/api/auth/scan-login/qrcode/create",
                          c.status, c.body);
      EXPECT_EQ(c.refresh ? Refresh(w, "Q1") : Create(w), c.result);
      EXPECT_EQ(apptest::LoginCleared(), c.cleared);
    }
    const size_t sent = w.account->Requests().size();
    EXPECT_FALSE(w.login->RefreshLinkQRCode("Q1", nullptr));
    EXPECT_EQ(w.account->Requests().size(), sent);
    // An id that is no UTF-8 cannot go into JSON: the refresh goes out empty.
    const size_t dump_failed = httptest::LogCount("dump json body fail");
    w.account->SetReply("POST", "/api/auth/scan-login/qrcode/refresh", 200, R"({"code":400})");
    EXPECT_EQ(Refresh(w, "Q\xff"), IdResult(request::kClientError, ""));
    EXPECT_EQ(httptest::LogCount("dump json body fail"), dump_failed + 1);
    EXPECT_EQ(w.account->Requests().back().body, "");
  });
}

TEST_P(CloudLoginTest, WechatQrChainWire) {
  Run([](World& w) {
    const auto [code, picture, id] = WechatQr(w);
    EXPECT_EQ(code, request::kSuccess);
    EXPECT_EQ(picture, cloud_peer::WechatQrPicture());
    EXPECT_NE(picture.find('\0'), std::string::npos);
    EXPECT_EQ(id, cloud_peer::kWechatQrId);

    const auto account = w.account->Requests();
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].method, "GET");
    EXPECT_EQ(account[0].path, "/api/auth/weixin/qrcode");
    EXPECT_EQ(account[0].query, "appId=" + w.appid);
    const auto open = w.open->Requests();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].target,
              "/connect/qrconnect?appid=" + w.appid + "&redirect_uri=" + cloud_peer::kWechatRedirect);
    EXPECT_EQ(open[1].target, std::string("/connect/qrcode/") + cloud_peer::kWechatQrId);
    EXPECT_TRUE(w.poll->Requests().empty());
    const auto sent = w.recorder->SentList();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].form, "get_query");
    EXPECT_EQ(sent[0].limit, 4000);
    EXPECT_EQ(sent[1].url, w.open->BaseUrl());
    EXPECT_EQ(sent[2].url, w.open->BaseUrl());
  });
}

TEST_P(CloudLoginTest, WechatQrChainFailures) {
  struct Case {
    std::string name;
    std::function<void(World&)> setup;
    QrResult result;
    std::vector<std::string> open_targets;  // what the open platform saw
  };
  const std::string m = cloud_peer::kWechatQrMarker;
  const std::string page = "/connect/qrconnect";
  const Case cases[] = {
      {"page_without_marker", [&](World& w) { w.open->SetReply("GET", page, 200, "<html>no code</html>"); },
       {request::kJsonError, "", ""}, {page}},
      {"marker_then_quote",
       [&](World& w) {
         w.open->SetReply("GET", page, 200, cloud_peer::WechatQrPage(""));
         w.open->SetReply("GET", "/connect/qrcode/", 200, std::string("P\0G", 3));
       },
       {request::kSuccess, std::string("P\0G", 3), ""}, {page, "/connect/qrcode/"}},
      {"marker_at_the_end",
       [&](World& w) {
         w.open->SetReply("GET", page, 200, "<img class=\"" + m + "W9");
         w.open->SetReply("GET", "/connect/qrcode/W9", 200, "");
       },
       {request::kSuccess, "", "W9"}, {page, "/connect/qrcode/W9"}},
      {"redirect_not_json", [](World& w) { w.account->SetReply("GET", "/api/auth/weixin/qrcode", 200, "<html>"); },
       {request::kJsonError, "", ""}, {}},
      {"redirect_not_text",
       [](World& w) { w.account->SetReply("GET", "/api/auth/weixin/qrcode", 200, R"({"code":200,"data":{}})"); },
       {request::kJsonError, "", ""}, {}},
      {"redirect_code_403",
       [](World& w) { w.account->SetReply("GET", "/api/auth/weixin/qrcode", 200, R"({"code":403,"data":"x"})"); },
       {request::kClientError, "", ""}, {}},
      {"page_server_error", [&](World& w) { w.open->SetReply("GET", page, 500, m + "W1\""); },
       {request::kServerError, "", ""}, {page}},
      {"picture_404", [](World& w) { w.open->SetReply("GET", "/connect/qrcode/W1", 404, "nf"); },
       {request::kClientError, "", ""}, {page, "/connect/qrcode/W1"}},
  };
  Run([&](World& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      w.ServeDefaults();
      c.setup(w);
      const size_t before = w.open->Requests().size();
      EXPECT_EQ(WechatQr(w), c.result);
      // The answer to the last request came back: nothing further goes out.
      httptest::Turn([] { return true; });
      const auto open = w.open->Requests();
      std::vector<std::string> paths;
      for (size_t i = before; i < open.size(); ++i) paths.push_back(open[i].path);
      EXPECT_EQ(paths, c.open_targets);
    }
    EXPECT_TRUE(w.poll->Requests().empty());
  });
}

TEST_P(CloudLoginTest, WechatPollAnswers) {
  struct Case {
    int status;        // 0: the long-poll host refuses connects
    std::string body;
    PollResult result;
  };
  const Case cases[] = {
      {200, "window.wx_errcode=408;", {request::kSuccess, WxStatus::kWaiting, ""}},
      {200, "window.wx_errcode=404;window.wx_code='';", {request::kSuccess, WxStatus::kScanned, ""}},
      {200, "window.wx_errcode=405;window.wx_code='C1';", {request::kSuccess, WxStatus::kConfirmed, "C1"}},
      {200, "window.wx_errcode=403;", {request::kSuccess, WxStatus::kCancelled, ""}},
      {200, "window.wx_errcode=402;", {request::kSuccess, WxStatus::kExpired, ""}},
      {200, "window.wx_errcode=666;", {request::kSuccess, WxStatus::kExpired, ""}},
      {200, "window.wx_errcode=406;", {request::kSuccess, WxStatus::kUnknown, ""}},
      {200, "window.wx_code='C2';", {request::kSuccess, WxStatus::kUnknown, "C2"}},
      {200, "window.wx_errcode = 408;", {request::kSuccess, WxStatus::kUnknown, ""}},
      {200, "window.wx_errcode=408;window.wx_errcode=405;window.wx_code='A';window.wx_code='B'",
       {request::kSuccess, WxStatus::kConfirmed, "B"}},
      {200, "", {request::kJsonError, WxStatus::kUnknown, ""}},
      {502, "window.wx_errcode=405;window.wx_code='C3';", {request::kServerError, WxStatus::kUnknown, ""}},
      {0, "", {request::kNetworkError, WxStatus::kUnknown, ""}},  // last
  };
  Run([&](World& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.body);
      if (c.status == 0) {
        w.poll->Stop();
      } else {
        w.poll->SetReply("GET", "/connect/l/qrconnect", c.status, c.body);
      }
      EXPECT_EQ(WechatPoll(w, "W1"), c.result);
    }
    const auto polls = w.poll->Requests();
    ASSERT_EQ(polls.size(), std::size(cases) - 1);
    EXPECT_EQ(polls[0].target, "/connect/l/qrconnect?uuid=W1");
    for (const auto& s : w.recorder->SentList()) {
      EXPECT_EQ(s.form, "get_query");
      EXPECT_EQ(s.url, w.poll->BaseUrl());
      EXPECT_EQ(s.limit, -1);
    }
    EXPECT_EQ(w.account->Requests().size() + w.open->Requests().size(), 0u);
  });
}

TEST_P(CloudLoginTest, WechatToken) {
  Run([](World& w) {
    CodeResults ok;
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(w.login->RequestWechatToken("C1", Into(ok)));
    EXPECT_EQ(ok.WaitOne(), request::kSuccess);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    const auto requests = w.account->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/api/auth/login/session");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, w.TokenPath() + "?code=C1");
    EXPECT_EQ(requests[1].Header("x-session-id"), "S1");
    EXPECT_EQ(Session()->GetWxSessionId(), "S1");
    EXPECT_EQ(StoredAccessToken(), "AT5");
    const auto token = Session()->GetToken();
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->access_token, "AT5");
    EXPECT_EQ(token->refresh_token, "RT5");
    EXPECT_GE(token->expiry, before + 7200);
    EXPECT_LE(token->expiry, after + 7200);
    EXPECT_EQ(Setting::GetInstance()->GetValueInternal<long long>(Setting::kLinkTokenExpirationTime), token->expiry);

    struct Case {
      std::string name;
      std::function<void()> setup;
      ReqErrCode code;
      size_t token_requests;  // token requests sent by the case
    };
    const Case cases[] = {
        {"session_fails", [&] { w.account->SetReply("GET", "/api/auth/login/session", 500, "down"); },
         request::kSessionRequestFailed, 0},
        {"session_unreadable", [&] { w.account->SetReply("GET", "/api/auth/login/session", 200, "{}"); },
         request::kSessionRequestFailed, 0},
        {"bind_needed", [&] { w.account->SetReply("GET", w.TokenPath(), 200, R"({"code":40012109})"); },
         request::kNeedBindMobile, 1},
        {"token_unreadable",
         [&] { w.account->SetReply("GET", w.TokenPath(), 200, R"({"code":200,"data":{"accessToken":"X"}})"); },
         request::kJsonError, 1},
        {"token_server_error", [&] { w.account->SetReply("GET", w.TokenPath(), 500, "down"); },
         request::kServerError, 1},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      w.ServeDefaults();
      c.setup();
      const size_t token_before = w.account->Count("GET", w.TokenPath());
      const size_t session_before = w.account->Count("GET", "/api/auth/login/session");
      const QByteArray sealed = Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken);
      CodeResults r;
      ASSERT_TRUE(w.login->RequestWechatToken("C2", Into(r)));
      EXPECT_EQ(r.WaitOne(), c.code);
      // A later request on the same requester has come back: nothing else follows.
      Results<int> later;
      ASSERT_TRUE(w.context->http_requester->Get(w.open->BaseUrl(), "/later",
                                                 [&](ReqErrCode code, const std::string&) { later.Add(code); }));
      later.WaitOne();
      httptest::Turn([] { return true; });
      EXPECT_EQ(r.Count(), 1u);
      EXPECT_EQ(w.account->Count("GET", "/api/auth/login/session"), session_before + 1);
      EXPECT_EQ(w.account->Count("GET", w.TokenPath()), token_before + c.token_requests);
      EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken), sealed);
    }
    EXPECT_FALSE(w.login->RequestWechatToken("C3", nullptr));
  });
}

TEST_P(CloudLoginTest, WechatBinding) {
  Run([](World& w) {
    CodeResults none;
    const size_t logged = httptest::LogCount("request session fail");
    EXPECT_TRUE(w.login->BindWechatMobile("13800138000", "2468", Into(none)));
    EXPECT_EQ(none.Count(), 1u);
    EXPECT_EQ(none.WaitOne(), request::kSessionRequestFailed);
    EXPECT_EQ(httptest::LogCount("request session fail"), logged + 1);
    EXPECT_EQ(w.AllRequests(), 0u);

    Session()->SetWxSessionId("S7");
    EXPECT_FALSE(w.login->BindWechatMobile("1", "2", nullptr));
    const QByteArray sealed = Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken);
    struct Case {
      std::string body;
      ReqErrCode code;
    };
    const Case cases[] = {
        {R"({"code":200})", request::kNeedReGetToken},
        {R"({"code":200,"data":{"accessToken":"AT6","refreshToken":"RT6"}})", request::kNeedReGetToken},
        {"<html>", request::kNeedReGetToken},
        {R"({"code":40012101})", request::kRequestTooFrequent},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.body);
      w.account->SetReply("POST", "/api/auth/weixin/bind", 200, c.body);
      CodeResults r;
      ASSERT_TRUE(w.login->BindWechatMobile("13800138000", "2468", Into(r)));
      EXPECT_EQ(r.WaitOne(), c.code);
      EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken), sealed);
      EXPECT_EQ(Session()->GetToken(), nullptr);
    }
    w.account->SetReply("POST", "/api/auth/weixin/bind", 200,
                        R"({"code":200,"data":{"accessToken":"AT6","refreshToken":"RT6","expiresIn":60}})");
    CodeResults ok;
    ASSERT_TRUE(w.login->BindWechatMobile("13800138000", "2468", Into(ok)));
    EXPECT_EQ(ok.WaitOne(), request::kSuccess);
    EXPECT_EQ(StoredAccessToken(), "AT6");
    ASSERT_NE(Session()->GetToken(), nullptr);
    EXPECT_EQ(Session()->GetToken()->refresh_token, "RT6");

    const auto binds = w.account->Requests("POST", "/api/auth/weixin/bind");
    ASSERT_EQ(binds.size(), std::size(cases) + 1);
    for (const auto& b : binds) {
      EXPECT_EQ(b.body, R"({"mobile":"13800138000","mobileCaptcha":"2468"})");
      EXPECT_EQ(b.Header("x-session-id"), "S7");
      EXPECT_EQ(b.Header("Content-Type"), "application/json");
    }
  });
}

TEST_P(CloudLoginTest, DestroyedObjectStopsEitherChain) {
  struct Step {
    std::string name;
    std::string cloud;  // "account" or "open"
    std::string path;   // held route
    bool token_chain;
  };
  const Step steps[] = {
      {"qr_redirect", "account", "/api/auth/weixin/qrcode", false},
      {"qr_page", "open", "/connect/qrconnect", false},
      {"qr_picture", "open", std::string("/connect/qrcode/") + cloud_peer::kWechatQrId, false},
      {"session", "account", "/api/auth/login/session", true},
      {"token", "account", "", true},
  };
  Run([&](World& w) {
    for (const auto& s : steps) {
      SCOPED_TRACE(s.name);
      w.ServeDefaults();
      TestCloud* cloud = s.cloud == "open" ? w.open : w.account;
      const std::string path = s.path.empty() ? w.TokenPath() : s.path;
      cloud->SetMode("GET", path, TestCloud::Mode::kStall);
      w.login = std::make_unique<LoginRequest>(w.context);
      Results<int> calls;
      if (s.token_chain) {
        ASSERT_TRUE(w.login->RequestWechatToken("C1", [&](ReqErrCode c) { calls.Add(c); }));
      } else {
        ASSERT_TRUE(w.login->RequestWechatQRCode(
            [&](ReqErrCode c, const std::string&, const std::string&) { calls.Add(c); }));
      }
      ASSERT_TRUE(httptest::Turn([&] { return cloud->Held("GET", path) == 1; }));
      const size_t sent = w.AllRequests();
      w.login.reset();
      cloud->Release("GET", path);
      ASSERT_TRUE(httptest::Turn([&] { return cloud->Held("GET", path) == 0; }));
      Results<int> later;
      ASSERT_TRUE(w.context->http_requester->Get(w.poll->BaseUrl(), "/later",
                                                 [&](ReqErrCode code, const std::string&) { later.Add(code); }));
      later.WaitOne();
      httptest::Turn([] { return true; });
      EXPECT_EQ(calls.Count(), 0u);
      EXPECT_EQ(w.AllRequests(), sent + 1);  // the later request only
    }
  });
}

TEST_P(CloudLoginTest, SecretsStayOutOfTheLog) {
  Run([](World& w) {
    w.account->SetReply("GET", "/api/auth/scan-login/Q1/qrcode", 200,
                        R"({"code":200,"data":{"status":"AUTHORIZED","token":"TOKSCAN1","refreshToken":"REFSCAN1"}})");
    EXPECT_EQ(Poll(w, "Q1").first, request::kSuccess);
    w.poll->SetReply("GET", "/connect/l/qrconnect", 200, "window.wx_errcode=405;window.wx_code='WXCODE1';");
    EXPECT_EQ(WechatPoll(w, "W1"), PollResult(request::kSuccess, WxStatus::kConfirmed, "WXCODE1"));
    w.account->SetReply("GET", w.TokenPath(), 200,
                        R"({"code":200,"data":{"accessToken":"TOKWX1","refreshToken":"REFWX1","expiresIn":60}})");
    CodeResults token;
    ASSERT_TRUE(w.login->RequestWechatToken("WXCODE1", Into(token)));
    EXPECT_EQ(token.WaitOne(), request::kSuccess);
    Session()->SetWxSessionId("S1");
    w.account->SetReply("POST", "/api/auth/weixin/bind", 200,
                        R"({"code":200,"data":{"accessToken":"TOKBIND1","refreshToken":"REFBIND1","expiresIn":60}})");
    CodeResults bind;
    ASSERT_TRUE(w.login->BindWechatMobile("13800138000", "CAPBIND1", Into(bind)));
    EXPECT_EQ(bind.WaitOne(), request::kSuccess);

    EXPECT_EQ(httptest::LogCount("wx token url: " + w.account->BaseUrl() + w.TokenPath() + "?code=***"), 1u);
    EXPECT_EQ(httptest::LogCount("GetWechatLoginStatus content window.wx_errcode=405;window.wx_code=***;"), 1u);
    EXPECT_EQ(httptest::LogCount(R"(GetLinkLoginStatus content {"code":200,"data":{"status":"AUTHORIZED","token":"***","refreshToken":"***"}})"), 1u);
    for (const auto& line : testsupport::ReadOwnLog()) {
      for (const char* secret : {"TOKSCAN1", "REFSCAN1", "WXCODE1", "TOKWX1", "REFWX1", "TOKBIND1", "REFBIND1",
                                 "CAPBIND1"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Both, CloudLoginTest, ::testing::Values(Impl::kOvx, Impl::kQt), ParamName);

}  // namespace
}  // namespace cloudlogin
