// The SDK facade and its controller against the test receiver on loopback:
// connect by address and by code, the device-information offer at the
// receiver, safe mode, disconnect and heart-beat reports.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "device_info/protocol/device_info_offer.h"
#include "orrin/controller/controller.h"
#include "orrin/orrin.h"
#include "orrin/orrin_test_hooks.h"
#include "orrin_test_support.h"
#include "platform/activity/process_activity.h"
#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "receiver/device_info_end.h"
#include "vexa/protocol/vexa.h"

namespace {

using nlohmann::json;
using orrin_test::Event;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using testpeer::ReceiverConfig;
using testpeer::TestReceiver;
using namespace std::chrono_literals;

constexpr uint32_t kHeartBeatTimeoutNotify = 203;

// App Nap on the recording layer for the whole binary.
const platform::ScopedProcessActivity gActivity{std::make_shared<platform::RecordingProcessActivity>()};

// A receiver with our device-information offer on its executor.
struct Receiver {
  explicit Receiver(ReceiverConfig config = {}, const std::string& device_name = "receiver-box")
      : info(device_name) {
    info.AddTo(config);
    offer = info.offer();
    receiver = std::make_unique<TestReceiver>(std::move(config));
    started = receiver->Start();
  }
  ~Receiver() { receiver.reset(); }
  testpeer::DeviceInfoEnd info;
  std::shared_ptr<vexa::info::DeviceInfoOffer> offer;
  std::unique_ptr<TestReceiver> receiver;
  bool started = false;
};

class OrrinTest : public ::testing::Test {
 protected:
  void SetUp() override { vexa::v1::Config::SetBindIp("127.0.0.1"); }
  void TearDown() override {
    orrin_.reset();
    receivers_.clear();
  }

  Receiver& StartReceiver(ReceiverConfig config = {}, const std::string& device_name = "receiver-box") {
    receivers_.push_back(std::make_unique<Receiver>(std::move(config), device_name));
    EXPECT_TRUE(receivers_.back()->started);
    return *receivers_.back();
  }

  void MakeOrrin() {
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    orrin_->SetListener(listener_);
    orrin_->EnableDriverAutoInstall(false);
  }

  // Connects by address and waits for OnConnected(0).
  void ConnectTo(TestReceiver& receiver) {
    const size_t before = listener_->Count("connected");
    ASSERT_TRUE(orrin_->Connect(receiver.Ip(), receiver.Port()));
    ASSERT_TRUE(listener_->WaitFor("connected", before + 1));
    ASSERT_EQ(listener_->Events("connected")[before].value, 0);
  }

