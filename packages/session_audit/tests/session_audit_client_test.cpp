// The session-audit client in a transport facade against the test receiver's
// scripted "session_audit.server" on loopback.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/receiver_fixture.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"
#include "session_audit/protocol/session_audit_client.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace {

using nlohmann::json;
using testpeer::ReceiverConfig;
using testpeer::SessionAuditServer;
using testpeer::TestReceiver;
using vexa::audit::SessionAuditClient;
using namespace std::chrono_literals;

constexpr char kAuditClient[] = "client-uuid";  // the session id on the receiver

std::string AuditThreadName() {
  char buf[32] = {0};
  ::pthread_getname_np(::pthread_self(), buf, sizeof(buf));
  return buf;
}

size_t AuditLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct AuditEvent {
  std::string kind;
  std::string id;
  bool ok = false;
  std::string thread;
  bool line_before = false;  // its log line was written before the call
};

class RecordingAuditListener : public SessionAuditClient::IListener {
 public:
  void OnRequestAllowed(const std::string& id) override {
    Add({"allowed", id, true, {}}, "OnRequestAllowed: id = " + id);
  }
  void OnRequestDenied(const std::string& id) override {
    Add({"denied", id, false, {}}, "OnRequestDenied: id = " + id);
  }
  void OnLocked(const std::string& id, bool ok) override {
    Add({"locked", id, ok, {}}, "OnLocked: id = " + id + ", ok = " + (ok ? "true" : "false"));
  }
  void OnUnlocked(const std::string& id, bool ok) override {
    Add({"unlocked", id, ok, {}}, "OnUnlocked: id = " + id + ", ok = " + (ok ? "true" : "false"));
  }

  std::vector<AuditEvent> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  bool WaitFor(size_t count) const {
    return testsupport::WaitFor([&] { return Events().size() >= count; }, 20s);
  }
  // Looks for the proxy's line in the log at each call (slow: opt in).
  bool check_lines = false;

 private:
  void Add(AuditEvent event, const std::string& line) {
    event.thread = AuditThreadName();
    if (check_lines) {
      for (const auto& found : testsupport::GrepOwnLog(line)) {
        if (found.find("NullListener") == std::string::npos) event.line_before = true;
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }

  mutable std::mutex mutex_;
  std::vector<AuditEvent> events_;
};

// Forwards to the client and keeps the context of the last InitSession.
class ContextSpy : public vexa::v1::IService {
 public:
  explicit ContextSpy(std::shared_ptr<SessionAuditClient> inner) : inner_(std::move(inner)) {}
  std::string GetId() const override { return inner_->GetId(); }
  std::string GetPartnerId() const override { return inner_->GetPartnerId(); }
  std::vector<std::string> GetFeatures() const override { return inner_->GetFeatures(); }
  json GetConfigInfo() const override { return inner_->GetConfigInfo(); }
  std::string GetVersionName() const override { return inner_->GetVersionName(); }
  std::string InitSession(const std::string& id, const vexa::v1::Context& context) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      context_ = context;
    }
    return inner_->InitSession(id, context);
  }
  bool SetupSession(const std::string& id, const std::string& config) override {
    return inner_->SetupSession(id, config);
  }
  void Disconnect(const std::string& id) override { inner_->Disconnect(id); }
  void Shutdown() override { inner_->Shutdown(); }
  vexa::v1::Context Context() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return context_;
  }

 private:
  std::shared_ptr<SessionAuditClient> inner_;
  mutable std::mutex mutex_;
  vexa::v1::Context context_;
};

