// Connects by connect code and by link code (the test cloud), cancel,
// destruction while work runs, App Nap and the driver check. Receivers here
// listen on 7382, the port of version-2 codes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud_peer/test_cloud.h"
#include "orrin/controller/controller.h"
#include "orrin/orrin.h"
#include "orrin/orrin_test_hooks.h"
#include "orrin/utils/app_nap/app_nap.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "orrin_test_support.h"
#include "platform/activity/process_activity.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"

namespace {

using cloud_peer::TestCloud;
using nlohmann::json;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using testpeer::ReceiverConfig;
using testpeer::TestReceiver;
using namespace std::chrono_literals;

constexpr uint16_t kCodePort = 7382;
constexpr char kCodeTokenPath[] = "/api/pauth/token";
constexpr char kCodeInfoPath[] = "/center/v2/api/client/linkCode/info";
constexpr char kLinkCode[] = "LNK4827";

std::string CodeFor(const std::string& ip, uint16_t port) { return wispcode::Pin8Handler().GeneratePin(ip, port); }

std::string CodeInfoBody(const std::string& private_code) {
  return json{{"code", 200},
              {"message", "ok"},
              {"data",
               {{"linkCode", "AB12"},
                {"meetingCode", "MC-1"},
                {"pubWispCode", "PUB-2"},
                {"priWispCode", private_code},
                {"properties", json::object()}}}}
      .dump();
}

// Releases a connect task held right before its reachability check. The
// state is shared with the hook, which may still run when the gate is gone.
class CheckGate {
 public:
  CheckGate() : state_(std::make_shared<State>()) {
    kvs::testing::SetBeforeCheckHook([state = state_] {
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->arrived = true;
      }
      state->changed.notify_all();
      std::unique_lock<std::mutex> lock(state->mutex);
      state->changed.wait(lock, [&] { return state->open; });
    });
  }
  ~CheckGate() {
    Open();
    kvs::testing::SetBeforeCheckHook(nullptr);
  }
  bool WaitArrived() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, 20s, [&] { return state_->arrived; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->open = true;
    }
    state_->changed.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool open = false;
  };
  std::shared_ptr<State> state_;
};

class OrrinCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    cloud_.SetReply("POST", kCodeTokenPath, 200, R"({"access_token":"tok","token_type":"bearer","expires_in":7200})");
    auto settings = kvs::utils::GetCloudSettings();
    saved_ = settings;
    settings.token_base_url = cloud_.BaseUrl();
    settings.link_code_base_url = cloud_.BaseUrl();
    settings.ca_file.clear();
    kvs::utils::SetCloudSettings(settings);
    kvs::utils::CodeParser::Timing timing;
    timing.token_retry_window = 200ms;
    kvs::testing::SetLinkCodeTiming(&timing);
  }
  void TearDown() override {
    orrin_.reset();
    receiver_.reset();
    kvs::testing::SetLinkCodeTiming(nullptr);
    kvs::utils::SetCloudSettings(saved_);
    // Neither the master key nor a typed code reaches the log.
    typed_.push_back(vexa::v1::Config::GetMasterAuthKey());
    typed_.push_back(kLinkCode);
    for (const auto& code : typed_) {
      const auto lines = testsupport::GrepOwnLog(code);
      EXPECT_TRUE(lines.empty()) << code << ": " << lines.front();
    }
  }

  void StartReceiver(ReceiverConfig config = {}) {
    config.port_range = {kCodePort, kCodePort};
    receiver_ = std::make_unique<TestReceiver>(std::move(config));
    ASSERT_TRUE(receiver_->Start());
    ASSERT_EQ(receiver_->Port(), kCodePort);
  }

  void MakeOrrin() {
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    orrin_->SetListener(listener_);
    orrin_->EnableDriverAutoInstall(false);
  }

  std::string Typed(const std::string& code) {
    typed_.push_back(code);
    return code;
  }

  TestCloud cloud_;
  kvs::utils::CloudSettings saved_;
  std::vector<std::string> typed_;
  std::shared_ptr<RecordingConnectListener> listener_ = std::make_shared<RecordingConnectListener>();
  std::unique_ptr<TestReceiver> receiver_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(OrrinCodeTest, ConnectCodeChecksTheNetworkThenConnects) {
  ReceiverConfig config;
  config.policy = "none";
  config.reply_patch = json{{"authPolicy", {{"dynamic_pin_code", nullptr}}}};
  StartReceiver(config);
  MakeOrrin();
  const std::string code = Typed(CodeFor("127.0.0.1", kCodePort));
  ASSERT_EQ(code.size(), 8u);
  ASSERT_TRUE(orrin_->Connect(code));
  ASSERT_TRUE(listener_->WaitFor("connected"));
  const auto names = listener_->Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "check");
  EXPECT_EQ(listener_->Events("check")[0].value, 0);
  EXPECT_EQ(listener_->Events("connected")[0].value, 0);
}

