// The transport facade end to end against the in-process test receiver, over
// loopback, with a recording TCP relay between the two where the bytes on
// the wire matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <asio/error.hpp>

#include "../test_util.h"
#include "facade_fixture.h"
#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"
#include "relay/tcp_relay.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace {

using facade_test::EchoPartner;
using facade_test::EchoService;
using facade_test::Event;
using facade_test::Recorder;
using facade_test::RecordingListener;
using testpeer::ReceiverConfig;
using testpeer::ReceiverStep;
using testpeer::StepFault;
using testpeer::TestReceiver;
using vexa::Errc;
using vexa::v1::Config;
using vexa::v1::Vexa;
using namespace std::chrono_literals;

constexpr uint16_t kPortLow = 26200;
constexpr uint16_t kPortHigh = 26499;
constexpr auto kEstablishWait = 2000ms;
constexpr uint32_t kError = 60000;
constexpr uint32_t kHeartBeatTimeoutNotify = 203;
constexpr const char* kReceiverUuid = "receiver-uuid";

std::error_code Code(Errc e) { return vexa::make_error_code(e); }

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Config::SetPortRange({kPortLow, kPortHigh}));
    Config::SetBindIp("127.0.0.1");
    Config::SetEstablishTimeout(kEstablishWait);
    Config::SetEstablishUserWaitTimeout(kEstablishWait);
    echo_ = std::make_shared<EchoService>();
    partner_ = std::make_shared<EchoPartner>();
    listener_ = std::make_shared<RecordingListener>(recorder_);
  }

  void TearDown() override {
    vexa_.reset();
    relay_.reset();
    receivers_.clear();
  }

  ReceiverConfig BaseConfig() const {
    ReceiverConfig config;
    config.services.push_back(std::make_shared<testpeer::ServiceAdapter>(partner_));
    return config;
  }

  TestReceiver& StartReceiver(ReceiverConfig config) {
    receivers_.push_back(std::make_unique<TestReceiver>(std::move(config)));
    EXPECT_TRUE(receivers_.back()->Start());
    return *receivers_.back();
  }
  TestReceiver& StartReceiver() { return StartReceiver(BaseConfig()); }

  void MakeFacade() {
    vexa_ = std::make_unique<Vexa>("client-uuid");
    vexa_->SetListener(listener_);
    vexa_->AddService(echo_);
  }

  // Connects and waits for the handler; the id it got.
  std::string ConnectAndWait(const std::string& ip, uint16_t port, Recorder& recorder) {
    const size_t before = recorder.Count("connect");
    EXPECT_TRUE(vexa_->Connect(ip, port, recorder.Handler()));
    EXPECT_TRUE(recorder.WaitFor("connect", before + 1));
    const auto events = recorder.Events("connect");
    if (events.size() <= before) return {};
    EXPECT_EQ(events[before].ec, Code(Errc::kOk)) << events[before].ec.message();
    return events[before].id;
  }

  // Runs f on the facade's Core thread.
  void OnCore(const std::function<void()>& f) { vexa_->GetExecutor()->Exec("test", f); }

  Recorder recorder_;
  std::shared_ptr<RecordingListener> listener_;
  std::shared_ptr<EchoService> echo_;
  std::shared_ptr<EchoPartner> partner_;
  std::vector<std::unique_ptr<TestReceiver>> receivers_;
  std::unique_ptr<test_relay::TcpRelay> relay_;
  std::unique_ptr<Vexa> vexa_;
};

