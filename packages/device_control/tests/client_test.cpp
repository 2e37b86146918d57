// The device-control service in a transport facade against the test
// receiver's "device_control.server" playing the panel, on loopback.
#include <gtest/gtest.h>

#include <future>
#include <regex>

#include "device_control/client/controller_client.h"
#include "device_control/controller/camera/camera_controller.h"
#include "device_control/controller/mic/mic_controller.h"
#include "device_control/controller/misc/misc_controller.h"
#include "device_control/controller/speaker/speaker_controller.h"
#include "device_control/controller/udi/udi_controller.h"
#include "panel_fixture.h"
#include "receiver/device_control_panel.h"
#include "receiver/receiver_fixture.h"
#include "vexa/context/context_impl.h"
#include "vexa/network/channel/i_traversal.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/protocol/vexa.h"

namespace dc_test {
namespace {

using namespace std::chrono_literals;
using testpeer::DeviceControlPanel;
using testpeer::ReceiverConfig;
using testpeer::TestReceiver;
using vexa::ctrl::ControllerClient;
using vexa::ctrl::ErrorCode;

constexpr char kKindsInOrder[][8] = {"mic", "speaker", "camera", "misc", "udi"};

json Mic(const std::string& id) { return json{{"id", id}, {"name", "Mic"}, {"isDefault", true}, {"isMute", false}}; }
json Speaker(const std::string& id) {
  return json{{"id", id}, {"name", "Spk"}, {"isDefault", true}, {"isMute", false}, {"volume", 30}};
}

// The session's data channel with a record of the base pipes asked of it.
class RecordingUdc : public vexa::v1::IUnifiedDataChannel {
 public:
  struct Made {
    uint32_t pid;
    std::string name;
    vexa::v1::Requirement requirement;
    bool on_core;
  };
  explicit RecordingUdc(std::shared_ptr<vexa::v1::IUnifiedDataChannel> inner) : inner_(std::move(inner)) {}

  std::vector<Made> BasePipes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return made_;
  }

  uint32_t GeneratePid() override { return inner_->GeneratePid(); }
  BasePipePtr CreatePipeWithLine(std::unique_ptr<vexa::v1::ILine> line, asio::io_context& io) override {
    return inner_->CreatePipeWithLine(std::move(line), io);
  }
  DataPipePtr CreatePipeWithLine(std::unique_ptr<vexa::v1::ILine> line) override {
    return inner_->CreatePipeWithLine(std::move(line));
  }
  std::pair<BasePipePtr, uint16_t> CreatePipeWithTcpServer(asio::io_context& io) override {
    return inner_->CreatePipeWithTcpServer(io);
  }
  std::pair<DataPipePtr, uint16_t> CreatePipeWithTcpServer() override { return inner_->CreatePipeWithTcpServer(); }
  std::pair<BasePipePtr, uint16_t> CreatePipeWithTcpServer(asio::io_context& io, bool noDelay) override {
    return inner_->CreatePipeWithTcpServer(io, noDelay);
  }
  std::pair<DataPipePtr, uint16_t> CreatePipeWithTcpServer(bool noDelay) override {
    return inner_->CreatePipeWithTcpServer(noDelay);
  }
  BasePipePtr CreatePipeWithTcpClient(const std::string& ip, uint16_t port, asio::io_context& io) override {
    return inner_->CreatePipeWithTcpClient(ip, port, io);
  }
  DataPipePtr CreatePipeWithTcpClient(const std::string& ip, uint16_t port) override {
    return inner_->CreatePipeWithTcpClient(ip, port);
  }
  std::pair<BasePipePtr, uint16_t> CreatePipeWithUdpServer(std::unique_ptr<vexa::v1::ITraversal> traversal,
                                                           asio::io_context& io) override {
    return inner_->CreatePipeWithUdpServer(std::move(traversal), io);
  }
  std::pair<DataPipePtr, uint16_t> CreatePipeWithUdpServer(std::unique_ptr<vexa::v1::ITraversal> traversal) override {
    return inner_->CreatePipeWithUdpServer(std::move(traversal));
  }
  BasePipePtr CreatePipeWithUdpClient(std::unique_ptr<vexa::v1::ITraversal> traversal, const std::string& ip,
                                      uint16_t port, asio::io_context& io) override {
    return inner_->CreatePipeWithUdpClient(std::move(traversal), ip, port, io);
  }
  DataPipePtr CreatePipeWithUdpClient(std::unique_ptr<vexa::v1::ITraversal> traversal, const std::string& ip,
                                      uint16_t port) override {
    return inner_->CreatePipeWithUdpClient(std::move(traversal), ip, port);
  }
  BasePipePtr CreateBasePipe(uint32_t pid, const std::string& name, const vexa::v1::Requirement& requirement,
                             asio::io_context& io) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      made_.push_back({pid, name, requirement, &io == &vexa::v1::Executor::GetCoreContext()});
    }
    return inner_->CreateBasePipe(pid, name, requirement, io);
  }
  DataPipePtr CreateDataPipe(uint32_t pid, const std::string& name, const vexa::v1::Requirement& requirement) override {
    return inner_->CreateDataPipe(pid, name, requirement);
  }
  std::unique_ptr<vexa::v1::MessagePipe> CreateMessagePipe(uint32_t pid) override {
    return inner_->CreateMessagePipe(pid);
  }
  std::unique_ptr<vexa::v1::MessagePipe> CreateMessagePipe(uint32_t pid, asio::io_context& io) override {
    return inner_->CreateMessagePipe(pid, io);
  }
  std::unique_ptr<vexa::v1::ControlPipe> CreateControlPipe(uint32_t pid) override {
    return inner_->CreateControlPipe(pid);
  }
  std::unique_ptr<vexa::v1::ControlPipe> CreateControlPipe(
      uint32_t pid, std::unique_ptr<vexa::v1::ControlPipe::IConverter> converter) override {
    return inner_->CreateControlPipe(pid, std::move(converter));
  }

 private:
  std::shared_ptr<vexa::v1::IUnifiedDataChannel> inner_;
  mutable std::mutex mutex_;
  std::vector<Made> made_;
};

