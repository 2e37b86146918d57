// The account requests against the test cloud, through both requesters, each
// case in a child with fresh settings and the account origin on the cloud.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "app_test_support.h"
#include "http_test_support.h"
#include "interrupt_dialog/login_dialog/login_cache.h"
#include "request/login/login_replies.h"
#include "request/login/login_request.h"
#include "request/request_context.h"
#include "request/request_host.h"
#include "request_test_support.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "utils/host_identity.h"

namespace {

using cloud_peer::TestCloud;
using request::LoginRequest;
using request::ReqErrCode;

enum class Impl { kOvx, kQt };
// The case's name in GoogleTest's listing.
void PrintTo(Impl impl, std::ostream* os) { *os << (impl == Impl::kOvx ? "Ovx" : "Qt"); }

struct World {
  TestCloud* cloud;
  std::shared_ptr<request::RequestContext> context;
  std::unique_ptr<LoginRequest> login;
};

using httptest::Results;

using CodeResults = Results<ReqErrCode>;
LoginRequest::CodeCallback Into(CodeResults& r) {
  return [&r](ReqErrCode c) { r.Add(c); };
}

LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

std::string AppDataFile(const char* name) {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name).toStdString();
}

class LoginRequestTest : public ::testing::TestWithParam<Impl> {
 protected:
  // The body runs in a child: fresh data folder, the requester of the
  // parameter, the account origin on a cloud serving the defaults.
  void Run(const std::function<void(World&)>& body) {
    testsupport::TempDir dir("corvane-login");
    const std::string pimpl = GetParam() == Impl::kQt ? "qt" : "";
    const auto r = testsupport::RunInChild({{"XDG_DATA_HOME", dir.path()}, {"OVX_HTTP_PIMPL", pimpl}}, [&] {
      httptest::App();
      TestCloud cloud;
      cloud_peer::ServeAccountDefaults(cloud);
      request::Origins origins = request::DefaultOrigins();
      origins.link_pro = cloud.BaseUrl();
      origins.link_test = cloud.BaseUrl();
      ASSERT_TRUE(request::SetOrigins(origins));
      World w{&cloud, std::make_shared<request::RequestContext>(), nullptr};
      w.login = std::make_unique<LoginRequest>(w.context);
      body(w);
      w.login.reset();
      w.context->Stop();
      w.context.reset();
    });
    EXPECT_TRUE(r.Ok()) << r.out << r.err;
  }
  static void LogInWithToken() {
    apptest::LogIn();
    Session()->SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"AT1", "RT1", apptest::kLoginExpiry}));
  }
};

