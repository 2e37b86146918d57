// The code-verify client in a transport facade against the test receiver's
// "code_verify.server" on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "code_verify/client/code_verify_client.h"
#include "receiver/code_verify_panel.h"
#include "receiver/receiver_fixture.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace {

using nlohmann::json;
using testpeer::CodeVerifyPanel;
using testpeer::ReceiverConfig;
using vexa::verify::CodeVerifyClient;
using vexa::verify::VerifyType;
using namespace std::chrono_literals;

constexpr char kVerifyClient[] = "client-uuid";  // the session id on the receiver
constexpr char kCode[] = "482913";

size_t VerifyLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct VerifyEvent {
  std::string kind;
  std::string id;
  bool passed = false;
};

class RecordingVerifyListener : public CodeVerifyClient::IListener {
 public:
  void OnChecked(const std::string& id, bool passed) override { Add({"checked", id, passed}); }
  void OnTimeout(const std::string& id) override { Add({"timeout", id, false}); }
  std::vector<VerifyEvent> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  bool WaitFor(size_t count) const {
    return testsupport::WaitFor([&] { return Events().size() >= count; }, 20s);
  }

 private:
  void Add(VerifyEvent event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }
  mutable std::mutex mutex_;
  std::vector<VerifyEvent> events_;
};