TEST_F(FacadeTest, ConnectsThroughTheHandshakeAndCarriesServiceMessagesEncrypted) {
  TestReceiver& receiver = StartReceiver();
  relay_ = std::make_unique<test_relay::TcpRelay>(receiver.Ip(), receiver.Port());
  relay_->SetRecording(true);
  MakeFacade();

  Recorder handler;
  ASSERT_TRUE(vexa_->Connect("127.0.0.1", relay_->Port(), handler.Handler()));
  ASSERT_TRUE(handler.WaitFor("connect"));
  std::this_thread::sleep_for(200ms);
  const auto calls = handler.Events("connect");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].id, kReceiverUuid);
  EXPECT_EQ(calls[0].ec, Code(Errc::kOk));
  EXPECT_EQ(calls[0].thread.rfind("VexaExternal", 0), 0u) << calls[0].thread;

  EXPECT_EQ(vexa_->GetAllSessions(), std::list<std::string>{kReceiverUuid});
  EXPECT_EQ(vexa_->GetAvailableServices(kReceiverUuid), std::list<std::string>{"echo"});

  const auto contexts = echo_->Contexts();
  ASSERT_EQ(contexts.size(), 1u);
  const auto cipher = contexts[0].GetCipher();
  EXPECT_EQ(cipher.method, "aes-128-ctr-pkcs7");
  EXPECT_EQ(std::vector<uint8_t>(cipher.key.begin(), cipher.key.end()), receiver.Key(0));
  EXPECT_EQ(std::vector<uint8_t>(cipher.iv.begin(), cipher.iv.end()), receiver.Iv(0));
  EXPECT_EQ(contexts[0].GetConnectPolicy(), 0);
  EXPECT_EQ(contexts[0].GetFeatures(), std::vector<std::string>{"echo_b"});
  EXPECT_EQ(contexts[0].GetRemoteConfigInfo(), (nlohmann::json{{"side", "receiver"}}));
  EXPECT_NE(echo_->Pid(), 0u);

  // The receiver's partner got the pid and opened the same control pipe.
  const std::string marker = "MARKER-7f3a9c";
  OnCore([&] { echo_->Send(marker); });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return !echo_->Replies().empty(); }));
  EXPECT_EQ(partner_->Received(), std::vector<std::string>{marker});
  EXPECT_EQ(echo_->Replies(), std::vector<std::string>{marker});

  const auto toReceiver = relay_->Recorded(test_relay::TcpRelay::Direction::kToTarget);
  const auto toClient = relay_->Recorded(test_relay::TcpRelay::Direction::kToClient);
  EXPECT_TRUE(Contains(toReceiver, "ShakeHandRequest"));
  EXPECT_FALSE(Contains(toReceiver, "LaunchServiceRequest"));
  EXPECT_FALSE(Contains(toReceiver, marker));
  EXPECT_FALSE(Contains(toClient, marker));
  EXPECT_NE(std::to_string(echo_->Pid()), "0");
}

TEST_F(FacadeTest, CloseFromTheClientEndsTheSessionOnceAndFreesTheEndpoint) {
  TestReceiver& receiver = StartReceiver();
  MakeFacade();
  const std::string id = ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_);
  ASSERT_EQ(id, kReceiverUuid);

  vexa_->CloseSession(id);
  ASSERT_TRUE(recorder_.WaitFor("closed"));
  ASSERT_TRUE(receiver.WaitFor([&] { return receiver.Ended(0); }));
  vexa_->CloseSession(id);
  std::this_thread::sleep_for(300ms);

  const auto closed = recorder_.Events("closed");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].id, id);
  EXPECT_EQ(closed[0].ec, Code(Errc::kOk));
  EXPECT_EQ(closed[0].thread.rfind("VexaExternal", 0), 0u);
  const auto calls = echo_->Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Disconnect " + id), 1);
  EXPECT_TRUE(vexa_->GetAllSessions().empty());

  EXPECT_EQ(ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_), id);
}

struct ReceiverClose {
  const char* name;
  bool error;  // an Error {"code":-24}, else the connection is closed
};

void PrintTo(const ReceiverClose& close, std::ostream* os) { *os << close.name; }

class ReceiverCloseTest : public FacadeTest, public ::testing::WithParamInterface<ReceiverClose> {};

