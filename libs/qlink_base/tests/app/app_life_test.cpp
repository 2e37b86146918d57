// The client core's connection life cycle: gateway lookup, Connect, status
// reports, failures and retries, redo, disconnect, network changes, remote
// requests, connect data and start-up.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>

#include "app_fixture.h"
#include "base/deps/http/http_client.h"
#include "base/deps/net/net_change_listener.h"

namespace apptest {
namespace {

using qlinkpeer::Answer;

bool IsLowerHex(const std::string& text) {
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

class QlinkAppLife : public AppFixture {};

TEST_F(QlinkAppLife, PlainConnectAsksGatewayAndSendsFullConnect) {
  app().setHeartbeat(45);
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(gateway_.WaitRoutes(1));
  EXPECT_EQ(gateway_.Routes()[0].target, "/gateway/api/v1/getroute/default/app1?protocol=qlink");

  std::vector<qlinkpeer::Received> keep;
  auto connects = Connects(keep);
  ASSERT_EQ(connects.size(), 1u);
  const qlink::Connect& c = *connects[0];
  EXPECT_EQ(c.mid.size(), 24u);
  EXPECT_TRUE(IsLowerHex(c.mid)) << c.mid;
  EXPECT_EQ(c.appid, "app1");
  EXPECT_EQ(c.cid, "c1");
  EXPECT_EQ(c.uid, "u1");
  EXPECT_EQ(c.token, kUserToken);
  EXPECT_EQ(c.option, 0u);
  EXPECT_EQ(c.platform, 3);
  EXPECT_EQ(c.heartbeat, 45u);
  EXPECT_EQ(c.serverToken, "");
  EXPECT_EQ(c.version, "fix-macos/3.4.3.611-5160a6d");
  EXPECT_EQ(c.group, "g1");
  EXPECT_EQ(c.data, "{\"device\":{\"device_id\":\"d1\"}}");

  // A drop: the next Connect carries the previous server token and the
  // default heartbeat is back in force once set.
  app().setHeartbeat(30);
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT, 2));
  connects = Connects(keep);
  EXPECT_EQ(connects[1]->serverToken, kServerToken);
  EXPECT_EQ(connects[1]->heartbeat, 30u);
  EXPECT_NE(connects[1]->mid, connects[0]->mid);
}

TEST_F(QlinkAppLife, SuccessReachesEveryStatusHandlerOnceInKeyOrder) {
  ASSERT_TRUE(app().subscribe(&OnStatus<0>, 0));
  ASSERT_TRUE(app().subscribe(&OnStatus<2>, 2));
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(WaitStatuses(3));
  std::vector<qlinkpeer::Received> keep;
  const auto connects = Connects(keep);
  ASSERT_EQ(connects.size(), 1u);

  const auto all = Statuses();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, 0);  // inline, before any queued one
  for (const auto& s : all) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.text, "success");
    EXPECT_EQ(s.context.cid, "srv-cid");
    EXPECT_EQ(s.context.uid, "u1");
    EXPECT_EQ(s.context.token, kServerToken);
    EXPECT_EQ(s.context.mid, connects[0]->mid);
    EXPECT_EQ(s.context.kind, 0);
  }
  const auto key0 = Statuses(0);
  const auto key2 = Statuses(2);
  ASSERT_EQ(key0.size(), 1u);
  ASSERT_EQ(key2.size(), 1u);
  EXPECT_EQ(key0[0].thread, CoreWorkerThread());
  EXPECT_EQ(key2[0].thread, CallbackWorkerThread(2));
  EXPECT_NE(key2[0].thread, key0[0].thread);
  EXPECT_EQ(app().token(), kServerToken);
  EXPECT_EQ(app().serverCid(), "c1");
  ms::OnlineInfo info;
  ASSERT_TRUE(app().getOnlineInfo(info));
  EXPECT_EQ(info.cid, "c1");
  EXPECT_EQ(info.token, kServerToken);
}

