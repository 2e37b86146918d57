#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "session_fixture.h"
#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"
#include "vexa/protocol/establish_helper.h"
#include "vexa/protocol/subsession_token_auth_policy.h"

namespace {

using nlohmann::json;
using session_test::FakeService;
using session_test::MakeToken;
using session_test::TestCipher;

class SessionTest : public session_test::SessionFixture {
 protected:
  size_t ReceivedCount() {
    size_t n = 0;
    PeerExec([&] { n = received_.size(); });
    return n;
  }
};

TEST_F(SessionTest, HelloGetsExactlyOneEmptyHelloResponse) {
  Establish("peer-1");
  PeerSend(1, json::object());
  ASSERT_TRUE(WaitPeer([this] { return !received_.empty(); }));
  // A second round trip proves nothing else was queued behind the answer.
  ClientExec([this] { session_.lock()->ChangeHeartBeatTimeout(std::chrono::milliseconds(0)); });
  ASSERT_TRUE(WaitPeer([this] { return received_.size() >= 2; }));
  PeerExec([this] {
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[0].first, 103u);
    EXPECT_EQ(received_[0].second, json::object());
    EXPECT_EQ(received_[1].first, 203u);
  });
}

TEST_F(SessionTest, ChangeHeartBeatTimeoutTellsThePeer) {
  Establish("peer-1");
  ClientExec([this] { session_.lock()->ChangeHeartBeatTimeout(std::chrono::milliseconds(15000)); });
  ASSERT_TRUE(WaitPeer([this] { return !received_.empty(); }));
  PeerExec([this] {
    EXPECT_EQ(received_[0].first, 203u);
    EXPECT_EQ(received_[0].second.dump(), R"({"timeout":15000})");
  });
  EXPECT_FALSE(testsupport::GrepOwnLog("[peer-1] set heart beat timeout: 15000").empty());
}

TEST_F(SessionTest, ReceivedHeartBeatTimeoutIsAdoptedWithoutAnswer) {
  Establish("peer-1");
  PeerSend(203, json{{"timeout", 20000}});
  PeerSend(1, json::object());
  ASSERT_TRUE(WaitPeer([this] { return !received_.empty(); }));
  // The first thing back is the hello's answer: the 203 got none.
  PeerExec([this] { EXPECT_EQ(received_[0].first, 103u); });
  EXPECT_FALSE(testsupport::GrepOwnLog("[peer-1] heart beat timeout changed: 20000").empty());
}

TEST_F(SessionTest, MalformedControlMessagesAreLoggedAndTheSessionGoesOn) {
  Establish("peer-1");
  PeerSend(203, json{{"timeout", "soon"}});
  PeerSend(203, json::object());
  PeerSend(60000, json{{"code", "bad"}});
  PeerSend(1, json::object());
  ASSERT_TRUE(WaitPeer([this] { return !received_.empty(); }));
  PeerExec([this] { EXPECT_EQ(received_[0].first, 103u); });
  ClientExec([this] { EXPECT_TRUE(listener_->events.empty()); });
  EXPECT_GE(testsupport::GrepOwnLog("Exception when handle message").size(), 3u);
}

TEST_F(SessionTest, PeerErrorBreaksThenClosesWithItsCode) {
  Establish("peer-1");
  listener_->on_broken = [this](const std::string& id) { manager_.Close(id); };
  PeerSend(60000, vexa::Dump(vexa::make_error_code(vexa::Errc::kDeniedByUser)));
  ASSERT_TRUE(WaitClient([this] { return listener_->Count("closed") == 1; }));
  ClientExec([this] {
    EXPECT_EQ(listener_->events, (std::vector<std::string>{"broken", "closed"}));
    EXPECT_EQ(listener_->closed, vexa::make_error_code(vexa::Errc::kDeniedByUser));
    EXPECT_STREQ(listener_->closed.category().name(), "vexa");
    EXPECT_FALSE(manager_.Find("peer-1"));
    EXPECT_TRUE(session_.expired());
  });
}

TEST_F(SessionTest, PeerErrorWithSuccessCodeIsNoSuccess) {
  Establish("peer-1");
  listener_->on_broken = [this](const std::string& id) { manager_.Close(id); };
  PeerSend(60000, json{{"code", 0}});
  ASSERT_TRUE(WaitClient([this] { return listener_->Count("closed") == 1; }));
  ClientExec([this] { EXPECT_EQ(listener_->closed, vexa::make_error_code(vexa::Errc::kUnknownError)); });
}

TEST_F(SessionTest, ApplicationCloseReportsOkAndStopsLaunchedServicesOnly) {
  auto launched = std::make_shared<FakeService>("svc-a", "rcv-a", "cfg");
  auto idle = std::make_shared<FakeService>("svc-b", "rcv-b", "cfg");
  const uint16_t port = StartPeer();
  client_ = std::make_unique<vexa::v1::Executor>("Client");
  ClientExec([&] {
    services_.Add(launched);
    services_.Add(idle);
  });
  auto half = MakeHalf(port);
  ClientExec([&] {
    half->SetId("peer-1");
    half->Pair({vexa::ServiceInfo{"rcv-a", "svc-a", "", {}, nullptr}, vexa::ServiceInfo{"rcv-b", "svc-b", "", {}, nullptr}});
    EXPECT_EQ(half->Init(vexa::ConnectPolicy{0}).size(), 2u);
    EXPECT_EQ(half->Setup({{"svc-a", R"({"k":1})"}}), (std::set<std::string>{"svc-a"}));
    manager_.Add(std::shared_ptr<vexa::HalfSession>(half));
    ASSERT_TRUE(manager_.Finish(std::move(half)));
    // The half session's end stopped the service it never launched.
    EXPECT_EQ(idle->disconnects, (std::vector<std::string>{"peer-1"}));
    EXPECT_TRUE(launched->disconnects.empty());
    auto session = manager_.Find("peer-1");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetServices(), (std::set<std::string>{"svc-a"}));
    session->SetListener(listener_);
    session.reset();
    EXPECT_TRUE(manager_.Close(std::string("peer-1")));
    EXPECT_EQ(launched->disconnects, (std::vector<std::string>{"peer-1"}));
    EXPECT_EQ(idle->disconnects.size(), 1u);
    EXPECT_EQ(listener_->events, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(listener_->closed, vexa::make_error_code(vexa::Errc::kOk));
    EXPECT_FALSE(manager_.Close(std::string("peer-1")));
  });
  EXPECT_FALSE(testsupport::GrepOwnLog("No Session found").empty());
}

