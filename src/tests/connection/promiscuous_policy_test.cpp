// The promiscuous connect policy against the test receiver on 127.0.0.1: a
// recording listener sees the sequence of each way; the beacon match table;
// the environment switch; the policy's connection model and listeners.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connection/policy/connect_policy_factory.h"
#include "connection/policy/promiscuous_policy/promiscuous_policy.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "receiver/test_receiver.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"

namespace {

using connection::DeviceInfo;
using connection::PromiscuousPolicy;
using namespace std::chrono_literals;

constexpr int kSafeCode = 4321;

size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

bool Pump(const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Writes every call as a short text; refuses steps once told to.
class Recorder : public connection::IPromiscuousPolicyListener {
 public:
  void OnConnect(int result, int) override { Add("connect " + std::to_string(result)); }
  void OnStart(int) override { Add("start"); }
  void OnStop(int) override { Add("stop"); }
  bool OnConnectingStep(int, connection::StepType step) override {
    Add("step " + std::to_string(static_cast<int>(step)));
    const bool answer = !refuse.load();
    if (on_step) on_step(step);
    return answer;
  }
  void OnUpdateConnectMsg(int, connection::StepType step, std::map<std::string, std::string> message) override {
    Add("msg " + std::to_string(static_cast<int>(step)) + " " + std::to_string(message.size()));
  }
  void OnStartBeaconConnect(int, const DeviceInfo&) override { Add("beacon"); }

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

  std::atomic<bool> refuse{false};
  std::function<void(connection::StepType)> on_step;

 private:
  void Add(std::string call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

using Calls = std::vector<std::string>;

DeviceInfo Device(const std::string& code, const std::string& lan_ip = "", uint16_t lan_port = 0,
                  const std::string& hot_ip = "", uint16_t hot_port = 0) {
  DeviceInfo d;
  d.pin_code = code;
  d.ip_infos[0].ip = hot_ip;
  d.ip_infos[0].port = hot_port;
  d.ip_infos[1].ip = lan_ip;
  d.ip_infos[1].port = lan_port;
  return d;
}

// The connector turns safe mode on: receivers ask for the code.
testpeer::ReceiverConfig SafeModeReceiver(bool code_port = false) {
  testpeer::ReceiverConfig config;
  config.policy = "verification_code";
  config.verification_code = kSafeCode;
  config.safe_mode_code_key = true;
  if (code_port) config.port_range = {7382, 7382};
  return config;
}

class PolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    vexa::v1::Config::SetBindIp("127.0.0.1");
    sdk_ = std::make_shared<SdkObj>("client-uuid", 0x1000000000);
    SdkObj* raw = sdk_.get();
    QObject::connect(raw, &SdkObj::RequestSafeCode, raw, [raw] { raw->CheckSafeModeCode(kSafeCode); });
    recorder_ = std::make_shared<Recorder>();
  }
  void TearDown() override {
    if (sdk_) sdk_->Disconnect();
    sdk_.reset();
  }

  // Starts the policy on a thread, pumps events until it returns.
  void Run(const std::shared_ptr<PromiscuousPolicy>& policy) {
    policy->SetPromiscuousListener(recorder_);
    policy->Init();
    std::atomic<bool> done{false};
    std::thread runner([&] {
      policy->Start();
      done = true;
    });
    const bool returned = Pump([&] { return done.load(); });
    runner.join();
    ASSERT_TRUE(returned);
  }

  std::shared_ptr<SdkObj> sdk_;
  std::shared_ptr<Recorder> recorder_;
};

TEST_F(PolicyTest, PickedReceiverAnsweringOnItsLanAddressConnectsDirectly) {
  testpeer::TestReceiver receiver(SafeModeReceiver());
  ASSERT_TRUE(receiver.Start());
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(
      Device("", receiver.Ip(), receiver.Port()), sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(), (Calls{"start", "beacon", "step 3", "connect 0"}));
  const auto status = DataCenter::Instance()->GetConnectionData(policy->id())->GetConnectStatus();
  EXPECT_EQ(status.result, 0);
  EXPECT_EQ(status.success_way, event::kSuccessDirect);
  EXPECT_EQ(status.connect_way, event::kBeacon);
}

TEST_F(PolicyTest, DeniedDirectTryEndsWithItsErrorAndNoSwitch) {
  testpeer::ReceiverConfig config = SafeModeReceiver();
  testpeer::StepFault fault;
  fault.kind = testpeer::StepFault::Kind::kError;
  fault.code = -24;
  config.faults[testpeer::ReceiverStep::kHandShake] = fault;
  testpeer::TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  DeviceInfo device = Device("", receiver.Ip(), receiver.Port());
  device.wifi_info.ssid = "receiver-hotspot";
  device.wifi_info.password = "pass phrase";
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(device, sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(), (Calls{"start", "beacon", "step 3", "connect -24"}));
}

TEST_F(PolicyTest, CodeOfAReceiverInTheLanListTakesTheMdnsWay) {
  testpeer::TestReceiver receiver(SafeModeReceiver(true));
  ASSERT_TRUE(receiver.Start());
  ASSERT_EQ(receiver.Port(), 7382);
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(
      code, {Device(code, receiver.Ip(), receiver.Port())}, {}, sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(), (Calls{"start", "step 4", "connect 0"}));
}

TEST_F(PolicyTest, CodeWithoutListsConnectsByItsAddress) {
  testpeer::TestReceiver receiver(SafeModeReceiver(true));
  ASSERT_TRUE(receiver.Start());
  ASSERT_EQ(receiver.Port(), 7382);
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(code, {}, {}, sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(), (Calls{"start", "step 1", "step 3", "connect 0"}));
}

TEST_F(PolicyTest, NothingUsableEndsAtOnceWithoutResult) {
  const size_t before = LogCount("all connector is null, stop connect!");
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(Device(""), sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(), (Calls{"start"}));
  EXPECT_EQ(LogCount("all connector is null, stop connect!"), before + 1);
}

TEST_F(PolicyTest, EnvironmentSwitchTakesOnlyTheExactValue) {
  struct Case {
    const char* value;
    PromiscuousPolicy::ConnectPolicy expected;
  };
  for (const Case& c : {Case{"only_p2p", PromiscuousPolicy::kOnlyP2p}, Case{"ONLY_P2P", PromiscuousPolicy::kDefault},
                        Case{"only_p2p ", PromiscuousPolicy::kDefault}, Case{"", PromiscuousPolicy::kDefault}}) {
    testsupport::EnvGuard env("KVS_CONNECT_POLICY", std::string(c.value));
    auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy("ABCDEF", {}, {}, sdk_);
    EXPECT_EQ(policy->GetConnectPolicy(), c.expected) << "'" << c.value << "'";
  }
}

TEST_F(PolicyTest, OnlyP2pBuildsNothingEvenForAReachableReceiver) {
  testpeer::TestReceiver receiver(SafeModeReceiver());
  ASSERT_TRUE(receiver.Start());
  testsupport::EnvGuard env("KVS_CONNECT_POLICY", std::string("only_p2p"));
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(
      Device("", receiver.Ip(), receiver.Port()), sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(), (Calls{"start"}));
  EXPECT_EQ(receiver.Connections(), 0);
}

TEST_F(PolicyTest, StopDuringTheMdnsCheckEndsWithoutResult) {
  // 7385: a code port no test listens on.
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(
      code, {Device(code, "127.0.0.1", 7385)}, {}, sdk_);
  policy->probe_interval_ms = 1000;  // keeps the check running until the stop
  std::thread stopper;
  // As the controller does on a cancel: later steps are refused, then Stop.
  recorder_->on_step = [&](connection::StepType step) {
    if (step != connection::kStepMdns) return;
    stopper = std::thread([this, policy] {
      recorder_->refuse = true;
      policy->Stop();
    });
  };
  Run(policy);
  stopper.join();
  const Calls calls = recorder_->Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "start");
  EXPECT_EQ(calls[1], "step 4");
  // OnStop comes from the stopping thread, the refused step from Start's.
  EXPECT_TRUE((calls[2] == "stop" && calls[3] == "step 1") || (calls[2] == "step 1" && calls[3] == "stop"));
}

TEST_F(PolicyTest, BeaconMatchTable) {
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7383);
  const DeviceInfo by_code = Device("abcdef", "10.0.0.9", 7382);
  const DeviceInfo by_lan = Device("ZZZZZZ", "127.0.0.1", 7383);
  const DeviceInfo by_hotspot = Device("YYYYYY", "", 0, "127.0.0.1", 7383);
  const DeviceInfo other = Device("XXXXXX", "10.0.0.7", 7382);
  struct Case {
    std::string what;
    std::string code;
    std::vector<DeviceInfo> near;
    bool by_address;
    int count;
    PromiscuousPolicy::BeaconMatchType type;
    std::string found;  // pin code of the found record
  };
  const Case cases[] = {
      {"code in another case", "ABCDEF", {other, by_code}, false, 1, PromiscuousPolicy::kMatchCode, "abcdef"},
      {"lan address", code, {other, by_lan}, true, 1, PromiscuousPolicy::kMatchCode, "ZZZZZZ"},
      {"lan address not looked at", code, {other, by_lan}, false, 0, PromiscuousPolicy::kMatchNone, ""},
      {"hotspot", code, {by_hotspot, other}, true, 1, PromiscuousPolicy::kMatchHotspotIp, "YYYYYY"},
      {"hotspot not looked at", code, {by_hotspot}, false, 0, PromiscuousPolicy::kMatchNone, ""},
      {"two hotspots", code, {by_hotspot, by_hotspot}, true, 0, PromiscuousPolicy::kMatchHotspotIpMulti, ""},
      {"two by code", "abcdef", {by_code, by_code}, false, 2, PromiscuousPolicy::kMatchCodeMulti, "abcdef"},
      {"lan wins over hotspot", code, {by_hotspot, by_lan}, true, 1, PromiscuousPolicy::kMatchCode, "ZZZZZZ"},
      {"empty list", "ABCDEF", {}, true, 0, PromiscuousPolicy::kMatchNone, ""},
  };
  for (const Case& c : cases) {
    auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(c.code, {}, c.near, sdk_);
    DeviceInfo found;
    int count = -1;
    PromiscuousPolicy::BeaconMatchType type = PromiscuousPolicy::kMatchCode;
    policy->MatchBeaconDevice(c.code, found, count, type, c.by_address);
    EXPECT_EQ(count, c.count) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    if (c.count == 1) EXPECT_EQ(found.pin_code, c.found) << c.what;
  }
  // An empty code: no match, the record reset, the kind untouched.
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy("", {}, {by_code}, sdk_);
  DeviceInfo found = by_code;
  int count = -1;
  PromiscuousPolicy::BeaconMatchType type = PromiscuousPolicy::kMatchCodeMulti;
  policy->MatchBeaconDevice("", found, count, type, true);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(found.pin_code.empty());
  EXPECT_EQ(type, PromiscuousPolicy::kMatchCodeMulti);
}