// How the server or gateway fails, what the status handlers hear, and when
// the next attempt comes.
struct FailureCase {
  const char* name;
  enum Setup { kReject, kSilent, kBadUrl, kGateway500, kNotJson, kIpNotString, kPortNotInteger, kDrop } setup;
  int code;
  const char* text;  // null: the connection's own reason
};
std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class QlinkAppFailure : public AppFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(QlinkAppFailure, ReportsAndRetries) {
  const FailureCase& c = GetParam();
  app().subscribe(&OnStatus<0>, 0);
  app().setConnectTimeout(300);
  std::string url = gateway_.Url();
  Answer reject;
  switch (c.setup) {
    case FailureCase::kReject:
      reject.code = 5;
      reject.msg = "x";
      server_->SetAnswer(qlink::CONNECT, reject);
      break;
    case FailureCase::kSilent:
      reject.mode = Answer::kNever;
      server_->SetAnswer(qlink::CONNECT, reject);
      break;
    case FailureCase::kBadUrl: url = "gateway.invalid"; break;
    case FailureCase::kGateway500: gateway_.SetMode(httppeer::TestGateway::kServerError); break;
    case FailureCase::kNotJson: gateway_.SetMode(httppeer::TestGateway::kNotJson); break;
    case FailureCase::kIpNotString: gateway_.SetMode(httppeer::TestGateway::kIpNotString); break;
    case FailureCase::kPortNotInteger: gateway_.SetMode(httppeer::TestGateway::kPortNotInteger); break;
    case FailureCase::kDrop: break;
  }
  ASSERT_EQ(app().connect(url, "c1", "u1", kUserToken, ""), 0);
  if (c.setup == FailureCase::kDrop) {
    ASSERT_TRUE(WaitStatuses(1));
    ASSERT_EQ(Statuses()[0].code, 0);
    ASSERT_TRUE(server_->CloseConnection());
  }
  const size_t first = c.setup == FailureCase::kDrop ? 1 : 0;
  // Two failed attempts in a row, one retry delay apart.
  ASSERT_TRUE(WaitStatuses(first + 2));
  const auto s = Statuses();
  for (size_t i = first; i < first + 2; ++i) {
    SCOPED_TRACE(i);
    if (c.setup == FailureCase::kDrop && i > first) break;  // the retry succeeds
    EXPECT_EQ(s[i].code, c.code);
    if (c.text) {
      EXPECT_EQ(s[i].text, c.text);
    } else {
      EXPECT_FALSE(s[i].text.empty());
    }
  }
  // The retry waits out its delay, counted from the start of the failed
  // attempt: the io worker's clock also counts the part of its round spent
  // before the timer was armed (the blocking gateway request), so a retry
  // after a gateway failure comes that much early.
  const bool gateway = c.code == -1000;
  const std::string anchor = gateway ? "start connect task type: " : "connection id: ";
  EXPECT_GE(RetryDelay(anchor, 0), 0.8);
  if (c.setup == FailureCase::kBadUrl) {
    // The delay grows: about 1 s, then about 2 s.
    ASSERT_TRUE(WaitStatuses(first + 3));
    EXPECT_GE(RetryDelay(anchor, 1), 1.7);
    EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "get host from gateway failed, retry again for 2 s"));
    EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "url: gateway.invalid is invalid"));
  }
  if (c.setup == FailureCase::kDrop) {
    EXPECT_EQ(s[first + 1].code, 0);
  }
}