class CodeVerifyTest : public testpeer::ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    client_ = std::make_shared<CodeVerifyClient>(vexa_->GetExecutor());
    listener_ = std::make_shared<RecordingVerifyListener>();
    client_->SetListener(listener_);
    vexa_->AddService(client_);
  }
  void TearDown() override {
    vexa_.reset();
    client_.reset();
    ReceiverFixture::TearDown();
  }

  std::string Connect(bool crypto = true) {
    ReceiverConfig config;
    config.uuid = "receiver-uuid";
    config.services.push_back(panel_);
    if (!crypto) {
      config.features.erase(std::find(config.features.begin(), config.features.end(), "crypto"));
      config.omit_public_key = true;
    }
    StartReceiver(config);
    auto done = std::make_shared<std::promise<std::pair<std::string, std::error_code>>>();
    EXPECT_TRUE(vexa_->Connect(receiver_->Ip(), receiver_->Port(),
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

  bool Launched(const std::string& id) {
    const auto services = vexa_->GetAvailableServices(id);
    return std::find(services.begin(), services.end(), "code_verify.client") != services.end();
  }

  // Texts the end read, from the index on.
  std::vector<json> Read(size_t from = 0) {
    std::vector<json> out;
    const auto messages = panel_->Messages();
    for (size_t i = from; i < messages.size(); ++i) out.push_back(json::parse(messages[i].text));
    return out;
  }

  // Applies for "byod" and waits until the code has arrived.
  uint32_t ApplyAndShow(const std::string& id) {
    const size_t before = panel_->Messages().size();
    EXPECT_TRUE(client_->Apply(id, "byod"));
    EXPECT_TRUE(panel_->WaitForMessages(before + 1));
    const uint32_t number = panel_->LastNumber();
    const std::string line = " verification code of number " + std::to_string(number) + " received";
    EXPECT_TRUE(testsupport::WaitFor([&] { return VerifyLogCount(line) > 0; }, 20s));
    return number;
  }

  // A marker sent after the messages before it; the channel may deliver it
  // first, so waits on state come first.
  void Drain() {
    static int mark = 0;
    const std::string text = "\"mark\":" + std::to_string(++mark) + "}";
    ASSERT_TRUE(panel_->Send(kVerifyClient, json{{"id", 99}, {"mark", mark}}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return VerifyLogCount(text) > 0; }, 20s));
  }

  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<CodeVerifyClient> client_;
  std::shared_ptr<RecordingVerifyListener> listener_;
  std::shared_ptr<CodeVerifyPanel> panel_ = std::make_shared<CodeVerifyPanel>();
};

TEST_F(CodeVerifyTest, IdentityAndInitText) {
  EXPECT_EQ(CodeVerifyClient::Id(), "code_verify.client");
  EXPECT_EQ(client_->GetId(), "code_verify.client");
  EXPECT_EQ(client_->GetPartnerId(), "code_verify.server");
  EXPECT_EQ(client_->GetFeatures(), (std::vector<std::string>{"Code", "Double"}));
  EXPECT_TRUE(client_->GetConfigInfo().is_null());
  EXPECT_EQ(client_->GetVersionName(), "R.1.9.1-74e8d8");
  const std::string id = Connect();
  ASSERT_EQ(id, "receiver-uuid");
  EXPECT_EQ(panel_->LaunchTexts(), std::vector<std::string>{R"({"version":1,"versionName":"R.1.9.1-74e8d8"})"});
  EXPECT_TRUE(Launched(id));
}

TEST_F(CodeVerifyTest, ToStringNamesEveryType) {
  using vexa::verify::ToString;
  EXPECT_STREQ(ToString(vexa::verify::kNone), "None");
  EXPECT_STREQ(ToString(vexa::verify::kCode), "Code");
  EXPECT_STREQ(ToString(vexa::verify::kDouble), "Double");
  EXPECT_STREQ(ToString(vexa::verify::kUnknown), "Unknown");
  EXPECT_STREQ(ToString(static_cast<VerifyType>(7)), "Unknown");
}

TEST_F(CodeVerifyTest, SetupForms) {
  struct Case {
    const char* name;
    json setup;
    bool with_pid;
    bool launched;
    int length;
    VerifyType byod, file_share, device_control;
    bool apply_byod, apply_file_share;
  };
  const std::vector<Case> cases = {
      {"new form", json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 2}, {"file_share", 0}}}},
       true, true, 6, vexa::verify::kDouble, vexa::verify::kNone, vexa::verify::kUnknown, true, false},
      {"old form", json{{"length", 4}, {"riskyOperations", {"byod"}}}, true, true, 4, vexa::verify::kCode,
       vexa::verify::kUnknown, vexa::verify::kUnknown, true, false},
      {"new form without length", json{{"version", 2}, {"riskyOperationInfos", {{"file_share", 1}}}}, true, true, 0,
       vexa::verify::kUnknown, vexa::verify::kCode, vexa::verify::kUnknown, false, true},
      // The transport disconnects a service it did not launch: no session left.
      {"no ctrlPid", json{{"version", 1}, {"codeVerifyLength", 8}, {"riskyOperationInfos", {{"byod", 1}}}}, false,
       false, 0, vexa::verify::kUnknown, vexa::verify::kUnknown, vexa::verify::kUnknown, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel_ = std::make_shared<CodeVerifyPanel>();
    panel_->SetSetup(c.setup, c.with_pid);
    const size_t exceptions = VerifyLogCount("Exception when InitSession");
    const size_t unknown = VerifyLogCount("not has this operation:[device_control],return kUnknown");
    const std::string id = Connect();
    EXPECT_EQ(Launched(id), c.launched);
    EXPECT_EQ(VerifyLogCount("Exception when InitSession"), exceptions + (c.launched ? 0 : 1));
    EXPECT_EQ(client_->GetCodeVerifyLength(id), c.length);
    EXPECT_EQ(client_->GetVerifyType(id, "byod"), c.byod);
    EXPECT_EQ(client_->GetVerifyType(id, "file_share"), c.file_share);
    EXPECT_EQ(client_->GetVerifyType(id, "device_control"), c.device_control);
    if (c.launched) {
      EXPECT_GT(VerifyLogCount("not has this operation:[device_control],return kUnknown"), unknown);
    }
    EXPECT_EQ(client_->Apply(id, "byod"), c.apply_byod);
    EXPECT_EQ(client_->Apply(id, "file_share"), c.apply_file_share);
    EXPECT_FALSE(client_->Apply(id, "device_control"));
    const size_t sent = (c.apply_byod ? 1 : 0) + (c.apply_file_share ? 1 : 0);
    if (sent) {
      EXPECT_TRUE(panel_->WaitForMessages(sent));
    }
    EXPECT_EQ(panel_->Messages().size(), sent);
    vexa_->CloseSession(id);
    StopReceiver();
  }
}