TEST_F(PolicyTest, LaterSetListenerTakesAllButTheBeaconCall) {
  testpeer::TestReceiver receiver(SafeModeReceiver());
  ASSERT_TRUE(receiver.Start());
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(
      Device("", receiver.Ip(), receiver.Port()), sdk_);
  auto base = std::make_shared<Recorder>();
  policy->SetPromiscuousListener(recorder_);
  policy->SetListener(base);
  std::atomic<bool> done{false};
  std::thread runner([&] {
    policy->Start();
    done = true;
  });
  ASSERT_TRUE(Pump([&] { return done.load(); }));
  runner.join();
  EXPECT_EQ(base->Calls(), (Calls{"start", "step 3", "connect 0"}));
  EXPECT_EQ(recorder_->Calls(), (Calls{"beacon"}));
}

TEST_F(PolicyTest, ConnectionModelLivesAsLongAsThePolicy) {
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy("ABCDEF", {}, {}, sdk_);
  const int id = policy->id();
  EXPECT_TRUE(DataCenter::Instance()->GetConnectionData(id));
  EXPECT_EQ(policy->kind(), 3);
  EXPECT_EQ(policy->priority(), 100u);
  const size_t ended = LogCount("policy end deconsturct");
  policy.reset();
  EXPECT_EQ(LogCount("policy end deconsturct"), ended + 1);
  EXPECT_FALSE(DataCenter::Instance()->GetConnectionData(id));
}

}  // namespace

// Analytics write under a private home; their facade is made on the main
// thread before any policy reports from a worker.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::TempDir home("policy-test");
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    ::setenv(name, home.path().c_str(), 1);
  }
  QApplication app(argc, argv);
  connection::RegisterDeviceMetaTypes();
  EventReport::Instance();
  return RUN_ALL_TESTS();
}