TEST_P(LoginRequestTest, WireAsTheCloudRecordsIt) {
  Run([](World& w) {
    LogInWithToken();
    Results<std::string> session;
    ASSERT_TRUE(w.login->RequestSession([&](ReqErrCode, const std::string& id) { session.Add(id); }));
    EXPECT_EQ(session.WaitOne(), "S1");
    CodeResults login, captcha5, captcha4, choice, refresh;
    ASSERT_TRUE(w.login->Login("13800138000", "246810", Into(login)));
    login.WaitOne();
    LogInWithToken();
    ASSERT_TRUE(w.login->RefreshToken(Into(refresh)));
    refresh.WaitOne();
    LogInWithToken();
    ASSERT_TRUE(w.login->RequestMobilephoneCaptcha("n", Into(captcha5), false));
    captcha5.WaitOne();
    ASSERT_TRUE(w.login->RequestMobilephoneCaptcha("n", Into(captcha4), true));
    captcha4.WaitOne();
    Results<int> user, teams;
    ASSERT_TRUE(w.login->RequestLinkUserInfo([&](ReqErrCode c, auto, auto) { user.Add(c); }));
    user.WaitOne();
    ASSERT_TRUE(w.login->RequestUserTeamsInfo([&](ReqErrCode c, auto) { teams.Add(c); }));
    teams.WaitOne();
    ASSERT_TRUE(w.login->RequestChoicTeam("A1", Into(choice)));
    choice.WaitOne();
    CodeResults logout;
    ASSERT_TRUE(w.login->Logout(Into(logout)));
    logout.WaitOne();

    struct Row {
      std::string method, path, body, auth;
    };
    const Row rows[] = {
        {"GET", "/api/auth/login/session", "", ""},
        {"POST", "/api/auth/login/mobile", R"({"mobile":"13800138000","mobileCaptcha":"246810"})", ""},
        {"POST", "/api/auth/login/token/refresh", R"({"refreshToken":"RT1"})", ""},
        {"POST", "/api/auth/login/mobile-captchas/send", R"({"mobile":"n","type":5})", ""},
        {"POST", "/api/auth/login/mobile-captchas/send", R"({"mobile":"n","type":4})", ""},
        {"GET", "/api/auth/user/info", "", "Bearer AT1"},
        {"GET", "/api/auth/user/company/info", "", "Bearer AT1"},
        {"POST", "/api/auth/user/company/choice", R"({"identityId":"A1"})", "Bearer AT1"},
        {"POST", "/api/auth/logout", "", "Bearer AT1"},
    };
    const auto requests = w.cloud->Requests();
    ASSERT_EQ(requests.size(), std::size(rows));
    for (size_t i = 0; i < requests.size(); ++i) {
      SCOPED_TRACE(rows[i].path);
      EXPECT_EQ(requests[i].method, rows[i].method);
      EXPECT_EQ(requests[i].path, rows[i].path);
      EXPECT_EQ(requests[i].body, rows[i].body);
      EXPECT_EQ(requests[i].Header("Authorization"), rows[i].auth);
      if (rows[i].method == "POST") {
        EXPECT_EQ(requests[i].Header("Content-Type"), "application/json");
      }
    }
  });
}

TEST_P(LoginRequestTest, LoginStoresTheSealedToken) {
  Run([](World& w) {
    w.cloud->SetReply("POST", "/api/auth/login/mobile", 200,
                      R"({"code":200,"data":{"accessToken":"AT2","refreshToken":"RT2","expiresIn":7200}})");
    LoginCache::WriteUserInfoToCache("old");
    const LoginStatus status = Session()->GetLoginStatus();
    CodeResults r;
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(w.login->Login("13800138000", "246810", Into(r)));
    EXPECT_EQ(r.WaitOne(), request::kSuccess);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    auto* s = Setting::GetInstance();
    const long long expiry = s->GetValueInternal<long long>(Setting::kLinkTokenExpirationTime);
    EXPECT_GE(expiry, before + 7200);
    EXPECT_LE(expiry, after + 7200);
    const std::string uuid = GetUserHostUUID();
    EXPECT_EQ(s->GetValueInternal<int>(Setting::kTokenEncodePasswordType), uuid.empty() ? 0 : 1);
    const std::string password = uuid.empty() ? GetUserHostName() : uuid;
    EXPECT_EQ(DecryptString(s->GetValueInternal<QByteArray>(Setting::kLinkToken), password), "AT2");
    EXPECT_EQ(DecryptString(s->GetValueInternal<QByteArray>(Setting::kLinkRefreshToken), password), "RT2");
    const QByteArray ini = apptest::FileBytes(s->path().toStdString());
    EXPECT_FALSE(ini.contains("AT2"));
    EXPECT_FALSE(ini.contains("RT2"));
    const auto token = Session()->GetToken();
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->access_token, "AT2");
    EXPECT_EQ(token->refresh_token, "RT2");
    EXPECT_EQ(token->expiry, expiry);
    EXPECT_EQ(apptest::FileBytes(AppDataFile("user_info.json")), QByteArray());
    EXPECT_EQ(Session()->GetLoginStatus(), status);

    // A refresh stores alike and leaves the user cache alone; without a
    // machine id the host name seals the tokens.
    LoginCache::WriteUserInfoToCache("kept");
    const auto previous = utils::SetHostQueries({nullptr, [] { return QByteArray(); }});
    CodeResults refreshed;
    ASSERT_TRUE(w.login->RefreshToken(Into(refreshed)));
    EXPECT_EQ(refreshed.WaitOne(), request::kSuccess);
    utils::SetHostQueries(previous);
    EXPECT_EQ(s->GetValueInternal<int>(Setting::kTokenEncodePasswordType), 0);
    EXPECT_EQ(DecryptString(s->GetValueInternal<QByteArray>(Setting::kLinkToken), GetUserHostName()), "AT1");
    EXPECT_EQ(DecryptString(s->GetValueInternal<QByteArray>(Setting::kLinkRefreshToken), GetUserHostName()), "RT1");
    EXPECT_EQ(Session()->GetToken()->access_token, "AT1");
    EXPECT_EQ(apptest::FileBytes(AppDataFile("user_info.json")), QByteArray("kept"));
    EXPECT_EQ(w.cloud->Requests("POST", "/api/auth/login/token/refresh").at(0).body, R"({"refreshToken":"RT2"})");
  });
}