TEST_F(CodeVerifyTest, ApplyTextAndNumbers) {
  panel_->SetAnswering(false);
  const std::string id = Connect();
  ASSERT_TRUE(client_->Apply(id, "byod"));
  ASSERT_TRUE(panel_->WaitForMessages(1));
  const uint32_t first = panel_->LastNumber();
  EXPECT_EQ(panel_->Messages()[0].text,
            R"({"id":1,"idDesc":"ApplyRequest","number":)" + std::to_string(first) + R"(,"operation":"byod","version":1})");
  constexpr size_t kApplies = 1000;
  for (size_t i = 1; i < kApplies; ++i) ASSERT_TRUE(client_->Apply(id, "byod"));
  ASSERT_TRUE(panel_->WaitForMessages(kApplies));
  const auto messages = panel_->Messages();
  uint32_t previous = 0;
  for (const auto& m : messages) {
    const uint32_t number = m.json.at("number").get<uint32_t>();
    EXPECT_NE(number, 0u);
    EXPECT_NE(number, previous);
    previous = number;
  }
}

TEST_F(CodeVerifyTest, RoundWithCheckReplies) {
  struct Case {
    const char* name;
    json setup_infos;
    bool timeout;  // the end answers with 6 instead of judging
    const char* kind;
  };
  const std::vector<Case> cases = {
      {"reply 4", json{{"byod", 1}}, false, "checked"},
      {"reply 10", json{{"byod", 2}}, false, "checked"},
      {"timeout 6", json{{"byod", 1}}, true, "timeout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel_ = std::make_shared<CodeVerifyPanel>();
    panel_->SetSetup(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", c.setup_infos}});
    listener_ = std::make_shared<RecordingVerifyListener>();
    client_->SetListener(listener_);
    const std::string id = Connect();
    const uint32_t number = ApplyAndShow(id);
    ASSERT_NE(number, 0u);
    if (c.timeout) {
      panel_->SetAnswering(false);
      ASSERT_TRUE(panel_->Send(kVerifyClient, json{{"id", 6}, {"number", number}}));
    } else {
      client_->CheckCodeVerify(id, kCode);
      ASSERT_TRUE(panel_->WaitForMessages(2));
      const auto check = panel_->Messages()[1];
      EXPECT_EQ(check.json.at("id"), 3);
      EXPECT_EQ(check.json.at("idDesc"), "CodeCheckRequest");
      EXPECT_EQ(check.json.at("number"), number);
      EXPECT_EQ(check.json.at("version"), 1);
      EXPECT_EQ(check.code, kCode);
      EXPECT_NE(check.json.at("code"), "NDgyOTEz");
    }
    ASSERT_TRUE(listener_->WaitFor(1));
    const auto events = listener_->Events();
    EXPECT_EQ(events[0].kind, c.kind);
    EXPECT_EQ(events[0].id, id);
    if (!c.timeout) {
      EXPECT_TRUE(events[0].passed);
    }
    vexa_->CloseSession(id);
    StopReceiver();
  }
}

TEST_F(CodeVerifyTest, WrongCodeIsRefusedAtOnceAndNothingSent) {
  const std::string id = Connect();
  ApplyAndShow(id);
  for (const char* typed : {"48291", "482914"}) {
    client_->CheckCodeVerify(id, typed);
  }
  ASSERT_TRUE(listener_->WaitFor(2));
  for (const auto& event : listener_->Events()) {
    EXPECT_EQ(event.kind, "checked");
    EXPECT_FALSE(event.passed);
  }
  client_->Abandon(id);
  ASSERT_TRUE(panel_->WaitForMessages(2));
  const auto read = Read();
  ASSERT_EQ(read.size(), 2u);  // the apply and the abandon, no check
  EXPECT_EQ(read[1], (json{{"id", 5}, {"idDesc", "AbandonRequest"}, {"number", panel_->LastNumber()}, {"version", 1}}));
  EXPECT_TRUE(testsupport::GrepOwnLog(kCode).empty());
  EXPECT_TRUE(testsupport::GrepOwnLog("482914").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("CheckCodeVerify: ***").empty());
}

TEST_F(CodeVerifyTest, CheckBeforeAnyCodeSendsItAndPlainWithoutCrypto) {
  panel_->SetAnswering(false);
  const std::string id = Connect(/*crypto=*/false);
  client_->CheckCodeVerify(id, kCode);
  ASSERT_TRUE(panel_->WaitForMessages(1));
  const auto check = panel_->Messages()[0];
  EXPECT_EQ(check.json.at("code"), "NDgyOTEz");
  EXPECT_EQ(check.json.at("number"), 0);
}

TEST_F(CodeVerifyTest, StaleAndMalformedAnswersAreDropped) {
  const std::string id = Connect();
  const uint32_t first = ApplyAndShow(id);
  panel_->SetAnswering(false);
  ASSERT_TRUE(client_->Apply(id, "byod"));
  ASSERT_TRUE(panel_->WaitForMessages(2));
  const uint32_t second = panel_->LastNumber();
  ASSERT_NE(first, second);
  const std::string stale = "current verfication code number is " + std::to_string(second) + ", but message is " +
                            std::to_string(first);
  const size_t before = VerifyLogCount(stale);
  for (const json& message : {json{{"id", 2}, {"number", first}, {"code", panel_->Seal(kVerifyClient, "111111")}},
                              json{{"id", 4}, {"number", first}, {"result", true}},
                              json{{"id", 6}, {"number", first}},
                              json{{"id", 10}, {"number", first}, {"result", true}}}) {
    ASSERT_TRUE(panel_->Send(kVerifyClient, message));
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return VerifyLogCount(stale) >= before + 4; }, 20s));
  // Malformed answers for the current number: not Base64, missing fields.
  const size_t pipe_errors = VerifyLogCount("Exception when handle message");
  for (const json& message : {json{{"id", 2}, {"number", second}, {"code", "***not base64"}},
                              json{{"id", 2}, {"number", second}}, json{{"id", 4}, {"number", second}},
                              json{{"id", 10}, {"result", true}}, json{{"id", 6}, {"number", "x"}}}) {
    ASSERT_TRUE(panel_->Send(kVerifyClient, message));
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return VerifyLogCount("Exception when handle message") >= pipe_errors + 4; }, 20s));
  EXPECT_TRUE(testsupport::WaitFor([&] { return VerifyLogCount("the code is not base64") > 0; }, 20s));
  EXPECT_TRUE(listener_->Events().empty());
  // The stored code is still the one shown first: a wrong code is refused here.
  client_->CheckCodeVerify(id, "111111");
  ASSERT_TRUE(listener_->WaitFor(1));
  EXPECT_FALSE(listener_->Events()[0].passed);
  EXPECT_EQ(panel_->Messages().size(), 2u);
}

