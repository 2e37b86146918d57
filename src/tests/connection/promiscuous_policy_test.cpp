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

#include <nlohmann/json.hpp>

#include "../event_report_test_support.h"
#include "cloud_peer/test_cloud.h"
#include "connection/policy/connect_policy_factory.h"
#include "connection/policy/promiscuous_policy/promiscuous_policy.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "event_report/event_report_config.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"
#include "receiver/test_receiver.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"

namespace {

using connection::DeviceInfo;
using connection::PromiscuousPolicy;
using namespace std::chrono_literals;

constexpr int kSafeCode = 4321;

// The process's analytics and link codes go to one test cloud (main sets it up).
cloud_peer::TestCloud* g_cloud = nullptr;

constexpr char kTokenPath[] = "/api/pauth/token";
constexpr char kInfoPath[] = "/center/v2/api/client/linkCode/info";
constexpr char kToken[] = R"({"access_token":"tok","token_type":"bearer","expires_in":0})";

// The cloud's answer for a link code standing for the given connect code.
std::string LinkInfo(const std::string& private_code) {
  return nlohmann::json{{"code", 200},
                        {"message", "ok"},
                        {"data",
                         {{"linkCode", "LNK4827"},
                          {"meetingCode", "MC-1"},
                          {"pubWispCode", "PUB-2"},
                          {"priWispCode", private_code},
                          {"properties", nlohmann::json::object()}}}}
      .dump();
}

// ("policy_status", "match_way") of every "promis_policy" event uploaded so far.
using PolicyEvent = std::pair<std::string, std::string>;
std::vector<PolicyEvent> PolicyEvents() {
  std::vector<PolicyEvent> out;
  for (const auto& e : reporttest::Uploaded(*g_cloud)) {
    if (e.value("$code", "") == "promis_policy") out.emplace_back(e.value("policy_status", ""), e.value("match_way", ""));
  }
  return out;
}

// The events after the first `before`, once `count` of them have arrived.
std::vector<PolicyEvent> PolicyEventsAfter(size_t before, size_t count) {
  testsupport::WaitFor([&] { return PolicyEvents().size() >= before + count; }, 30s);
  const auto all = PolicyEvents();
  return std::vector<PolicyEvent>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
}

platform::wifi::SimulatedWifi& Sim() { return platform::wifi::SimulatedWifiEnvironment(); }

// The receiver's hotspot as the simulated Wi-Fi offers it.
constexpr char kHotspot[] = "Panel-7";
constexpr char kHotspotBssid[] = "a0:b1:c2:e4:f5:a6";
constexpr char kPass[] = "pass-7";

platform::wifi::SimulatedAp HotspotAp(bool remembered = true) {
  platform::wifi::SimulatedAp ap;
  ap.ssid = kHotspot;
  ap.bssid = kHotspotBssid;
  ap.channel = {36, 2, 1};
  ap.pass_phrase = kPass;
  ap.remembered = remembered;
  return ap;
}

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
    Sim().Reset();
  }
  void TearDown() override {
    if (sdk_) sdk_->Disconnect();
    sdk_.reset();
    Sim().SetScanHook(nullptr);
    Sim().Reset();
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

  // One SDK object per process: a released one ends every later connect's
  // report. Rows of a table disconnect it in between.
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
    if (c.count == 1) { EXPECT_EQ(found.pin_code, c.found) << c.what; }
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

// A picked receiver whose LAN address is closed (or missing) is reached
// through its hotspot over the simulated Wi-Fi, or directly when the Mac is
// on that hotspot already.
TEST_F(PolicyTest, PickedReceiverBehindItsHotspot) {
  testpeer::TestReceiver receiver(SafeModeReceiver());
  ASSERT_TRUE(receiver.Start());
  // The Wi-Fi director's own waits pass at once.
  platform::wifi::ScopedClock clock(std::make_shared<platform::wifi::VirtualClock>());
  const long long wrong_pass = platform::wifi::SimulatedWifi::WrongPassPhraseError().code;
  const struct {
    const char* what;
    bool lan;           // a closed LAN address besides the hotspot address
    std::string ssid;   // the record's hotspot
    std::string bssid;
    std::string pass;
    std::string on;     // BSSID of the network the Mac is on; empty: none
    Calls calls;
    size_t joins;
    int success_way;
    bool ignore_error;
    std::string status;
  } rows[] = {
      {"join", true, kHotspot, kHotspotBssid, kPass, "",
       {"start", "beacon", "msg 2 4", "step 2", "step 1", "step 3", "connect 0"}, 1, event::kSuccessSw, false,
       "promis_beacon_ok"},
      {"on it by name", true, kHotspot, "", kPass, kHotspotBssid,
       {"start", "beacon", "step 1", "step 3", "connect 0"}, 0, event::kSuccessDirect, false, "promis_beacon_ok"},
      {"on it by the BSSID's tail", true, "Other", "11:22:33:E4:F5:A6", kPass, kHotspotBssid,
       {"start", "beacon", "step 1", "step 3", "connect 0"}, 0, event::kSuccessDirect, false, "promis_beacon_ok"},
      {"join fails", true, kHotspot, kHotspotBssid, "wrong", "",
       {"start", "beacon", "msg 2 4", "step 2", "connect " + std::to_string(wrong_pass)}, 1, -1, true,
       "promis_beacon_switch_failed"},
      // Without a direct try the hotspot is still joined.
      {"hotspot address only", false, kHotspot, kHotspotBssid, kPass, "",
       {"start", "beacon", "msg 2 4", "step 2", "step 1", "step 3", "connect 0"}, 1, event::kSuccessSw, false,
       "promis_beacon_ok"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Sim().Reset();
    Sim().AddAp(HotspotAp());
    if (!row.on.empty()) Sim().SetAssociated(row.on);
    recorder_ = std::make_shared<Recorder>();

    DeviceInfo device = Device("", row.lan ? "127.0.0.1" : "", row.lan ? testsupport::ClosedPort() : 0,
                               receiver.Ip(), receiver.Port());
    device.dev_name = "Panel";
    device.wifi_info = {row.ssid, row.pass, row.bssid, "", 36, 2};
    const size_t events = PolicyEvents().size();
    auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(device, sdk_);
    Run(policy);
    EXPECT_EQ(recorder_->Calls(), row.calls);
    const auto joins = Sim().Associates();
    // A refused pass phrase is tried again by the Wi-Fi director.
    if (row.ignore_error) {
      EXPECT_GE(joins.size(), 1u);
    } else {
      EXPECT_EQ(joins.size(), row.joins);
    }
    for (const auto& join : joins) {
      EXPECT_EQ(join.ssid, kHotspot);
      EXPECT_EQ(join.password.value_or(""), row.pass);
    }
    const auto data = DataCenter::Instance()->GetConnectionData(policy->id());
    if (row.success_way >= 0) { EXPECT_EQ(data->GetConnectStatus().success_way, row.success_way); }
    EXPECT_EQ(data->IsIgnoreError(), row.ignore_error);
    EXPECT_EQ(PolicyEventsAfter(events, 1), (std::vector<PolicyEvent>{{row.status, "item_click"}}));
    sdk_->Disconnect();
  }
}

// A typed code whose own address is closed: a near receiver announcing that
// address as its hotspot is joined, and listens there once joined.
TEST_F(PolicyTest, ClosedCodeAddressLeadsToTheNearReceiversHotspot) {
  platform::wifi::ScopedClock clock(std::make_shared<platform::wifi::VirtualClock>());
  // Found by its BSSID: the scan for it starts the receiver on the hotspot address.
  Sim().AddAp(HotspotAp(false));
  testpeer::ReceiverConfig config = SafeModeReceiver();
  config.port_range = {7385, 7385};
  testpeer::TestReceiver receiver(config);
  std::atomic<bool> started{false};
  Sim().SetScanHook([&] {
    if (!started.exchange(true)) { EXPECT_TRUE(receiver.Start()); }
  });
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
  DeviceInfo near = Device("QQQQQQ", "", 0, "127.0.0.1", 7385);
  near.wifi_info = {"", kPass, "e4:f5:a6", "", 0, 0};
  const size_t events = PolicyEvents().size();
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(code, {}, {near}, sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(),
            (Calls{"start", "step 1", "step 3", "beacon", "msg 2 4", "step 2", "step 1", "step 3", "connect 0"}));
  EXPECT_EQ(Sim().Associates().size(), 1u);
  EXPECT_EQ(PolicyEventsAfter(events, 1), (std::vector<PolicyEvent>{{"promis_beacon_ok", "exception_code_match"}}));
}

// A code whose receiver refuses with a fatal error ends there: the near
// receiver at the same address is not tried.
TEST_F(PolicyTest, FatalAnswerToACodeEndsWithoutBeaconMatch) {
  testpeer::ReceiverConfig config = SafeModeReceiver(true);
  testpeer::StepFault fault;
  fault.kind = testpeer::StepFault::Kind::kError;
  fault.code = -24;
  config.faults[testpeer::ReceiverStep::kHandShake] = fault;
  testpeer::TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  ASSERT_EQ(receiver.Port(), 7382);
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
  const size_t events = PolicyEvents().size();
  auto policy = connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(
      code, {}, {Device("QQQQQQ", "127.0.0.1", 7382)}, sdk_);
  Run(policy);
  EXPECT_EQ(recorder_->Calls(), (Calls{"start", "step 1", "step 3", "connect -24"}));
  EXPECT_EQ(PolicyEventsAfter(events, 1), (std::vector<PolicyEvent>{{"promis_match_net_err", "not_match"}}));
}

// Link codes resolved by the test cloud.
TEST_F(PolicyTest, LinkCodeWays) {
  testpeer::TestReceiver receiver(SafeModeReceiver(true));
  ASSERT_TRUE(receiver.Start());
  ASSERT_EQ(receiver.Port(), 7382);
  testpeer::TestReceiver near_receiver(SafeModeReceiver());
  ASSERT_TRUE(near_receiver.Start());
  const std::string to_receiver = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
  // 7385: a code port nobody listens on.
  const std::string to_closed = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
  const struct {
    const char* what;
    std::string info;
    std::vector<DeviceInfo> near;
    Calls calls;
    PolicyEvent event;
  } rows[] = {
      {"resolves to the receiver", LinkInfo(to_receiver), {},
       {"start", "step 6", "step 3", "connect 0"}, {"promis_linkcode_ok", "not_match"}},
      {"unknown", R"({"code":400,"message":"linkCode 不存在","data":null})", {},
       {"start", "step 6", "connect -108"}, {"promis_policy_last_error", "not_match"}},
      {"resolves to an unreadable code", LinkInfo("PRIV-77"), {},
       {"start", "step 6", "connect -113"}, {"promis_linkcode_empty", "not_match"}},
      // Near receivers are matched with the resolved code.
      {"resolved code's address closed, a near receiver with that code",
       LinkInfo(to_closed), {Device(to_closed, near_receiver.Ip(), near_receiver.Port())},
       {"start", "step 6", "step 3", "beacon", "step 3", "connect 0"}, {"promis_beacon_ok", "exception_code_match"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    g_cloud->SetReply("GET", kInfoPath, 200, row.info);
    recorder_ = std::make_shared<Recorder>();
    const size_t events = PolicyEvents().size();
    const size_t lookups = g_cloud->Count("GET", kInfoPath);
    auto policy =
        connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy("LNK4827", {}, row.near, sdk_);
    Run(policy);
    EXPECT_EQ(recorder_->Calls(), row.calls);
    EXPECT_EQ(g_cloud->Count("GET", kInfoPath), lookups + 1);
    EXPECT_EQ(PolicyEventsAfter(events, 1), (std::vector<PolicyEvent>{row.event}));
    sdk_->Disconnect();
  }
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

// Analytics write under a private home and go to the test cloud; their
// facade is made on the main thread before any policy reports from a worker.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::TempDir home("policy-test");
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    ::setenv(name, home.path().c_str(), 1);
  }
  // The analytics queue file lives in the temporary folder: one per process.
  const std::string tmp = home.path() + "/tmp";
  ::mkdir(tmp.c_str(), 0700);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  QApplication app(argc, argv);
  connection::RegisterDeviceMetaTypes();
  cloud_peer::TestCloud cloud;
  g_cloud = &cloud;
  event::GetEventReportConfig().strategy_origin = cloud.BaseUrl();
  kvs::utils::CloudSettings settings = kvs::utils::GetCloudSettings();
  settings.token_base_url = cloud.BaseUrl();
  settings.link_code_base_url = cloud.BaseUrl();
  settings.ca_file.clear();
  kvs::utils::SetCloudSettings(settings);
  cloud.SetReply("POST", kTokenPath, 200, kToken);
  cloud.SetMode("POST", kTokenPath, cloud_peer::TestCloud::Mode::kReply);
  cloud.SetMode("GET", kInfoPath, cloud_peer::TestCloud::Mode::kReply);
  EventReport::Instance()->Start();
  return RUN_ALL_TESTS();
}