// The service as the facade sees it, handing the client a context whose
// data channel records.
class UdcSpy : public vexa::v1::IService {
 public:
  explicit UdcSpy(std::shared_ptr<ControllerClient> inner) : inner_(std::move(inner)) {}
  std::string GetId() const override { return inner_->GetId(); }
  std::string GetPartnerId() const override { return inner_->GetPartnerId(); }
  std::vector<std::string> GetFeatures() const override { return inner_->GetFeatures(); }
  json GetConfigInfo() const override { return inner_->GetConfigInfo(); }
  std::string GetVersionName() const override { return inner_->GetVersionName(); }
  std::string InitSession(const std::string& id, const vexa::v1::Context& context) override {
    auto impl = std::make_shared<vexa::ContextImpl>();
    impl->local_uuid = context.GetLocalUuid();
    impl->local_ip = context.GetLocalIp();
    impl->remote_ip = context.GetRemoteIp();
    impl->handshake_remote_ip = context.GetHandshakeRemoteIp();
    impl->connect_policy = context.GetConnectPolicy();
    impl->cipher = context.GetCipher();
    impl->features = context.GetFeatures();
    impl->local_config_info = context.GetLocalConfigInfo();
    impl->remote_config_info = context.GetRemoteConfigInfo();
    udc = std::make_shared<RecordingUdc>(context.GetUdc());
    impl->udc = udc;
    return inner_->InitSession(id, vexa::v1::Context(impl));
  }
  bool SetupSession(const std::string& id, const std::string& config) override {
    return inner_->SetupSession(id, config);
  }
  void Disconnect(const std::string& id) override { inner_->Disconnect(id); }
  void Shutdown() override { inner_->Shutdown(); }

  // Set on the facade's Core thread during InitSession.
  std::shared_ptr<RecordingUdc> udc;

 private:
  std::shared_ptr<ControllerClient> inner_;
};