struct FailureCase {
  std::string name;
  int http_status;  // 0: refused port
  std::string body;
  ReqErrCode code;
};

TEST_P(LoginRequestTest, LoginAndRefreshFailuresStoreNothing) {
  const FailureCase cases[] = {
      {"no_expiry", 200, R"({"code":200,"data":{"accessToken":"AT3","refreshToken":"RT3"}})", request::kJsonError},
      {"not_json", 200, R"({"accessToken":"AT3", oops)", request::kJsonError},
      {"code_401", 200, R"({"code":401})", request::kUnauthorized},
      {"too_frequent", 200, R"({"code":40012101})", request::kRequestTooFrequent},
      {"server_error", 500, "down", request::kServerError},
      {"refused", 0, "", request::kNetworkError},  // last: the cloud stops
  };
  for (const bool refresh : {false, true}) {
    Run([&](World& w) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (refresh ? " refresh" : " login"));
        LogInWithToken();
        const QByteArray sealed = Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken);
        Session()->SetOffline(false);
        const std::string path = refresh ? "/api/auth/login/token/refresh" : "/api/auth/login/mobile";
        w.cloud->SetReply("POST", path, c.http_status, c.body);
        if (c.http_status == 0) w.cloud->Stop();  // its port refuses connects from now on
        CodeResults r;
        if (refresh) {
          ASSERT_TRUE(w.login->RefreshToken(Into(r)));
        } else {
          ASSERT_TRUE(w.login->Login("1", "2", Into(r)));
        }
        EXPECT_EQ(r.WaitOne(), c.code);
        EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken), sealed);
        ASSERT_NE(Session()->GetToken(), nullptr);
        EXPECT_EQ(Session()->GetToken()->access_token, "AT1");
        EXPECT_FALSE(Session()->IsOffline());
      }
    });
  }
}

TEST_P(LoginRequestTest, HandledFormSetsOfflineAndLogsOutOn401) {
  Run([](World& w) {
    LogInWithToken();
    std::atomic<int> offline_true{0}, offline_false{0};
    QObject::connect(Session(), &LinkSessionData::LinkOffline, [&](bool no_network) {
      (no_network ? offline_true : offline_false)++;
    });
    w.cloud->Stop();  // connects are refused from now on
    CodeResults refused;
    ASSERT_TRUE(w.login->RequestMobilephoneCaptcha("1", Into(refused), false));
    EXPECT_EQ(refused.WaitOne(), request::kNetworkError);
    EXPECT_TRUE(Session()->IsOffline());
    EXPECT_EQ(offline_true.load(), 1);
    EXPECT_TRUE(apptest::LoginCleared() == false);
  });
  Run([](World& w) {
    LogInWithToken();
    Session()->SetOffline(true);
    CodeResults ok, server, unauthorized;
    ASSERT_TRUE(w.login->RequestMobilephoneCaptcha("1", Into(ok), false));
    EXPECT_EQ(ok.WaitOne(), request::kSuccess);
    EXPECT_FALSE(Session()->IsOffline());
    w.cloud->SetReply("POST", "/api/auth/login/mobile-captchas/send", 500, "down");
    ASSERT_TRUE(w.login->RequestMobilephoneCaptcha("1", Into(server), false));
    EXPECT_EQ(server.WaitOne(), request::kServerError);
    EXPECT_FALSE(apptest::LoginCleared());
    w.cloud->SetReply("POST", "/api/auth/login/mobile-captchas/send", 200, R"({"code":401})");
    ASSERT_TRUE(w.login->RequestMobilephoneCaptcha("1", Into(unauthorized), false));
    EXPECT_EQ(unauthorized.WaitOne(), request::kUnauthorized);
    EXPECT_TRUE(apptest::LoginCleared());
  });
}

