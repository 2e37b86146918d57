// The account requests of the scan-code and WeChat logins and the picture
// download against three test clouds (account, WeChat open platform, WeChat
// long poll), through both requesters, each case in a child with fresh
// settings.
#pragma once

#include <gtest/gtest.h>

#include <QSharedPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "data_center/data_center.h"
#include "http_test_support.h"
#include "request/component/http/http_requester_interface.h"
#include "request/login/login_request.h"
#include "request/request_context.h"
#include "request/request_host.h"
#include "request_test_support.h"
#include "testsupport/temp_dir.h"

namespace cloudlogin {

using cloud_peer::TestCloud;
using request::IHttpRequester;
using request::ReqErrCode;

enum class Impl { kOvx, kQt };
// The case's name in GoogleTest's listing.
inline void PrintTo(Impl impl, std::ostream* os) { *os << (impl == Impl::kOvx ? "Ovx" : "Qt"); }

using httptest::Results;

// Passes every call on to the context's requester and records the form,
// the origin, the path and the time limit it was given (-1: none).
class RecordingRequester : public IHttpRequester {
 public:
  struct Sent {
    std::string form;
    std::string url;
    std::string path;
    long limit = -1;
  };
  RecordingRequester(const request::RequestContext& context)
      : IHttpRequester(context.thread_pool, context.dns_requester), inner_(context.http_requester) {}

  std::vector<Sent> SentList() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  void Close() override { inner_->Close(); }
  bool Get(const std::string& url, const std::string& path, Callback callback) override {
    Note("get", url, path, -1);
    return inner_->Get(url, path, std::move(callback));
  }
  bool Get(const std::string& url, const std::string& path, const HeaderMap& headers, Callback callback) override {
    Note("get_headers", url, path, -1);
    return inner_->Get(url, path, headers, std::move(callback));
  }
  bool Get(const std::string& url, const std::string& path, const std::string& token, Callback callback) override {
    Note("get_token", url, path, -1);
    return inner_->Get(url, path, token, std::move(callback));
  }
  bool Get(const std::string& url, const std::string& path, const QueryMap& query, const HeaderMap& headers,
           Callback callback, long timeout_ms) override {
    Note("get_query", url, path, timeout_ms);
    return inner_->Get(url, path, query, headers, std::move(callback), timeout_ms);
  }
  bool Post(const std::string& url, const std::string& path, Callback callback) override {
    Note("post", url, path, -1);
    return inner_->Post(url, path, std::move(callback));
  }
  bool PostJson(const std::string& url, const std::string& path, const std::string& body, Callback callback,
                long timeout_ms) override {
    Note("post_json", url, path, timeout_ms);
    return inner_->PostJson(url, path, body, std::move(callback), timeout_ms);
  }
  bool PostJson(const std::string& url, const std::string& path, const std::string& body, const HeaderMap& headers,
                Callback callback) override {
    Note("post_json_headers", url, path, -1);
    return inner_->PostJson(url, path, body, headers, std::move(callback));
  }
  bool PostJson(const std::string& url, const std::string& path, const std::string& body, const std::string& token,
                Callback callback) override {
    Note("post_json_token", url, path, -1);
    return inner_->PostJson(url, path, body, token, std::move(callback));
  }
  bool Delete(const std::string& url, const std::string& path, const std::string& body, const std::string& token,
              Callback callback) override {
    Note("delete", url, path, -1);
    return inner_->Delete(url, path, body, token, std::move(callback));
  }

 private:
  void Note(const char* form, const std::string& url, const std::string& path, long limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back({form, url, path, limit});
  }
  QSharedPointer<IHttpRequester> inner_;
  std::mutex mutex_;
  std::vector<Sent> sent_;
};

struct World {
  TestCloud* account;
  TestCloud* open;  // WeChat open platform: QR page and picture
  TestCloud* poll;  // WeChat long poll
  std::shared_ptr<request::RequestContext> context;
  QSharedPointer<RecordingRequester> recorder;
  std::unique_ptr<request::LoginRequest> login;
  std::string appid;

  std::string TokenPath() const { return "/api/auth/weixin/token/code/" + appid; }
  // Every cloud's default routes again.
  void ServeDefaults() const {
    cloud_peer::ServeAccountDefaults(*account);
    cloud_peer::ServeWechatDefaults(*open, *poll);
    account->SetReply("GET", TokenPath(), 200,
                      R"({"code":200,"data":{"accessToken":"AT5","refreshToken":"RT5","expiresIn":7200}})");
  }
  size_t AllRequests() const { return account->Requests().size() + open->Requests().size() + poll->Requests().size(); }
};

class CloudLoginTest : public ::testing::TestWithParam<Impl> {
 protected:
  // The body runs in a child: fresh data folder, the requester of the
  // parameter (wrapped in a recorder), the three origins on the clouds; a
  // GUI application (offscreen) when gui.
  void Run(const std::function<void(World&)>& body, bool gui = false) {
    testsupport::TempDir dir("corvane-cloud-login");
    const std::string pimpl = GetParam() == Impl::kQt ? "qt" : "";
    const auto r = testsupport::RunInChild(
        {{"XDG_DATA_HOME", dir.path()}, {"OVX_HTTP_PIMPL", pimpl}, {"QT_QPA_PLATFORM", std::string("offscreen")}},
        [&] {
          std::unique_ptr<apptest::GuiApp> gui_app;
          if (gui) gui_app = std::make_unique<apptest::GuiApp>();
          httptest::App();
          TestCloud account, open, poll;
          request::Origins origins = request::DefaultOrigins();
          origins.link_pro = origins.link_test = account.BaseUrl();
          origins.wechat_host_pro = origins.wechat_host_test = open.BaseUrl();
          origins.wechat_open_platform_pro = origins.wechat_open_platform_test = poll.BaseUrl();
          ASSERT_TRUE(request::SetOrigins(origins));
          World w{&account, &open, &poll, std::make_shared<request::RequestContext>(), nullptr, nullptr,
                  GetWechatAppid()};
          w.recorder = QSharedPointer<RecordingRequester>(new RecordingRequester(*w.context));
          w.context->http_requester = w.recorder;
          w.ServeDefaults();
          w.login = std::make_unique<request::LoginRequest>(w.context);
          body(w);
          w.login.reset();
          w.context->Stop();
          w.context.reset();
        });
    EXPECT_TRUE(r.Ok()) << r.out << r.err;
  }
};

inline std::string ParamName(const ::testing::TestParamInfo<Impl>& info) {
  return info.param == Impl::kOvx ? "Ovx" : "Qt";
}

inline LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

inline void LogInWithToken() {
  apptest::LogIn();
  Session()->SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"AT1", "RT1", apptest::kLoginExpiry}));
}

}  // namespace cloudlogin
