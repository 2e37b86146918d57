// Result codes of the cloud requests and their side effects on the login,
// the production/test origins, header-name order, the QString formatter, the
// cancel flag and the queued-signal types.
#include <QCoreApplication>
#include <QSignalSpy>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "app_test_support.h"
#include "request/qstring_formatter.h"
#include "request/request_define.h"
#include "request/origins_file.h"
#include "request/request_host.h"
#include "request/request_interface.h"
#include "request_test_support.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "utils/app_switches.h"

namespace {

using apptest::InFreshDataFolder;
using request::ReqErrCode;

size_t RequestLogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

TEST(RequestCodeTest, AccountCodesMapToResults) {
  struct Case {
    int code;
    bool logout;
    ReqErrCode result;
    bool unknown_line;  // "unknown link http code: <code>"
    bool logs_out;
  };
  const Case cases[] = {
      {200, false, request::kSuccess, false, false},
      {401, false, request::kUnauthorized, false, false},
      {401, true, request::kUnauthorized, false, true},
      {404, false, request::kClientError, false, false},
      {400, true, request::kClientError, false, false},
      {503, false, request::kServerError, false, false},
      {999, false, request::kServerError, false, false},
      {302, false, request::kUnknown, true, false},
      {0, false, request::kUnknown, true, false},
      {100, false, request::kUnknown, true, false},
      {-1, false, request::kUnknown, true, false},
      {40012101, false, request::kRequestTooFrequent, false, false},
      {40012109, false, request::kNeedBindMobile, false, false},
      {40012111, false, request::kTeamNotExist, false, false},
      {40000200, true, request::kUnknown, true, false},
      {1401, true, request::kUnknown, true, false},
  };
  InFreshDataFolder([&](const std::string&) {
    for (const auto& c : cases) {
      apptest::LogIn();
      const std::string unknown = "unknown link http code: " + std::to_string(c.code);
      const size_t unknown_before = RequestLogLines(unknown);
      const size_t logout_before = RequestLogLines("http code 401, will logout");
      EXPECT_EQ(request::HttpCodeToReqErrCode(c.code, c.logout), c.result) << c.code;
      EXPECT_EQ(RequestLogLines(unknown), unknown_before + (c.unknown_line ? 1 : 0)) << c.code;
      EXPECT_EQ(RequestLogLines("http code 401, will logout"), logout_before + (c.logs_out ? 1 : 0)) << c.code;
      EXPECT_EQ(apptest::LoginCleared(), c.logs_out) << c.code;
    }
  });
}

TEST(RequestCodeTest, TransportResultsSetOfflineOrLogOut) {
  struct Case {
    int code;
    bool offline;
    bool logs_out;
  };
  const Case cases[] = {
      {0, false, false}, {3, false, false}, {7, false, false}, {8, false, false}, {16, false, false},
      {1, true, false},  {2, true, false},  {4, true, false},  {5, true, false},  {6, true, false},
      {9, false, true},
  };
  InFreshDataFolder([&](const std::string&) {
    LinkSessionData* session = DataCenter::GetLinkSessionData();
    for (const auto& c : cases) {
      apptest::LogIn();
      // Start from the opposite flag so that the call must write it.
      session->SetOffline(!c.offline);
      QSignalSpy offline(session, &LinkSessionData::LinkOffline);
      const std::string http_error = "http error: " + std::to_string(c.code) + ", will set offline status";
      const size_t error_before = RequestLogLines("will set offline status");
      const size_t logout_before = RequestLogLines("http code 401, will logout");
      EXPECT_EQ(request::CheckAndHandleHttpCode(ReqErrCode(c.code)), c.code == 0) << c.code;
      EXPECT_EQ(session->IsOffline(), c.offline) << c.code;
      EXPECT_EQ(RequestLogLines("will set offline status"), error_before + (c.offline ? 1 : 0)) << c.code;
      if (c.offline) {
        EXPECT_EQ(RequestLogLines(http_error), 1u) << c.code;
      }
      EXPECT_EQ(RequestLogLines("http code 401, will logout"), logout_before + (c.logs_out ? 1 : 0)) << c.code;
      EXPECT_EQ(apptest::LoginCleared(), c.logs_out) << c.code;
      // A second failure of the same kind does not signal again.
      request::CheckAndHandleHttpCode(ReqErrCode(c.code));
      ASSERT_EQ(offline.count(), 1) << c.code;
      EXPECT_EQ(offline[0][0].toBool(), c.offline) << c.code;
    }
  });
}

TEST(RequestHostTest, EnvironmentChoosesOriginsOnce) {
  struct Case {
    std::optional<std::string> mode;
    bool pro;
  };
  const Case cases[] = {{std::nullopt, true}, {"pro", true}, {"Test", true}, {"test", false}};
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    const auto r = testsupport::RunInChild({{"KVS_PRODUCT_MODE", c.mode}, {"XDG_DATA_HOME", dir.path()}}, [&] {
      const request::Origins o = request::DefaultOrigins();
      EXPECT_EQ(IsProductEnv(), c.pro);
      EXPECT_EQ(RequestLogLines("env KVS_PRODUCT_MODE: " + c.mode.value_or("pro")), 1u);
      const std::string link = GetLinkHost();
      const std::string wechat = GetWechatHost();
      const std::string open = GetWechatOpenPlatform();
      const std::string saas = GetZentorSaasHost();
      const std::string appid = GetWechatAppid();
      const std::string update = GetUpdateHost();
      EXPECT_EQ(update, c.pro ? o.update_pro : o.update_test);
      EXPECT_EQ(update.rfind("https://", 0), 0u) << update;
      EXPECT_NE(update.back(), '/') << update;
      EXPECT_NE(o.update_pro, o.update_test);
      EXPECT_EQ(link, c.pro ? o.link_pro : o.link_test);
      EXPECT_EQ(wechat, c.pro ? o.wechat_host_pro : o.wechat_host_test);
      EXPECT_EQ(open, c.pro ? o.wechat_open_platform_pro : o.wechat_open_platform_test);
      EXPECT_EQ(saas, c.pro ? o.saas_pro : o.saas_test);
      EXPECT_EQ(appid, c.pro ? o.wechat_appid_pro : o.wechat_appid_test);
      const std::string scheme = c.pro ? "https://" : "http://";
      for (const auto& origin : {link, wechat, open}) {
        EXPECT_EQ(origin.rfind(scheme, 0), 0u) << origin;
        EXPECT_NE(origin.back(), '/') << origin;
      }
      EXPECT_EQ(saas.rfind("https://", 0), 0u) << saas;
      // "wx" and 16 hexadecimal digits.
      ASSERT_EQ(appid.size(), 18u);
      EXPECT_EQ(appid.substr(0, 2), "wx");
      EXPECT_EQ(appid.find_first_not_of("0123456789abcdef", 2), std::string::npos) << appid;
      EXPECT_NE(o.wechat_appid_pro, o.wechat_appid_test);

      ::setenv("KVS_PRODUCT_MODE", c.pro ? "test" : "pro", 1);
      EXPECT_EQ(IsProductEnv(), c.pro);
      EXPECT_EQ(GetLinkHost(), link);
      EXPECT_EQ(RequestLogLines("env KVS_PRODUCT_MODE"), 1u);
    });
    EXPECT_TRUE(r.Ok()) << (c.mode ? *c.mode : "unset") << r.out << r.err;
  }
}