TEST_P(LoginRequestTest, SessionReplies) {
  struct Case {
    int status;
    std::string body;
    ReqErrCode code;
    std::string id;
  };
  const Case cases[] = {
      {200, R"({"data":"S1"})", request::kSuccess, "S1"},
      {200, R"({"data":""})", request::kSuccess, ""},
      {200, R"({"code":200})", request::kJsonError, ""},
      {200, R"({"data":5})", request::kJsonError, ""},
      {200, R"({"code":500,"data":"S2"})", request::kSuccess, "S2"},
      {500, R"({"data":"S3"})", request::kServerError, ""},
  };
  Run([&](World& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.body);
      w.cloud->SetReply("GET", "/api/auth/login/session", c.status, c.body);
      const size_t empty_logged = httptest::LogCount("session id is empty");
      Results<std::pair<ReqErrCode, std::string>> r;
      ASSERT_TRUE(w.login->RequestSession([&](ReqErrCode code, const std::string& id) { r.Add({code, id}); }));
      const auto got = r.WaitOne();
      EXPECT_EQ(got.first, c.code);
      EXPECT_EQ(got.second, c.id);
      EXPECT_EQ(httptest::LogCount("session id is empty"), empty_logged + (c.body == R"({"data":""})" ? 1 : 0));
    }
    const size_t sent = w.cloud->Requests().size();
    EXPECT_FALSE(w.login->RequestSession(nullptr));
    EXPECT_EQ(w.cloud->Requests().size(), sent);
  });
}

TEST_P(LoginRequestTest, LogoutClearsBothTokensBeforeTheReply) {
  Run([](World& w) {
    CodeResults none;
    const size_t logged = httptest::LogCount("no token, maybe not login");
    EXPECT_TRUE(w.login->Logout(Into(none)));
    EXPECT_EQ(none.Count(), 1u);
    EXPECT_EQ(none.WaitOne(), request::kUnauthorized);
    EXPECT_EQ(httptest::LogCount("no token, maybe not login"), logged + 1);

    LogInWithToken();
    Setting::GetInstance()->SetValueInternal<int>(Setting::kTokenEncodePasswordType, 1);
    w.cloud->SetMode("POST", "/api/auth/logout", TestCloud::Mode::kStall);
    w.cloud->SetReply("POST", "/api/auth/logout", 500, "down");
    CodeResults r;
    ASSERT_TRUE(w.login->Logout(Into(r)));
    ASSERT_TRUE(httptest::Turn([&] { return w.cloud->Held("POST", "/api/auth/logout") == 1; }));
    auto* s = Setting::GetInstance();
    EXPECT_TRUE(apptest::LoginCleared());
    EXPECT_EQ(s->GetValueInternal<long long>(Setting::kLinkTokenExpirationTime), apptest::kLoginExpiry);
    EXPECT_EQ(s->GetValueInternal<int>(Setting::kTokenEncodePasswordType), 1);
    w.cloud->Release("POST", "/api/auth/logout");
    EXPECT_EQ(r.WaitOne(), request::kServerError);
    EXPECT_TRUE(apptest::LoginCleared());
    EXPECT_EQ(w.cloud->Requests("POST", "/api/auth/logout").at(0).Header("Authorization"), "Bearer AT1");
  });
}

