// The remote-control feature through the SDK facade against the panel's
// remote-input end on loopback; input goes through the XTest simulator into
// the binary's Xvfb, where a test window records it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrin/controller/controller.h"
#include "orrin/listener/remote_control_listener.h"
#include "orrin/manager/remote_control_manager.h"
#include "orrin/object/remote_control_obj.h"
#include "orrin/orrin.h"
#include "orrin/orrin_test_hooks.h"
#include "orrin_test_support.h"
#include "receiver/receiver_service.h"
#include "receiver/remote_input_panel.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/protocol/vexa.h"
#include "x11_input_window.h"  // Xlib after gtest: its macros clash
#include "x11rig/xvfb_environment.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using testpeer::RemoteInputPanel;
using testsupport::WaitFor;

class RecordingRemoteListener : public kvs::IRemoteControlListener, public orrin_test::Recorder {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::RemoteControlManager> m) override {
    manager = std::move(m);
    init_thread = std::this_thread::get_id();
  }
  void OnStarted() override { Add("started"); }
  void OnStopped() override { Add("stopped"); }
  void OnEnabled(bool enabled) override { Add("enabled", enabled); }
  void OnDenied(kvs::utils::DeniedReasonCode) override { Add("denied"); }
  void OnError(int error) override { Add("error", error); }

  std::shared_ptr<kvs::RemoteControlManager> manager;
  std::thread::id init_thread;
};

class RemoteControlObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(listener_);
    ASSERT_TRUE(listener_->manager);
    manager_ = listener_->manager;
  }
  void TearDown() override {
    kvs::gEndVexa = false;
    orrin_.reset();
    receiver_.reset();
  }

  void Connect(bool with_panel = true) {
    testpeer::ReceiverConfig config;
    if (with_panel) {
      config.services = {std::make_shared<testpeer::ServiceAdapter>(panel_)};
    } else {
      config.default_launch_answer = "";  // client services it has no end for stay out
    }
    receiver_ = std::make_unique<testpeer::TestReceiver>(config);
    ASSERT_TRUE(receiver_->Start());
    ASSERT_TRUE(orrin_->Connect(receiver_->Ip(), receiver_->Port()));
    ASSERT_TRUE(connect_->WaitFor("connected", 1, 30s));
    ASSERT_EQ(connect_->Events("connected")[0].value, 0);
  }

  std::shared_ptr<RecordingConnectListener> connect_ = std::make_shared<RecordingConnectListener>();
  std::shared_ptr<RecordingRemoteListener> listener_ = std::make_shared<RecordingRemoteListener>();
  std::shared_ptr<kvs::RemoteControlManager> manager_;
  std::shared_ptr<RemoteInputPanel> panel_ = std::make_shared<RemoteInputPanel>();
  std::unique_ptr<testpeer::TestReceiver> receiver_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(RemoteControlObjTest, StartAndATapReachTheWindow) {
  ritest::InputWindow window;
  ASSERT_TRUE(window.Open());
  EXPECT_EQ(listener_->init_thread, std::this_thread::get_id());
  Connect();
  EXPECT_FALSE(manager_->HasStarted());
  const size_t result_lines = LogCount("Remote input started result,true");
  manager_->Start();
  ASSERT_TRUE(panel_->WaitForMessage(0));
  EXPECT_EQ(panel_->Messages()[0].desc, "StartRequest");
  ASSERT_TRUE(listener_->WaitFor("started"));
  EXPECT_TRUE(manager_->HasStarted());
  EXPECT_EQ(LogCount("Remote input started result,true"), result_lines + 1);
  EXPECT_EQ(listener_->Count("error"), 0u);
  window.Drain();

  const size_t touches = LogCount("Touch Event: id [7]");
  ASSERT_TRUE(panel_->SendInput(RemoteInputPanel::TouchPacket(7, 32768, 32768, 0)));
  ASSERT_TRUE(WaitFor([&] { return LogCount("Touch Event: id [7]") > touches; }));
  ASSERT_TRUE(panel_->SendInput(RemoteInputPanel::TouchPacket(7, 32768, 32768, 2)));
  ASSERT_TRUE(WaitFor([&] { return LogCount("Touch Event: id [7]") > touches + 1; }));
  std::vector<int> types;
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& seen : window.Drain()) types.push_back(seen.type);
    return types.size() >= 2;
  }));
  EXPECT_EQ(types, (std::vector<int>{ButtonPress, ButtonRelease}));
}

