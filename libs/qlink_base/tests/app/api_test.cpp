// The public interface over the client core: set-up results, callback
// registration, state queries with and without a connection, the
// instant-messaging module's call order, and the log settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../qlink/qlink_tls_peer.h"
#include "app_fixture.h"
#include "base/app/src/api.h"
#include "testsupport/temp_dir.h"

namespace apitest {
namespace {

using apptest::Data;
using apptest::OnData;
using apptest::OnStatus;
using apptest::Statuses;
using apptest::WaitData;
using apptest::WaitStatuses;
using qlinkpeer::Answer;

void StopReachabilityWatch() {
  if (auto monitor = AppleReachAdapater::ReachabilityImpl::shareInstance()) monitor->stop();
}

TEST(QlinkApiSetup, ResultsBeforeAndAfterInit) {
  apptest::ScriptedReachability reachability;
  EXPECT_EQ(ms::setDBPath("/nonexistent/db"), 1);
  EXPECT_EQ(ms::start("http://127.0.0.1:9", "c", "u", "t", ""), -1);
  EXPECT_FALSE(ms::isOnline());

  EXPECT_EQ(ms::init("app-first", 258, 2, 1), 0);
  const size_t io = apptest::IoThreads().size();
  const size_t callbacks = apptest::CallbackThreads().size();
  EXPECT_EQ(io, 1u);
  EXPECT_EQ(callbacks, 2u);

  EXPECT_EQ(ms::init("app-second", 7, 5, 3), 0);
  EXPECT_EQ(apptest::IoThreads().size(), io);
  EXPECT_EQ(apptest::CallbackThreads().size(), callbacks);
  EXPECT_EQ(ms::getAppid(), "app-first");
  EXPECT_EQ(ms::getPlatform(), 258);
  EXPECT_EQ(ms::getVersion(), "fix-macos/3.4.3.611-5160a6d");

  EXPECT_EQ(ms::destroy(), 0);
  StopReachabilityWatch();
}

TEST(QlinkApiLog, ModuleCallbackGetsItsModuleOnlyAndTheLevelFilters) {
  ms::setLogLevel(0);
  ms::setLogCallback(&qlinktest::CaptureA);
  ms::setLogCallback("IM", &qlinktest::CaptureB);
  NUB_LOG_MODULE(LOG_TAG_IM, nub::LOG_INFO) << "im info";
  NUB_LOG_INFO << "base info";
  NUB_LOG_MODULE(LOG_TAG_RTC, nub::LOG_INFO) << "rtc info";
  ms::setLogLevel(2);
  NUB_LOG_MODULE(LOG_TAG_IM, nub::LOG_INFO) << "im info dropped";
  NUB_LOG_INFO << "base info dropped";
  NUB_LOG_MODULE(LOG_TAG_IM, nub::LOG_WARN) << "im warn";
  ms::setLogLevel(0);
  ms::setLogCallback("IM", nullptr);
  ms::setLogCallback(nullptr);

  std::vector<std::string> im, rest;
  for (const auto& l : qlinktest::Captured()) (l.sink == "B" ? im : rest).push_back(l.text);
  EXPECT_EQ(im, (std::vector<std::string>{"im info", "im warn"}));
  EXPECT_EQ(rest, (std::vector<std::string>{"base info", "rtc info"}));
}

class QlinkApi : public apptest::AppFixture {
 protected:
  int Start(const std::string& uid = "u1") { return ms::start(gateway_.Url(), "c1", uid, apptest::kUserToken, ""); }
  // Starts against a server that holds the Connect's answer. The time-out
  // goes with the request: long enough for the checks made while it is held,
  // however slowly they run.
  ::testing::AssertionResult StartHeld() {
    app().setConnectTimeout(60000);
    const int started = Start();
    const bool received = started == 0 && server_->WaitReceived(qlink::CONNECT);
    app().setConnectTimeout(ms::App::CONNECT_TIMEOUT_MS);
    if (started != 0) return ::testing::AssertionFailure() << "start gave " << started;
    if (!received) return ::testing::AssertionFailure() << "no Connect arrived";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(QlinkApi, StatusRegistrationKeepsTheFirstUntilRemoved) {
  EXPECT_TRUE(ms::setStatusCallback(&OnStatus<5>, 5));
  EXPECT_FALSE(ms::setStatusCallback(&OnStatus<6>, 5));
  EXPECT_TRUE(ms::setStatusCallback(&OnStatus<1>));
  EXPECT_FALSE(ms::setStatusCallback(&OnStatus<6>));
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(WaitStatuses(1, 5));
  ASSERT_TRUE(WaitStatuses(1, 1));
  EXPECT_EQ(Statuses(5)[0].code, 0);

  EXPECT_TRUE(ms::setStatusCallback(nullptr, 5));
  EXPECT_TRUE(ms::setStatusCallback(&OnStatus<6>, 5));
  // A lost connection is reported to the new callback.
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(WaitStatuses(1, 6));
  EXPECT_NE(Statuses(6)[0].code, 0);
  EXPECT_EQ(Statuses(5).size(), 1u);
}

TEST_F(QlinkApi, DefaultDataCallbackTakesEveryTopicWithoutItsOwn) {
  EXPECT_TRUE(ms::setTopicDataCallback("own/topic", &OnData<1>));
  EXPECT_FALSE(ms::setTopicDataCallback("own/topic", &OnData<7>));
  ms::setDefaultDataCallback(&OnData<7>);
  ASSERT_TRUE(ConnectAndWait());
  const std::vector<std::pair<std::string, std::string>> pushes = {
      {"own/topic", "d-own"}, {"other/a", "d-a"}, {"im/data", "d-im"}};
  unsigned long long sn = 100;
  for (const auto& p : pushes) {
    qlink::Push push;
    push.traceId = "mid-" + p.second;
    push.topic = p.first;
    push.data = p.second;
    ASSERT_TRUE(server_->SendPush(push, sn++));
  }
  ASSERT_TRUE(WaitData(3));
  const auto data = Data();
  ASSERT_EQ(data.size(), 3u);
  for (size_t i = 0; i < data.size(); ++i) {
    EXPECT_EQ(data[i].data, pushes[i].second);
    EXPECT_EQ(data[i].context.topic, pushes[i].first);
    EXPECT_EQ(data[i].key, i == 0 ? 1 : 7) << pushes[i].first;
  }
}

TEST_F(QlinkApi, StateWithoutAndWithAConnection) {
  std::string response = "untouched";
  EXPECT_EQ(ms::syncCall("im/data", "m", "q", response, 300), -4);
  EXPECT_EQ(response, "untouched");
  ms::OnlineInfo info;
  info.platform = 77;
  info.cid = "keep-cid";
  info.uid = "keep-uid";
  info.token = "keep-token";
  EXPECT_FALSE(ms::getOnlineInfo(info));
  EXPECT_EQ(info.platform, 77);
  EXPECT_EQ(info.cid, "keep-cid");
  EXPECT_EQ(info.uid, "keep-uid");
  EXPECT_EQ(info.token, "keep-token");
  EXPECT_FALSE(ms::isOnline());

  // Online as soon as the connection is up, while the Connect still waits.
  Answer held;
  held.mode = Answer::kHold;
  held.cid = "srv-cid";
  held.token = apptest::kServerToken;
  server_->SetAnswer(qlink::CONNECT, held);
  ASSERT_TRUE(ms::setStatusCallback(&OnStatus<9>, 9));
  ASSERT_TRUE(StartHeld());
  EXPECT_TRUE(ms::isOnline());
  EXPECT_TRUE(Statuses(9).empty());

  ASSERT_TRUE(server_->ReleaseHeld());
  ASSERT_TRUE(WaitStatuses(1, 9));
  EXPECT_EQ(Statuses(9)[0].code, 0);
  ASSERT_TRUE(ms::getOnlineInfo(info));
  EXPECT_EQ(info.platform, 3);
  EXPECT_EQ(info.cid, "c1");
  EXPECT_EQ(info.uid, "u1");
  EXPECT_EQ(info.token, apptest::kServerToken);
  EXPECT_EQ(ms::getCid(), "c1");
  EXPECT_EQ(ms::getToken(), apptest::kServerToken);

  EXPECT_EQ(ms::stop(), 0);
  EXPECT_EQ(ms::getUid(), "");
  EXPECT_EQ(ms::getVersion(), "fix-macos/3.4.3.611-5160a6d");
}

class QlinkApiTls : public QlinkApi {
 protected:
  void TearDown() override {
    QlinkApi::TearDown();
    if (socat_) socat_->Stop();
  }

  testsupport::TempDir dir_{"api-tls"};
  std::unique_ptr<testsupport::ChildProcess> socat_;
};

TEST_F(QlinkApiTls, OnlineOnceTheTlsConnectionIsUp) {
  ASSERT_TRUE(qlinktest::MintCertificates(dir_.path()));
  const unsigned short tlsPort = qlinktest::StartTlsFront(dir_.path(), port_, socat_);
  ASSERT_NE(tlsPort, 0);
  gateway_.SetQlinkPort(tlsPort);
  EXPECT_EQ(ms::setCaFile(dir_.path() + "/ca.pem"), 0);
  EXPECT_EQ(app().caFile(), dir_.path() + "/ca.pem");
  EXPECT_EQ(ms::setSslEnable(true), 0);
  Answer held;
  held.mode = Answer::kHold;
  held.token = apptest::kServerToken;
  server_->SetAnswer(qlink::CONNECT, held);
  ASSERT_TRUE(ms::setStatusCallback(&OnStatus<9>, 9));
  ASSERT_TRUE(StartHeld());
  EXPECT_TRUE(ms::isOnline());
  ASSERT_TRUE(server_->ReleaseHeld());
  ASSERT_TRUE(WaitStatuses(1, 9));
  EXPECT_EQ(Statuses(9)[0].code, 0);
  ms::OnlineInfo info;
  ASSERT_TRUE(ms::getOnlineInfo(info));
  EXPECT_EQ(info.token, apptest::kServerToken);
}

TEST_F(QlinkApi, InstantMessagingCallOrderRunsEndToEnd) {
  EXPECT_EQ(ms::setModuleVersion(ms::MODULE_IM, 30403, "im-3.4.3"), 0);
  EXPECT_TRUE(ms::setStatusCallback(&OnStatus<2>, ms::MODULE_IM));
  EXPECT_TRUE(ms::setRecvCallback(QLINK_IM_MESSAGE, &OnData<2>, ms::MODULE_IM));
  EXPECT_TRUE(ms::setRecvCallback("im/cmd", &OnData<2>, ms::MODULE_IM));
  ASSERT_EQ(Start(""), 0);
  ASSERT_TRUE(WaitStatuses(1, 2));
  EXPECT_EQ(Statuses(2)[0].code, 0);
  ASSERT_TRUE(ms::isOnline());
  EXPECT_EQ(ms::bind("im-user", "im-token", "im-auth", 3000), 0);
  EXPECT_EQ(ms::getUid(), "im-user");
  EXPECT_TRUE(ms::isBind());
  ASSERT_TRUE(server_->WaitReceived(qlink::BIND));
  const auto* bind = server_->received(qlink::BIND)[0].as<qlink::Bind>();
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->uid, "im-user");
  EXPECT_EQ(bind->token, "im-token");
  EXPECT_EQ(bind->auth, "im-auth");

  const int n = 12;
  for (int i = 0; i < n; ++i) {
    qlink::Push push;
    push.traceId = "im-" + std::to_string(i);
    push.topic = i % 2 ? "im/cmd" : "im/data";
    push.data = "n" + std::to_string(i);
    ASSERT_TRUE(server_->SendPush(push, 500 + i));
  }
  ASSERT_TRUE(WaitData(n));
  const uint32_t worker = apptest::CallbackWorkerThread(ms::MODULE_IM);
  const auto data = Data();
  ASSERT_EQ(data.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(data[i].data, "n" + std::to_string(i));
    EXPECT_EQ(data[i].context.topic, i % 2 ? "im/cmd" : "im/data");
    EXPECT_EQ(data[i].thread, worker);
  }
  EXPECT_EQ(app().versions()[ms::MODULE_IM], "im-3.4.3");
}

TEST(QlinkApiRecords, BaseResponseStartsUnsetAndCopies) {
  ms::BaseResponse r;
  EXPECT_EQ(r.code, -21);
  EXPECT_TRUE(r.msg.empty());
  EXPECT_TRUE(r.mid.empty());
  r.code = 0;
  r.msg = "text";
  r.mid = "mid";
  const ms::BaseResponse copy = r;
  EXPECT_EQ(copy.code, 0);
  EXPECT_EQ(copy.msg, "text");
  EXPECT_EQ(copy.mid, "mid");
}

}  // namespace
}  // namespace apitest