TEST_P(LoginRequestTest, RefreshRefusesWithoutWhatItNeeds) {
  Run([](World& w) {
    CodeResults r;
    EXPECT_FALSE(w.login->RefreshToken(Into(r)));  // no session token
    LogInWithToken();
    EXPECT_FALSE(w.login->RefreshToken(nullptr));
    Session()->SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"AT1", "", 1}));
    EXPECT_FALSE(w.login->RefreshToken(Into(r)));
    Session()->SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"AT1", "R\xff\xfe", 1}));
    const size_t logged = httptest::LogCount("create json body fail, ec: ");
    EXPECT_TRUE(w.login->RefreshToken(Into(r)));
    EXPECT_EQ(r.Count(), 1u);
    EXPECT_EQ(r.WaitOne(), request::kJsonError);
    const auto lines = testsupport::GrepOwnLog("create json body fail, ec: ");
    ASSERT_EQ(lines.size(), logged + 1);
    EXPECT_NE(lines.back().find("refresh: ***"), std::string::npos) << lines.back();
    EXPECT_TRUE(w.cloud->Requests().empty());
  });
}

TEST_P(LoginRequestTest, UserInformation) {
  Run([](World& w) {
    LogInWithToken();
    Session()->SetCurrentTeam("old");
    using UserResult = std::tuple<ReqErrCode, std::shared_ptr<LinkSessionUser>, std::shared_ptr<LinkSessionTeam>>;
    auto ask = [&]() {
      Results<UserResult> r;
      EXPECT_TRUE(w.login->RequestLinkUserInfo(
          [&](ReqErrCode c, std::shared_ptr<LinkSessionUser> u, std::shared_ptr<LinkSessionTeam> t) {
            r.Add({c, u, t});
          }));
      return r.WaitOne();
    };
    const std::string def = cloud_peer::DefaultUserReply();
    auto [code, user, team] = ask();
    EXPECT_EQ(code, request::kSuccess);
    ASSERT_NE(user, nullptr);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(user->display_name, "138****5678");
    EXPECT_EQ(user->mobile, "13812345678");
    EXPECT_EQ(user->avatar, "a.png");
    EXPECT_EQ(team->identity_id, "A1");
    EXPECT_TRUE(team->identity_type);
    EXPECT_EQ(team->company_id, "c1");
    EXPECT_EQ(Session()->GetCurrentTeam(), "A1");
    EXPECT_EQ(apptest::FileBytes(AppDataFile("user_info.json")).toStdString(), def);

    auto with = [&](const std::string& from, const std::string& to) {
      std::string body = def;
      body.replace(body.find(from), from.size(), to);
      w.cloud->SetReply("GET", "/api/auth/user/info", 200, body);
      return body;
    };
    with(R"("avatar":"","realname":"")", R"("avatar":"c.png","realname":"Li Lei")");
    std::tie(code, user, team) = ask();
    EXPECT_EQ(user->display_name, "Li Lei");
    EXPECT_EQ(user->avatar, "c.png");

    Session()->SetCurrentTeam("old");
    const std::string no_company = R"({"code":200,"data":{"userId":"u1","mobile":"13812345678","displayName":"","avatar":"a.png"}})";
    w.cloud->SetReply("GET", "/api/auth/user/info", 200, no_company);
    const size_t warn = httptest::LogCount("team json error, ec: ");
    const size_t avatar = httptest::LogCount("avatar get fail, json error, ec: ");
    std::tie(code, user, team) = ask();
    EXPECT_EQ(code, request::kSuccess);
    EXPECT_NE(user, nullptr);
    EXPECT_EQ(team, nullptr);
    EXPECT_EQ(httptest::LogCount("team json error, ec: "), warn + 2);
    EXPECT_EQ(httptest::LogCount("avatar get fail, json error, ec: "), avatar + 1);
    EXPECT_EQ(Session()->GetCurrentTeam(), "old");
    EXPECT_EQ(apptest::FileBytes(AppDataFile("user_info.json")).toStdString(), no_company);

    with(R"("identityType":1)", R"("identityType":"1")");
    std::tie(code, user, team) = ask();
    EXPECT_EQ(code, request::kSuccess);
    EXPECT_EQ(team, nullptr);
    EXPECT_EQ(Session()->GetCurrentTeam(), "old");

    const QByteArray cache = apptest::FileBytes(AppDataFile("user_info.json"));
    for (const auto& bad : {std::make_pair(std::string(R"("mobile":"13812345678",)"), std::string()),
                            std::make_pair(std::string(R"("userId":"u1")"), std::string(R"("userId":7)"))}) {
      std::atomic<int> changed{0};
      auto connection = QObject::connect(Session(), &LinkSessionData::UserInfoChanged, [&] { ++changed; });
      with(bad.first, bad.second);
      std::tie(code, user, team) = ask();
      EXPECT_EQ(code, request::kJsonError);
      EXPECT_EQ(user, nullptr);
      EXPECT_EQ(changed.load(), 0);
      EXPECT_EQ(apptest::FileBytes(AppDataFile("user_info.json")), cache);
      QObject::disconnect(connection);
    }
    w.cloud->SetReply("GET", "/api/auth/user/info", 200, R"({"code":401})");
    std::tie(code, user, team) = ask();
    EXPECT_EQ(code, request::kUnauthorized);
    EXPECT_TRUE(apptest::LoginCleared());
  });
}

