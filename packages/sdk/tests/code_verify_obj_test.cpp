// The code-verify feature through the SDK facade against the test
// receiver's code-verify end on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrin/controller/controller.h"
#include "orrin/listener/code_verify_client_listener.h"
#include "orrin/manager/code_verify_client_manager.h"
#include "orrin/object/code_verify_client_obj.h"
#include "orrin/orrin.h"
#include "orrin/orrin_test_hooks.h"
#include "orrin_test_support.h"
#include "receiver/code_verify_panel.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace {

using namespace std::chrono_literals;
using kvs::utils::CodeVerifyOpera;
using nlohmann::json;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using testpeer::CodeVerifyPanel;
using testsupport::WaitFor;

constexpr char kClient[] = "client-uuid";  // the session id on the receiver
constexpr char kCode[] = "482913";

CodeVerifyOpera Opera(int value) { return static_cast<CodeVerifyOpera>(value); }

class RecordingVerifyListener : public kvs::ICodeVerifyClientListener, public orrin_test::Recorder {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::CodeVerifyClientManager> m) override {
    manager = std::move(m);
    init_thread = std::this_thread::get_id();
  }
  void OnChecked(bool passed) override {
    off_executor = off_executor && vexa::v1::Executor::Current() == nullptr;
    Add("checked", passed ? 1 : 0);
  }
  void OnTimeout() override { Add("timeout"); }

  std::shared_ptr<kvs::CodeVerifyClientManager> manager;
  std::thread::id init_thread;
  // Verdicts arrive on External: neither Core nor Io.
  std::atomic<bool> off_executor{true};
};

class CodeVerifyObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    orrin_ = std::make_unique<kvs::Orrin>(kClient, 0);
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(listener_);
    ASSERT_TRUE(listener_->manager);
    manager_ = listener_->manager;
  }
  void TearDown() override {
    kvs::gEndVexa = false;
    orrin_.reset();
    receivers_.clear();
  }

  // Starts a receiver with the panel and connects to it.
  void Connect(const std::shared_ptr<CodeVerifyPanel>& panel, const std::string& ip = "127.0.0.1",
               const std::string& uuid = "receiver-uuid") {
    testpeer::ReceiverConfig config;
    config.listen_ip = ip;
    config.uuid = uuid;
    config.services.push_back(panel);
    receivers_.push_back(std::make_unique<testpeer::TestReceiver>(config));
    ASSERT_TRUE(receivers_.back()->Start());
    const size_t before = connect_->Count("connected");
    ASSERT_TRUE(orrin_->Connect(ip, receivers_.back()->Port()));
    ASSERT_TRUE(connect_->WaitFor("connected", before + 1, 30s));
    ASSERT_EQ(connect_->Events("connected")[before].value, 0);
  }

  // Applies for "byod" and waits until the shown code has arrived.
  uint32_t ApplyAndShow(CodeVerifyPanel& panel) {
    const size_t before = panel.Messages().size();
    EXPECT_TRUE(manager_->Apply(CodeVerifyOpera::kBYOD));
    EXPECT_TRUE(panel.WaitForMessages(before + 1));
    const uint32_t number = panel.LastNumber();
    const std::string line = " verification code of number " + std::to_string(number) + " received";
    EXPECT_TRUE(WaitFor([&] { return LogCount(line) > 0; }, 20s));
    return number;
  }

  std::shared_ptr<RecordingConnectListener> connect_ = std::make_shared<RecordingConnectListener>();
  std::shared_ptr<RecordingVerifyListener> listener_ = std::make_shared<RecordingVerifyListener>();
  std::shared_ptr<kvs::CodeVerifyClientManager> manager_;
  std::vector<std::unique_ptr<testpeer::TestReceiver>> receivers_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(CodeVerifyObjTest, ManagerArrivesOnTheCallingThread) {
  EXPECT_EQ(listener_->init_thread, std::this_thread::get_id());
}

