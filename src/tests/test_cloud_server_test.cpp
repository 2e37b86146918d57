// The test cloud a developer starts (test_cloud_server), started here as a
// developer does: a child program by its pid, its origins file read through
// CORVANE_CLOUD_ORIGINS' reader, and a sign-in by the number and code it
// prints and by a scan that goes waiting, scanned, authorised, all over
// HTTPS with the cloud's own authority.
#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <string>
#include <thread>

#include "app_test_support.h"
#include "data_center/data_center.h"
#include "http_test_support.h"
#include "request/login/login_request.h"
#include "request/origins_file.h"
#include "request/request_context.h"
#include "request/request_host.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

using request::LoginRequest;
using request::ReqErrCode;

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

TEST(TestCloudServerTest, SignsInByTheNumberAndCodeItPrintsAndByAScan) {
  testsupport::TempDir dir("corvane-test-cloud");
  const std::string origins_file = dir.path() + "/origins.json";
  const auto r = testsupport::RunInChild({{"XDG_DATA_HOME", dir.path()}}, [&] {
    // Started before this process has threads of its own.
    auto server = testsupport::ChildProcess::Spawn({TEST_CLOUD_SERVER, "--origins", origins_file, "--mobile",
                                                    "13900001111", "--code", "2468", "--waiting", "2", "--scanned",
                                                    "1"});
    ASSERT_GT(server->pid(), 0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return Exists(origins_file); }, std::chrono::seconds(30)))
        << server->Stop().err;
    request::Origins origins = request::DefaultOrigins();
    std::string error;
    ASSERT_TRUE(request::ReadOriginsFile(origins_file, &origins, &error)) << error;
    EXPECT_EQ(origins.link_pro.rfind("https://127.0.0.1:", 0), 0u) << origins.link_pro;
    ASSERT_TRUE(request::SetOrigins(origins));
    httptest::App();
    auto context = std::make_shared<request::RequestContext>();
    {
      LoginRequest login(context);
      LinkSessionData* session = DataCenter::GetLinkSessionData();
      httptest::Results<ReqErrCode> captcha, wrong, right;
      ASSERT_TRUE(login.RequestMobilephoneCaptcha("13900001111", [&](ReqErrCode c) { captcha.Add(c); }, false));
      EXPECT_EQ(captcha.WaitOne(), request::kSuccess);
      // Another code is refused as a wrong one; the scripted pair signs in.
      ASSERT_TRUE(login.Login("13900001111", "1357", [&](ReqErrCode c) { wrong.Add(c); }));
      EXPECT_EQ(wrong.WaitOne(), request::kClientError);
      EXPECT_EQ(session->GetToken(), nullptr);
      ASSERT_TRUE(login.Login("13900001111", "2468", [&](ReqErrCode c) { right.Add(c); }));
      EXPECT_EQ(right.WaitOne(), request::kSuccess);
      ASSERT_NE(session->GetToken(), nullptr);
      EXPECT_EQ(session->GetToken()->access_token, "AT1");

      // The scan: a code, then two waiting polls, one scanned, authorised.
      httptest::Results<std::string> code;
      ASSERT_TRUE(login.RequestLinkQRCode([&](ReqErrCode c, const std::string& id) {
        code.Add(c == request::kSuccess ? id : std::string());
      }));
      const std::string id = code.WaitOne();
      ASSERT_FALSE(id.empty());
      std::vector<LoginRequest::LinkLoginStatus> seen;
      for (int i = 0; i < 4; ++i) {
        httptest::Results<LoginRequest::LinkLoginStatus> poll;
        ASSERT_TRUE(login.GetLinkLoginStatus(id, [&](ReqErrCode c, const LoginRequest::LinkLoginStatus& s) {
          poll.Add(c == request::kSuccess ? s : LoginRequest::kUnknown);
        }));
        seen.push_back(poll.WaitOne());
      }
      EXPECT_EQ(seen, (std::vector<LoginRequest::LinkLoginStatus>{LoginRequest::kWaitingScanning,
                                                                  LoginRequest::kWaitingScanning,
                                                                  LoginRequest::kScanned, LoginRequest::kAuthorized}));
      httptest::Results<ReqErrCode> refreshed;
      ASSERT_TRUE(login.RefreshToken([&](ReqErrCode c) { refreshed.Add(c); }));
      EXPECT_EQ(refreshed.WaitOne(), request::kSuccess);
      // The user and the avatar it names are on the same origin.
      httptest::Results<std::string> user;
      ASSERT_TRUE(login.RequestLinkUserInfo([&](ReqErrCode c, std::shared_ptr<LinkSessionUser> u, auto) {
        user.Add(c == request::kSuccess && u ? u->user_id : std::string());
      }));
      EXPECT_EQ(user.WaitOne(), "u1");
    }
    context->Stop();
    const testsupport::ChildResult& ended = server->Stop();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_EQ(ended.signal, 0);
    // What to type, and the file to point the program at.
    EXPECT_NE(ended.out.find("CORVANE_CLOUD_ORIGINS=" + origins_file), std::string::npos) << ended.out;
    EXPECT_NE(ended.out.find("13900001111"), std::string::npos) << ended.out;
    EXPECT_NE(ended.out.find("2468"), std::string::npos) << ended.out;
    EXPECT_FALSE(Exists(origins_file)) << "the origins file outlived the cloud";
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

// A bad command line is refused with the usage, and nothing is written.
TEST(TestCloudServerTest, ABadCommandLineShowsTheUsage) {
  testsupport::TempDir dir("corvane-test-cloud");
  const std::string origins_file = dir.path() + "/origins.json";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--port"}, {"--waiting", "many", "--origins", origins_file}, {"--origins", ""}}) {
    std::vector<std::string> argv{TEST_CLOUD_SERVER};
    argv.insert(argv.end(), args.begin(), args.end());
    auto server = testsupport::ChildProcess::Spawn(argv);
    const testsupport::ChildResult& ended = server->Wait();
    EXPECT_EQ(ended.exit_code, 2) << args.front();
    EXPECT_NE(ended.err.find("usage:"), std::string::npos) << ended.err;
    EXPECT_FALSE(Exists(origins_file));
  }
}

}  // namespace
