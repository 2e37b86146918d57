// The transport connector over the application's SDK object against the
// test receiver on 127.0.0.1. Chains run on a test thread while the main
// thread turns the event loop (the safe-mode code is given there).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "cloud_peer/test_cloud.h"
#include "connection/connector/vexa_connector/vexa_connector.h"
#include "connector_test_support.h"
#include "controller/sdk_obj.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"

namespace {

using connection::VexaConnector;
using contest::LogCount;
using contest::RecordingHook;
using testpeer::ReceiverConfig;
using testpeer::ReceiverStep;
using testpeer::StepFault;
using testpeer::TestReceiver;
using Calls = std::vector<std::pair<int, int>>;
using namespace std::chrono_literals;

constexpr int kSafeCode = 4321;

// Turns the event loop until the predicate holds or 30 s pass.
bool Pump(const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// One SyncConnect on its own thread.
class ChainRun {
 public:
  explicit ChainRun(std::shared_ptr<VexaConnector> connector)
      : connector_(std::move(connector)), thread_([this] {
          result_ = connector_->SyncConnect();
          returned_ = true;
        }) {}
  ~ChainRun() {
    if (thread_.joinable()) thread_.join();
  }
  bool Returned() const { return returned_; }
  // Pumps events until SyncConnect returned; -1000 when it did not.
  int Result() {
    if (!Pump([&] { return returned_.load(); })) return -1000;
    thread_.join();
    return result_;
  }

 private:
  std::shared_ptr<VexaConnector> connector_;
  std::atomic<bool> returned_{false};
  int result_ = -1;
  std::thread thread_;
};

ReceiverConfig SafeModeReceiver() {
  ReceiverConfig config;
  config.policy = "verification_code";
  config.verification_code = kSafeCode;
  config.safe_mode_code_key = true;
  return config;
}

class VexaConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    vexa::v1::Config::SetBindIp("127.0.0.1");
  }
  void TearDown() override {
    if (sdk_) sdk_->Disconnect();
    sdk_.reset();
  }

  // An SDK object whose safe-mode requests get the code on the main thread.
  void MakeSdk() {
    sdk_ = std::make_shared<SdkObj>("client-uuid", 0x1000000000);
    SdkObj* raw = sdk_.get();
    QObject::connect(raw, &SdkObj::RequestSafeCode, raw, [raw] { raw->CheckSafeModeCode(kSafeCode); });
  }

  bool RequestArrived(const TestReceiver& receiver) {
    return receiver.WaitFor([&] { return receiver.Connections() >= 1 && !receiver.Request(0).is_null(); });
  }

  std::shared_ptr<SdkObj> sdk_;
};