class ClientTest : public testpeer::ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    log_mark_ = testsupport::ReadOwnLog().size();
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    client_ = std::make_shared<ControllerClient>(vexa_->GetExecutor());
    vexa_->AddService(client_);
  }
  void TearDown() override {
    vexa_.reset();
    client_.reset();
    second_.reset();
    ReceiverFixture::TearDown();
  }

  ReceiverConfig PanelConfig(std::shared_ptr<DeviceControlPanel> panel, const std::string& uuid = "receiver-uuid",
                             const std::string& ip = "127.0.0.1") {
    ReceiverConfig config;
    config.uuid = uuid;
    config.listen_ip = ip;
    config.ips = {ip};
    config.services.push_back(std::move(panel));
    return config;
  }
  void OfferAll() {
    for (const char* kind : kKindsInOrder) panel_->Offer(kind);
  }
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
    StartReceiver(PanelConfig(panel_));
    return Connect(*receiver_);
  }

  std::vector<std::string> Log(const std::string& text) {
    auto lines = testsupport::ReadOwnLog();
    std::vector<std::string> found;
    for (size_t i = log_mark_; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) found.push_back(lines[i]);
    }
    return found;
  }
  bool WaitLog(const std::string& text, size_t count = 1) {
    return testsupport::WaitFor([&] { return Log(text).size() >= count; }, 20s);
  }
  // Index of the first own log line after from that contains text; npos if none.
  size_t LineOf(const std::string& text, size_t from = 0) {
    auto lines = testsupport::ReadOwnLog();
    for (size_t i = std::max(from, log_mark_); i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return i;
    }
    return std::string::npos;
  }

  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<ControllerClient> client_;
  std::shared_ptr<DeviceControlPanel> panel_ = std::make_shared<DeviceControlPanel>();
  std::unique_ptr<TestReceiver> second_;
  size_t log_mark_ = 0;
};

TEST_F(ClientTest, HandshakeCarriesTheServiceEntry) {
  EXPECT_EQ(client_->GetId(), "device_control.client");
  EXPECT_EQ(client_->GetPartnerId(), "device_control.server");
  EXPECT_TRUE(client_->GetFeatures().empty());
  EXPECT_TRUE(client_->GetConfigInfo().is_null());
  EXPECT_EQ(client_->GetVersionName(), "R.1.2.2-db687e");

  const std::string session = StartAndConnect();
  ASSERT_EQ(session, "receiver-uuid");
  json entry;
  for (const auto& info : receiver_->Request(0).value("servicesInfo", json::array())) {
    if (info.value("id", "") == "device_control.client") entry = info;
  }
  ASSERT_TRUE(entry.is_object());
  EXPECT_EQ(entry["partnerId"], "device_control.server");
  EXPECT_EQ(entry["features"], json::array());
  EXPECT_TRUE(entry["configInfo"].is_null());
  EXPECT_EQ(entry["versionName"], "R.1.2.2-db687e");
  EXPECT_EQ(panel_->LaunchTexts(), std::vector<std::string>{"{}"});
  EXPECT_EQ(Log("init session, session id:receiver-uuid").size(), 1u);
}