class SessionAuditTest : public testpeer::ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    client_ = std::make_shared<SessionAuditClient>(vexa_->GetExecutor());
    spy_ = std::make_shared<ContextSpy>(client_);
    vexa_->AddService(spy_);
    listener_ = std::make_shared<RecordingAuditListener>();
  }
  void TearDown() override {
    vexa_.reset();
    client_.reset();
    spy_.reset();
    others_.clear();
    ReceiverFixture::TearDown();
  }

  ReceiverConfig AuditConfig(const std::string& uuid = "receiver-uuid") {
    ReceiverConfig config;
    config.uuid = uuid;
    config.services.push_back(server_);
    return config;
  }

  // Connects to the receiver; the session id.
  std::string Connect(TestReceiver& receiver) {
    auto done = std::make_shared<std::promise<std::pair<std::string, std::error_code>>>();
    EXPECT_TRUE(vexa_->Connect(receiver.Ip(), receiver.Port(),
                               [done](const std::string& id, std::error_code ec) { done->set_value({id, ec}); }));
    auto future = done->get_future();
    if (future.wait_for(30s) != std::future_status::ready) {
      ADD_FAILURE() << "no connect";
      return {};
    }
    auto result = future.get();
    EXPECT_FALSE(result.second) << result.second.message();
    return result.first;
  }

  std::string StartAndConnect() {
    StartReceiver(AuditConfig());
    return Connect(*receiver_);
  }

  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<SessionAuditClient> client_;
  std::shared_ptr<ContextSpy> spy_;
  std::shared_ptr<RecordingAuditListener> listener_;
  std::shared_ptr<SessionAuditServer> server_ = std::make_shared<SessionAuditServer>();
  std::vector<std::unique_ptr<TestReceiver>> others_;
};

TEST_F(SessionAuditTest, IdentityAndLaunchTextNameThePipeTheReceiverOpens) {
  EXPECT_EQ(client_->GetId(), "session_audit.client");
  EXPECT_EQ(client_->GetPartnerId(), "session_audit.server");
  EXPECT_TRUE(client_->GetFeatures().empty());
  EXPECT_TRUE(client_->GetConfigInfo().is_null());
  EXPECT_EQ(client_->GetVersionName(), "R.0.17.2-200693");
  EXPECT_STREQ(vexa::audit::kVersionName, "R.0.17.2-200693");

  const std::string session = StartAndConnect();
  ASSERT_EQ(session, "receiver-uuid");
  const auto texts = server_->LaunchTexts();
  ASSERT_EQ(texts.size(), 1u);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(texts[0], match, std::regex(R"(\{"ctrlPid":([0-9]+)\})"))) << texts[0];
  EXPECT_EQ(server_->Pids(), std::vector<uint32_t>{static_cast<uint32_t>(std::stoul(match[1].str()))});
  EXPECT_TRUE(client_->SupportSessionAudit(session));
}

TEST_F(SessionAuditTest, WithoutTheServerNothingIsSupportedOrSent) {
  const std::string id = "receiver-uuid";
  // Before any session.
  EXPECT_FALSE(client_->SupportSessionAudit(id));
  // A receiver that does not offer "session_audit.server".
  ReceiverConfig config;
  config.default_launch_answer.clear();
  StartReceiver(config);
  ASSERT_EQ(Connect(*receiver_), id);
  EXPECT_EQ(vexa_->GetAllSessions(), std::list<std::string>{id});
  EXPECT_FALSE(client_->SupportSessionAudit(id));
  const size_t before = AuditLogCount("No session " + id + " found");
  EXPECT_FALSE(client_->ApplyForShare(id));
  EXPECT_FALSE(client_->Lock(id));
  EXPECT_FALSE(client_->Unlock(id));
  EXPECT_EQ(AuditLogCount("No session " + id + " found"), before + 3);
}