TEST_F(CodeVerifyObjTest, OperaNamesLengthAndSupport) {
  auto panel = std::make_shared<CodeVerifyPanel>();
  panel->SetAnswering(false);
  panel->SetSetup(json{{"version", 1},
                       {"codeVerifyLength", 6},
                       {"riskyOperationInfos", {{"file_share", 1}, {"byod", 1}, {"device_control", 1}}}});
  Connect(panel);
  EXPECT_TRUE(manager_->IsReceiverSupport());
  EXPECT_EQ(manager_->GetLength(), 6);
  const std::vector<std::pair<int, std::string>> cases = {{0, "file_share"}, {1, "byod"}, {2, "device_control"}};
  for (const auto& [value, name] : cases) {
    SCOPED_TRACE(name);
    const size_t before = panel->Messages().size();
    EXPECT_EQ(manager_->GetVerifyType(Opera(value)), 1u);
    ASSERT_TRUE(manager_->Apply(Opera(value)));
    ASSERT_TRUE(panel->WaitForMessages(before + 1));
    const auto message = panel->Messages().back().json;
    EXPECT_EQ(message.at("operation"), name);
    EXPECT_EQ(message.at("id"), 1);
  }
  // Any other value names no operation: asked as "".
  const size_t unknown = LogCount("not has this operation:[],return kUnknown");
  EXPECT_FALSE(manager_->Apply(Opera(7)));
  EXPECT_EQ(manager_->GetVerifyType(Opera(7)), 255u);
  EXPECT_EQ(LogCount("not has this operation:[],return kUnknown"), unknown + 2);
  EXPECT_EQ(panel->Messages().size(), 3u);
}

TEST_F(CodeVerifyObjTest, VerifyTypesAreNarrowed) {
  auto panel = std::make_shared<CodeVerifyPanel>();
  panel->SetSetup(json{{"version", 1}, {"riskyOperationInfos", {{"byod", 2}, {"file_share", 5}, {"device_control", 0}}}});
  Connect(panel);
  EXPECT_EQ(manager_->GetVerifyType(CodeVerifyOpera::kBYOD), 2u);
  EXPECT_EQ(manager_->GetVerifyType(CodeVerifyOpera::kFileShare), 255u);
  EXPECT_EQ(manager_->GetVerifyType(CodeVerifyOpera::kDeviceControl), 0u);
  EXPECT_EQ(manager_->GetLength(), 0);
}

TEST_F(CodeVerifyObjTest, RoundVerdictTimeoutAndAbandon) {
  auto panel = std::make_shared<CodeVerifyPanel>();
  panel->SetSetup(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 1}}}});
  Connect(panel);
  const uint32_t number = ApplyAndShow(*panel);

  // A wrong code is refused here and nothing goes out.
  manager_->Check("482914");
  ASSERT_TRUE(listener_->WaitFor("checked"));
  EXPECT_EQ(listener_->Events("checked")[0].value, 0);
  EXPECT_EQ(panel->Messages().size(), 1u);

  manager_->Check(kCode);
  ASSERT_TRUE(listener_->WaitFor("checked", 2));
  EXPECT_EQ(listener_->Events("checked")[1].value, 1);
  EXPECT_TRUE(listener_->off_executor);
  const auto check = panel->Messages()[1];
  EXPECT_EQ(check.json.at("id"), 3);
  EXPECT_EQ(check.json.at("number"), number);
  EXPECT_EQ(check.code, kCode);

  ASSERT_TRUE(panel->Send(kClient, json{{"id", 6}, {"number", number}}));
  ASSERT_TRUE(listener_->WaitFor("timeout"));

  manager_->Abandon();
  ASSERT_TRUE(panel->WaitForMessages(3));
  EXPECT_EQ(panel->Messages()[2].json,
            (json{{"id", 5}, {"idDesc", "AbandonRequest"}, {"number", number}, {"version", 1}}));
  // Neither code reaches the log.
  EXPECT_TRUE(testsupport::GrepOwnLog(kCode).empty());
  EXPECT_TRUE(testsupport::GrepOwnLog("482914").empty());
}

TEST_F(CodeVerifyObjTest, NoSessionGivesTheDefaults) {
  EXPECT_EQ(manager_->GetLength(), 0);
  EXPECT_FALSE(manager_->Apply(CodeVerifyOpera::kBYOD));
  EXPECT_EQ(manager_->GetVerifyType(CodeVerifyOpera::kBYOD), 255u);
  EXPECT_FALSE(manager_->IsReceiverSupport());
  manager_->Check(kCode);
  ASSERT_TRUE(listener_->WaitFor("checked"));
  EXPECT_EQ(listener_->Events("checked")[0].value, 0);
}

TEST_F(CodeVerifyObjTest, ReceiverWithoutTheEndIsNotSupported) {
  testpeer::TestReceiver receiver;
  ASSERT_TRUE(receiver.Start());
  ASSERT_TRUE(orrin_->Connect(receiver.Ip(), receiver.Port()));
  ASSERT_TRUE(connect_->WaitFor("connected", 1, 30s));
  EXPECT_FALSE(manager_->IsReceiverSupport());
  EXPECT_FALSE(manager_->Apply(CodeVerifyOpera::kBYOD));
}