TEST_P(ReceiverCloseTest, GivesOneClosedWithTheReasonAndFreesTheEndpoint) {
  TestReceiver& receiver = StartReceiver();
  MakeFacade();
  const std::string id = ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_);
  ASSERT_EQ(id, kReceiverUuid);

  if (GetParam().error) {
    receiver.SendError(0, {{"code", -24}});
  } else {
    receiver.Close(0);
  }
  ASSERT_TRUE(recorder_.WaitFor("closed"));
  std::this_thread::sleep_for(300ms);
  const auto closed = recorder_.Events("closed");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].id, id);
  if (GetParam().error) {
    EXPECT_EQ(closed[0].ec, Code(Errc::kDeniedByUser)) << closed[0].ec.message();
  } else {
    EXPECT_EQ(closed[0].ec, asio::error::make_error_code(asio::error::eof)) << closed[0].ec.message();
  }
  EXPECT_TRUE(vexa_->GetAllSessions().empty());
  EXPECT_EQ(ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_), id);
}

INSTANTIATE_TEST_SUITE_P(Reasons, ReceiverCloseTest,
                         ::testing::Values(ReceiverClose{"Error", true}, ReceiverClose{"Close", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One failed attempt: where the client connects and what it must hear.
struct FailedAttempt {
  const char* name;
  enum Target { kClosedPort, kStall, kFullQueue, kHandShakeError } target;
};

void PrintTo(const FailedAttempt& attempt, std::ostream* os) { *os << attempt.name; }

class FailedAttemptTest : public FacadeTest, public ::testing::WithParamInterface<FailedAttempt> {
 protected:
  // Handler of the second attempt: the facade may call it until TearDown
  // destroys the facade, so it outlives the test body.
  Recorder again_;
};

TEST_P(FailedAttemptTest, CallsTheHandlerOnceWithAnEmptyIdAndFreesTheEndpoint) {
  std::unique_ptr<testsupport::FullListener> full;
  uint16_t port = 0;
  TestReceiver* receiver = nullptr;
  std::error_code expected;
  switch (GetParam().target) {
    case FailedAttempt::kClosedPort:
      port = testsupport::ClosedPort();
      expected = asio::error::make_error_code(asio::error::connection_refused);
      break;
    case FailedAttempt::kStall: {
      ReceiverConfig config = BaseConfig();
      config.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kStall;
      receiver = &StartReceiver(std::move(config));
      port = receiver->Port();
      expected = Code(Errc::kEstablishTimeout);
      break;
    }
    case FailedAttempt::kFullQueue:
      full = std::make_unique<testsupport::FullListener>();
      port = full->Port();
      expected = Code(Errc::kSocketConnectTimeout);
      break;
    case FailedAttempt::kHandShakeError: {
      ReceiverConfig config = BaseConfig();
      config.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kError;
      config.faults[ReceiverStep::kHandShake].code = -24;
      receiver = &StartReceiver(std::move(config));
      port = receiver->Port();
      expected = Code(Errc::kDeniedByUser);
      break;
    }
  }
  MakeFacade();
  const auto start = facade_test::Clock::now();
  ASSERT_TRUE(vexa_->Connect("127.0.0.1", port, recorder_.Handler()));
  ASSERT_TRUE(recorder_.WaitFor("connect"));
  const auto took = facade_test::Clock::now() - start;
  // The endpoint is free at once.
  EXPECT_TRUE(vexa_->Connect("127.0.0.1", port, again_.Handler()));
  vexa_->Cancel();
  std::this_thread::sleep_for(200ms);

  const auto calls = recorder_.Events("connect");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].id.empty());
  EXPECT_EQ(calls[0].ec, expected) << calls[0].ec.category().name() << " " << calls[0].ec.message();
  if (GetParam().target == FailedAttempt::kClosedPort) {
    EXPECT_LT(took, kEstablishWait);
  }
  if (GetParam().target == FailedAttempt::kStall) {
    ASSERT_TRUE(receiver->WaitForMessage(0, kError));
    const auto received = receiver->Received(0);
    const auto error = std::find_if(received.begin(), received.end(),
                                    [](const testpeer::ReceivedMessage& m) { return m.id == kError; });
    ASSERT_NE(error, received.end());
    EXPECT_EQ(error->content.value("code", 0), -13);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, FailedAttemptTest,
    ::testing::Values(FailedAttempt{"ClosedPort", FailedAttempt::kClosedPort},
                      FailedAttempt{"NeverAnswered", FailedAttempt::kStall},
                      FailedAttempt{"ConnectNeverAnswered", FailedAttempt::kFullQueue},
                      FailedAttempt{"HandShakeError", FailedAttempt::kHandShakeError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, ASecondConnectToTheSameEndpointIsRefusedWithoutAHandlerCall) {
  ReceiverConfig config = BaseConfig();
  config.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kHold;
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  Recorder first, second;
  ASSERT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(), first.Handler()));
  EXPECT_FALSE(vexa_->Connect(receiver.Ip(), receiver.Port(), second.Handler()));
  EXPECT_GE(vexa_test::LogIndex("Exist session[] connect to 127.0.0.1:" + std::to_string(receiver.Port())), 0);
  ASSERT_TRUE(receiver.WaitForMessage(0, 0));
  receiver.Release(ReceiverStep::kHandShake);
  ASSERT_TRUE(first.WaitFor("connect"));
  EXPECT_EQ(first.Events("connect")[0].id, kReceiverUuid);
  // After success the entry carries the id.
  EXPECT_FALSE(vexa_->Connect(receiver.Ip(), receiver.Port(), second.Handler()));
  EXPECT_GE(vexa_test::LogIndex("Exist session[receiver-uuid] connect to 127.0.0.1:" +
                                std::to_string(receiver.Port())),
            0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(second.Count("connect"), 0u);
  EXPECT_EQ(first.Count("connect"), 1u);
}

TEST_F(FacadeTest, AttemptsToTwoReceiversRunSideBySide) {
  ReceiverConfig a = BaseConfig();
  a.uuid = "receiver-a";
  a.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kHold;
  ReceiverConfig b = BaseConfig();
  b.uuid = "receiver-b";
  b.listen_ip = "127.0.0.2";
  b.ips = {"127.0.0.2"};
  b.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kHold;
  // Each receiver launches its own partner: the two launch at the same time.
  b.services = {std::make_shared<testpeer::ServiceAdapter>(std::make_shared<EchoPartner>())};
  TestReceiver& first = StartReceiver(std::move(a));
  TestReceiver& second = StartReceiver(std::move(b));
  MakeFacade();
  Recorder ha, hb;
  ASSERT_TRUE(vexa_->Connect(first.Ip(), first.Port(), ha.Handler()));
  ASSERT_TRUE(vexa_->Connect(second.Ip(), second.Port(), hb.Handler()));
  ASSERT_TRUE(first.WaitForMessage(0, 0));
  ASSERT_TRUE(second.WaitForMessage(0, 0));
  second.Release(ReceiverStep::kHandShake);
  first.Release(ReceiverStep::kHandShake);
  ASSERT_TRUE(ha.WaitFor("connect"));
  ASSERT_TRUE(hb.WaitFor("connect"));
  EXPECT_EQ(ha.Events("connect")[0].id, "receiver-a");
  EXPECT_EQ(hb.Events("connect")[0].id, "receiver-b");
  auto sessions = vexa_->GetAllSessions();
  sessions.sort();
  EXPECT_EQ(sessions, (std::list<std::string>{"receiver-a", "receiver-b"}));
}

TEST_F(FacadeTest, SessionsListOnlyEstablishedOnes) {
  ReceiverConfig config = BaseConfig();
  config.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kHold;
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  ASSERT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(), recorder_.Handler()));
  ASSERT_TRUE(receiver.WaitForMessage(0, 0));
  EXPECT_TRUE(vexa_->GetAllSessions().empty());
  receiver.Release(ReceiverStep::kHandShake);
  ASSERT_TRUE(recorder_.WaitFor("connect"));
  EXPECT_EQ(vexa_->GetAllSessions(), std::list<std::string>{kReceiverUuid});
}

TEST_F(FacadeTest, CancelAbortsTheAttemptSilentlyAndKeepsSessions) {
  ReceiverConfig held = BaseConfig();
  held.uuid = "receiver-held";
  held.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kHold;
  TestReceiver& established = StartReceiver();
  TestReceiver& holding = StartReceiver(std::move(held));
  MakeFacade();
  const std::string id = ConnectAndWait(established.Ip(), established.Port(), recorder_);
  ASSERT_EQ(id, kReceiverUuid);

  Recorder cancelled;
  ASSERT_TRUE(vexa_->Connect(holding.Ip(), holding.Port(), cancelled.Handler()));
  ASSERT_TRUE(holding.WaitForMessage(0, 0));
  vexa_->Cancel();
  ASSERT_TRUE(holding.WaitFor([&] { return holding.Ended(0); }));
  // The endpoint is free at once.
  Recorder again;
  EXPECT_TRUE(vexa_->Connect(holding.Ip(), holding.Port(), again.Handler()));
  holding.Release(ReceiverStep::kHandShake);
  std::this_thread::sleep_for(kEstablishWait + 500ms);
  EXPECT_EQ(cancelled.Count("connect"), 0u);
  // The new attempt may have been established too; the list has no order.
  const auto sessions = vexa_->GetAllSessions();
  EXPECT_NE(std::find(sessions.begin(), sessions.end(), kReceiverUuid), sessions.end());
  EXPECT_FALSE(established.Ended(0));
}

TEST_F(FacadeTest, OperationsWithNothingThereOnlyLog) {
  MakeFacade();
  vexa_->Cancel();
  EXPECT_GE(vexa_test::LogIndex("Connect is canceled"), 0);
  EXPECT_TRUE(vexa_->GetAllSessions().empty());
  EXPECT_TRUE(vexa_->GetAvailableServices("nobody").empty());
  EXPECT_GE(vexa_test::LogIndex("No session nobody exist"), 0);
  vexa_->CloseSession("nobody");
  EXPECT_GE(vexa_test::LogIndex("No Session found"), 0);
}

TEST_F(FacadeTest, AnEmptyListenerSilencesLaterEventsButNotPostedOnes) {
  ReceiverConfig a = BaseConfig();
  a.uuid = "receiver-a";
  ReceiverConfig b = BaseConfig();
  b.uuid = "receiver-b";
  TestReceiver& first = StartReceiver(std::move(a));
  TestReceiver& second = StartReceiver(std::move(b));
  MakeFacade();
  ASSERT_EQ(ConnectAndWait(first.Ip(), first.Port(), recorder_), "receiver-a");
  ASSERT_EQ(ConnectAndWait(second.Ip(), second.Port(), recorder_), "receiver-b");

  // Posted before the listener goes: still delivered to it.
  OnCore([&] {
    vexa_->CloseSession("receiver-a");
    vexa_->SetListener(nullptr);
  });
  ASSERT_TRUE(recorder_.WaitFor("closed"));
  vexa_->CloseSession("receiver-b");
  ASSERT_TRUE(vexa_test::WaitFor([] { return vexa_test::LogIndex("NullListener: id = receiver-b") >= 0; }));
  std::this_thread::sleep_for(300ms);
  const auto closed = recorder_.Events("closed");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].id, "receiver-a");
}