const FailureCase kFailures[] = {
    {"Rejected", FailureCase::kReject, 5, "x"},
    {"NoConnectAck", FailureCase::kSilent, -4, "connection error"},
    {"UrlWithoutColon", FailureCase::kBadUrl, -1000, "url is invalid"},
    {"Gateway500", FailureCase::kGateway500, -1000, "http request error: 0|500"},
    {"GatewayNotJson", FailureCase::kNotJson, -1000, nullptr},
    {"GatewayIpNotString", FailureCase::kIpNotString, -1000, "http request error: 0|200"},
    {"GatewayPortNotInteger", FailureCase::kPortNotInteger, -1000, "http request error: 0|200"},
    {"ServerDrop", FailureCase::kDrop, -3, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, QlinkAppFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkAppLife, MalformedConnectAckEndsTheConnectionAndRetries) {
  app().subscribe(&OnStatus<0>, 0);
  Answer never;
  never.mode = Answer::kNever;
  server_->SetAnswer(qlink::CONNECT, never);
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT));
  // The acknowledgement's header alone: its body cannot be read.
  const qlink::QlinkPacket bad(qlink::CONNECT_ACK, server_->received(qlink::CONNECT)[0].sn, nullptr);
  ASSERT_TRUE(server_->SendRaw(std::string(bad.data(), bad.size())));
  ASSERT_TRUE(WaitStatuses(1, 0));
  EXPECT_EQ(Statuses(0)[0].code, -5);
  EXPECT_FALSE(app().isConnected());
  Answer ack;
  ack.token = kServerToken;
  server_->SetAnswer(qlink::CONNECT, ack);
  ASSERT_TRUE(WaitStatuses(2, 0));
  EXPECT_EQ(Statuses(0)[1].code, 0);
  EXPECT_GE(RetryDelay("connection id: ", 0), 0.8);
}

TEST_F(QlinkAppLife, AutoCycleRunsOneToFiftyNineThenWraps) {
  std::vector<uint32_t> seen;
  ASSERT_TRUE(OnCoreWorker([&] {
    for (int i = 0; i < 61; ++i) {
      seen.push_back(app().autoCycle());
      app().startTimer();
    }
    app().closeTimer();
  }));
  ASSERT_EQ(seen.size(), 61u);
  for (uint32_t i = 0; i < 59; ++i) EXPECT_EQ(seen[i], i + 1) << i;
  EXPECT_EQ(seen[59], 1u);
  EXPECT_EQ(seen[60], 2u);
}

TEST_F(QlinkAppLife, ConnectReconnectAndAcceptedAckResetAutoCycle) {
  auto advance = [] {
    return OnCoreWorker([] {
      for (int i = 0; i < 3; ++i) app().startTimer();
      app().closeTimer();
    });
  };
  ASSERT_TRUE(advance());
  EXPECT_EQ(app().autoCycle(), 4u);
  Answer hold;
  hold.mode = Answer::kHold;
  hold.token = kServerToken;
  server_->SetAnswer(qlink::CONNECT, hold);
  ASSERT_EQ(Connect(), 0);
  EXPECT_EQ(app().autoCycle(), 1u);
  ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT));
  ASSERT_TRUE(advance());
  EXPECT_EQ(app().autoCycle(), 4u);
  app().subscribe(&OnStatus<0>, 0);
  ASSERT_TRUE(server_->ReleaseHeld());
  ASSERT_TRUE(WaitStatuses(1));
  EXPECT_EQ(Statuses()[0].code, 0);
  EXPECT_EQ(app().autoCycle(), 1u);
  ASSERT_TRUE(advance());
  EXPECT_EQ(app().reconnect(), 0);
  EXPECT_EQ(app().autoCycle(), 1u);
}