TEST(LoginRepliesTest, MobileFallback) {
  const std::pair<std::string, std::string> cases[] = {
      {"13812345678", "138****5678"}, {"1234567", "123****"}, {"123456", "123****"},
      {"123", "123****"},             {"12", "12"},           {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(request::login_reply::MaskMobile(c.first), c.second) << c.first;
}

TEST(LoginRepliesTest, ExpirySaturates) {
  const std::string huge = R"({"data":{"accessToken":"a","refreshToken":"r","expiresIn":18446744073709551615}})";
  EXPECT_EQ(request::login_reply::ReadToken(huge, 1700000000).expiry, std::numeric_limits<int64_t>::max());
  const std::string normal = R"({"data":{"accessToken":"a","refreshToken":"r","expiresIn":7200}})";
  EXPECT_EQ(request::login_reply::ReadToken(normal, 1700000000).expiry, 1700007200);
}

TEST(LoginRepliesTest, ExpiryThatIsNoUnsignedIntegerIsAJsonError) {
  // The reply handler answers a JSON error with 3 and stores nothing.
  for (const char* expires : {"-1", "-8.4e11", "7200.0", "1e300", "\"7200\"", "true", "null"}) {
    SCOPED_TRACE(expires);
    const std::string body =
        std::string(R"({"data":{"accessToken":"a","refreshToken":"r","expiresIn":)") + expires + "}}";
    EXPECT_THROW(request::login_reply::ReadToken(body, 1700000000), nlohmann::json::exception);
  }
}

TEST_P(LoginRequestTest, OrganisationList) {
  Run([](World& w) {
    LogInWithToken();
    Session()->SetCurrentTeam("keep");
    using TeamList = std::vector<std::shared_ptr<LinkSessionTeam>>;
    auto ask = [&]() {
      Results<std::pair<ReqErrCode, TeamList>> r;
      EXPECT_TRUE(w.login->RequestUserTeamsInfo([&](ReqErrCode c, TeamList t) { r.Add({c, t}); }));
      return r.WaitOne();
    };
    auto ids = [](const TeamList& teams) {
      std::string out;
      for (const auto& t : teams) out += t->identity_id;
      return out;
    };
    auto [code, teams] = ask();
    EXPECT_EQ(code, request::kSuccess);
    EXPECT_EQ(ids(teams), "dbca");
    // The list and its file are stored after the callback. Wait for the file
    // too: a write still under way could otherwise land after the next one.
    EXPECT_TRUE(httptest::Turn([&] { return ids(Session()->GetTeamsInfo()) == "dbca"; }));
    EXPECT_TRUE(httptest::Turn([&] {
      return apptest::FileBytes(AppDataFile("user_teams.json")).toStdString() == cloud_peer::DefaultTeamsReply();
    }));

    const std::string partial = R"({"code":200,"data":[{"identityType":1,"identityId":"x","companyName":"n","shortName":"s"},)"
                                R"({"identityType":0,"companyName":"n"}]})";
    w.cloud->SetReply("GET", "/api/auth/user/company/info", 200, partial);
    const size_t left_out = httptest::LogCount("team parse fail, josn str: ");
    std::tie(code, teams) = ask();
    EXPECT_EQ(code, request::kSuccess);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0]->identity_id, "x");
    EXPECT_EQ(teams[0]->logo, "");
    EXPECT_EQ(teams[0]->company_id, "");
    EXPECT_EQ(httptest::LogCount("team parse fail, josn str: "), left_out + 1);
    EXPECT_TRUE(httptest::Turn(
        [&] { return apptest::FileBytes(AppDataFile("user_teams.json")).toStdString() == partial; }));

    w.cloud->SetReply("GET", "/api/auth/user/company/info", 200, R"({"code":200,"data":[]})");
    std::tie(code, teams) = ask();
    EXPECT_EQ(code, request::kSuccess);
    EXPECT_TRUE(teams.empty());
    EXPECT_TRUE(httptest::Turn([&] { return Session()->GetTeamsInfo().empty(); }));

    auto old_team = std::make_shared<LinkSessionTeam>();
    old_team->identity_id = "old";
    Session()->SetTeamsInfo({old_team});
    w.cloud->SetReply("GET", "/api/auth/user/company/info", 200, R"({"code":200,"data":{"a":1}})");
    std::tie(code, teams) = ask();
    EXPECT_EQ(code, request::kJsonError);
    EXPECT_TRUE(teams.empty());
    EXPECT_EQ(ids(Session()->GetTeamsInfo()), "old");
    EXPECT_EQ(Session()->GetCurrentTeam(), "keep");
  });
}

