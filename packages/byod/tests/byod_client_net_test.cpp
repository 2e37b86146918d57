// The BYOD service end to end: the facade connected to the test receiver's
// "byod.server" on 127.0.0.1.
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/client/byod_client.h"
#include "byod/common/byod_types.h"
#include "media_fixture.h"
#include "receiver/byod_server.h"
#include "test_video_decoder.h"
#include "receiver/receiver_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace vexa {
namespace byod {
namespace client {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using testpeer::ByodServer;
using testsupport::WaitFor;

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// The largest round trip (ms) of the clock probe's running exchanges logged so
// far ("from:..., rtt:"; the first probe rounds are not used for the offset).
// An offset taken from one exchange is off by at most half its round trip.
int64_t LargestLoopRtt() {
  int64_t largest = 0;
  for (const auto& line : testsupport::GrepOwnLog(", rtt:")) {
    const size_t from = line.find("from:127.0.0.1:");
    if (from == std::string::npos || line.compare(from >= 9 ? from - 9 : 0, 9, "probe----") == 0) continue;
    const size_t rtt = line.find(", rtt:", from);
    if (rtt == std::string::npos) continue;
    largest = std::max<int64_t>(largest, std::strtoll(line.c_str() + rtt + 6, nullptr, 10));
  }
  return largest;
}

uint64_t SteadyMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

class ListRecorder : public ByodClient::IListener {
 public:
  void OnDeviceListChanged(const std::vector<DeviceInfo>& devices) override {
    std::vector<DeviceId> ids;
    for (const auto& d : devices) ids.push_back(d.id);
    std::lock_guard<std::mutex> lock(mutex_);
    lists_.push_back(ids);
    threads_.push_back(OnCoreOrIo());
    if (reenter_) reentered_ = reenter_();
  }
  std::vector<std::vector<DeviceId>> Lists() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lists_;
  }
  bool OnExternal() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& t : threads_)
      if (t) return false;
    return !threads_.empty();
  }
  std::function<size_t()> reenter_;
  size_t reentered_ = 0;

 private:
  static bool OnCoreOrIo() { return vexa::v1::Executor::Current() != nullptr; }
  std::mutex mutex_;
  std::vector<std::vector<DeviceId>> lists_;
  std::vector<bool> threads_;
};

struct Event {
  std::string what;
  int code = 0;
};

class CameraListener : public ICameraSession::IListener {
 public:
  void OnStarted() override { Add({"started"}); }
  void OnStopped() override { Add({"stopped"}); }
  void OnError(ErrorCode code) override { Add({"error", static_cast<int>(code)}); }
  bool OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) override {
    const uint64_t now = SteadyMs();
    std::lock_guard<std::mutex> lock(mutex_);
    if (refuseUntil > now) return false;
    units.push_back(*data);
    stamps.push_back(timestamp);
    receipts.push_back(now);
    return true;
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  bool Has(const std::string& what) {
    for (const auto& e : Events())
      if (e.what == what) return true;
    return false;
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return units.size();
  }

  std::mutex mutex_;
  std::vector<Bytes> units;
  std::vector<uint64_t> stamps;
  std::vector<uint64_t> receipts;
  uint64_t refuseUntil = 0;

 private:
  void Add(Event e) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
  }
  std::vector<Event> events_;
};

class MicListener : public IMicSession::IListener {
 public:
  void OnStarted(const PcmFormat& f, AudioCodec codec) override {
    std::lock_guard<std::mutex> lock(mutex_);
    format = f;
    this->codec = codec;
    started = true;
  }
  void OnStopped() override {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped = true;
  }
  void OnError(ErrorCode) override {}
  void OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t) override {
    std::lock_guard<std::mutex> lock(mutex_);
    packets.push_back(*data);
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets.size();
  }
  bool Started() {
    std::lock_guard<std::mutex> lock(mutex_);
    return started;
  }
  bool Stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped;
  }
  std::mutex mutex_;
  PcmFormat format;
  AudioCodec codec = AudioCodec::kUnknown;
  bool started = false;
  bool stopped = false;
  std::vector<Bytes> packets;
};

