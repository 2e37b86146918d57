// A logged-in module against the test IM server for the sync and push
// cases: the application's callbacks record what they get and on which
// thread, pushes go out as "im/data" envelopes, and the first pulls of the
// login are answered with text that no reply handler reads further, so
// every later pull stays withheld unless a case says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../unit/im_log_capture.h"
#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "im/src/im_handler.h"
#include "im/src/im_local_db.h"
#include "im/src/im_sync_handle.h"
#include "im_peer/im_client_fixture.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "im_hooks.h"

namespace imtest {

struct Got {
  std::shared_ptr<ms::im::IMMessage> msg;
  std::shared_ptr<ms::im::IMNotify> notify;
  std::thread::id thread;
};

inline std::mutex& GotMutex() {
  static std::mutex m;
  return m;
}
inline std::vector<Got>& GotStore() {
  static std::vector<Got> got;
  return got;
}
inline std::vector<int>& LogoutCodes() {
  static std::vector<int> codes;
  return codes;
}
inline void OnMessage(std::shared_ptr<ms::im::IMMessage> msg, const ms::Context&) {
  std::lock_guard<std::mutex> lock(GotMutex());
  GotStore().push_back({msg, nullptr, std::this_thread::get_id()});
}
inline void OnNotify(std::shared_ptr<ms::im::IMNotify> notify, const ms::Context&) {
  std::lock_guard<std::mutex> lock(GotMutex());
  GotStore().push_back({nullptr, notify, std::this_thread::get_id()});
}
inline void OnLogout(int code) {
  std::lock_guard<std::mutex> lock(GotMutex());
  LogoutCodes().push_back(code);
}
inline std::vector<int>& LoginCodeStore() {
  static std::vector<int> codes;
  return codes;
}
inline void OnLogin(int code) {
  std::lock_guard<std::mutex> lock(GotMutex());
  LoginCodeStore().push_back(code);
}
inline std::vector<int> Logins() {
  std::lock_guard<std::mutex> lock(GotMutex());
  return LoginCodeStore();
}
inline std::vector<Got> Delivered() {
  std::lock_guard<std::mutex> lock(GotMutex());
  return GotStore();
}
inline std::vector<int> Logouts() {
  std::lock_guard<std::mutex> lock(GotMutex());
  return LogoutCodes();
}

inline nub::Json::Value Json(const std::string& text) {
  nub::Json::Value v;
  EXPECT_TRUE(ms::im::JsonParse(text, v)) << text;
  return v;
}

class ImSyncFixture : public impeer::ImClientFixture {
 protected:
  static constexpr const char* kUid = "u1";

  ImSyncFixture() { startUid_.clear(); }

  void SetUp() override {
    impeer::ImClientFixture::SetUp();
    if (HasFatalFailure()) return;
    ms::im::SetIMMessageCallback(&OnMessage);
    ms::im::SetIMNotifyCallback(&OnNotify);
    ms::im::SetLogoutStatusCallback(&OnLogout);
  }

  void TearDown() override {
    if (HasFailure())
      for (const auto& l : Lines()) std::cerr << "IM " << l.level << " " << l.text << "\n";
    impeer::ImClientFixture::TearDown();
  }

  // The store's directory and file, made ready before the login.
  std::string DbDir() { return dir_.path() + "/"; }
  void OpenStore() {
    ms::BaseResponse r = ms::im::LocalStore::instance().init("im-app", kUid, DbDir());
    ASSERT_EQ(r.code, 0) << r.msg;
  }

  // Logs kUid in with the feature and mode (a store when the mode asks for
  // one) and waits until the login's first pulls were answered.
  void LoginWith(int feature, int mode) {
    if (mode != ms::im::MODE_DEFAULT) ms::im::SetDbPath(DbDir());
    ms::im::SetIMFeatureAndMode(feature, mode);
    ms::im::InitIM();
    ms::im::setRequestTimeoutMs(60000);
    impeer::DataReply unread;
    unread.text = "single not json";
    server_.SetDataReply("syncMsg", unread);
    unread.text = "conv not json";
    server_.SetDataReply("getActiveConvList", unread);
    ASSERT_EQ(ms::im::Login(kUid, "tok", "auth"), 0);
    const int f = ms::im::SyncHandle::instance().getFeature();
    const bool conv = ms::im::SyncHandle::instance().getMode() == ms::im::MODE_MULTI_SYNC || f >= 2;
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          return (!(f & 1) || ImLogCapture::Has(nub::LOG_DEBUG, "data:single not json")) &&
                 (!conv || ImLogCapture::Has(nub::LOG_DEBUG, "data:conv not json"));
        },
        std::chrono::seconds(20)));
    server_.Withhold("syncMsg");
    server_.Withhold("syncMessage");
    server_.Withhold("getActiveConvList");
    mark_ = server_.Requests().size();
  }

  // Requests recorded since the login settled, markers left out.
  std::vector<impeer::ImRequest> Since() {
    auto all = server_.Requests();
    std::vector<impeer::ImRequest> out;
    for (size_t i = mark_; i < all.size(); ++i)
      if (all[i].method.rfind("settle", 0) != 0) out.push_back(all[i]);
    return out;
  }
  bool WaitSince(size_t n) {
    return testsupport::WaitFor([&] { return Since().size() >= n; }, std::chrono::seconds(20));
  }
  // Waits until everything the module did for earlier pushes reached the
  // server: a marker push that the dispatcher drops, then a marker request
  // on the same connection, which the server records after all before it.
  void Settle() {
    const std::string tag = "settle" + std::to_string(++settles_);
    ASSERT_TRUE(server_.Push("im/data", R"({"method":")" + tag + R"("})"));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return ImLogCapture::Has(nub::LOG_ERROR, "recv not support method:" + tag + " "); },
        std::chrono::seconds(20)));
    ASSERT_EQ(ms::im::IMSyncPush("im/data", tag, tag, R"({"method":")" + tag + R"("})"), 0);
    ASSERT_TRUE(server_.WaitFor([&](const std::vector<impeer::ImRequest>& all) {
      for (const auto& r : all)
        if (r.method == tag) return true;
      return false;
    }));
  }

  bool Push(const std::string& method, const std::string& data, const std::string& mid = "push-mid") {
    return server_.Push("im/data", R"({"method":")" + method + R"(","data":)" + data + "}", mid);
  }

  bool WaitDelivered(size_t n) {
    return testsupport::WaitFor([&] { return Delivered().size() >= n; }, std::chrono::seconds(20));
  }

  ImLogCapture log_;
  testsupport::TempDir dir_{"imsync"};
  size_t mark_ = 0;
  int settles_ = 0;
};

// A pushed single message's data.
inline std::string SingleMsg(uint64_t msgId, uint64_t tseq, int msgType = 1, const std::string& body = R"({"text":"hi"})") {
  return R"({"msg_id":)" + std::to_string(msgId) + R"(,"seq_id":)" + std::to_string(tseq) +
         R"(,"time":1700000000,"target_type":1,"target_id":"u1","msg_type":)" + std::to_string(msgType) +
         R"(,"msg_body":)" + body + R"(,"from_id":"u2","tseq":)" + std::to_string(tseq) + "}";
}

}  // namespace imtest