TEST_F(SessionAuditTest, DisconnectAndShutdownEndTheSupport) {
  const std::string id = StartAndConnect();
  ASSERT_TRUE(client_->SupportSessionAudit(id));
  vexa_->CloseSession(id);
  EXPECT_FALSE(client_->SupportSessionAudit(id));
  EXPECT_FALSE(client_->ApplyForShare(id));

  // A new session, then the whole client shuts down.
  StopReceiver();
  server_ = std::make_shared<SessionAuditServer>();
  StartReceiver(AuditConfig());
  ASSERT_EQ(Connect(*receiver_), id);
  ASSERT_TRUE(client_->SupportSessionAudit(id));
  client_->Shutdown();
  EXPECT_FALSE(client_->SupportSessionAudit(id));
  EXPECT_FALSE(client_->ApplyForShare(id));
  EXPECT_FALSE(client_->Lock(id));
  EXPECT_FALSE(client_->Unlock(id));
  EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(SessionAuditTest, RequestsReadExactlyAndScriptedAnswersArrive) {
  server_->Script(1, {json{{"id", 2}, {"authResult", true}}});
  server_->Script(3, {nullptr});  // answered late, below
  server_->Script(5, {json{{"id", 6}, {"unlockResult", false}}});
  client_->SetListener(listener_);
  const std::string id = StartAndConnect();
  EXPECT_TRUE(client_->ApplyForShare(id));
  EXPECT_TRUE(client_->Lock(id));
  EXPECT_TRUE(client_->Unlock(id));
  ASSERT_TRUE(server_->WaitForRequests(3));
  std::vector<std::string> texts;
  for (const auto& request : server_->Requests()) texts.push_back(request.text);
  EXPECT_EQ(texts, (std::vector<std::string>{R"({"id":1,"idDesc":"AuthRequest"})", R"({"id":3,"idDesc":"LockRequest"})",
                                             R"({"id":5,"idDesc":"UnlockRequest"})"}));
  ASSERT_TRUE(listener_->WaitFor(2));
  ASSERT_TRUE(server_->Answer(kAuditClient, json{{"id", 4}, {"lockResult", true}}));
  ASSERT_TRUE(listener_->WaitFor(3));
  const auto events = listener_->Events();
  EXPECT_EQ(events[0].kind, "allowed");
  EXPECT_EQ(events[1].kind, "unlocked");
  EXPECT_FALSE(events[1].ok);
  EXPECT_EQ(events[2].kind, "locked");
  EXPECT_TRUE(events[2].ok);
}

TEST_F(SessionAuditTest, AnswersTable) {
  struct Case {
    json answer;
    std::string kind;  // empty: no event
    bool ok;
  };
  const std::vector<Case> cases = {
      {json{{"id", 2}, {"authResult", true}}, "allowed", true},
      {json{{"id", 2}}, "denied", false},
      {json{{"id", 2}, {"authResult", false}}, "denied", false},
      {json{{"id", 4}, {"lockResult", false}}, "locked", false},
      {json{{"id", 6}, {"unlockResult", true}}, "unlocked", true},
      {json{{"id", 4}}, "", false},
      {json{{"id", 4}, {"lockResult", "yes"}}, "", false},
      {json{{"id", 2}, {"authResult", 1}}, "", false},
  };
  listener_->check_lines = true;
  client_->SetListener(listener_);
  const std::string id = StartAndConnect();
  size_t expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.dump());
    const size_t errors = AuditLogCount("Exception when handle message");
    ASSERT_TRUE(server_->Answer(kAuditClient, c.answer));
    if (c.kind.empty()) {
      // No event; the next answer still arrives.
      ASSERT_TRUE(server_->Answer(kAuditClient, json{{"id", 6}, {"unlockResult", false}}));
      ASSERT_TRUE(listener_->WaitFor(++expected));
      const auto events = listener_->Events();
      ASSERT_EQ(events.size(), expected);
      EXPECT_EQ(events.back().kind, "unlocked");
      EXPECT_FALSE(events.back().ok);
      EXPECT_GT(AuditLogCount("Exception when handle message"), errors);
      continue;
    }
    ASSERT_TRUE(listener_->WaitFor(++expected));
    const auto events = listener_->Events();
    ASSERT_EQ(events.size(), expected);
    EXPECT_EQ(events.back().kind, c.kind);
    EXPECT_EQ(events.back().id, id);
    EXPECT_EQ(events.back().ok, c.ok);
    EXPECT_NE(events.back().thread.find("External"), std::string::npos) << events.back().thread;
    EXPECT_TRUE(events.back().line_before);
  }
}