TEST_F(FacadeTest, ASilentReceiverReportsTheLostHeartBeatOnExternal) {
  ReceiverConfig config = BaseConfig();
  config.udp_relay = true;
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  vexa_->SetHeartBeatTimeout(30000ms);
  const std::string id = ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_);
  ASSERT_EQ(id, kReceiverUuid);
  receiver.SetUdpSilent(0, true);
  ASSERT_TRUE(recorder_.WaitFor("lost", 1, 30s));
  const auto lost = recorder_.Events("lost");
  EXPECT_EQ(lost[0].id, id);
  EXPECT_GT(lost[0].duration, 0u);
  EXPECT_EQ(lost[0].thread.rfind("VexaExternal", 0), 0u);
}

TEST_F(FacadeTest, HeartBeatTimeoutZeroReachesSessionsAndLaterHandshakes) {
  ReceiverConfig a = BaseConfig();
  a.uuid = "receiver-a";
  ReceiverConfig b = BaseConfig();
  b.uuid = "receiver-b";
  TestReceiver& first = StartReceiver(std::move(a));
  TestReceiver& second = StartReceiver(std::move(b));
  MakeFacade();
  ASSERT_EQ(ConnectAndWait(first.Ip(), first.Port(), recorder_), "receiver-a");
  EXPECT_EQ(first.Request(0).value("heartBeatTimeout", -1), 4000);

  vexa_->SetHeartBeatTimeout(0ms);
  EXPECT_GE(vexa_test::LogIndex("Heart beat is disabled"), 0);
  ASSERT_TRUE(first.WaitForMessage(0, kHeartBeatTimeoutNotify));
  for (const auto& m : first.Received(0)) {
    if (m.id == kHeartBeatTimeoutNotify) {
      EXPECT_EQ(m.content, (nlohmann::json{{"timeout", 0}}));
    }
  }
  ASSERT_EQ(ConnectAndWait(second.Ip(), second.Port(), recorder_), "receiver-b");
  EXPECT_EQ(second.Request(0).value("heartBeatTimeout", -1), 0);
}