std::vector<Bytes> Units(size_t n, size_t smallest, size_t largest, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> size(smallest, largest);
  std::vector<Bytes> out(n);
  for (auto& u : out) {
    u.resize(size(random));
    for (auto& b : u) b = static_cast<uint8_t>(random());
  }
  return out;
}

const json kStarted = {{"resultType", 0}, {"deviceSessionSeq", 3}};
const json kMicStarted = {{"resultType", 0},
                          {"deviceSessionSeq", 3},
                          {"codec", 0},
                          {"pcmFormat", {{"sampleRate", 48000}, {"channels", 2}, {"samplesPerPacket", 960}, {"bitDepth", 16}}}};

class ByodClientNet : public testpeer::ReceiverFixture {
 protected:
  void TearDown() override {
    camera_.reset();
    mic_.reset();
    if (vexa_) vexa_->GetExecutor()->Exec("drain", [] {});
    client_.reset();
    vexa_.reset();
    if (server_) server_->Release();
    ReceiverFixture::TearDown();
    server_.reset();
  }

  // Facade with the service, receiver with the server; waits for the list.
  void Connect(std::vector<std::string> words = {"crypto", "device_session_message_pipe", "mic", "stream_split", "udc"},
               bool waitForList = true) {
    server_ = std::make_shared<ByodServer>(words);
    if (configure_) configure_(*server_);
    testpeer::ReceiverConfig config;
    config.crypto_method = std::string("aes-128-ctr-pkcs7");
    config.services.push_back(server_);
    StartReceiver(std::move(config));
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    client_ = std::make_shared<ByodClient>(vexa_->GetExecutor(), cameraTimings_);
    client_->SetListener(listener_);
    vexa_->AddService(client_);
    std::atomic<bool> connected{false};
    ASSERT_TRUE(vexa_->Connect("127.0.0.1", receiver_->Port(),
                               [&connected](const std::string&, std::error_code ec) { connected = !ec; }));
    ASSERT_TRUE(WaitFor([&] { return connected.load(); }, std::chrono::seconds(20)));
    if (waitForList) { ASSERT_TRUE(WaitFor([&] { return !listener_->Lists().empty(); })); }
  }

  // The SDK's steps: create, listener, modes, filter, sort, start the first.
  std::shared_ptr<CameraListener> StartCamera(DeviceId id = 7) {
    camera_ = client_->CreateCameraSession(id);
    if (!camera_) return nullptr;
    auto listener = std::make_shared<CameraListener>();
    camera_->SetListener(listener);
    auto modes = Sort(Filter(camera_->GetCapabilities(), {"h264"}), {{1280, 720}, {1920, 1080}});
    if (modes.empty()) return nullptr;
    camera_->Start(modes[0]);
    return listener;
  }

  std::function<void(ByodServer&)> configure_;
  CameraSessionTimings cameraTimings_;
  std::shared_ptr<ListRecorder> listener_ = std::make_shared<ListRecorder>();
  std::shared_ptr<ByodServer> server_;
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<ByodClient> client_;
  std::unique_ptr<ICameraSession> camera_;
  std::unique_ptr<IMicSession> mic_;
};

// --- Identity and set-up ---

TEST_F(ByodClientNet, LaunchTextAndPipelinesFollowTheWordUdc) {
  for (bool udc : {true, false}) {
    SCOPED_TRACE(udc);
    std::vector<std::string> words = {"crypto", "mic", "stream_split"};
    if (udc) words.push_back("udc");
    const std::string kind = udc ? "Udc" : "Tcp";
    const size_t camera = Count("create " + kind + "CameraSinkPipeline");
    const size_t mic = Count("create " + kind + "MicSinkPipeline");
    ASSERT_NO_FATAL_FAILURE(Connect(words));
    EXPECT_EQ(json::parse(server_->LaunchText()), (json{{"versionName", "R.2.13.5-c0341c"}}));
    EXPECT_EQ(Count("create " + kind + "CameraSinkPipeline"), camera + 1);
    EXPECT_EQ(Count("create " + kind + "MicSinkPipeline"), mic + 1);
    TearDown();
  }
}