TEST_F(SessionTest, SameIdClosesTheOldSessionAndDropsAHalfSession) {
  Establish("peer-1");
  ClientExec([this] {
    EXPECT_TRUE(manager_.Reserve("peer-1"));
    EXPECT_EQ(listener_->events, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(listener_->closed, vexa::make_error_code(vexa::Errc::kSameIdConnect));
    EXPECT_FALSE(manager_.Find("peer-1"));
    EXPECT_FALSE(manager_.Reserve("peer-2"));
  });
  // A half session holding the id is dropped unreported and cannot finish.
  auto half = MakeHalf(1);
  ClientExec([&] {
    half->SetId("peer-2");
    manager_.Add(std::shared_ptr<vexa::HalfSession>(half));
    EXPECT_TRUE(manager_.Find(half->GetRemoteEndpoint()));
    EXPECT_TRUE(manager_.Reserve("peer-2"));
    EXPECT_FALSE(manager_.Find(half->GetRemoteEndpoint()));
    EXPECT_FALSE(manager_.Finish(std::shared_ptr<vexa::HalfSession>(half)));
    EXPECT_TRUE(manager_.GetAllSessions().empty());
    half.reset();
  });
  EXPECT_FALSE(testsupport::GrepOwnLog("Same id half session exists, will be remove").empty());
}

TEST_F(SessionTest, SubSessionTokenIsAcceptedOnce) {
  const auto cipher = TestCipher();
  Establish("main", cipher);
  const std::string token = MakeToken(cipher, 7);
  ClientExec([&] {
    auto session = session_.lock();
    EXPECT_FALSE(session->VerifySubSessionToken(8, token));
    EXPECT_TRUE(session->VerifySubSessionToken(7, token));
    EXPECT_FALSE(session->VerifySubSessionToken(7, token));
    EXPECT_FALSE(session->VerifySubSessionToken(5, MakeToken(cipher, 5, 32)));
    EXPECT_FALSE(session->VerifySubSessionToken(5, "not base64!"));
  });
  EXPECT_EQ(testsupport::GrepOwnLog("Token is discarded").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("token size[32] is wrong").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("sub id[7] from token != sub id[8]").size(), 1u);
  EXPECT_FALSE(testsupport::GrepOwnLog("[main] verify sub session token: 7, ***").empty());
  EXPECT_TRUE(testsupport::GrepOwnLog(token).empty());
}

TEST_F(SessionTest, UnencryptedSessionRefusesEveryToken) {
  Establish("main");
  const std::string token = MakeToken({}, 7);  // plain 16 bytes with the number
  ClientExec([&] { EXPECT_FALSE(session_.lock()->VerifySubSessionToken(7, token)); });
  EXPECT_TRUE(testsupport::GrepOwnLog(token).empty());
}

TEST_F(SessionTest, SubSessionRequestHandlingTable) {
  const auto cipher = TestCipher();
  Establish("main", cipher);
  const std::string token = MakeToken(cipher, 3);
  struct Case {
    json request;
    int code;
    const char* log;
  };
  const Case cases[] = {
      {json{{"uuid", "main"}, {"token", token}}, -18, "Not subsession"},
      {json{{"uuid", "main##sub##3"}}, -21, "Token is empty"},
      {json{{"uuid", "main##sub##3"}, {"token", ""}}, -21, "Token is empty"},
      {json{{"uuid", "other##sub##3"}, {"token", token}}, -18, "No main session found"},
      {json{{"uuid", "main##sub##x"}, {"token", token}}, -19, "No subsession number found"},
      {json{{"uuid", "main##sub##4"}, {"token", token}}, -20, "Subsession token is wrong"},
      {json{{"uuid", "main##sub##3"}, {"token", token}}, 0, nullptr},
  };
  ClientExec([&] {
    vexa::SubsessionTokenAuthPolicy policy(&manager_, "", "");
    for (const auto& c : cases) {
      const auto before = c.log ? testsupport::GrepOwnLog(c.log).size() : 0;
      int calls = 0;
      std::error_code got;
      policy.HandleRequest(c.request, [&](std::error_code ec) {
        ++calls;
        got = ec;
      });
      EXPECT_EQ(calls, 1) << c.request.dump();
      EXPECT_EQ(got.value(), c.code) << c.request.dump();
      if (c.log) {
        EXPECT_EQ(testsupport::GrepOwnLog(c.log).size(), before + 1) << c.log;
      }
    }
  });
  EXPECT_TRUE(testsupport::GrepOwnLog(token).empty());
}

}  // namespace