TEST_F(FacadeTest, DestroyingTheFacadeClosesSessionsQuietly) {
  TestReceiver& receiver = StartReceiver();
  MakeFacade();
  const std::string id = ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_);
  ASSERT_EQ(id, kReceiverUuid);
  vexa_.reset();
  ASSERT_TRUE(receiver.WaitFor([&] { return receiver.Ended(0); }));
  const auto calls = echo_->Calls();
  const auto disconnect = std::find(calls.begin(), calls.end(), "Disconnect " + id);
  const auto shutdown = std::find(calls.begin(), calls.end(), "Shutdown");
  ASSERT_NE(disconnect, calls.end());
  ASSERT_NE(shutdown, calls.end());
  EXPECT_LT(disconnect, shutdown);
  EXPECT_GE(vexa_test::LogIndex("NullListener: id = receiver-uuid, ec category"), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(recorder_.Count("closed"), 0u);
}

TEST_F(FacadeTest, AServiceAddedAfterConnectJoinsOnlyLaterHandshakes) {
  ReceiverConfig a = BaseConfig();
  a.uuid = "receiver-a";
  ReceiverConfig b = BaseConfig();
  b.uuid = "receiver-b";
  TestReceiver& first = StartReceiver(std::move(a));
  TestReceiver& second = StartReceiver(std::move(b));
  MakeFacade();
  ASSERT_TRUE(vexa_->Connect(first.Ip(), first.Port(), recorder_.Handler()));
  vexa_->AddService(std::make_shared<EchoService>("late", "late.s"));
  ASSERT_TRUE(recorder_.WaitFor("connect"));
  ASSERT_EQ(ConnectAndWait(second.Ip(), second.Port(), recorder_), "receiver-b");

  auto ids = [](const nlohmann::json& request) {
    std::vector<std::string> out;
    for (const auto& s : request.value("servicesInfo", nlohmann::json::array())) {
      out.push_back(s.value("id", std::string()));
    }
    return out;
  };
  const auto before = ids(first.Request(0));
  const auto after = ids(second.Request(0));
  EXPECT_EQ(std::count(before.begin(), before.end(), "late"), 0) << first.Request(0).dump();
  EXPECT_EQ(std::count(after.begin(), after.end(), "late"), 1) << second.Request(0).dump();
}