TEST_P(LoginRequestTest, ChoiceAndMissingToken) {
  Run([](World& w) {
    CodeResults none_choice;
    Results<int> none_user, none_teams;
    EXPECT_TRUE(w.login->RequestChoicTeam("A1", Into(none_choice)));
    EXPECT_TRUE(w.login->RequestLinkUserInfo([&](ReqErrCode c, auto, auto) { none_user.Add(c); }));
    EXPECT_TRUE(w.login->RequestUserTeamsInfo([&](ReqErrCode c, auto) { none_teams.Add(c); }));
    EXPECT_EQ(none_choice.Count(), 1u);
    EXPECT_EQ(none_user.Count(), 1u);
    EXPECT_EQ(none_teams.Count(), 1u);
    EXPECT_EQ(none_choice.WaitOne(), request::kUnauthorized);
    EXPECT_EQ(none_user.WaitOne(), request::kUnauthorized);
    EXPECT_TRUE(w.cloud->Requests().empty());

    LogInWithToken();
    EXPECT_FALSE(w.login->RequestLinkUserInfo(nullptr));
    EXPECT_FALSE(w.login->RequestUserTeamsInfo(nullptr));
    const std::pair<std::string, ReqErrCode> cases[] = {
        {R"({"code":200})", request::kSuccess},
        {R"({"code":403})", request::kClientError},
        {R"({"code":401})", request::kUnauthorized},
    };
    for (const auto& c : cases) {
      w.cloud->SetReply("POST", "/api/auth/user/company/choice", 200, c.first);
      CodeResults r;
      ASSERT_TRUE(w.login->RequestChoicTeam("A1", Into(r)));
      EXPECT_EQ(r.WaitOne(), c.second) << c.first;
    }
    EXPECT_TRUE(apptest::LoginCleared());
  });
}