TEST_F(ByodClientNet, DeviceListArrivesOnceAndChangesAreNoticed) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_TRUE(server_->WaitForMessage(1));
  const auto queries = server_->MessagesOf(1);
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].content, json::object());
  EXPECT_EQ(queries[0].pid, server_->ControlPid());
  ASSERT_TRUE(WaitFor([&] { return listener_->Lists().size() == 1; }));
  EXPECT_EQ(listener_->Lists()[0], (std::vector<DeviceId>{3, 7, 9}));
  EXPECT_TRUE(listener_->OnExternal());
  const auto list = client_->GetDeviceList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].id, 7u);
  EXPECT_EQ(list[1].type, DeviceType::kCamera);
  EXPECT_EQ(list[2].type, DeviceType::kMic);
  EXPECT_EQ(Count("mic supported codecs:[opus,pcm,]"), 1u);

  json devices = json::array({{{"id", 7}, {"type", 1}, {"name", "camera 7"}, {"default", true}},
                              {{"id", 3}, {"type", 1}, {"name", "camera 3"}},
                              {{"id", 9}, {"type", 2}, {"name", "mic 9"}, {"default", true}}});
  server_->Send(0, 202, {{"deviceList", devices}});
  devices[1]["inUse"] = true;
  server_->Send(0, 202, {{"deviceList", devices}});
  ASSERT_TRUE(WaitFor([&] { return listener_->Lists().size() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(listener_->Lists().size(), 2u);
}

// --- Camera, four ways of carrying data and messages ---

struct CameraMode {
  const char* name;
  bool udc;
  bool ownPipe;
};

void PrintTo(const CameraMode& m, std::ostream* os) { *os << m.name; }

class CameraModes : public ByodClientNet, public ::testing::WithParamInterface<CameraMode> {};

TEST_P(CameraModes, StartStreamFeedbackAndStop) {
  const CameraMode& mode = GetParam();
  std::vector<std::string> words = {"crypto", "mic", "stream_split"};
  if (mode.udc) words.push_back("udc");
  if (mode.ownPipe) words.push_back("device_session_message_pipe");
  const auto units = Units(90, 100, 30000, 90);
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(7, kStarted);
    s.SetCameraUnits(units);
  };
  ASSERT_NO_FATAL_FAILURE(Connect(words));
  // The probe has settled before the stream starts.
  ASSERT_TRUE(WaitFor([] { return Count("from:127.0.0.1:") > Count("probe----from:127.0.0.1:"); }));
  auto listener = StartCamera();
  ASSERT_TRUE(listener);
  ASSERT_TRUE(server_->WaitForMessage(2));
  const auto request = server_->MessagesOf(2)[0];
  EXPECT_EQ(request.pid, server_->ControlPid());
  EXPECT_EQ(request.content["deviceId"], 7);
  EXPECT_EQ(request.content["requestCapability"],
            (json{{"resolution", {{"width", 1280}, {"height", 720}}}, {"maxFps", 30}, {"codec", "h264"},
                  {"pixelFormat", "NV12"}}));
  const uint32_t pid = request.content["deviceSessionMessagePipeId"];
  if (mode.ownPipe) {
    EXPECT_NE(pid, server_->ControlPid());
  } else {
    EXPECT_EQ(pid, server_->ControlPid());
  }
  ASSERT_TRUE(WaitFor([&] { return listener->Has("started"); }));
  ASSERT_TRUE(WaitFor([&] { return listener->Size() == units.size(); }, std::chrono::seconds(30))) << listener->Size();
  const auto sent = server_->SentStamps(7);
  ASSERT_EQ(sent.size(), units.size());
  // Whole milliseconds on both clocks, and the measured offset's own error.
  const int64_t slack = 2 + (LargestLoopRtt() + 1) / 2;
  ASSERT_LT(slack, ByodServer::kClockOffset / 2);
  {
    std::lock_guard<std::mutex> lock(listener->mutex_);
    for (size_t i = 0; i < units.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(listener->units[i] == units[i]);
      // Panel stamps on the local steady clock: between the send and the receipt.
      EXPECT_GE(static_cast<int64_t>(listener->stamps[i]) + slack,
                static_cast<int64_t>(sent[i]) - ByodServer::kClockOffset);
      EXPECT_LE(static_cast<int64_t>(listener->stamps[i]), static_cast<int64_t>(listener->receipts[i]) + slack);
    }
  }

  camera_->RequestKeyFrame();
  ASSERT_TRUE(server_->WaitForMessage(3));
  EXPECT_EQ(server_->MessagesOf(3)[0].pid, pid);
  if (!mode.ownPipe) { EXPECT_EQ(server_->MessagesOf(3)[0].content["deviceId"], 7); }

  if (mode.ownPipe) {
    const size_t noHandler = Count("No handler found. id = 101");
    server_->Send(0, 101, kStarted);
    ASSERT_TRUE(WaitFor([&] { return Count("No handler found. id = 101") > noHandler; }));
  }

  camera_->Stop();
  ASSERT_TRUE(server_->WaitForMessage(200));
  EXPECT_EQ(server_->MessagesOf(200)[0].pid, pid);
  if (!mode.ownPipe) { EXPECT_EQ(server_->MessagesOf(200)[0].content["deviceId"], 7); }
  ASSERT_TRUE(WaitFor([&] { return listener->Has("stopped"); }));
  // Once the finished session is removed the handle answers "session expired!"
  // and the camera opens again.
  const size_t expired = Count("session expired!");
  ASSERT_TRUE(WaitFor([&] {
    camera_->Stop();
    return Count("session expired!") > expired;
  }));
  ASSERT_TRUE(WaitFor([&] { return (camera_ = client_->CreateCameraSession(7)) != nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(Ways, CameraModes,
                         ::testing::Values(CameraMode{"TcpSessionPipe", false, false},
                                           CameraMode{"TcpOwnPipe", false, true},
                                           CameraMode{"UdcSessionPipe", true, false},
                                           CameraMode{"UdcOwnPipe", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Microphone ---

class MicWays : public ByodClientNet, public ::testing::WithParamInterface<bool> {};

TEST_P(MicWays, StartAndStream) {
  std::vector<std::string> words = {"crypto", "device_session_message_pipe", "mic", "stream_split"};
  if (GetParam()) words.push_back("udc");
  const auto packets = Units(150, 40, 400, 150);
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(9, kMicStarted);
    s.SetMicPackets(packets);
  };
  ASSERT_NO_FATAL_FAILURE(Connect(words));
  mic_ = client_->CreateMicSession(9);
  ASSERT_TRUE(mic_);
  EXPECT_EQ(mic_->GetSupportedCodecs(), (std::vector<AudioCodec>{AudioCodec::kOpus, AudioCodec::kPcm}));
  auto listener = std::make_shared<MicListener>();
  mic_->SetListener(listener);
  mic_->Start(AudioCodec::kOpus);
  ASSERT_TRUE(server_->WaitForMessage(2));
  EXPECT_EQ(server_->MessagesOf(2)[0].content["requestCodec"], 0);
  EXPECT_EQ(server_->MessagesOf(2)[0].content["deviceId"], 9);
  ASSERT_TRUE(WaitFor([&] { return listener->Started(); }));
  EXPECT_EQ(listener->format.sampleRate, 48000);
  EXPECT_EQ(listener->format.channels, 2);
  EXPECT_EQ(listener->format.samplesPerPacket, 960);
  EXPECT_EQ(listener->format.bitDepth, 16);
  EXPECT_EQ(listener->codec, AudioCodec::kOpus);
  ASSERT_TRUE(WaitFor([&] { return listener->Size() == packets.size(); }, std::chrono::seconds(30)))
      << listener->Size();
  std::lock_guard<std::mutex> lock(listener->mutex_);
  for (size_t i = 0; i < packets.size(); ++i) EXPECT_TRUE(listener->packets[i] == packets[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Ways, MicWays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Udc" : "Tcp"; });

// --- Refusals ---

TEST_F(ByodClientNet, CreatesAreRefusedForWrongIdsAndALiveSession) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t wrong = Count("device id not found, or type error");
  EXPECT_FALSE(client_->CreateCameraSession(9));
  EXPECT_FALSE(client_->CreateMicSession(7));
  EXPECT_FALSE(client_->CreateCameraSession(42));
  EXPECT_EQ(Count("device id not found, or type error"), wrong + 3);
  camera_ = client_->CreateCameraSession(7);
  ASSERT_TRUE(camera_);
  EXPECT_FALSE(client_->CreateCameraSession(7));
  EXPECT_EQ(Count("device session internal exist"), 1u);
  // A listed camera without modes: a session with none.
  auto three = client_->CreateCameraSession(3);
  ASSERT_TRUE(three);
  EXPECT_TRUE(three->GetCapabilities().empty());
}

// --- Set-up answers ---

struct SetupCase {
  const char* name;
  json patch;
  std::optional<std::string> raw;
  bool camera;  // data keys offered
  bool mic;
  std::vector<std::string> words;
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class SetupAnswers : public ByodClientNet, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupAnswers, Outcome) {
  const SetupCase& c = GetParam();
  configure_ = [&](ByodServer& s) {
    s.SetSetupPatch(c.patch);
    s.SetSetupRaw(c.raw);
    s.SetDataStreams(c.camera, c.mic);
    s.SetStartReply(7, kStarted);
    s.SetCameraUnits(Units(10, 10, 100, 6));
  };
  const std::string name = c.name;
  const bool listed = name == "CameraOnly" || name == "NoWordMic" || name == "NoCodecs" || name == "NoNtpPort";
  ASSERT_NO_FATAL_FAILURE(Connect(c.words, listed));
  if (name == "NoDataKeys") {
    ASSERT_TRUE(WaitFor([] { return Count("Fail to setup service byod.client, error when setup") == 1; }));
    EXPECT_EQ(server_->MessagesOf(1).size(), 0u);
    // With its only service refused the transport ends the session.
    ASSERT_TRUE(WaitFor([] { return Count("disconnect session, session id:receiver-uuid") == 1; }));
    EXPECT_FALSE(client_->CreateCameraSession(7));
    EXPECT_EQ(Count("No session found"), 1u);
  } else if (name == "PidNotNumber" || name == "CodecsNotList") {
    ASSERT_TRUE(WaitFor([] { return Count("Illegal message ") == 1; }));
    EXPECT_EQ(server_->MessagesOf(1).size(), 0u);
  } else if (name == "CameraOnly" || name == "NoWordMic") {
    EXPECT_TRUE(StartCamera());
    EXPECT_FALSE(client_->CreateMicSession(9));
    EXPECT_EQ(Count("data pipe is null!"), 1u);
  } else if (name == "NoCodecs") {
    EXPECT_EQ(Count("mic supported codecs:[opus,]"), 1u);
  } else if (name == "NoNtpPort") {
    auto camera = StartCamera();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(WaitFor([&] { return camera->Size() >= 5; }));
    EXPECT_EQ(server_->Responder().Requests(), 0u);
    // Without a probe the stamps stay the receiver's own.
    const auto sent = server_->SentStamps(7);
    std::lock_guard<std::mutex> lock(camera->mutex_);
    for (size_t i = 0; i < camera->stamps.size(); ++i) EXPECT_EQ(camera->stamps[i], sent[i]) << i;
  }
}

const std::vector<std::string> kAll = {"crypto", "device_session_message_pipe", "mic", "stream_split"};

INSTANTIATE_TEST_SUITE_P(
    Table, SetupAnswers,
    ::testing::Values(SetupCase{"NoDataKeys", json::object(), std::nullopt, false, false, kAll},
                      SetupCase{"PidNotNumber", json{{"messagePipeId", "x"}}, std::nullopt, true, true, kAll},
                      SetupCase{"CodecsNotList", json{{"supportedAudioCodecs", "opus"}}, std::nullopt, true, true, kAll},
                      SetupCase{"CameraOnly", json::object(), std::nullopt, true, false, kAll},
                      SetupCase{"NoWordMic", json::object(), std::nullopt, true, true,
                                {"crypto", "device_session_message_pipe", "stream_split"}},
                      SetupCase{"NoCodecs", json{{"supportedAudioCodecs", nullptr}}, std::nullopt, true, true, kAll},
                      SetupCase{"NoNtpPort", json{{"ntpServerPort", nullptr}}, std::nullopt, true, true, kAll}),
    [](const auto& info) { return std::string(info.param.name); });


// --- Ends from the panel's side ---

struct PanelEnd {
  const char* name;
  uint32_t id;        // 0: a refused start
  json content;
  std::vector<std::string> expected;  // in any order
};

void PrintTo(const PanelEnd& e, std::ostream* os) { *os << e.name; }

class PanelEnds : public ByodClientNet, public ::testing::WithParamInterface<PanelEnd> {};

std::vector<std::string> Texts(const std::vector<Event>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.what == "error" ? "error " + std::to_string(e.code) : e.what);
  std::sort(out.begin(), out.end());
  return out;
}

TEST_P(PanelEnds, ListenerHearsTheEndAndTheCameraOpensAgain) {
  const PanelEnd& e = GetParam();
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(7, e.id == 0 ? e.content : kStarted);
    s.SetCameraUnits(Units(1000, 10, 100, 1));
  };
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto listener = StartCamera();
  ASSERT_TRUE(listener);
  ASSERT_TRUE(server_->WaitForMessage(2));
  const uint32_t pid = server_->MessagesOf(2)[0].content["deviceSessionMessagePipeId"];
  if (e.id != 0) {
    ASSERT_TRUE(WaitFor([&] { return listener->Has("started") && listener->Size() > 0; }));
    server_->Send(e.id == 202 ? 0 : pid, e.id, e.content);
  }
  std::vector<std::string> expected = e.expected;
  if (e.id != 0) expected.push_back("started");
  std::sort(expected.begin(), expected.end());
  ASSERT_TRUE(WaitFor([&] { return Texts(listener->Events()).size() >= expected.size(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Texts(listener->Events()), expected);
  if (e.id == 202) {
    ASSERT_TRUE(WaitFor([&] { return listener_->Lists().size() == 2; }));
    EXPECT_EQ(listener_->Lists()[1], (std::vector<DeviceId>{3, 9}));
    EXPECT_FALSE(client_->CreateCameraSession(7));
    server_->Send(0, 202, {{"deviceList", json::array({{{"id", 7}, {"type", 1}, {"name", "camera 7"}}})}});
  }
  ASSERT_TRUE(WaitFor([&] { return (camera_ = client_->CreateCameraSession(7)) != nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelEnds,
    ::testing::Values(
        PanelEnd{"Stop", 200, json::object(), {"stopped"}},
        PanelEnd{"Error", 201, json{{"errorCode", -9002}}, {"error -9002", "stopped"}},
        PanelEnd{"Removed", 202,
                 json{{"deviceList", json::array({{{"id", 3}, {"type", 1}, {"name", "camera 3"}},
                                                  {{"id", 9}, {"type", 2}, {"name", "mic 9"}}})}},
                 {"error -9013", "stopped"}},
        PanelEnd{"Refused", 0, json{{"resultType", -9006}}, {"error -9006"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Feedback, listeners, the session's end ---

TEST_F(ByodClientNet, BacklogIsReportedWhileTheListenerRefuses) {
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(7, kStarted);
    s.SetCameraUnits(Units(60, 10, 100, 2));
  };
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto listener = StartCamera();
  ASSERT_TRUE(listener);
  ASSERT_TRUE(WaitFor([&] { return listener->Has("started"); }));
  {
    std::lock_guard<std::mutex> lock(listener->mutex_);
    listener->refuseUntil = SteadyMs() + 300;
  }
  ASSERT_TRUE(WaitFor([&] {
    bool high = false;
    for (const auto& m : server_->MessagesOf(203)) {
      const uint64_t count = m.content.value("bufferCount", uint64_t{0});
      if (count >= 4) high = true;
      if (high && count < 4) return true;
    }
    return false;
  }));
  ASSERT_TRUE(WaitFor([&] { return listener->Size() == 60; }));
}

TEST_F(ByodClientNet, FeedbackOnTheSessionPipeCarriesTheDeviceId) {
  cameraTimings_.firstFrameRateReportMs = 100;
  cameraTimings_.frameRateReportMs = 100;
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(7, kStarted);
    s.SetCameraUnits(Units(60, 10, 100, 5));
  };
  ASSERT_NO_FATAL_FAILURE(Connect({"crypto", "mic", "stream_split", "udc"}));
  auto listener = StartCamera();
  ASSERT_TRUE(listener);
  ASSERT_TRUE(WaitFor([&] { return listener->Has("started"); }));
  {
    std::lock_guard<std::mutex> lock(listener->mutex_);
    listener->refuseUntil = SteadyMs() + 300;
  }
  ASSERT_TRUE(server_->WaitForMessage(204));
  ASSERT_TRUE(server_->WaitForMessage(203));
  for (uint32_t id : {203u, 204u}) {
    for (const auto& m : server_->MessagesOf(id)) {
      EXPECT_EQ(m.pid, server_->ControlPid());
      EXPECT_EQ(m.content["deviceId"], 7);
    }
  }
  EXPECT_TRUE(server_->MessagesOf(204)[0].content.contains("frameRate"));
  EXPECT_TRUE(server_->MessagesOf(203)[0].content.contains("bufferCount"));
}

TEST_F(ByodClientNet, ListenersNullLateAndReentrant) {
  configure_ = [&](ByodServer& s) { s.SetStartReply(7, kStarted); };
  ASSERT_NO_FATAL_FAILURE(Connect());
  json devices = json::array({{{"id", 7}, {"type", 1}, {"name", "camera 7"}}});
  // A null listener: only its warning.
  client_->SetListener(nullptr);
  const size_t warnings = Count("NullListener, OnDeviceListChanged");
  server_->Send(0, 202, {{"deviceList", devices}});
  ASSERT_TRUE(WaitFor([&] { return Count("NullListener, OnDeviceListChanged") == warnings + 1; }));
  EXPECT_EQ(listener_->Lists().size(), 1u);
  // A listener set after the session began hears the next change, and may ask for the list inside.
  auto late = std::make_shared<ListRecorder>();
  late->reenter_ = [this] { return client_->GetDeviceList().size(); };
  client_->SetListener(late);
  devices.push_back({{"id", 9}, {"type", 2}, {"name", "mic 9"}});
  server_->Send(0, 202, {{"deviceList", devices}});
  ASSERT_TRUE(WaitFor([&] { return late->Lists().size() == 1; }));
  EXPECT_EQ(late->Lists()[0], (std::vector<DeviceId>{7, 9}));
  EXPECT_EQ(late->reentered_, 2u);
}

TEST_F(ByodClientNet, ReceiverClosingEndsTheStreams) {
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(7, kStarted);
    s.SetStartReply(9, kMicStarted);
    s.SetCameraUnits(Units(1000, 10, 100, 3));
    s.SetMicPackets(Units(1000, 40, 100, 4));
  };
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto camera = StartCamera();
  ASSERT_TRUE(camera);
  mic_ = client_->CreateMicSession(9);
  ASSERT_TRUE(mic_);
  auto mic = std::make_shared<MicListener>();
  mic_->SetListener(mic);
  mic_->Start(AudioCodec::kOpus);
  ASSERT_TRUE(WaitFor([&] { return camera->Size() > 3 && mic->Size() > 3; }));
  receiver_->Close(0);
  ASSERT_TRUE(WaitFor([&] { return camera->Has("stopped") && mic->Stopped(); }));
  ASSERT_TRUE(WaitFor([] { return Count("destruct ~CameraSessionInternal, device id:[7]") == 1; }));
  const size_t expired = Count("session expired!");
  camera_->Stop();
  mic_->Stop();
  EXPECT_EQ(Count("session expired!"), expired + 2);
}

// Dropping a streaming handle on the user's thread: the session and its pipes
// end on Core, where their callbacks run.
TEST_F(ByodClientNet, HandlesDroppedWhileStreamingEndTheirSessionsOnCore) {
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(7, kStarted);
    s.SetStartReply(9, kMicStarted);
    s.SetCameraUnits(Units(1000, 10, 100, 3));
    s.SetMicPackets(Units(1000, 40, 100, 4));
  };
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto camera = StartCamera();
  ASSERT_TRUE(camera);
  mic_ = client_->CreateMicSession(9);
  ASSERT_TRUE(mic_);
  auto mic = std::make_shared<MicListener>();
  mic_->SetListener(mic);
  mic_->Start(AudioCodec::kOpus);
  ASSERT_TRUE(WaitFor([&] { return camera->Size() > 3 && mic->Size() > 3; }));
  camera_.reset();
  mic_.reset();
  for (const char* line : {"destruct ~CameraSessionInternal, device id:[7]", "destruct ~MicSessionInternal, device id:[9]"}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(WaitFor([&] { return Count(line) == 1; }));
    EXPECT_NE(testsupport::GrepOwnLog(line)[0].find("-VexaCore]"), std::string::npos) << testsupport::GrepOwnLog(line)[0];
  }
}

TEST_F(ByodClientNet, ListWithNullContentGivesKnownCamerasTheDefaultMode) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  server_->Send(0, 100, nullptr);
  ASSERT_TRUE(WaitFor([] { return Count("bad message content {}, ") == 1; }));
  camera_ = client_->CreateCameraSession(7);
  ASSERT_TRUE(camera_);
  const auto modes = camera_->GetCapabilities();
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0].resolution.width, 1280);
  EXPECT_EQ(modes[0].resolution.height, 720);
  EXPECT_EQ(modes[0].maxFps, 30);
  EXPECT_EQ(modes[0].codec, "h264");
  EXPECT_EQ(modes[0].pixelFormat, PixelFormat::kUnknown);
  auto three = client_->CreateCameraSession(3);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->GetCapabilities().size(), 1u);
}


// --- Real media on the road: H.264 from x264, Opus from libopus ---

TEST_F(ByodClientNet, H264AndOpusArriveDecodable) {
  const auto units = byod_media::EncodeH264(90, 640, 360);
  ASSERT_EQ(units.size(), 90u);
  const auto packets = byod_media::EncodeOpusSine(150, 1000);
  configure_ = [&](ByodServer& s) {
    s.SetStartReply(7, kStarted);
    s.SetStartReply(9, kMicStarted);
    s.SetCameraUnits(units);
    s.SetMicPackets(packets);
  };
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto camera = StartCamera();
  ASSERT_TRUE(camera);
  mic_ = client_->CreateMicSession(9);
  ASSERT_TRUE(mic_);
  auto mic = std::make_shared<MicListener>();
  mic_->SetListener(mic);
  mic_->Start(AudioCodec::kOpus);
  ASSERT_TRUE(WaitFor([&] { return camera->Size() == units.size() && mic->Size() == packets.size(); },
                      std::chrono::seconds(30)));
  auto decoder = testpeer::TestVideoDecoder::Create("h264");
  ASSERT_TRUE(decoder);
  std::vector<testpeer::DecodedPicture> pictures;
  {
    std::lock_guard<std::mutex> lock(camera->mutex_);
    for (size_t i = 0; i < units.size(); ++i) {
      ASSERT_TRUE(camera->units[i] == units[i]) << i;
      ASSERT_TRUE(decoder->Decode(camera->units[i].data(), camera->units[i].size(), &pictures));
    }
  }
  ASSERT_TRUE(decoder->Flush(&pictures));
  ASSERT_EQ(pictures.size(), 90u);
  for (const auto& p : pictures) {
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 360);
  }
  std::vector<Bytes> got;
  {
    std::lock_guard<std::mutex> lock(mic->mutex_);
    got = mic->packets;
  }
  for (size_t i = 0; i < packets.size(); ++i) ASSERT_TRUE(got[i] == packets[i]) << i;
  EXPECT_GT(byod_media::OpusSineSnr(got, 1000, 5), 20.0);
}

}  // namespace
}  // namespace client
}  // namespace byod
}  // namespace vexa