TEST_F(QlinkAppLife, ConnectWhileAuthenticatingRedoesAtOnce) {
  app().subscribe(&OnStatus<0>, 0);
  Answer hold;
  hold.mode = Answer::kHold;
  hold.cid = "srv-cid";
  hold.token = kServerToken;
  server_->SetAnswer(qlink::CONNECT, hold);
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT));
  ASSERT_TRUE(testsupport::WaitFor([] { return app().status() == ms::App::STATUS_AUTHENTICATING; }));
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(WaitLoggedPrefix(nub::LOG_WARN, "start connect task type: manual status: 3"));
  EXPECT_TRUE(app().redoPending());

  Answer ack;
  ack.cid = "srv-cid";
  ack.token = kServerToken;
  server_->SetAnswer(qlink::CONNECT, ack);
  ASSERT_TRUE(server_->ReleaseHeld());
  ASSERT_TRUE(WaitStatuses(2));
  const auto s = Statuses();
  // The accepted first attempt is closed locally, then the second succeeds.
  EXPECT_EQ(s[0].code, -11);
  EXPECT_EQ(s[0].text, "close");
  EXPECT_EQ(s[1].code, 0);
  EXPECT_TRUE(LoggedPrefix(nub::LOG_INFO, "connid: "));
  EXPECT_EQ(gateway_.Routes().size(), 2u);
  EXPECT_EQ(server_->received(qlink::CONNECT).size(), 2u);
  // Started at once as a manual attempt, not by the retry timer.
  EXPECT_EQ(CountLogged(nub::LOG_INFO, "start connect task type: manual"), 2);
  EXPECT_EQ(CountLogged(nub::LOG_INFO, "start connect task type: retry"), 0);
}

struct DisconnectCase {
  const char* name;
  bool answered;
};
std::ostream& operator<<(std::ostream& os, const DisconnectCase& c) { return os << c.name; }

class QlinkAppDisconnect : public AppFixture, public ::testing::WithParamInterface<DisconnectCase> {};