TEST_F(FacadeTest, VerificationCodeIsAskedOnExternalAndCheckedFromAnyThread) {
  ReceiverConfig config = BaseConfig();
  config.policy = "verification_code";
  config.verification_code = 4321;
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  std::promise<std::pair<vexa::VerificationCodeChecker, std::string>> asked;
  std::atomic<int> requests{0};
  vexa_->ConfigVerificationCodeAuthPolicy([&](vexa::VerificationCodeChecker checker) {
    if (requests++ == 0) asked.set_value({checker, vexa_test::CurrentThreadName()});
  });
  vexa_->SetAuthPolicyEnabled("verification_code", true);
  ASSERT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(), recorder_.Handler()));
  auto future = asked.get_future();
  ASSERT_EQ(future.wait_for(20s), std::future_status::ready);
  // Named variables, not a structured binding: the lambda below captures the checker.
  vexa::VerificationCodeChecker checker;
  std::string thread;
  std::tie(checker, thread) = future.get();
  EXPECT_EQ(thread.rfind("VexaExternal", 0), 0u) << thread;

  bool wrong = true, right = false;
  std::thread app([&] {
    wrong = checker(1111);
    right = checker(4321);
  });
  app.join();
  EXPECT_FALSE(wrong);
  EXPECT_TRUE(right);
  ASSERT_TRUE(recorder_.WaitFor("connect"));
  EXPECT_EQ(recorder_.Events("connect")[0].id, kReceiverUuid);
  EXPECT_EQ(recorder_.Events("connect")[0].ec, Code(Errc::kOk));

  vexa_.reset();
  EXPECT_FALSE(checker(4321));
}