TEST_F(OrrinCodeTest, TheTypedCodeIsThePinKey) {
  const std::string code = Typed(CodeFor("127.0.0.1", kCodePort));
  ReceiverConfig config;
  config.policy = "none";
  config.reply_patch = json{{"authPolicy", {{"dynamic_pin_code", nullptr}}}};
  StartReceiver(config);
  const size_t keys = LogCount("set linkcode ***");
  MakeOrrin();
  ASSERT_TRUE(orrin_->Connect(code));
  ASSERT_TRUE(listener_->WaitFor("connected"));
  EXPECT_EQ(listener_->Events("connected")[0].value, 0);
  EXPECT_EQ(LogCount("set linkcode ***"), keys + 1);
}

TEST_F(OrrinCodeTest, ASecondCodeConnectWhileOneRunsIsRefused) {
  MakeOrrin();
  CheckGate gate;
  ASSERT_TRUE(orrin_->Connect(Typed(CodeFor("127.0.0.1", kCodePort))));
  ASSERT_TRUE(gate.WaitArrived());
  const size_t busy = LogCount("connect future is busy");
  EXPECT_FALSE(orrin_->Connect(Typed(CodeFor("127.0.0.1", kCodePort))));
  EXPECT_EQ(LogCount("connect future is busy"), busy + 1);
  orrin_->Cancel();
  gate.Open();
}

TEST_F(OrrinCodeTest, AClosedPortIsReportedAndStillTried) {
  MakeOrrin();
  const size_t timeout = LogCount("check ip 127.0.0.1 port 7382 timeout");
  ASSERT_TRUE(orrin_->Connect(Typed(CodeFor("127.0.0.1", kCodePort))));
  ASSERT_TRUE(listener_->WaitFor("connected", 1, 30s));
  EXPECT_EQ(LogCount("check ip 127.0.0.1 port 7382 timeout"), timeout + 1);
  ASSERT_EQ(listener_->Count("check"), 1u);
  EXPECT_NE(listener_->Events("check")[0].value, 0);
  EXPECT_EQ(listener_->Events("connected")[0].value, 111);
}

struct CancelCase {
  const char* name;
  enum class Where { kTaskACheck, kTaskAHeld, kTaskBCheck, kIdle } where;
};