TEST_F(ClientTest, AllFiveOfferedAskForTheirStateOnly) {
  OfferAll();
  panel_->SetMics({Mic("m1"), Mic("m2")});
  panel_->SetSpeakers({Speaker("s1")});
  panel_->SetCamera({{"id", "c1"}, {"name", "Cam"}, {"enable", 1}}, {1, 3}, 3,
                    {{{"index", 1}, {"name", "p1"}, {"isCurrent", true}}}, true);
  StartAndConnect();
  for (const char* kind : kKindsInOrder) {
    EXPECT_TRUE(WaitLog(fmt::format("setup {} queryer succeed", kind))) << kind;
  }
  ASSERT_TRUE(panel_->WaitReceived("camera", 9));
  auto controllers = client_->GetControllersForTesting();
  ASSERT_TRUE(controllers.mic && controllers.speaker && controllers.camera && controllers.misc && controllers.udi);
  ASSERT_TRUE(testsupport::WaitFor([&] {
    return controllers.mic->GetInfos().size() == 2 && controllers.speaker->GetInfos().size() == 1 &&
           !controllers.camera->GetPresets().empty() && controllers.camera->GetPreviewOpened();
  }));

  auto ids = [&](const std::string& kind) {
    std::vector<uint32_t> got;
    std::set<std::string> traces;
    for (const auto& m : panel_->Received(kind)) {
      got.push_back(m.id);
      traces.insert(m.content.value("traceId", ""));
      EXPECT_TRUE(m.content.contains("content")) << m.content;
    }
    EXPECT_EQ(traces.size(), got.size()) << kind;
    return got;
  };
  EXPECT_EQ(ids("mic"), std::vector<uint32_t>{1});
  EXPECT_EQ(ids("speaker"), std::vector<uint32_t>{1});
  EXPECT_EQ(ids("camera"), (std::vector<uint32_t>{1, 3, 4, 11, 9}));
  EXPECT_TRUE(panel_->Received("misc").empty());
  EXPECT_TRUE(panel_->Received("udi").empty());

  EXPECT_EQ(controllers.mic->GetInfos()[1].id, "m2");
  EXPECT_EQ(controllers.speaker->GetInfos()[0].volume, 30);
  EXPECT_EQ(controllers.camera->GetCameraInfo(), (vexa::ctrl::CameraInfo{"c1", "Cam", 1}));
  EXPECT_EQ(controllers.camera->GetSupportedPtzModes(),
            (std::vector<vexa::ctrl::PtzMode>{vexa::ctrl::PtzMode{1}, vexa::ctrl::PtzMode{3}}));
  EXPECT_EQ(controllers.camera->GetCurrentPtzMode(), vexa::ctrl::PtzMode{3});
  EXPECT_EQ(controllers.camera->GetPresets()[0].name, "p1");
}