// Empty user functions are refused softly rather than called.
TEST_F(FacadeTest, AnEmptyRequesterFailsTheAttemptAndAnEmptyHandlerIsNeverCalled) {
  ReceiverConfig config = BaseConfig();
  config.policy = "verification_code";
  TestReceiver& receiver = StartReceiver(std::move(config));
  TestReceiver& plain = StartReceiver();
  MakeFacade();
  vexa_->ConfigVerificationCodeAuthPolicy(nullptr);
  vexa_->SetAuthPolicyEnabled("verification_code", true);
  ASSERT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(), recorder_.Handler()));
  ASSERT_TRUE(recorder_.WaitFor("connect"));
  EXPECT_TRUE(recorder_.Events("connect")[0].id.empty());
  EXPECT_EQ(recorder_.Events("connect")[0].ec, Code(Errc::kUnsupportedAuthPolicy));

  vexa_->SetAuthPolicyEnabled("verification_code", false);
  ASSERT_TRUE(vexa_->Connect(plain.Ip(), plain.Port(), nullptr));
  ASSERT_TRUE(vexa_test::WaitFor([&] { return !vexa_->GetAllSessions().empty(); }));
}

TEST_F(FacadeTest, TheSameReceiverThroughTwoAddressesReplacesTheOlderSession) {
  ReceiverConfig config = BaseConfig();
  config.listen_ip = "0.0.0.0";
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  ASSERT_EQ(ConnectAndWait("127.0.0.1", receiver.Port(), recorder_), kReceiverUuid);
  ASSERT_EQ(ConnectAndWait("127.0.0.2", receiver.Port(), recorder_), kReceiverUuid);
  ASSERT_TRUE(recorder_.WaitFor("closed"));
  const auto closed = recorder_.Events("closed");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].id, kReceiverUuid);
  EXPECT_EQ(closed[0].ec, Code(Errc::kSameIdConnect));

  vexa_->CloseSession(kReceiverUuid);
  ASSERT_TRUE(recorder_.WaitFor("closed", 2));
  // Neither address is kept by a stale entry.
  EXPECT_EQ(ConnectAndWait("127.0.0.1", receiver.Port(), recorder_), kReceiverUuid);
  vexa_->CloseSession(kReceiverUuid);
  ASSERT_TRUE(recorder_.WaitFor("closed", 3));
  EXPECT_EQ(ConnectAndWait("127.0.0.2", receiver.Port(), recorder_), kReceiverUuid);
}