  std::shared_ptr<RecordingConnectListener> listener_ = std::make_shared<RecordingConnectListener>();
  std::vector<std::unique_ptr<Receiver>> receivers_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(OrrinTest, ConstructionConfiguresTheTransport) {
  const size_t init = LogCount("OrrinImpl init, uuid: client-uuid, sdk version: ");
  const size_t range = LogCount("set vexa port range 0 0");
  const size_t pin = LogCount("dynamic_pin_code_auth_enabled = false");
  MakeOrrin();
  EXPECT_EQ(LogCount("OrrinImpl init, uuid: client-uuid, sdk version: "), init + 1);
  EXPECT_GE(LogCount("init controller"), 1u);
  EXPECT_GE(LogCount("init device info"), 1u);
  EXPECT_EQ(LogCount("set vexa port range 0 0"), range + 1);
  EXPECT_EQ(LogCount("dynamic_pin_code_auth_enabled = false"), pin + 1);

  Receiver& r = StartReceiver();
  ConnectTo(*r.receiver);
  const json request = r.receiver->Request(0);
  EXPECT_EQ(request.value("heartBeatTimeout", -1), 30000) << request.dump();
  EXPECT_FALSE(request.contains("authKey")) << request.dump();
}

TEST_F(OrrinTest, ConnectByAddressReportsOnceOnTheTransportThread) {
  Receiver& r = StartReceiver();
  MakeOrrin();
  ConnectTo(*r.receiver);
  std::this_thread::sleep_for(200ms);
  const auto connected = listener_->Events("connected");
  ASSERT_EQ(connected.size(), 1u);
  EXPECT_EQ(connected[0].thread.rfind("VexaExternal", 0), 0u) << connected[0].thread;
  const auto address = orrin_->GetRemoteAddresssInfo();
  EXPECT_EQ(address.ip, "127.0.0.1");
  EXPECT_EQ(address.port, r.receiver->Port());

  orrin_->Disconnect();
  ASSERT_TRUE(listener_->WaitFor("disconnected"));
  EXPECT_EQ(orrin_->GetRemoteAddresssInfo().port, r.receiver->Port());
}

TEST_F(OrrinTest, ConnectToAClosedPortGivesRefused) {
  MakeOrrin();
  const uint16_t port = testsupport::ClosedPort();
  ASSERT_TRUE(orrin_->Connect("127.0.0.1", port));
  ASSERT_TRUE(listener_->WaitFor("connected"));
  EXPECT_EQ(listener_->Events("connected")[0].value, 111);
  EXPECT_EQ(orrin_->GetRemoteAddresssInfo().ip, "127.0.0.1");
  EXPECT_EQ(orrin_->GetRemoteAddresssInfo().port, port);
}

TEST_F(OrrinTest, RemoteDeviceInformationAndMails) {
  MakeOrrin();
  const size_t empty = LogCount("session_ids is empty, return null");
  EXPECT_EQ(orrin_->GetRemoteDeviceName(), "");
  EXPECT_EQ(LogCount("session_ids is empty, return null"), empty + 1);

  Receiver& r = StartReceiver();
  ConnectTo(*r.receiver);
  EXPECT_EQ(orrin_->GetRemoteDeviceName(), "receiver-box");
  EXPECT_GE(LogCount("get remote device name receiver-box"), 1u);
  EXPECT_EQ(orrin_->GetRemoteDeviceVersion(), "");

  orrin_->AppendDeviceInfoProperty({"version", "x"});
  EXPECT_TRUE(testsupport::WaitFor([&] { return r.offer->GetRemoteDeviceInfo("client-uuid").version == "x"; }));
  r.offer->SetProperty("deviceName", "renamed-box");
  EXPECT_TRUE(testsupport::WaitFor([&] { return orrin_->GetRemoteDeviceName() == "renamed-box"; }));
  r.offer->SetProperty("version", "2.0");
  EXPECT_TRUE(testsupport::WaitFor([&] { return orrin_->GetRemoteDeviceVersion() == "2.0"; }));

  // After the disconnect the name is gone with the session.
  orrin_->Disconnect();
  ASSERT_TRUE(listener_->WaitFor("disconnected"));
  EXPECT_EQ(orrin_->GetRemoteDeviceName(), "");
}

TEST_F(OrrinTest, SetHeartBeatTimeoutReachesALiveSession) {
  Receiver& r = StartReceiver();
  MakeOrrin();
  ConnectTo(*r.receiver);
  orrin_->SetHeartBeatTimeout(10);
  ASSERT_TRUE(r.receiver->WaitForMessage(0, kHeartBeatTimeoutNotify));
  for (const auto& m : r.receiver->Received(0)) {
    if (m.id == kHeartBeatTimeoutNotify) { EXPECT_EQ(m.content, (json{{"timeout", 10000}})); }
  }
}

TEST_F(OrrinTest, PinKeyFromTheMasterKeyOrTheTypedCode) {
  ReceiverConfig config;
  config.policy = "none";
  config.reply_patch = json{{"authPolicy", {{"dynamic_pin_code", nullptr}}}};
  Receiver& r = StartReceiver(config);
  MakeOrrin();
  ConnectTo(*r.receiver);

  // A bare controller has no key: the unchecked pin-code demand fails.
  kvs::Controller controller("bare-uuid", 0);
  auto bare = std::make_shared<orrin_test::RecordingControllerListener>();
  controller.SetListener(bare);
  ASSERT_TRUE(controller.Connect(r.receiver->Ip(), r.receiver->Port()));
  ASSERT_TRUE(bare->WaitFor("connected"));
  EXPECT_EQ(bare->Events("connected")[0].value, -25);
}

TEST_F(OrrinTest, SafeModeAsksForTheCodeAndChecksIt) {
  ReceiverConfig config;
  config.policy = "verification_code";
  config.verification_code = 4321;
  config.safe_mode_code_key = true;
  Receiver& r = StartReceiver(config);
  MakeOrrin();
  const size_t null_checker = LogCount("checker is null");
  EXPECT_FALSE(orrin_->CheckSafeModeCode(4321));
  EXPECT_EQ(LogCount("checker is null"), null_checker + 1);

  orrin_->SetSafeModeEnabled(true);
  ASSERT_TRUE(orrin_->Connect(r.receiver->Ip(), r.receiver->Port()));
  ASSERT_TRUE(listener_->WaitFor("safe_code"));
  bool wrong = true;
  bool right = false;
  std::thread other([&] {
    wrong = orrin_->CheckSafeModeCode(1111);
    right = orrin_->CheckSafeModeCode(4321);
  });
  other.join();
  EXPECT_FALSE(wrong);
  EXPECT_TRUE(right);
  EXPECT_GE(LogCount("safe mode check fail"), 1u);
  EXPECT_GE(LogCount("safe mode check pass"), 1u);
  ASSERT_TRUE(listener_->WaitFor("connected"));
  EXPECT_EQ(listener_->Events("connected")[0].value, 0);
}

TEST_F(OrrinTest, SafeModeOffSaysNoCodeIsNeeded) {
  Receiver& r = StartReceiver();
  MakeOrrin();
  orrin_->SetSafeModeEnabled(false);
  ConnectTo(*r.receiver);
  const json request = r.receiver->Request(0);
  EXPECT_EQ(request.value("safeModeNeeded", true), false) << request.dump();
}

struct DisconnectCase {
  const char* name;
  int sessions;
  bool send_error;
  bool with_listener;
};

// The case's name in GoogleTest's listing.

void PrintTo(const DisconnectCase& c, std::ostream* os) { *os << c.name; }

class DisconnectTest : public OrrinTest, public ::testing::WithParamInterface<DisconnectCase> {};

TEST_P(DisconnectTest, ReportsOnceInOrder) {
  const auto& c = GetParam();
  MakeOrrin();
  if (!c.with_listener) orrin_->SetListener(nullptr);
  std::vector<Receiver*> receivers;
  for (int i = 0; i < c.sessions; ++i) {
    ReceiverConfig config;
    config.uuid = i == 0 ? "a" : "b";
    receivers.push_back(&StartReceiver(config));
    if (c.with_listener) {
      ConnectTo(*receivers.back()->receiver);
    } else {
      const size_t connected = LogCount("OnConnected, IConnectListener may be not set");
      ASSERT_TRUE(orrin_->Connect(receivers.back()->receiver->Ip(), receivers.back()->receiver->Port()));
      ASSERT_TRUE(receivers.back()->receiver->WaitFor([&] { return receivers.back()->receiver->Established(0); }));
      // Disconnect closes the sessions the client holds: wait until it reports this one connected.
      ASSERT_TRUE(testsupport::WaitFor(
          [&] { return LogCount("OnConnected, IConnectListener may be not set") > connected; }));
    }
  }
  const size_t not_empty = LogCount("ids is not empty, return ");
  const size_t no_listener = LogCount("OnDisconnected, ConnectListener may be not set");
  if (c.send_error) {
    receivers[0]->receiver->SendError(0, json{{"code", -24}});
  } else {
    orrin_->Disconnect();
  }
  if (!c.with_listener) {
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return LogCount("OnDisconnected, ConnectListener may be not set") > no_listener; }));
    return;
  }
  ASSERT_TRUE(listener_->WaitFor("disconnected"));
  std::this_thread::sleep_for(200ms);
  if (c.sessions == 2) { EXPECT_EQ(LogCount("ids is not empty, return "), not_empty + 1); }
  const auto order = listener_->Names();
  std::vector<std::string> tail;
  for (const auto& n : order) {
    if (n == "disconnected_ec" || n == "error" || n == "disconnected") tail.push_back(n);
  }
  if (c.send_error) {
    EXPECT_EQ(tail, (std::vector<std::string>{"disconnected_ec", "error", "disconnected"}));
    EXPECT_EQ(listener_->Events("error")[0].value, -24);
  } else {
    EXPECT_EQ(tail, (std::vector<std::string>{"disconnected_ec", "disconnected"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DisconnectTest,
                         ::testing::Values(DisconnectCase{"TwoSessions", 2, false, true},
                                           DisconnectCase{"ReceiverError", 1, true, true},
                                           DisconnectCase{"NoListener", 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A facade made after another one in the same process: before the first is
// released, or after. The second connects, reports and disconnects as the
// first did, and the released one reports nothing more.
struct SecondFacadeCase {
  const char* name;
  bool made_before_release;
};

void PrintTo(const SecondFacadeCase& c, std::ostream* os) { *os << c.name; }

class SecondFacadeTest : public OrrinTest, public ::testing::WithParamInterface<SecondFacadeCase> {};

TEST_P(SecondFacadeTest, ConnectsAndReportsAsTheFirstDid) {
  Receiver& r = StartReceiver();
  MakeOrrin();
  ConnectTo(*r.receiver);
  auto first = std::move(orrin_);
  auto first_listener = std::exchange(listener_, std::make_shared<RecordingConnectListener>());
  if (!GetParam().made_before_release) first.reset();
  MakeOrrin();
  first.reset();
  const size_t first_events = first_listener->Total();

  ConnectTo(*r.receiver);
  ASSERT_TRUE(r.receiver->WaitFor([&] { return r.receiver->Established(1); }));
  orrin_->Disconnect();
  ASSERT_TRUE(listener_->WaitFor("disconnected"));
  EXPECT_EQ(listener_->Count("disconnected_ec"), 1u);

  // A third in turn, after the second is gone.
  orrin_.reset();
  MakeOrrin();
  ConnectTo(*r.receiver);
  EXPECT_EQ(listener_->Count("connected"), 2u);
  EXPECT_EQ(first_listener->Total(), first_events);
}

INSTANTIATE_TEST_SUITE_P(Order, SecondFacadeTest,
                         ::testing::Values(SecondFacadeCase{"AfterTheFirstWasReleased", false},
                                           SecondFacadeCase{"MadeBeforeTheFirstWasReleased", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrrinTest, SilentReceiverReportsTheLostHeartBeatThenTheDisconnect) {
  ReceiverConfig config;
  config.udp_relay = true;
  Receiver& r = StartReceiver(config);
  MakeOrrin();
  orrin_->SetHeartBeatTimeout(2);
  ConnectTo(*r.receiver);
  r.receiver->SetUdpSilent(0, true);
  ASSERT_TRUE(listener_->WaitFor("disconnected", 1, 30s));
  const auto lost = listener_->Events("lost");
  ASSERT_FALSE(lost.empty());
  for (size_t i = 1; i < lost.size(); ++i) EXPECT_GT(lost[i].value, lost[i - 1].value);
  EXPECT_GE(LogCount("heart lost duration change "), lost.size());
}

}  // namespace