TEST_P(LoginRequestTest, DestroyedObjectDropsItsReplies) {
  Run([](World& w) {
    LogInWithToken();
    const char* paths[] = {"/api/auth/login/token/refresh", "/api/auth/user/company/info"};
    w.cloud->SetMode("POST", paths[0], TestCloud::Mode::kStall);
    w.cloud->SetMode("GET", paths[1], TestCloud::Mode::kStall);
    CodeResults refresh;
    Results<int> teams;
    const size_t cancels = httptest::LogCount("cancel");
    // One at a time: the pool grows only while every worker is busy.
    ASSERT_TRUE(w.login->RefreshToken(Into(refresh)));
    ASSERT_TRUE(httptest::Turn([&] { return w.cloud->Held("POST", paths[0]) == 1; }));
    ASSERT_TRUE(w.login->RequestUserTeamsInfo([&](ReqErrCode c, auto) { teams.Add(c); }));
    ASSERT_TRUE(httptest::Turn([&] { return w.cloud->Held("GET", paths[1]) == 1; }));
    w.login.reset();
    EXPECT_GE(httptest::LogCount("cancel"), cancels + 1);
    const size_t res_lines = httptest::LogCount("RefreshToken res: ");
    w.cloud->Release("POST", paths[0]);
    w.cloud->Release("GET", paths[1]);
    // A later request on the same requester comes back after both.
    Results<int> after;
    ASSERT_TRUE(w.context->http_requester->Get(w.cloud->BaseUrl(), "/api/auth/login/session",
                                               [&](ReqErrCode c, const std::string&) { after.Add(c); }));
    after.WaitOne();
    ASSERT_TRUE(httptest::Turn([&] { return w.cloud->Held("POST", paths[0]) + w.cloud->Held("GET", paths[1]) == 0; }));
    // Give the released replies their turn on the loop as well.
    httptest::Turn([] { return true; });
    EXPECT_EQ(refresh.Count(), 0u);
    EXPECT_EQ(teams.Count(), 0u);
    EXPECT_EQ(httptest::LogCount("RefreshToken res: "), res_lines);
    EXPECT_EQ(Session()->GetToken()->access_token, "AT1");
  });
}

TEST_P(LoginRequestTest, TokensStayOutOfTheLog) {
  Run([](World& w) {
    w.cloud->SetReply("POST", "/api/auth/login/mobile", 200,
                      R"({"code":200,"data":{"accessToken":"AT7","refreshToken":"RT7","expiresIn":7200}})");
    CodeResults login;
    ASSERT_TRUE(w.login->Login("13800138000", "CAP9", Into(login)));
    EXPECT_EQ(login.WaitOne(), request::kSuccess);
    w.cloud->SetReply("POST", "/api/auth/login/token/refresh", 200, R"({"code":200,"data":{"accessToken":"AT8","refreshToken":"RT8"})");
    CodeResults refresh;
    ASSERT_TRUE(w.login->RefreshToken(Into(refresh)));
    EXPECT_EQ(refresh.WaitOne(), request::kJsonError);
    w.cloud->SetReply("POST", "/api/auth/login/token/refresh", 200, R"({"code":200,"data":{"accessToken":"AT9","refreshToken":"RT9)");
    CodeResults broken;
    ASSERT_TRUE(w.login->RefreshToken(Into(broken)));
    EXPECT_EQ(broken.WaitOne(), request::kJsonError);
    // The WeChat session id, sent later as the "x-session-id" credential;
    // whole, and in a reply cut short.
    w.cloud->SetReply("GET", "/api/auth/login/session", 200, R"({"code":200,"data":"SID7"})");
    Results<std::string> session;
    ASSERT_TRUE(w.login->RequestSession([&](ReqErrCode, const std::string& id) { session.Add(id); }));
    EXPECT_EQ(session.WaitOne(), "SID7");
    w.cloud->SetReply("GET", "/api/auth/login/session", 200, R"({"code":200,"data":"SID8)");
    Results<std::string> cut;
    ASSERT_TRUE(w.login->RequestSession([&](ReqErrCode, const std::string& id) { cut.Add(id); }));
    EXPECT_EQ(cut.WaitOne(), "");
    EXPECT_EQ(testsupport::GrepOwnLog(R"(Login res: {"code":200,"data":{"accessToken":"***","refreshToken":"***")").size(), 1u);
    EXPECT_EQ(testsupport::GrepOwnLog(R"(get session {"code":200,"data":"***"})").size(), 1u);
    EXPECT_GE(testsupport::GrepOwnLog("json error, ec: ").size(), 3u);
    for (const auto& line : testsupport::ReadOwnLog()) {
      for (const char* secret : {"AT7", "RT7", "AT8", "RT8", "AT9", "RT9", "CAP9"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
      }
      // The requesters' trace of every reply body holds it as it came.
      if (line.find("[T][") != std::string::npos) continue;
      for (const char* secret : {"SID7", "SID8"}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Both, LoginRequestTest, ::testing::Values(Impl::kOvx, Impl::kQt),
                         [](const ::testing::TestParamInfo<Impl>& info) {
                           return std::string(info.param == Impl::kOvx ? "Ovx" : "Qt");
                         });

}  // namespace