TEST_F(FacadeTest, AnAttemptWhoseEntryWasErasedEndsWithoutHarm) {
  ReceiverConfig config = BaseConfig();
  config.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kStall;
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  ASSERT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(), recorder_.Handler()));
  ASSERT_TRUE(receiver.WaitForMessage(0, 0));
  vexa_->CloseSession("");
  ASSERT_TRUE(recorder_.WaitFor("connect"));
  EXPECT_EQ(recorder_.Events("connect")[0].ec, Code(Errc::kEstablishTimeout));
  // The retired flow goes in a later task; the facade stays usable.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(vexa_->GetAllSessions().empty());
  EXPECT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(), recorder_.Handler()));
}

TEST_F(FacadeTest, ConstructionChecksExceptionsAndOffersNoSubSessionPolicy) {
  TestReceiver& receiver = StartReceiver();
  MakeFacade();
  EXPECT_GE(vexa_test::LogIndex("Check exception is enable or not"), 0);
  EXPECT_GT(vexa_test::LogIndex("Exception is catched"), vexa_test::LogIndex("Check exception is enable or not"));
  EXPECT_GE(vexa_test::LogIndex("current version of vexa is R."), 0);
  ASSERT_EQ(ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_), kReceiverUuid);
  const auto policies = receiver.Request(0).value("authPolicies", nlohmann::json::object());
  EXPECT_FALSE(policies.contains("subsession_token")) << policies.dump();
  EXPECT_GE(vexa_test::LogIndex("Subsession token authentication policy is not available"), 0);
}

TEST_F(FacadeTest, ThePinCodeNeverReachesTheLog) {
  ReceiverConfig config = BaseConfig();
  config.policy = "dynamic_pin_code";
  config.pin_code = "ABC123";
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  vexa_->ConfigDynamicPinCodeAuthPolicy("ABC123");
  vexa_->SetAuthPolicyEnabled("dynamic_pin_code", true);
  ASSERT_EQ(ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_), kReceiverUuid);
  EXPECT_GE(vexa_test::LogIndex("Config dynamic pin code security policy, code = ***"), 0);
  EXPECT_LT(vexa_test::LogIndex("ABC123"), 0);
}

}  // namespace

namespace {

// A session closed before its result reaches the facade: the caller hears
// -14 with an empty id instead of success, and the endpoint stays free.
TEST_F(FacadeTest, ASessionGoneBeforeItsResultIsReportedAsNotFound) {
  ReceiverConfig config = BaseConfig();
  config.services.push_back(std::make_shared<testpeer::SimpleReceiverService>("ghost.s", "ghost"));
  TestReceiver& receiver = StartReceiver(std::move(config));
  MakeFacade();
  // Initialised but not launched: the finished half session disconnects it,
  // and it closes the new session from inside that call.
  auto ghost = std::make_shared<EchoService>("ghost", "ghost.s");
  ghost->SetSetupResult(false);
  Vexa* vexa = vexa_.get();
  ghost->OnDisconnect([vexa](const std::string& id) { vexa->CloseSession(id); });
  vexa_->AddService(ghost);

  ASSERT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(), recorder_.Handler()));
  ASSERT_TRUE(recorder_.WaitFor("connect"));
  const auto calls = recorder_.Events("connect");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].id.empty());
  EXPECT_EQ(calls[0].ec, Code(Errc::kSessionNotFound));
  EXPECT_GE(vexa_test::LogIndex("Established session receiver-uuid is gone"), 0);
  EXPECT_TRUE(vexa_->GetAllSessions().empty());
  ghost->OnDisconnect(nullptr);
  EXPECT_EQ(ConnectAndWait(receiver.Ip(), receiver.Port(), recorder_), kReceiverUuid);
}

}  // namespace