TEST_F(CodeVerifyTest, RiskyOperationUpdates) {
  struct Case {
    const char* name;
    json message;
    std::vector<std::pair<std::string, VerifyType>> expected;
    size_t operations_warnings, old_server_warnings;
  };
  const std::vector<Case> cases = {
      {"operations only", json{{"id", 8}, {"operations", {"a", "b"}}},
       {{"a", vexa::verify::kCode}, {"b", vexa::verify::kCode}, {"byod", vexa::verify::kUnknown}}, 0, 1},
      {"infos replace", json{{"id", 8}, {"operations", {"a"}}, {"riskyOperationInfos", {{"c", 2}}}},
       {{"a", vexa::verify::kUnknown}, {"c", vexa::verify::kDouble}, {"byod", vexa::verify::kUnknown}}, 0, 0},
      {"neither", json{{"id", 8}},
       {{"byod", vexa::verify::kUnknown}, {"file_share", vexa::verify::kUnknown}}, 1, 1},
  };
  const std::string id = Connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(panel_->Send(kVerifyClient, json{{"id", 8},
                                           {"operations", json::array()},
                                           {"riskyOperationInfos", {{"byod", 2}, {"file_share", 0}}}}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return client_->GetVerifyType(id, "byod") == vexa::verify::kDouble; }, 20s));
    const size_t old_server = VerifyLogCount("prase json error,maybe server is old version");
    const size_t operations = VerifyLogCount("read operations error");
    ASSERT_TRUE(panel_->Send(kVerifyClient, c.message));
    ASSERT_TRUE(testsupport::WaitFor([&] { return client_->GetVerifyType(id, "byod") != vexa::verify::kDouble; }, 20s));
    Drain();
    for (const auto& [name, type] : c.expected) EXPECT_EQ(client_->GetVerifyType(id, name), type) << name;
    EXPECT_EQ(VerifyLogCount("prase json error,maybe server is old version"), old_server + c.old_server_warnings);
    EXPECT_EQ(VerifyLogCount("read operations error"), operations + c.operations_warnings);
  }
}