TEST_P(QlinkAppDisconnect, SendsDisconnectThenClosesWithoutRetry) {
  app().setDisconnectTimeout(300);
  if (!GetParam().answered) {
    Answer never;
    never.mode = Answer::kNever;
    server_->SetAnswer(qlink::DISCONNECT, never);
  }
  ASSERT_TRUE(ConnectAndWait());
  app().subscribe(&OnStatus<0>, 0);
  EXPECT_EQ(app().disconnect(), 0);
  ASSERT_TRUE(server_->WaitReceived(qlink::DISCONNECT));
  const auto d = server_->received(qlink::DISCONNECT);
  ASSERT_NE(d[0].as<qlink::Disconnect>(), nullptr);
  EXPECT_EQ(d[0].as<qlink::Disconnect>()->group, "g1");
  ASSERT_TRUE(WaitStatuses(1, 0));
  EXPECT_EQ(Statuses(0)[0].code, -11);
  EXPECT_FALSE(app().isConnected());
  bool armed = true;
  ASSERT_TRUE(OnCoreWorker([&] { armed = app().armed(); }));
  EXPECT_FALSE(armed);
  EXPECT_TRUE(app().token().empty());
  EXPECT_EQ(app().reconnect(), -2);
  EXPECT_EQ(app().disconnect(), 0);
  EXPECT_TRUE(LoggedPrefix(nub::LOG_INFO, "client is disconnected"));
  EXPECT_EQ(gateway_.Routes().size(), 1u);
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_EQ(gateway_.Routes().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, QlinkAppDisconnect,
                         ::testing::Values(DisconnectCase{"Answered", true}, DisconnectCase{"AfterWait", false}),
                         [](const ::testing::TestParamInfo<DisconnectCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkAppLife, NetworkChangeStartsAnAttemptOnlyWhenNotConnected) {
  app().setAutoConnect(false);
  ASSERT_TRUE(ConnectAndWait());
  std::shared_ptr<net::ScriptedReachabilitySource> source;
  ASSERT_TRUE(testsupport::WaitFor([&] { return (source = reachability_.first()) != nullptr; }));
  source->hold(false);
  ASSERT_TRUE(WaitLoggedPrefix(nub::LOG_INFO, "skip first net work change."));

  source->setFlags(net::kReachabilityFlagReachable);
  ASSERT_TRUE(WaitLoggedPrefix(nub::LOG_INFO, "IOS net Change. connected:true current status:true"));
  EXPECT_EQ(gateway_.Routes().size(), 1u);

  // Without a connection (no automatic retry here) the next change to
  // reachable starts one manual attempt.
  app().subscribe(&OnStatus<0>, 0);
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(WaitStatuses(1, 0));
  ASSERT_FALSE(app().isConnected());
  EXPECT_EQ(gateway_.Routes().size(), 1u);
  source->setFlags(0);
  ASSERT_TRUE(WaitLoggedPrefix(nub::LOG_INFO, "IOS net Change. connected:false"));
  source->setFlags(net::kReachabilityFlagReachable);
  ASSERT_TRUE(gateway_.WaitRoutes(2));
  ASSERT_TRUE(WaitStatuses(2, 0));
  EXPECT_EQ(Statuses(0)[1].code, 0);
  EXPECT_EQ(CountLogged(nub::LOG_INFO, "start connect task type: manual"), 2);
}

struct RemoteCase {
  const char* name;
  const char* request;
};
std::ostream& operator<<(std::ostream& os, const RemoteCase& c) { return os << c.name; }

class QlinkAppRemote : public AppFixture, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(QlinkAppRemote, ServerPullOnRemoteTopicIsAnswered) {
  const std::string method = GetParam().name;
  ASSERT_TRUE(ConnectAndWait());
  qlink::Pull pull;
  pull.traceId = "remote-1";
  pull.topic = "remote/data";
  pull.data = GetParam().request;
  ASSERT_TRUE(server_->SendPull(pull, 5000));
  ASSERT_TRUE(server_->WaitPullResults(1));
  const auto result = server_->pullResults()[0];
  EXPECT_EQ(result.status, 0);  // the PULL_ACK came back with the PULL's sn
  nub::Json::Value reply;
  ASSERT_TRUE(ms::ehttp::HttpClient::JsonParse(result.answer.data, reply)) << result.answer.data;
  EXPECT_EQ(reply["code"].asInt(), 0) << result.answer.data;

  if (method == "reconnect" || method == "setGroup") {
    ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT, 2));
    std::vector<qlinkpeer::Received> keep;
    EXPECT_EQ(Connects(keep)[1]->group, method == "setGroup" ? "g2" : "g1");
  } else if (method == "disconnect") {
    ASSERT_TRUE(server_->WaitReceived(qlink::DISCONNECT));
    EXPECT_TRUE(app().isStopped());
    EXPECT_EQ(app().reconnect(), -2);
  } else {
    EXPECT_EQ(reply["data"]["1"].asString(), "fix-macos/3.4.3.611-5160a6d");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QlinkAppRemote,
    ::testing::Values(RemoteCase{"reconnect", "{\"method\":\"reconnect\"}"},
                      RemoteCase{"setGroup", "{\"method\":\"setGroup\",\"data\":{\"group\":\"g2\"}}"},
                      RemoteCase{"disconnect", "{\"method\":\"disconnect\"}"},
                      RemoteCase{"getVersion", "{\"method\":\"getVersion\"}"}),
    [](const ::testing::TestParamInfo<RemoteCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkAppLife, RemoteSetGroupWithoutTextGroupFailsAndKeepsGroup) {
  ASSERT_TRUE(ConnectAndWait());
  qlink::Pull pull;
  pull.topic = "remote/data";
  pull.data = "{\"method\":\"setGroup\",\"data\":{\"group\":7}}";
  ASSERT_TRUE(server_->SendPull(pull, 5000));
  ASSERT_TRUE(server_->WaitPullResults(1));
  nub::Json::Value reply;
  ASSERT_TRUE(ms::ehttp::HttpClient::JsonParse(server_->pullResults()[0].answer.data, reply));
  EXPECT_EQ(reply["code"].asInt(), 1);
  EXPECT_EQ(app().group(), "g1");
}

struct DeviceCase {
  const char* name;
  const char* data;
  const char* deviceId;
  bool parseError;
};
std::ostream& operator<<(std::ostream& os, const DeviceCase& c) { return os << c.name; }

class QlinkAppDevice : public AppFixture, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(QlinkAppDevice, ConnectDataSetsTheDeviceId) {
  app().setAutoConnect(false);
  ASSERT_EQ(app().connect("nourl", "c1", "u1", "t", "{\"device\":{\"device_id\":\"d0\"}}"), 0);
  ASSERT_EQ(app().deviceId(), "d0");
  ASSERT_EQ(app().connect("nourl", "c1", "u1", "t", GetParam().data), 0);
  EXPECT_EQ(app().deviceId(), GetParam().deviceId);
  EXPECT_EQ(LoggedPrefix(nub::LOG_ERROR, "json parse error: "), GetParam().parseError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QlinkAppDevice,
    ::testing::Values(DeviceCase{"AuthDevice", "{\"auth\":{\"device\":{\"device_id\":\"d1\"}}}", "d1", false},
                      DeviceCase{"TopDevice", "{\"device\":{\"device_id\":\"d1\"}}", "d1", false},
                      DeviceCase{"NotJson", "device d1", "d0", true},
                      DeviceCase{"NotAnObject", "[1,2]", "d0", false},
                      DeviceCase{"DeviceIdObject", "{\"device\":{\"device_id\":{\"a\":1}}}", "d0", true},
                      DeviceCase{"DeviceNotObject", "{\"auth\":{\"device\":3},\"device\":\"x\"}", "d0", false}),
    [](const ::testing::TestParamInfo<DeviceCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkAppLife, TokensNeverAppearInFullInTheLog) {
  nub::Log::setLevel(nub::LOG_DEBUG);
  ASSERT_TRUE(ConnectAndWait());
  app().subscribe(&OnStatus<0>, 0);
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(WaitStatuses(1, 0));
  ASSERT_TRUE(testsupport::WaitFor([] { return Statuses(0).size() >= 2; }, std::chrono::seconds(20)));
  EXPECT_EQ(app().disconnect(), 0);
  ASSERT_TRUE(WaitStatuses(3, 0));
  const auto lines = qlinktest::Captured();
  ASSERT_GT(lines.size(), 10u);
  bool masked = false;
  for (const auto& l : lines) {
    EXPECT_EQ(l.text.find(kUserToken), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find(kServerToken), std::string::npos) << l.text;
    masked = masked || l.text.find("token: (23)***c95e") != std::string::npos;
  }
  EXPECT_TRUE(masked);
}

// initialize bounds the thread counts and starts things only once.
struct InitCase {
  const char* name;
  int work;
  int io;
  size_t workers;
  size_t ioWorkers;
};
std::ostream& operator<<(std::ostream& os, const InitCase& c) { return os << c.name; }

class QlinkAppInit : public ::testing::TestWithParam<InitCase> {};

TEST_P(QlinkAppInit, StartsBoundedThreadsOnce) {
  ms::App& app = ms::App::instance();
  EXPECT_EQ(app.initialize("app1", 1, GetParam().work, GetParam().io), 0);
  EXPECT_EQ(CallbackThreads().size(), GetParam().workers);
  EXPECT_EQ(IoThreads().size(), GetParam().ioWorkers);
  EXPECT_EQ(app.initialize("app2", 2, 7, 3), 0);
  EXPECT_EQ(CallbackThreads().size(), GetParam().workers);
  EXPECT_EQ(IoThreads().size(), GetParam().ioWorkers);
  EXPECT_EQ(app.appid(), "app1");
  EXPECT_EQ(app.platform(), 1);
  app.finalize();
  EXPECT_FALSE(app.initialized());
  EXPECT_TRUE(CallbackThreads().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, QlinkAppInit,
                         ::testing::Values(InitCase{"NoWorkThreads", 0, 1, 1, 1},
                                           InitCase{"ElevenWorkThreads", 11, 1, 1, 1},
                                           InitCase{"FourIoThreads", 4, 4, 4, 1},
                                           InitCase{"ThreeIoThreads", 10, 3, 10, 3}),
                         [](const ::testing::TestParamInfo<InitCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace apptest