TEST_F(CodeVerifyObjTest, TwoSessionsActOnTheFirstListed) {
  auto first_panel = std::make_shared<CodeVerifyPanel>();
  auto second_panel = std::make_shared<CodeVerifyPanel>();
  for (const auto& panel : {first_panel, second_panel}) {
    panel->SetAnswering(false);
    panel->SetSetup(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 1}}}});
  }
  first_panel->SetSetup(json{{"version", 1}, {"codeVerifyLength", 4}, {"riskyOperationInfos", {{"byod", 1}}}});
  Connect(first_panel, "127.0.0.1", "receiver-1");
  Connect(second_panel, "127.0.0.2", "receiver-2");
  auto vexa = kvs::testing::GetVexa(*orrin_).lock();
  ASSERT_TRUE(vexa);
  const auto sessions = vexa->GetAllSessions();
  ASSERT_EQ(sessions.size(), 2u);
  const bool first_is_1 = sessions.front() == "receiver-1";
  CodeVerifyPanel& listed = first_is_1 ? *first_panel : *second_panel;
  CodeVerifyPanel& other = first_is_1 ? *second_panel : *first_panel;
  vexa.reset();
  EXPECT_EQ(manager_->GetLength(), first_is_1 ? 4 : 6);
  ASSERT_TRUE(manager_->Apply(CodeVerifyOpera::kBYOD));
  manager_->Abandon();
  ASSERT_TRUE(listed.WaitForMessages(2));
  EXPECT_TRUE(other.Messages().empty());
}

TEST_F(CodeVerifyObjTest, VerdictAfterShutdownBeganReachesNobody) {
  auto panel = std::make_shared<CodeVerifyPanel>();
  panel->SetSetup(json{{"version", 1}, {"riskyOperationInfos", {{"byod", 1}}}});
  Connect(panel);
  ApplyAndShow(*panel);
  // What the controller's destructor does first.
  kvs::gEndVexa = true;
  const size_t traced = LogCount("sdk func trace in OnChecked");
  manager_->Check(kCode);
  ASSERT_TRUE(WaitFor([&] { return LogCount("sdk func trace in OnChecked") > traced; }, 20s));
  EXPECT_EQ(listener_->Count("checked"), 0u);
  kvs::gEndVexa = false;
}

TEST_F(CodeVerifyObjTest, ManagerAfterTheSdkIsGoneDoesNothing) {
  auto panel = std::make_shared<CodeVerifyPanel>();
  panel->SetSetup(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 1}}}});
  Connect(panel);
  ASSERT_EQ(manager_->GetLength(), 6);
  orrin_.reset();
  const size_t lines = LogCount("sdk func trace");
  EXPECT_EQ(manager_->GetLength(), 0);
  EXPECT_EQ(manager_->GetVerifyType(CodeVerifyOpera::kBYOD), 255u);
  EXPECT_FALSE(manager_->Apply(CodeVerifyOpera::kBYOD));
  EXPECT_FALSE(manager_->IsReceiverSupport());
  manager_->Check(kCode);
  manager_->Abandon();
  EXPECT_EQ(LogCount("sdk func trace"), lines);
  EXPECT_EQ(listener_->Total(), 0u);
}

TEST_F(CodeVerifyObjTest, SecondAddFunctionLeavesTheFirstManagerWithDefaults) {
  auto second = std::make_shared<RecordingVerifyListener>();
  orrin_->AddFunction(second);
  ASSERT_TRUE(second->manager);
  EXPECT_EQ(manager_->GetVerifyType(CodeVerifyOpera::kBYOD), 255u);
  EXPECT_FALSE(manager_->IsReceiverSupport());
}

TEST(CodeVerifyObjInit, FacadeGoneAtInit) {
  auto vexa = std::make_shared<vexa::v1::Vexa>("gone");
  std::weak_ptr<vexa::v1::Vexa> weak = vexa;
  vexa.reset();
  auto listener = std::make_shared<RecordingVerifyListener>();
  auto object = std::make_shared<kvs::CodeVerifyClientObj>();
  const size_t before = LogCount("init CodeVerify fail, vexa is nullptr");
  object->Init(listener, weak);
  EXPECT_EQ(LogCount("init CodeVerify fail, vexa is nullptr"), before + 1);
  kvs::CodeVerifyClientManager manager(object);
  EXPECT_EQ(manager.GetLength(), 0);
  EXPECT_FALSE(manager.Apply(CodeVerifyOpera::kBYOD));
  EXPECT_EQ(manager.GetVerifyType(CodeVerifyOpera::kBYOD), 255u);
  EXPECT_FALSE(manager.IsReceiverSupport());
  manager.Check(kCode);
  manager.Abandon();
  EXPECT_EQ(object->GetSessionId(), "");
  EXPECT_EQ(listener->Total(), 0u);
}

}  // namespace