// The case's name in GoogleTest's listing.

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class OrrinCancelTest : public OrrinCodeTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(OrrinCancelTest, StopsTheAttempt) {
  using Where = CancelCase::Where;
  const auto where = GetParam().where;
  MakeOrrin();
  if (where == Where::kIdle) {
    EXPECT_TRUE(orrin_->Cancel());
    return;
  }
  // A listening receiver makes the held check succeed at once; none makes
  // the check retry until it is stopped.
  if (where == Where::kTaskAHeld) StartReceiver();
  const std::string code = Typed(CodeFor("127.0.0.1", kCodePort));
  if (where == Where::kTaskBCheck) cloud_.SetReply("GET", kCodeInfoPath, 200, CodeInfoBody(code));
  const size_t cancelled = LogCount("connect is cancel while check network is arrive");
  const size_t connects = LogCount("connect vexa 127.0.0.1 7382");
  {
    CheckGate gate;
    ASSERT_TRUE(orrin_->Connect(where == Where::kTaskBCheck ? std::string(kLinkCode) : code));
    ASSERT_TRUE(gate.WaitArrived());
    if (where == Where::kTaskAHeld) {
      EXPECT_TRUE(orrin_->Cancel());
      gate.Open();
    } else {
      gate.Open();
      std::this_thread::sleep_for(150ms);  // into the retrying check
      EXPECT_TRUE(orrin_->Cancel());
    }
  }
  ASSERT_TRUE(testsupport::WaitFor(
      [&] { return LogCount("connect is cancel while check network is arrive") > cancelled; }, 20s));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(listener_->Count("connected"), 0u);
  EXPECT_EQ(listener_->Count("check"), where == Where::kTaskBCheck ? 1u : 0u);
  EXPECT_EQ(LogCount("connect vexa 127.0.0.1 7382"), connects);
}

INSTANTIATE_TEST_SUITE_P(Table, OrrinCancelTest,
                         ::testing::Values(CancelCase{"InTaskACheck", CancelCase::Where::kTaskACheck},
                                           CancelCase{"HeldBeforeTaskACheck", CancelCase::Where::kTaskAHeld},
                                           CancelCase{"InTaskBCheck", CancelCase::Where::kTaskBCheck},
                                           CancelCase{"Idle", CancelCase::Where::kIdle}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
  const char* name;
  int token_status;
  int info_status;
  std::string info_body;
  bool stall;
  int expected;
  const char* line;
};

// The case's name in GoogleTest's listing.

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class OrrinLinkCodeTest : public OrrinCodeTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(OrrinLinkCodeTest, ReportsTheLookupsOutcome) {
  const auto& c = GetParam();
  if (c.token_status != 200) cloud_.SetReply("POST", kCodeTokenPath, c.token_status, R"({"error":"invalid_client"})");
  cloud_.SetReply("GET", kCodeInfoPath, c.info_status, c.info_body);
  if (c.stall) cloud_.SetMode("GET", kCodeInfoPath, TestCloud::Mode::kStall);
  MakeOrrin();
  const size_t line = LogCount(c.line);
  const size_t link = LogCount("faisl to parse vexa PIN code , start parse linkcode ***");
  ASSERT_TRUE(orrin_->Connect(std::string(kLinkCode)));
  EXPECT_TRUE(testsupport::WaitFor(
      [&] { return LogCount("faisl to parse vexa PIN code , start parse linkcode ***") > link; }));
  if (c.stall) {
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("GET", kCodeInfoPath) == 1; }));
    orrin_->Cancel();
  }
  ASSERT_TRUE(listener_->WaitFor("connected", 1, 30s));
  EXPECT_EQ(listener_->Events("connected")[0].value, c.expected);
  EXPECT_EQ(listener_->Count("check"), 0u);
  EXPECT_EQ(LogCount(c.line), line + 1) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrrinLinkCodeTest,
    ::testing::Values(
        LinkCase{"StalledAndCancelled", 200, 200, CodeInfoBody("x"), true, -107, "parse lincode canceled ***"},
        LinkCase{"NotExist", 200, 200, R"({"code":400,"message":"linkCode 不存在","data":null})", false,
                 -108, " linkcode input is not exist ***"},
        LinkCase{"InfoServerError", 200, 500, CodeInfoBody("x"), false, -109, " linkcode network is bad ***"},
        LinkCase{"TokenRefused", 401, 200, CodeInfoBody("x"), false, -100, "parse lincode error ***"},
        LinkCase{"NoPrivateCode", 200, 200, CodeInfoBody(""), false, -100, "parse lincode error ***"},
        LinkCase{"UnreadablePrivateCode", 200, 200, CodeInfoBody("!!"), false, -100, "parse lincode error ***"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrrinCodeTest, LinkCodeConnectsWithTheLinkCodeAsKey) {
  ReceiverConfig config;
  config.policy = "none";
  config.reply_patch = json{{"authPolicy", {{"dynamic_pin_code", nullptr}}}};
  StartReceiver(config);
  cloud_.SetReply("GET", kCodeInfoPath, 200, CodeInfoBody(CodeFor("127.0.0.1", kCodePort)));
  MakeOrrin();
  ASSERT_TRUE(orrin_->Connect(std::string(kLinkCode)));
  ASSERT_TRUE(listener_->WaitFor("connected", 1, 30s));
  const auto names = listener_->Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "check");
  EXPECT_EQ(listener_->Events("connected")[0].value, 0);
}