TEST_F(SessionAuditTest, TwoSessionsHaveTheirOwnPipesAndIds) {
  auto second = std::make_shared<SessionAuditServer>();
  server_->Script(1, {json{{"id", 2}, {"authResult", true}}});
  second->Script(1, {json{{"id", 2}, {"authResult", false}}});
  client_->SetListener(listener_);
  StartReceiver(AuditConfig("receiver-a"));
  ReceiverConfig config;
  config.uuid = "receiver-b";
  config.services.push_back(second);
  others_.push_back(std::make_unique<TestReceiver>(config));
  ASSERT_TRUE(others_.back()->Start());
  ASSERT_EQ(Connect(*receiver_), "receiver-a");
  ASSERT_EQ(Connect(*others_.back()), "receiver-b");

  EXPECT_TRUE(client_->ApplyForShare("receiver-b"));
  ASSERT_TRUE(listener_->WaitFor(1));
  EXPECT_TRUE(client_->ApplyForShare("receiver-a"));
  ASSERT_TRUE(listener_->WaitFor(2));
  const auto events = listener_->Events();
  EXPECT_EQ(events[0].kind, "denied");
  EXPECT_EQ(events[0].id, "receiver-b");
  EXPECT_EQ(events[1].kind, "allowed");
  EXPECT_EQ(events[1].id, "receiver-a");
  ASSERT_EQ(server_->Requests().size(), 1u);
  ASSERT_EQ(second->Requests().size(), 1u);
  EXPECT_EQ(server_->Requests()[0].session, "client-uuid");
  EXPECT_EQ(server_->Requests()[0].pid, server_->Pids().at(0));
  EXPECT_EQ(second->Requests()[0].pid, second->Pids().at(0));
}

TEST_F(SessionAuditTest, NullListenerUntilSetAndAfterAnEmptyOne) {
  const std::string id = StartAndConnect();
  const std::string line = "NullListener: OnRequestDenied: id = " + id;
  ASSERT_TRUE(server_->Answer(kAuditClient, json{{"id", 2}}));
  EXPECT_TRUE(testsupport::WaitFor([&] { return AuditLogCount(line) == 1; }, 20s));

  auto first = std::make_shared<RecordingAuditListener>();
  client_->SetListener(first);
  ASSERT_TRUE(server_->Answer(kAuditClient, json{{"id", 4}, {"lockResult", true}}));
  ASSERT_TRUE(first->WaitFor(1));

  client_->SetListener(listener_);
  ASSERT_TRUE(server_->Answer(kAuditClient, json{{"id", 6}, {"unlockResult", true}}));
  ASSERT_TRUE(listener_->WaitFor(1));
  EXPECT_EQ(first->Events().size(), 1u);
  EXPECT_EQ(listener_->Events()[0].kind, "unlocked");

  client_->SetListener(nullptr);
  ASSERT_TRUE(server_->Answer(kAuditClient, json{{"id", 2}}));
  EXPECT_TRUE(testsupport::WaitFor([&] { return AuditLogCount(line) == 2; }, 20s));
  EXPECT_EQ(listener_->Events().size(), 1u);
  EXPECT_EQ(first->Events().size(), 1u);
}

TEST_F(SessionAuditTest, SecondInitSessionReplacesThePipe) {
  client_->SetListener(listener_);
  const std::string id = StartAndConnect();
  ASSERT_EQ(server_->Pids().size(), 1u);
  const uint32_t first = server_->Pids()[0];
  const std::string text = client_->InitSession(id, spy_->Context());
  const uint32_t second = json::parse(text).at("ctrlPid").get<uint32_t>();
  ASSERT_NE(second, first);
  ASSERT_TRUE(server_->Open(kAuditClient, second));
  EXPECT_TRUE(client_->ApplyForShare(id));
  ASSERT_TRUE(server_->WaitForRequests(1));
  EXPECT_EQ(server_->Requests()[0].pid, second);
  ASSERT_TRUE(server_->Answer(kAuditClient, json{{"id", 2}, {"authResult", true}}));
  ASSERT_TRUE(listener_->WaitFor(1));
  EXPECT_EQ(listener_->Events()[0].kind, "allowed");
}

}  // namespace