TEST_F(CodeVerifyTest, UnknownSessionAndFailedSetup) {
  const std::string none = "no-such-session";
  const size_t before = VerifyLogCount("No session found");
  EXPECT_EQ(client_->GetVerifyType(none, "byod"), vexa::verify::kUnknown);
  EXPECT_EQ(client_->GetCodeVerifyLength(none), 0);
  EXPECT_FALSE(client_->Apply(none, "byod"));
  client_->Abandon(none);
  client_->CheckCodeVerify(none, kCode);
  ASSERT_TRUE(listener_->WaitFor(1));
  EXPECT_FALSE(listener_->Events()[0].passed);
  EXPECT_EQ(VerifyLogCount("No session found"), before + 5);

  // A set-up without a control pipe keeps its length and table, but
  // nothing goes out and Check is refused.
  const std::string id = "direct";
  client_->InitSession(id, vexa::v1::Context());
  EXPECT_FALSE(client_->SetupSession(
      id, json{{"version", 1}, {"codeVerifyLength", 8}, {"riskyOperationInfos", {{"byod", 1}}}}.dump()));
  EXPECT_EQ(client_->GetCodeVerifyLength(id), 8);
  EXPECT_EQ(client_->GetVerifyType(id, "byod"), vexa::verify::kCode);
  const size_t no_pipe = VerifyLogCount("has no control pipe, set-up failed");
  EXPECT_FALSE(client_->Apply(id, "byod"));
  client_->Abandon(id);
  client_->CheckCodeVerify(id, kCode);
  ASSERT_TRUE(listener_->WaitFor(2));
  EXPECT_FALSE(listener_->Events()[1].passed);
  EXPECT_EQ(VerifyLogCount("has no control pipe, set-up failed"), no_pipe + 3);
  // Old form, then texts that do not parse or are of the wrong shape.
  EXPECT_FALSE(client_->SetupSession(id, R"({"length":4,"riskyOperations":["byod","x"]})"));
  EXPECT_EQ(client_->GetCodeVerifyLength(id), 4);
  EXPECT_EQ(client_->GetVerifyType(id, "x"), vexa::verify::kCode);
  EXPECT_FALSE(client_->SetupSession(id, "{not json"));
  EXPECT_THROW(client_->SetupSession(id, "[1]"), nlohmann::json::exception);
  EXPECT_EQ(client_->GetCodeVerifyLength(id), 4);
}

TEST_F(CodeVerifyTest, RawSetupTexts) {
  for (const char* raw : {"not json", "[1,2]", R"({"version":"x","ctrlPid":1})", R"({"version":1,"riskyOperationInfos":[1]})"}) {
    SCOPED_TRACE(raw);
    panel_ = std::make_shared<CodeVerifyPanel>();
    panel_->SetRawSetup(raw);
    const std::string id = Connect();
    EXPECT_FALSE(Launched(id));
    EXPECT_FALSE(client_->Apply(id, "byod"));
    vexa_->CloseSession(id);
    StopReceiver();
  }
}

TEST_F(CodeVerifyTest, NullListenerOnlyWarns) {
  auto client = std::make_shared<CodeVerifyClient>(vexa_->GetExecutor());
  client->CheckCodeVerify("nobody", kCode);
  EXPECT_FALSE(testsupport::GrepOwnLog("NullListener: nobody OnChecked: false").empty());
  EXPECT_TRUE(listener_->Events().empty());
}

}  // namespace