TEST(RequestHostTest, OriginsAreReplaceableBeforeFirstUseOnly) {
  testsupport::TempDir dir;
  const auto r = testsupport::RunInChild({{"KVS_PRODUCT_MODE", "test"}, {"XDG_DATA_HOME", dir.path()}}, [] {
    request::Origins local = request::DefaultOrigins();
    local.link_test = "http://127.0.0.1:8081";
    local.wechat_host_test = "http://127.0.0.1:8082";
    ASSERT_TRUE(request::SetOrigins(local));
    EXPECT_EQ(GetLinkHost(), "http://127.0.0.1:8081");
    EXPECT_EQ(GetWechatHost(), "http://127.0.0.1:8082");
    local.link_test = "http://127.0.0.1:9999";
    EXPECT_FALSE(request::SetOrigins(local));
    EXPECT_EQ(GetLinkHost(), "http://127.0.0.1:8081");
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST(RequestHostTest, OriginsFileReplacesOnlyWhatItNamesAndRefusesBadText) {
  testsupport::TempDir dir;
  const std::string ca = dir.path() + "/ca.pem";
  std::ofstream(ca) << "pem";
  struct Case {
    std::string text;
    bool ok;
    const char* error;  // part of the reason
  };
  const Case cases[] = {
      {R"({"link_pro":"https://127.0.0.1:4443","link_pro_ca":")" + ca + R"("})", true, ""},
      {"{}", true, ""},
      {"[1]", false, "not a JSON object"},
      {"{\"link_pro\":", false, "not a JSON object"},
      {R"({"link_pro":7})", false, "not a string"},
      {R"({"link_pro":"ftp://x"})", false, "not an http(s) origin"},
      {R"x({"link_pro":"javascript:alert(1)"})x", false, "not an http(s) origin"},
      {R"({"link_pro_ca":"/no/such/file.pem"})", false, "names no file"},
      {R"({"password":"x"})", false, "unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = dir.path() + "/origins.json";
    std::ofstream(path, std::ios::trunc) << c.text;
    request::Origins origins = request::DefaultOrigins();
    std::string error;
    EXPECT_EQ(request::ReadOriginsFile(path, &origins, &error), c.ok) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    const request::Origins defaults = request::DefaultOrigins();
    const bool replaced = c.ok && c.text.size() > 2;
    EXPECT_EQ(origins.link_pro, replaced ? "https://127.0.0.1:4443" : defaults.link_pro);
    EXPECT_EQ(origins.link_pro_ca, replaced ? ca : defaults.link_pro_ca);
    EXPECT_EQ(origins.link_test, defaults.link_test);
    EXPECT_EQ(origins.update_pro, defaults.update_pro);
  }
  std::string error;
  request::Origins origins;
  EXPECT_FALSE(request::ReadOriginsFile(dir.path() + "/missing.json", &origins, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(HeaderOrderTest, CaseInsensitiveOrder) {
  struct Case {
    std::string a, b;
    bool a_first, b_first;
  };
  const Case cases[] = {
      {"Authorization", "aUTHORIZATION", false, false},
      {"", "a", true, false},
      {"", "", false, false},
      {"Accept", "Accept-Language", true, false},
      {"apple", "Banana", true, false},
      {"Zeta", "alpha", false, true},
  };
  const request::ci less;
  for (const auto& c : cases) {
    EXPECT_EQ(less(c.a, c.b), c.a_first) << c.a << " / " << c.b;
    EXPECT_EQ(less(c.b, c.a), c.b_first) << c.b << " / " << c.a;
  }
  std::multimap<std::string, std::string, request::ci> headers;
  headers.emplace("Authorization", "Bearer 1");
  headers.emplace("Accept-Language", "en");
  headers.emplace("aUTHORIZATION", "Bearer 2");
  headers.emplace("", "empty");
  EXPECT_EQ(headers.count("authorization"), 2u);
  EXPECT_EQ(headers.begin()->first, "");
  std::string order;
  for (const auto& [name, value] : headers) order += value + ";";
  EXPECT_EQ(order, "empty;en;Bearer 1;Bearer 2;");
}

TEST(QStringFormatterTest, WritesUtf8) {
  EXPECT_EQ(fmt::format("{}", QString::fromUtf8("\xc3\xa9")), "\xc3\xa9");
  EXPECT_EQ(fmt::format("[{}|{}]", QString(), QString("a b")), "[|a b]");
}

class TestRequest : public request::IRequest {
 public:
  TestRequest() : IRequest(nullptr) {}
  // What a reply closure keeps.
  std::function<bool()> ReplyGuard() const {
    return [flag = cancelled] { return flag->load(); };
  }
};

TEST(RequestInterfaceTest, CancelReachesClosuresAfterTheObjectIsGone) {
  std::function<bool()> guard;
  const size_t before = RequestLogLines("cancel");
  {
    TestRequest request;
    guard = request.ReplyGuard();
    EXPECT_FALSE(guard());
    request.Cancel();
    EXPECT_TRUE(guard());
    request.Cancel();
  }
  EXPECT_TRUE(guard());
  EXPECT_EQ(RequestLogLines("cancel"), before + 2);
}

class Carrier : public QObject {
  Q_OBJECT
 signals:
  void Sent(request::ReqErrCode code, LoginStatus status);
};

TEST(MetaTypeTest, QueuedSignalsCarryTheRegisteredTypes) {
  int argc = 1;
  char name[] = "request_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  utils::InitCppMeteType();
  for (const char* type : {"std::string", "std::vector<std::string>", "request::ReqErrCode", "uint32_t", "LoginStatus"}) {
    EXPECT_NE(QMetaType::type(type), QMetaType::UnknownType) << type;
  }
  EXPECT_EQ(QMetaType::type("uint32_t"), QMetaType::type("unsigned int"));

  Carrier carrier;
  QObject receiver;
  std::vector<std::pair<ReqErrCode, LoginStatus>> got;
  QObject::connect(
      &carrier, &Carrier::Sent, &receiver,
      [&](ReqErrCode code, LoginStatus status) { got.emplace_back(code, status); }, Qt::QueuedConnection);
  std::thread sender([&] { emit carrier.Sent(request::kTeamNotExist, kAuthenticated); });
  sender.join();
  ASSERT_TRUE(testsupport::WaitFor([&] {
    app.processEvents();
    return !got.empty();
  }));
  EXPECT_EQ(got[0].first, request::kTeamNotExist);
  EXPECT_EQ(got[0].second, kAuthenticated);
}

}  // namespace

#include "request_define_test.moc"