TEST_F(ClientTest, SetupTexts) {
  struct Case {
    const char* name;
    std::string setup;
    bool accepted;
    std::vector<const char*> made;  // kinds with a controller
    std::vector<const char*> not_found;  // kinds with the "not found" line, in order
    const char* line;  // a further line expected, or nullptr
    std::map<std::string, std::set<std::string>> features;
  };
  const std::vector<Case> cases = {
      {"empty object", "{}", true, {}, {}, nullptr, {}},
      {"not JSON", "{", false, {}, {}, "Exception when SetupSession, ", {}},
      {"only mic", R"({"controllers":{"mic":{"messagePipeId":7001}}})", true, {"mic"},
       {"speaker", "camera", "misc", "udi"}, nullptr,
       {{"mic", {"micCheckVolume", "micInfo", "micSetDefault", "micSetMute"}}}},
      {"speaker without pid", R"({"controllers":{"mic":{"messagePipeId":7001},"speaker":{}}})", true, {"mic"},
       {"camera", "misc", "udi"}, nullptr, {}},
      // The controllers made before the bad pid are set up, but the session
      // layer ends a service whose setup failed with its half session.
      {"camera pid a string",
       R"({"controllers":{"mic":{"messagePipeId":7001},"speaker":{"messagePipeId":7002},"camera":{"messagePipeId":"7"}}})",
       true, {}, {}, "Exception when SetupSession, ", {}},
      {"camera lists",
       R"({"controllers":{"camera":{"messagePipeId":7003},"misc":{"messagePipeId":7004,"featureList":["b","a","a"]}}})",
       true, {"camera", "misc"}, {"mic", "speaker", "udi"}, nullptr,
       {{"camera", {"cameraEnable", "ptcMode"}}, {"misc", {"a", "b"}}}},
      {"camera list empty, misc default",
       R"({"controllers":{"camera":{"messagePipeId":7003,"featureList":[]},"misc":{"messagePipeId":7004}}})", true,
       {"camera", "misc"}, {"mic", "speaker", "udi"}, nullptr, {{"camera", {}}, {"misc", {"clickHome"}}}},
      {"camera list unreadable",
       R"({"controllers":{"mic":{"messagePipeId":7001},"camera":{"messagePipeId":7003,"featureList":"x"},"misc":{"messagePipeId":7004}}})",
       true, {"mic", "camera", "misc"}, {"speaker", "udi"}, "json exception when parse: `",
       {{"camera", {}}, {"misc", {"clickHome"}}, {"mic", {"micCheckVolume", "micInfo", "micSetDefault", "micSetMute"}}}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel_ = std::make_shared<DeviceControlPanel>();
    panel_->SetRawSetup(c.setup);
    StartReceiver(PanelConfig(panel_, fmt::format("receiver-{}", round++)));
    log_mark_ = testsupport::ReadOwnLog().size();
    const std::string session = Connect(*receiver_);
    ASSERT_FALSE(session.empty());
    const auto services = vexa_->GetAvailableServices(session);
    const bool listed =
        std::find(services.begin(), services.end(), "device_control.client") != services.end();
    if (c.accepted) { EXPECT_EQ(Log("Illegal message").size(), 0u); }
    if (c.line) { EXPECT_EQ(Log(c.line).size(), 1u) << c.line; }
    if (std::string(c.name) == "not JSON") {
      EXPECT_FALSE(listed);
      EXPECT_EQ(Log("setup session, session id:").size(), 0u);
    } else if (std::string(c.name) == "camera pid a string") {
      EXPECT_FALSE(listed);
      EXPECT_EQ(Log("setup mic queryer succeed").size(), 1u);
      EXPECT_EQ(Log("setup speaker queryer succeed").size(), 1u);
      EXPECT_EQ(Log("setup camera queryer succeed").size(), 0u);
      EXPECT_TRUE(WaitLog("destruct ~ClientSession"));
    } else {
      EXPECT_TRUE(listed);
    }
    auto controllers = client_->GetControllersForTesting();
    std::map<std::string, bool> made = {{"mic", controllers.mic != nullptr},
                                        {"speaker", controllers.speaker != nullptr},
                                        {"camera", controllers.camera != nullptr},
                                        {"misc", controllers.misc != nullptr},
                                        {"udi", controllers.udi != nullptr}};
    for (const char* kind : kKindsInOrder) {
      const bool expected = std::find_if(c.made.begin(), c.made.end(), [&](const char* k) {
                              return std::string(k) == kind;
                            }) != c.made.end();
      EXPECT_EQ(made[kind], expected) << kind;
    }
    const auto lines = Log("controller json config not found, may be unsupported");
    ASSERT_EQ(lines.size(), c.not_found.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NE(lines[i].find(std::string(c.not_found[i]) + " controller json config not found"), std::string::npos)
          << lines[i];
    }
    for (const auto& [kind, list] : c.features) {
      if (kind == "mic" && controllers.mic) { EXPECT_EQ(controllers.mic->GetFeatureList(), list); }
      if (kind == "camera" && controllers.camera) { EXPECT_EQ(controllers.camera->GetFeatureList(), list); }
      if (kind == "misc" && controllers.misc) { EXPECT_EQ(controllers.misc->GetFeatureList(), list); }
    }
    controllers = {};
    StopReceiver();
    ASSERT_TRUE(testsupport::WaitFor([&] { return vexa_->GetAllSessions().empty(); }, 20s));
  }
}

TEST_F(ClientTest, SetupCalledDirectlyWithATextThatIsNotJson) {
  vexa_->GetExecutor()->Exec("test", [&] {
    EXPECT_EQ(client_->InitSession("direct", vexa::v1::Context()), "{}");
    EXPECT_FALSE(client_->SetupSession("direct", "{"));
    EXPECT_FALSE(client_->SetupSession("other", "{}"));
    // Without a data channel no pipe opens and nothing is made.
    EXPECT_TRUE(client_->SetupSession("direct", R"({"controllers":{"mic":{"messagePipeId":5}}})"));
  });
  EXPECT_EQ(Log("Illegal message {: ").size(), 1u);
  EXPECT_EQ(Log("No session other found, context: {}").size(), 1u);
  EXPECT_FALSE(client_->GetControllersForTesting().mic);
  EXPECT_EQ(Log("setup mic queryer succeed").size(), 0u);
}

TEST_F(ClientTest, DataPipesOfTheSession) {
  // A facade whose service sees a recording data channel.
  vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
  client_ = std::make_shared<ControllerClient>(vexa_->GetExecutor());
  auto spy = std::make_shared<UdcSpy>(client_);
  vexa_->AddService(spy);
  panel_->Offer("mic");
  panel_->Offer("misc");
  const std::string text = R"({"errorCode":0})";
  std::vector<uint8_t> image(1 << 20);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
  std::vector<uint8_t> payload = {0, 0, 0, static_cast<uint8_t>(text.size())};
  payload.insert(payload.end(), text.begin(), text.end());
  payload.insert(payload.end(), image.begin(), image.end());
  panel_->SetScreenShot(payload);
  StartAndConnect();
  ASSERT_TRUE(WaitLog("setup misc queryer succeed"));
  auto controllers = client_->GetControllersForTesting();
  ASSERT_TRUE(controllers.mic && controllers.misc);

  Recorder<std::pair<ErrorCode, float>> levels;
  std::thread::id core;
  vexa_->GetExecutor()->Exec("test", [&] { core = std::this_thread::get_id(); });
  controllers.mic->StartCheckVolume("m1", [&](ErrorCode code, float level) { levels.Add({code, level}); });
  ASSERT_TRUE(panel_->WaitReceived("mic", 5));
  ASSERT_TRUE(panel_->SendLevel(R"({"errorCode":0,"volume":64})"));
  ASSERT_TRUE(levels.WaitCount(1));
  EXPECT_EQ(levels.Values()[0], (std::pair<ErrorCode, float>{0, 64.0f}));
  EXPECT_EQ(levels.Sites()[0].thread, core);

  Recorder<std::pair<ErrorCode, std::vector<uint8_t>>> images;
  controllers.misc->GetScreenShot([&](ErrorCode code, const std::vector<uint8_t>& bytes) { images.Add({code, bytes}); });
  ASSERT_TRUE(images.WaitCount(1));
  EXPECT_EQ(images.Values()[0].first, 0);
  EXPECT_TRUE(images.Values()[0].second == image);
  EXPECT_NE(images.Sites()[0].thread_name.find("External"), std::string::npos);
  std::shared_ptr<RecordingUdc> udc;
  vexa_->GetExecutor()->Exec("test", [&] { udc = spy->udc; });
  ASSERT_TRUE(udc);
  const auto made = udc->BasePipes();
  ASSERT_EQ(made.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(made[i].name, i == 0 ? "mic" : "misc");
    EXPECT_EQ(made[i].requirement, (vexa::v1::Requirement{true, 2, -1}));
    EXPECT_TRUE(made[i].on_core);
  }
  EXPECT_EQ(panel_->Received("mic")[1].content["volumePipeId"], made[0].pid);
  const auto pipes = panel_->DataPipes();
  ASSERT_EQ(pipes.size(), 2u);
  EXPECT_EQ(pipes[0].first, "mic");
  EXPECT_EQ(pipes[1].first, "misc");
}

TEST_F(ClientTest, HomeKeyOutsideTheListSendsNothing) {
  panel_->Offer("misc", json::array({"micInfo"}));
  StartAndConnect();
  ASSERT_TRUE(WaitLog("setup misc queryer succeed"));
  auto misc = client_->GetControllersForTesting().misc;
  ASSERT_TRUE(misc);
  Recorder<ErrorCode> replies;
  misc->ClickHome([&](ErrorCode code) { replies.Add(code); });
  ASSERT_TRUE(replies.WaitCount(1));
  EXPECT_EQ(replies.Values()[0], -10002);
  misc->ShutDown([&](ErrorCode code) { replies.Add(code); });
  ASSERT_TRUE(replies.WaitCount(2));
  const auto got = panel_->Received("misc");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, 1u);
}