TEST_F(OrrinCodeTest, DestructionStopsACheckInProgressAndReportsNothing) {
  MakeOrrin();
  {
    CheckGate gate;
    ASSERT_TRUE(orrin_->Connect(Typed(CodeFor("127.0.0.1", kCodePort))));
    ASSERT_TRUE(gate.WaitArrived());
    gate.Open();
  }
  std::this_thread::sleep_for(150ms);
  const auto start = std::chrono::steady_clock::now();
  orrin_.reset();
  // The whole check would take five seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(listener_->Total(), 0u);
}

TEST_F(OrrinCodeTest, DestructionCancelsAStalledLookup) {
  cloud_.SetReply("GET", kCodeInfoPath, 200, CodeInfoBody("x"));
  cloud_.SetMode("GET", kCodeInfoPath, TestCloud::Mode::kStall);
  MakeOrrin();
  ASSERT_TRUE(orrin_->Connect(std::string(kLinkCode)));
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("GET", kCodeInfoPath) == 1; }));
  const auto start = std::chrono::steady_clock::now();
  orrin_.reset();
  // The lookup's own limit is twenty seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(listener_->Count("connected"), 0u);
}

TEST_F(OrrinCodeTest, DestructionWaitsForOtherOwnersOfTheTransport) {
  const auto saved = kvs::Controller::GetReleaseTiming();
  MakeOrrin();
  auto held = kvs::testing::GetVexa(*orrin_).lock();
  ASSERT_TRUE(held);
  const size_t counts = LogCount("vexa use count 2");
  std::thread holder([&held] {
    std::this_thread::sleep_for(300ms);
    held.reset();
  });
  orrin_.reset();
  holder.join();
  EXPECT_GE(LogCount("vexa use count 2"), counts + 2);

  // Past the bound: an error line, and the facade is let go.
  kvs::Controller::SetReleaseTiming({50ms, 200ms});
  MakeOrrin();
  held = kvs::testing::GetVexa(*orrin_).lock();
  const size_t bound = LogCount("vexa still used by 1 owners after 200 ms");
  orrin_.reset();
  EXPECT_EQ(LogCount("vexa still used by 1 owners after 200 ms"), bound + 1);
  held.reset();
  kvs::Controller::SetReleaseTiming(saved);
}

TEST_F(OrrinCodeTest, AppNapBeginsOnceAfterEitherOutcome) {
  kvs::utils::AppNapRestore();  // a session of an earlier test may hold it
  auto activity = std::make_shared<platform::RecordingProcessActivity>();
  platform::ScopedProcessActivity scoped(activity);
  MakeOrrin();
  ASSERT_TRUE(orrin_->Connect("127.0.0.1", testsupport::ClosedPort()));
  ASSERT_TRUE(listener_->WaitFor("connected"));
  // The activity begins right after the report.
  EXPECT_TRUE(testsupport::WaitFor([&] { return activity->Active().size() == 1u; }));
  StartReceiver();
  ASSERT_TRUE(orrin_->Connect(receiver_->Ip(), receiver_->Port()));
  ASSERT_TRUE(listener_->WaitFor("connected", 2));
  EXPECT_EQ(listener_->Events("connected")[1].value, 0);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(activity->Calls().size(), 1u);
  orrin_->Disconnect();
  ASSERT_TRUE(listener_->WaitFor("disconnected"));
  EXPECT_TRUE(activity->Active().empty());
  orrin_.reset();
}

}  // namespace