TEST_F(RemoteControlObjTest, StartAnswers) {
  struct Case {
    const char* name;
    std::optional<json> answer;
    int error;
  };
  const std::vector<Case> cases = {
      {"refused", json{{"result", false}}, -1},
      {"empty", json::object(), -3001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    listener_ = std::make_shared<RecordingRemoteListener>();
    orrin_.reset();  // one SDK at a time: its destructor raises the end flag
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    connect_ = std::make_shared<RecordingConnectListener>();
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(listener_);
    manager_ = listener_->manager;
    panel_ = std::make_shared<RemoteInputPanel>();
    panel_->SetStartAnswer(c.answer);
    Connect();
    manager_->Start();
    ASSERT_TRUE(listener_->WaitFor("error"));
    EXPECT_EQ(listener_->Events("error")[0].value, c.error);
    EXPECT_EQ(listener_->Count("started"), 0u);
    EXPECT_FALSE(manager_->HasStarted());
    orrin_.reset();
    receiver_.reset();
  }
}

TEST_F(RemoteControlObjTest, ErrorAndStopFromTheEnd) {
  Connect();
  manager_->Start();
  ASSERT_TRUE(listener_->WaitFor("started"));
  const size_t error_lines = LogCount("Error on remote input, error code: -3007, msg: ");
  panel_->Send(65535, json{{"code", -3007}});
  ASSERT_TRUE(listener_->WaitFor("error"));
  EXPECT_EQ(listener_->Events("error")[0].value, -3007);
  EXPECT_EQ(LogCount("Error on remote input, error code: -3007, msg: "), error_lines + 1);

  const size_t stopped_lines = LogCount("Remote input stopped");
  panel_->Send(2, nullptr, "StopRequest");
  ASSERT_TRUE(listener_->WaitFor("stopped"));
  EXPECT_EQ(LogCount("Remote input stopped"), stopped_lines + 1);
  EXPECT_FALSE(manager_->HasStarted());
}

TEST_F(RemoteControlObjTest, ReceiverSupportWalksTheServices) {
  EXPECT_FALSE(manager_->IsReceiverSupport());  // no session
  Connect();
  const size_t lines = LogCount("service id: ");
  EXPECT_TRUE(manager_->IsReceiverSupport());
  const size_t walked = LogCount("service id: ") - lines;
  EXPECT_GE(walked, 1u);
  EXPECT_EQ(LogCount("service id: remote_input.r"), 1u);
  // The walk stops at the match: nothing is logged after it.
  const auto vexa = kvs::testing::GetVexa(*orrin_).lock();
  ASSERT_TRUE(vexa);
  const auto services = vexa->GetAvailableServices(vexa->GetAllSessions().front());
  size_t until_match = 0;
  for (const auto& id : services) {
    ++until_match;
    if (id == "remote_input.r") break;
  }
  EXPECT_EQ(walked, until_match);
}

TEST_F(RemoteControlObjTest, NoSupportWithoutThePanel) {
  Connect(/*with_panel=*/false);
  EXPECT_FALSE(manager_->IsReceiverSupport());
}

TEST_F(RemoteControlObjTest, AfterShutdownBeganNothingIsForwarded) {
  Connect();
  kvs::gEndVexa = true;
  const size_t traced = LogCount("sdk func trace in OnStart");
  const size_t results = LogCount("Remote input started result");
  manager_->Start();
  ASSERT_TRUE(WaitFor([&] { return LogCount("sdk func trace in OnStart") > traced; }));
  EXPECT_EQ(LogCount("Remote input started result"), results);
  EXPECT_EQ(listener_->Total(), 0u);
  kvs::gEndVexa = false;
}

TEST_F(RemoteControlObjTest, ManagerAfterTheSdkIsGoneDoesNothing) {
  Connect();
  manager_->Start();
  ASSERT_TRUE(listener_->WaitFor("started"));
  ASSERT_TRUE(manager_->HasStarted());
  orrin_.reset();
  const size_t lines = LogCount("sdk func trace");
  EXPECT_FALSE(manager_->HasStarted());
  EXPECT_FALSE(manager_->IsReceiverSupport());
  manager_->Start();
  manager_->Stop();
  EXPECT_EQ(LogCount("sdk func trace"), lines);
}

TEST(RemoteControlObjInit, FacadeGoneAtInit) {
  auto vexa = std::make_shared<vexa::v1::Vexa>("gone");
  std::weak_ptr<vexa::v1::Vexa> weak = vexa;
  vexa.reset();
  auto listener = std::make_shared<RecordingRemoteListener>();
  auto object = std::make_shared<kvs::RemoteControlObj>();
  const size_t before = LogCount("InitRemoteControl fail, vexa is nullptr");
  object->Init(listener, weak);
  EXPECT_EQ(LogCount("InitRemoteControl fail, vexa is nullptr"), before + 1);
  kvs::RemoteControlManager manager(object);
  EXPECT_FALSE(manager.HasStarted());
  EXPECT_FALSE(manager.IsReceiverSupport());
  manager.Start();
  manager.Stop();
  EXPECT_EQ(listener->Total(), 0u);
}

}  // namespace