// Trace-pipe identities of the five controllers, learnt from one request each.
std::map<std::string, std::string> Identities(DeviceControlPanel& panel) {
  std::map<std::string, std::string> ids;
  for (const char* kind : kKindsInOrder) {
    for (const auto& m : panel.Received(kind)) {
      const std::string trace = m.content.value("traceId", "");
      if (!trace.empty()) ids[kind] = trace.substr(0, trace.rfind('-'));
    }
  }
  return ids;
}

TEST_F(ClientTest, ReceiverClosesTheSession) {
  OfferAll();
  panel_->Stall("misc", 1);
  panel_->Stall("udi", 1);
  panel_->Stall("speaker", 5);
  const std::string session = StartAndConnect();
  ASSERT_TRUE(WaitLog("setup udi queryer succeed"));
  {
    auto controllers = client_->GetControllersForTesting();
    controllers.misc->ShutDown([](ErrorCode) { ADD_FAILURE() << "shutdown answered"; });
    controllers.udi->Get({"a", "b", {}, 0}, [](const vexa::ctrl::UdiResponse&) { ADD_FAILURE() << "get answered"; });
    controllers.speaker->SetVolume("s1", 5, [](ErrorCode) { ADD_FAILURE() << "set answered"; });
  }
  ASSERT_TRUE(panel_->WaitReceived("udi", 1));
  ASSERT_TRUE(panel_->WaitReceived("misc", 1));
  ASSERT_TRUE(panel_->WaitReceived("speaker", 5));
  const auto ids = Identities(*panel_);
  ASSERT_EQ(ids.size(), 5u);

  receiver_->Close(0);
  ASSERT_TRUE(WaitLog("destruct ~ClientSession"));
  ASSERT_TRUE(WaitLog(ids.at("mic") + " destroyed"));
  std::vector<std::string> order = {"disconnect session, session id:" + session, "disconnect, " + session, "Close",
                                    "destruct ~ClientSession"};
  for (const char* kind : {"udi", "misc", "camera", "speaker", "mic"}) order.push_back(ids.at(kind) + " destroyed");
  size_t at = 0;
  for (const auto& text : order) {
    const size_t next = LineOf(text, at);
    ASSERT_NE(next, std::string::npos) << text;
    at = next + 1;
  }
  EXPECT_FALSE(client_->GetControllersForTesting().mic);
}