TEST_F(VexaConnectorTest, ByAddressWithSafeModeAndTheBindAddress) {
  const struct {
    const char* what;
    std::map<std::string, std::string> config;
    std::string bind_after;
    size_t dynamic_lines;
  } cases[] = {
      {"empty config", {}, "", 0},
      {"bind key", {{"vexa_bind_ip", "127.0.0.1"}}, "127.0.0.1", 1},
      {"empty bind value", {{"vexa_bind_ip", ""}}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestReceiver receiver(SafeModeReceiver());
    ASSERT_TRUE(receiver.Start());
    MakeSdk();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    auto connector = std::make_shared<VexaConnector>(sdk_, connection::IpInfo{receiver.Ip(), receiver.Port()});
    connector->config = c.config;
    RecordingHook hook;
    connector->SetStepHook(hook.Hook());
    const std::string start_line = "start vexa conector 127.0.0.1 " + std::to_string(receiver.Port());
    const size_t starts = LogCount(start_line);
    const size_t dynamic = LogCount("dynamic vexa bind ip = 127.0.0.1.");
    ChainRun run(connector);
    EXPECT_EQ(run.Result(), 0);
    EXPECT_EQ(hook.Calls(), (Calls{{0, 3}}));
    EXPECT_EQ(receiver.Request(0).value("safeModeNeeded", false), true) << receiver.Request(0).dump();
    EXPECT_EQ(vexa::v1::Config::GetBindIp(), c.bind_after);
    EXPECT_EQ(LogCount(start_line), starts + 1);
    EXPECT_EQ(LogCount("dynamic vexa bind ip = 127.0.0.1."), dynamic + c.dynamic_lines);
    sdk_->Disconnect();
    sdk_.reset();
  }
}

TEST_F(VexaConnectorTest, ByCodeTheCodeIsNeverLogged) {
  ReceiverConfig config = SafeModeReceiver();
  config.port_range = {7382, 7382};
  TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  ASSERT_EQ(receiver.Port(), 7382);
  MakeSdk();
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
  ASSERT_EQ(code.size(), 8u);
  auto connector = std::make_shared<VexaConnector>(sdk_, code);
  RecordingHook hook;
  connector->SetStepHook(hook.Hook());
  const size_t masked = LogCount("start vexa conector ***");
  ChainRun run(connector);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(hook.Calls(), (Calls{{0, 3}}));
  // The facade's reachability probe comes first: the session is the last connection.
  ASSERT_GE(receiver.Connections(), 1u);
  const auto request = receiver.Request(receiver.Connections() - 1);
  EXPECT_TRUE(request.is_object() && request.value("safeModeNeeded", false)) << request.dump();
  EXPECT_EQ(LogCount("start vexa conector ***"), masked + 1);
  EXPECT_EQ(LogCount("start vexa conector " + code), 0u);
}

TEST_F(VexaConnectorTest, RefusalReachesTheHookWhichDecides) {
  for (const bool agree : {true, false}) {
    SCOPED_TRACE(agree);
    ReceiverConfig config = SafeModeReceiver();
    StepFault fault;
    fault.kind = StepFault::Kind::kError;
    fault.code = -24;
    config.faults[ReceiverStep::kHandShake] = fault;
    TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    MakeSdk();
    auto connector = std::make_shared<VexaConnector>(sdk_, connection::IpInfo{receiver.Ip(), receiver.Port()});
    RecordingHook hook(agree);
    connector->SetStepHook(hook.Hook());
    ChainRun run(connector);
    EXPECT_EQ(run.Result(), agree ? 0 : 1);
    EXPECT_EQ(hook.Calls(), (Calls{{-24, 3}}));
    sdk_.reset();
  }
}

TEST_F(VexaConnectorTest, CancelDuringTheHandshakeEndsAtOnce) {
  ReceiverConfig config = SafeModeReceiver();
  config.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kHold;
  TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  MakeSdk();
  testsupport::CrossThreadSpy canceled(sdk_.get(), &SdkObj::Canceled);
  auto connector = std::make_shared<VexaConnector>(sdk_, connection::IpInfo{receiver.Ip(), receiver.Port()});
  RecordingHook hook;
  connector->SetStepHook(hook.Hook());
  ChainRun run(connector);
  ASSERT_TRUE(RequestArrived(receiver));
  EXPECT_FALSE(run.Returned());
  connector->Cancel();
  EXPECT_EQ(run.Result(), 1);
  EXPECT_TRUE(hook.Calls().empty());
  EXPECT_EQ(canceled.count(), 1);
  connector->Cancel();
  EXPECT_EQ(canceled.count(), 1) << "nothing waits any more";
}

TEST_F(VexaConnectorTest, AnOutcomeWithNobodyWaitingDoesNotEndTheNextConnect) {
  ReceiverConfig config = SafeModeReceiver();
  config.faults[ReceiverStep::kLaunch].kind = StepFault::Kind::kHold;
  TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  MakeSdk();
  auto connector = std::make_shared<VexaConnector>(sdk_, connection::IpInfo{receiver.Ip(), receiver.Port()});
  RecordingHook hook;
  connector->SetStepHook(hook.Hook());
  emit sdk_->Connected(-5);  // a stray outcome: nobody waits
  ChainRun run(connector);
  // 4: the launch request, which the receiver does not answer yet.
  ASSERT_TRUE(Pump([&] { return receiver.Count(0, 4) >= 1 || run.Returned(); }));
  EXPECT_FALSE(run.Returned()) << "returned before the launch reply";
  receiver.Release(ReceiverStep::kLaunch);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(hook.Calls(), (Calls{{0, 3}}));
}

TEST_F(VexaConnectorTest, WithoutTheSdkObject) {
  MakeSdk();
  std::weak_ptr<SdkObj> weak = sdk_;
  sdk_.reset();
  VexaConnector gone(weak, connection::IpInfo{"127.0.0.1", 7382});
  RecordingHook hook;
  gone.SetStepHook(hook.Hook());
  EXPECT_EQ(gone.SyncConnect(), 2);
  EXPECT_TRUE(hook.Calls().empty());
  gone.Cancel();  // nothing to cancel, nothing breaks
}

TEST_F(VexaConnectorTest, SdkObjectDestroyedWhileWaitingCancelStillEndsTheWait) {
  ReceiverConfig config = SafeModeReceiver();
  config.faults[ReceiverStep::kHandShake].kind = StepFault::Kind::kHold;
  TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  MakeSdk();
  auto connector = std::make_shared<VexaConnector>(sdk_, connection::IpInfo{receiver.Ip(), receiver.Port()});
  RecordingHook hook;
  connector->SetStepHook(hook.Hook());
  ChainRun run(connector);
  ASSERT_TRUE(RequestArrived(receiver));
  std::weak_ptr<SdkObj> weak = sdk_;
  // Once the connect has started, the waiting connector holds no reference.
  EXPECT_TRUE(testsupport::WaitFor([&] { return weak.use_count() == 1; }, 20s));
  sdk_.reset();
  EXPECT_TRUE(weak.expired());
  QCoreApplication::processEvents();
  EXPECT_FALSE(run.Returned());
  connector->Cancel();
  EXPECT_EQ(run.Result(), 1);
  EXPECT_TRUE(hook.Calls().empty());
}

TEST_F(VexaConnectorTest, BusyFacadeRefusesACodeConnectAtOnce) {
  cloud_peer::TestCloud cloud;
  cloud.SetReply("POST", "/api/pauth/token", 200, R"({"access_token":"tok","token_type":"bearer","expires_in":7200})");
  cloud.SetReply("GET", "/center/v2/api/client/linkCode/info", 200, "{}");
  cloud.SetMode("GET", "/center/v2/api/client/linkCode/info", cloud_peer::TestCloud::Mode::kStall);
  auto settings = kvs::utils::GetCloudSettings();
  settings.token_base_url = cloud.BaseUrl();
  settings.link_code_base_url = cloud.BaseUrl();
  settings.ca_file.clear();
  kvs::utils::SetCloudSettings(settings);
  MakeSdk();
  ASSERT_TRUE(sdk_->Connect(std::string("LNK4827")));
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("GET", "/center/v2/api/client/linkCode/info") >= 1; }, 20s));

  auto connector = std::make_shared<VexaConnector>(sdk_, wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382));
  RecordingHook hook;
  connector->SetStepHook(hook.Hook());
  EXPECT_EQ(connector->SyncConnect(), 0) << "returns without waiting";
  EXPECT_EQ(hook.Calls(), (Calls{{-11, 3}}));
  sdk_->Cancel();
  cloud.Stop();
}

TEST_F(VexaConnectorTest, DynamicKeys) {
  MakeSdk();
  VexaConnector connector(sdk_, std::string("123456"));
  EXPECT_EQ(connector.GetSupportDynamicKeys(), (std::vector<std::string>{"gateway_ip", "vexa_bind_ip"}));
  EXPECT_EQ(connector.step_type, connection::kStepConnect);
}

}  // namespace