TEST_F(ClientTest, SecondReceiverTakesDeviceControl) {
  panel_->Offer("mic");
  const std::string first = StartAndConnect();
  ASSERT_TRUE(WaitLog("setup mic queryer succeed"));
  auto second_panel = std::make_shared<DeviceControlPanel>();
  second_panel->Offer("mic");
  second_ = std::make_unique<TestReceiver>(PanelConfig(second_panel, "receiver-two", "127.0.0.2"));
  ASSERT_TRUE(second_->Start());
  const std::string second = Connect(*second_);
  ASSERT_EQ(second, "receiver-two");
  ASSERT_TRUE(WaitLog("setup mic queryer succeed", 2));
  EXPECT_EQ(client_->GetControllersForTesting().session_id, "receiver-two");
  EXPECT_EQ(Log("destruct ~ClientSession").size(), 1u);
  EXPECT_EQ(Log("Close()] Close").size(), 0u);

  receiver_->Close(0);
  ASSERT_TRUE(WaitLog("No session " + first + " found"));
  EXPECT_EQ(client_->GetControllersForTesting().session_id, "receiver-two");
  EXPECT_EQ(Log("Close()] Close").size(), 0u);
}

TEST_F(ClientTest, DestroyingTheFacadeWithALiveSession) {
  panel_->Offer("mic");
  const std::string session = StartAndConnect();
  ASSERT_TRUE(WaitLog("setup mic queryer succeed"));
  vexa_.reset();
  client_.reset();
  const std::vector<std::string> order = {"disconnect session, session id:" + session,
                                          "disconnect, " + session,
                                          "Close()] Close",
                                          "destruct ~ClientSession",
                                          "Shutdown()] shutdown",
                                          "Shutdown()] shutdown",
                                          "destruct ~ControllerClient",
                                          "destruct ~ControllerClientImpl"};
  size_t at = 0;
  for (const auto& text : order) {
    const size_t next = LineOf(text, at);
    ASSERT_NE(next, std::string::npos) << text;
    at = next + 1;
  }
  size_t shutdowns = 0;
  for (const auto& line : Log("shutdown")) shutdowns += line.find("DEVICE_CONTROL") != std::string::npos ? 1 : 0;
  EXPECT_EQ(shutdowns, 2u);
}

}  // namespace
}  // namespace dc_test
