// The mirror-video client in a transport facade against the test receiver's
// "video_mirror.s" on loopback: init and setup, the start conversation, the
// receiver's control messages over "postman" and over the command port,
// frames decoded at the receiver, errors and session life.
#include <dirent.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "colour_video_source.h"
#include "mirror_video/client/mirror_video_client.h"
#include "mirror_video/data/capability_json.h"
#include "mirror_video/data/video_source_hub.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/receiver_fixture.h"
#include "recording_pipeline_factory.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

extern char** environ;

namespace {

using json = nlohmann::json;
using testpeer::MirrorVideoDataEnd;
using testpeer::MirrorVideoServiceEnd;
using testsource::ColourVideoSource;
using vexa::video::MirrorVideoClient;
using vexa::video::Mode;
using video_common::Capability;

constexpr Capability kFull{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};
constexpr uint16_t kWidth = 320;
constexpr uint16_t kHeight = 180;

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

bool WaitLog(const std::string& text, size_t count) {
  return testsupport::WaitFor([&] { return Count(text) >= count; });
}

std::string ThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

// Threads of this process with the name.
size_t Threads(const std::string& name) {
  size_t n = 0;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string line;
    std::getline(comm, line);
    n += line == name ? 1 : 0;
  }
  closedir(dir);
  return n;
}

struct Event {
  Event(std::string k, std::string i) : kind(std::move(k)), id(std::move(i)) {}
  std::string kind;  // "started", "stopped", "error", "caps"
  std::string id;
  int code = 0;
  std::string message;
  std::vector<Capability> capabilities;
  std::string thread;
};

class Listener : public MirrorVideoClient::IListener {
 public:
  void OnStarted(const vexa::SessionId& id) override { Add(Event("started", id)); }
  void OnStopped(const vexa::SessionId& id) override { Add(Event("stopped", id)); }
  void OnError(const vexa::SessionId& id, std::error_code ec) override {
    Event e("error", id);
    e.code = ec.value();
    e.message = ec.message();
    Add(std::move(e));
  }
  void OnSinkCapabilitiesUpdated(const vexa::SessionId& id, const std::vector<Capability>& list) override {
    Event e("caps", id);
    e.capabilities = list;
    Add(std::move(e));
  }
  std::vector<Event> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  std::vector<Event> Of(const std::string& kind) const {
    std::vector<Event> out;
    for (auto& e : Events()) {
      if (e.kind == kind) out.push_back(e);
    }
    return out;
  }
  bool WaitCount(const std::string& kind, size_t n) const {
    return testsupport::WaitFor([&] { return Of(kind).size() >= n; });
  }

 private:
  void Add(Event e) {
    e.thread = ThreadName();
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
  }
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// Runs ffprobe on the file; its JSON output, null on failure.
json Probe(const std::string& path) {
  const std::string out = path + ".probe.json";
  std::vector<std::string> args = {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,width,height",
                                   "-of", "json", "-o", out, path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "ffprobe", nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
  std::ifstream in(out);
  json result = json::parse(in, nullptr, false);
  std::remove(out.c_str());
  return result.is_discarded() ? json() : result;
}

class MirrorVideoClientNet : public testpeer::ReceiverFixture {
 protected:
  void TearDown() override {
    Disconnect();
    ReceiverFixture::TearDown();
  }

  void Disconnect() {
    vexa_.reset();
    client_.reset();
  }

  // A facade with the client against a receiver with the end; id_ is the session.
  void Connect(MirrorVideoServiceEnd::Options options = {}, bool with_listener = true,
               const std::function<void(MirrorVideoClient&)>& configure = nullptr) {
    end_ = std::make_shared<MirrorVideoServiceEnd>(std::move(options));
    testpeer::ReceiverConfig config;
    config.services.push_back(end_);
    StartReceiver(std::move(config));
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    client_ = std::make_shared<MirrorVideoClient>(vexa_->GetExecutor(), hub_, pipelines_);
    if (with_listener) client_->SetClientListener(listener_);
    if (configure) configure(*client_);
    vexa_->AddService(client_);
    std::mutex mutex;
    std::string id;
    std::atomic<bool> connected{false};
    ASSERT_TRUE(vexa_->Connect("127.0.0.1", receiver_->Port(), [&](const std::string& session, std::error_code ec) {
      std::lock_guard<std::mutex> lock(mutex);
      id = session;
      connected = !ec;
    }));
    ASSERT_TRUE(testsupport::WaitFor([&] { return connected.load(); }));
    std::lock_guard<std::mutex> lock(mutex);
    id_ = id;
  }

  bool Available() {
    const auto services = vexa_->GetAvailableServices(id_);
    return std::find(services.begin(), services.end(), "video_mirror.c") != services.end();
  }

  // Starts a cast and waits for a few frames at the receiver.
  void Cast(size_t frames = 5) {
    client_->Start(id_, Mode{0});
    ASSERT_TRUE(listener_->WaitCount("started", 1));
    ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Data().FrameCount() >= frames; }, std::chrono::seconds(30)));
  }

  std::shared_ptr<ColourVideoSource> Source() { return sources_->Last(); }

  std::shared_ptr<testsource::ColourVideoSourceFactory> sources_ =
      std::make_shared<testsource::ColourVideoSourceFactory>(kWidth, kHeight);
  std::shared_ptr<vexa::video::VideoSourceHubFactory> hub_ =
      std::make_shared<vexa::video::VideoSourceHubFactory>(sources_);
  std::shared_ptr<fakes::RecordingPipelineFactory> pipelines_;  // null: the built-in one
  std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
  std::shared_ptr<MirrorVideoServiceEnd> end_;
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<MirrorVideoClient> client_;
  std::string id_;
};

TEST_F(MirrorVideoClientNet, CastsDecodableFramesAndStops) {
  const size_t errors = Count("tcp_first:false, tcp_enabled:true, udp_enabled:false");
  const size_t remote = Count("remote config info:{\"tcpEnabled\":true,\"tcpFirst\":false}");
  const size_t v2 = Count("pipeline priority v2");
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_TRUE(Available());
  const auto inits = end_->InitTexts();
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_TRUE(inits[0].at("messagePid").is_number_unsigned());
  EXPECT_EQ(inits[0].at("version"), 1);
  EXPECT_EQ(inits[0].at("versionName"), "R.4.29.0-cc00a5");
  EXPECT_EQ(Count("tcp_first:false, tcp_enabled:true, udp_enabled:false"), errors + 1);
  EXPECT_EQ(Count("remote config info:{\"tcpEnabled\":true,\"tcpFirst\":false}"), remote + 1);
  EXPECT_EQ(Count("pipeline priority v2"), v2 + 1);
  const auto caps = listener_->Of("caps");
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_EQ(caps[0].capabilities, std::vector<Capability>{kFull});

  const std::string dump = ::testing::TempDir() + "mirror_client_" + std::to_string(::getpid()) + ".264";
  std::remove(dump.c_str());
  end_->Data().SetDumpPath(dump);
  const std::string start_line = "Start video, id = " + id_ + ",  mode = 0";
  const size_t starts = Count(start_line);
  ASSERT_NO_FATAL_FAILURE(Cast(30));
  EXPECT_EQ(Count(start_line), starts + 1);
  auto started = listener_->Of("started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].id, id_);
  EXPECT_EQ(started[0].thread, "VexaExternal");
  auto source = Source();
  ASSERT_TRUE(source);
  EXPECT_TRUE(testsupport::WaitFor([&] { return source->Called("SetMaxOutputSize(1920,1080)"); }));

  const auto messages = end_->Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].id, 1u);
  EXPECT_EQ(messages[0].raw.at("idDesc"), "ClientStartRequest");
  EXPECT_TRUE(messages[0].raw.at("message").is_string());
  const json& start = messages[0].content;
  EXPECT_EQ(start.at("displayMode"), 0);
  EXPECT_EQ(start.at("codec"), "h264");
  EXPECT_EQ(start.at("multiCast"), false);
  EXPECT_EQ(start.at("capability"), json(kFull));

  EXPECT_GE(Count(id_ + " started"), 1u);
  const size_t stopped_lines = Count(id_ + " stopped");
  client_->Stop();
  ASSERT_TRUE(listener_->WaitCount("stopped", 1));
  EXPECT_EQ(Count(id_ + " stopped"), stopped_lines + 1);
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Count(3) == 1; }));
  const auto stop = end_->Messages().back();
  EXPECT_EQ(stop.raw.at("message"), "{}");
  EXPECT_EQ(stop.raw.at("idDesc"), "ClientStopRequest");

  const size_t taken = source->TakenCount();
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Data().FrameCount() == taken; }));
  const auto frames = end_->Data().Frames();
  for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i].seq, i);
  std::vector<testpeer::DecodedPicture> pictures;
  for (auto& list : end_->DecodeFrames()) {
    for (auto& p : list) pictures.push_back(std::move(p));
  }
  const auto drawn = source->TakenFrames();
  ASSERT_EQ(pictures.size(), taken);
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pictures[i].width, kWidth);
    EXPECT_EQ(pictures[i].height, kHeight);
    EXPECT_NEAR(pictures[i].MeanY(), drawn[i].y, 3.0);
    EXPECT_NEAR(pictures[i].MeanU(), drawn[i].u, 3.0);
    EXPECT_NEAR(pictures[i].MeanV(), drawn[i].v, 3.0);
  }
  const json probe = Probe(dump);
  ASSERT_TRUE(probe.is_object()) << "ffprobe failed on " << dump;
  ASSERT_EQ(probe.at("streams").size(), 1u);
  EXPECT_EQ(probe["streams"][0].at("codec_name"), "h264");
  EXPECT_EQ(probe["streams"][0].at("width"), kWidth);
  EXPECT_EQ(probe["streams"][0].at("height"), kHeight);
  std::remove(dump.c_str());
}

// The receiver's messages while casting, over "postman" (false) and over
// the command port (true).
class ReceiverMessages : public MirrorVideoClientNet, public ::testing::WithParamInterface<bool> {};

TEST_P(ReceiverMessages, ActOnTheCast) {
  MirrorVideoServiceEnd::Options options;
  options.command_port = GetParam();
  const size_t command_lines = Count("Command pipe to 127.0.0.1:");
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  EXPECT_EQ(Count("Command pipe to 127.0.0.1:"), command_lines + (GetParam() ? 1 : 0));
  ASSERT_NO_FATAL_FAILURE(Cast());
  // Without "idDesc" on the command connection.
  EXPECT_EQ(end_->Messages()[0].raw.contains("idDesc"), !GetParam());
  if (GetParam()) {
    // Header: id, text length, time, 0 (big-endian words), then the bare text.
    const auto bytes = end_->CommandBytes();
    ASSERT_GE(bytes.size(), 16u);
    auto word = [&](size_t at) {
      return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    EXPECT_EQ(word(0), 1u);
    EXPECT_EQ(word(12), 0u);
    ASSERT_EQ(bytes.size(), 16u + word(4));
    const json text = json::parse(bytes.begin() + 16, bytes.end());
    EXPECT_EQ(text, end_->Messages()[0].content);
  }
  auto source = Source();
  auto called = [&](const std::string& call) { return testsupport::WaitFor([&] { return source->Called(call); }); };

  ASSERT_TRUE(end_->Send(82, json::object()));
  EXPECT_TRUE(called("Pause"));
  client_->Resume();
  EXPECT_TRUE(called("Resume"));
  ASSERT_TRUE(end_->Send(84, json{{"screenWidth", 640}, {"screenHeight", 360}}));
  EXPECT_TRUE(called("SetMaxOutputSize(640,360)"));
  ASSERT_TRUE(end_->Send(89, json{{"frameRate", 15}}));
  EXPECT_TRUE(called("SetFramerate(15)"));
  ASSERT_TRUE(end_->Send(85, json::object()));
  EXPECT_TRUE(called("RequestKeyFrame"));
  auto key_index = [&]() -> size_t {
    const auto taken = source->TakenFrames();
    for (size_t i = 1; i < taken.size(); ++i) {
      if (taken[i].key_requested) return i;
    }
    return 0;
  };
  ASSERT_TRUE(testsupport::WaitFor([&] { return key_index() != 0; }));

  // More buffered frames than the threshold hold the stream.
  ASSERT_TRUE(end_->Send(86, json{{"bufferCount", 5}}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const size_t held = end_->Data().FrameCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(end_->Data().FrameCount(), held + 1);
  ASSERT_TRUE(end_->Send(86, json{{"bufferCount", 0}}));
  EXPECT_TRUE(testsupport::WaitFor([&] { return end_->Data().FrameCount() > held + 3; }));

  // The same list again raises nothing; a new one raises one event.
  const size_t caps = listener_->Of("caps").size();
  const Capability hevc{video_common::kFourCCH265, video_common::kFourCCNV12, 1280, 720, 30};
  ASSERT_TRUE(end_->Send(90, json{{"capabilities", json::array({json(kFull)})}}));
  ASSERT_TRUE(end_->Send(90, json{{"capabilities", json::array({json(hevc)})}}));
  ASSERT_TRUE(listener_->WaitCount("caps", caps + 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(listener_->Of("caps").size(), caps + 1);
  EXPECT_EQ(listener_->Of("caps").back().capabilities, std::vector<Capability>{hevc});

  ASSERT_TRUE(end_->Send(0, json{{"errorCode", -1008}}));
  ASSERT_TRUE(listener_->WaitCount("error", 1));
  ASSERT_TRUE(end_->Send(0, json::object()));
  ASSERT_TRUE(listener_->WaitCount("error", 2));
  const auto errors = listener_->Of("error");
  EXPECT_EQ(errors[0].code, -1008);
  EXPECT_EQ(errors[0].message, "Unsupported resolution");
  EXPECT_EQ(errors[1].code, -1004);
  const size_t flowing = end_->Data().FrameCount();
  EXPECT_TRUE(testsupport::WaitFor([&] { return end_->Data().FrameCount() > flowing + 2; }));
  EXPECT_TRUE(listener_->Of("stopped").empty());

  ASSERT_TRUE(end_->Send(83, json::object()));
  ASSERT_TRUE(listener_->WaitCount("stopped", 1));
  EXPECT_TRUE(called("Stop"));
  const size_t taken = source->TakenCount();
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Data().FrameCount() == taken; }));
  std::vector<testpeer::DecodedPicture> pictures;
  for (auto& list : end_->DecodeFrames()) {
    for (auto& p : list) pictures.push_back(std::move(p));
  }
  ASSERT_EQ(pictures.size(), taken);
  const size_t key = key_index();
  EXPECT_TRUE(pictures[key].key_frame) << key;
  EXPECT_FALSE(pictures[key - 1].key_frame) << key;
}

INSTANTIATE_TEST_SUITE_P(Pipes, ReceiverMessages, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CommandPort" : "Postman"; });

TEST_F(MirrorVideoClientNet, MessagesWhileNotCastingOnlyStoreTheWindowSize) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t exceptions = Count("Exception when");
  const size_t nulls = Count("pipeline is null");
  for (auto& m : std::vector<std::pair<uint32_t, json>>{{82, json::object()},
                                                        {85, json::object()},
                                                        {86, {{"bufferCount", 1}}},
                                                        {89, {{"frameRate", 15}}},
                                                        {256, {{"resultType", 0}}},
                                                        {84, {{"screenWidth", 640}, {"screenHeight", 360}}},
                                                        {83, json::object()}}) {
    ASSERT_TRUE(end_->Send(m.first, m.second));
  }
  ASSERT_TRUE(WaitLog("pipeline is null", nulls + 1));
  EXPECT_EQ(Count("Exception when"), exceptions);
  EXPECT_EQ(sources_->Creates(), 0);
  EXPECT_EQ(listener_->Of("started").size() + listener_->Of("stopped").size() + listener_->Of("error").size(), 0u);

  ASSERT_NO_FATAL_FAILURE(Cast(1));
  const auto calls = Source()->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "SetMaxOutputSize(640,360)");
}

TEST_F(MirrorVideoClientNet, ReceiverStartRequestsChooseTheMode) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t invalid = Count("Invalid mode: 2");
  ASSERT_TRUE(end_->Send(81, json{{"displayMode", 2}}));
  ASSERT_TRUE(WaitLog("Invalid mode: 2", invalid + 1));
  EXPECT_EQ(end_->Count(1), 0u);
  EXPECT_EQ(sources_->Creates(), 0);
  ASSERT_TRUE(end_->Send(81, json{{"displayMode", 1}}));
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Count(1) == 1; }));
  EXPECT_EQ(sources_->Creates(), 1);
  EXPECT_EQ(end_->Messages()[0].content.at("displayMode"), 1);
  EXPECT_TRUE(listener_->WaitCount("started", 1));
}

TEST_F(MirrorVideoClientNet, RefusedStartStopsThePipeline) {
  MirrorVideoServiceEnd::Options options;
  options.start_reply = json{{"resultType", 7}};
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  client_->Start(id_, Mode{0});
  ASSERT_TRUE(listener_->WaitCount("error", 1));
  const auto error = listener_->Of("error")[0];
  EXPECT_EQ(error.code, 7);
  EXPECT_EQ(error.message, "Unrecognized error");
  EXPECT_EQ(error.thread, "VexaExternal");
  EXPECT_FALSE(Source()->Called("Start"));
  EXPECT_EQ(end_->Data().FrameCount(), 0u);
  EXPECT_TRUE(listener_->Of("started").empty());
  // Not casting any more: a second start asks again.
  client_->Start(id_, Mode{0});
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Count(1) == 2; }));
}

TEST_F(MirrorVideoClientNet, StartReplyWithoutResultIsIllegal) {
  MirrorVideoServiceEnd::Options options;
  options.start_reply = json{{"screenWidth", 640}};
  const size_t lines = Count("Exception when HandleStartReply, ");
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  client_->Start(id_, Mode{0});
  ASSERT_TRUE(listener_->WaitCount("error", 1));
  EXPECT_EQ(listener_->Of("error")[0].code, -1002);
  EXPECT_EQ(Count("Exception when HandleStartReply, "), lines + 1);
  EXPECT_FALSE(Source()->Called("Start"));
}

TEST_F(MirrorVideoClientNet, StartWhileCastingRepeatsStarted) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Cast(1));
  const size_t lines = Count("video has been started");
  client_->Start(id_, Mode{0});
  ASSERT_TRUE(listener_->WaitCount("started", 2));
  EXPECT_EQ(Count("video has been started"), lines + 1);
  EXPECT_EQ(end_->Count(1), 1u);
  // The hub hands out a second port on its one source, which is dropped unused.
  EXPECT_EQ(sources_->Creates(), 1);
}

TEST_F(MirrorVideoClientNet, ClientCallsSendTheirMessages) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t nulls = Count("pipeline is null");
  client_->Stop();
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Count(3) == 1; }));
  EXPECT_EQ(Count("pipeline is null"), nulls + 1);
  EXPECT_TRUE(listener_->Of("stopped").empty());

  const size_t option_lines = Count("Change sink option, option: 1, enabled: true");
  client_->ChangeSinkOption(MirrorVideoClient::SinkOption(1), true);
  EXPECT_EQ(Count("Change sink option, option: 1, enabled: true"), option_lines + 1);
  client_->ChangeSinkOption(MirrorVideoClient::kKeepAspectRatio, true);
  ASSERT_NO_FATAL_FAILURE(Cast(1));
  client_->ChangeSinkOption(MirrorVideoClient::kKeepAspectRatio, false);
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Count(4) == 2; }));
  std::vector<json> notices;
  for (const auto& m : end_->Messages()) {
    if (m.id == 4) {
      notices.push_back(m.content);
      EXPECT_EQ(m.raw.at("idDesc"), "AspectRatioPolicyNotify");
    }
  }
  EXPECT_EQ(notices, (std::vector<json>{{{"keepAspectRatio", true}}, {{"keepAspectRatio", false}}}));
}

TEST_F(MirrorVideoClientNet, CommandPortZeroKeepsPostman) {
  MirrorVideoServiceEnd::Options options;
  options.cmd_port_value = 0;
  const size_t command_lines = Count("Command pipe to ");
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  ASSERT_NO_FATAL_FAILURE(Cast(1));
  EXPECT_EQ(Count("Command pipe to "), command_lines);
  EXPECT_EQ(end_->Messages()[0].raw.at("idDesc"), "ClientStartRequest");
}

struct SetupCase {
  const char* name;
  bool dynamic;
  json setup;
  std::vector<Capability> expected;  // empty: the setup fails
  const char* failure_line;
};

// The case's name in GoogleTest's listing.

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class SetupForms : public MirrorVideoClientNet, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupForms, GiveTheSinkCapabilities) {
  const auto& c = GetParam();
  MirrorVideoServiceEnd::Options options;
  if (!c.dynamic) {
    options.features.erase(std::find(options.features.begin(), options.features.end(), "dynamic_capability"));
  }
  options.setup = c.setup;
  const size_t failures = Count(c.failure_line);
  const size_t transport = Count("Fail to setup service video_mirror.c, error when setup");
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  if (c.expected.empty()) {
    EXPECT_EQ(Count(c.failure_line), failures + 1);
    EXPECT_EQ(Count("Fail to setup service video_mirror.c, error when setup"), transport + 1);
    EXPECT_FALSE(Available());
    return;
  }
  EXPECT_TRUE(Available());
  ASSERT_TRUE(listener_->WaitCount("caps", 1));
  EXPECT_EQ(listener_->Of("caps")[0].capabilities, c.expected);
  if (!c.dynamic) {
    // The start request carries the source's capability in the old form.
    ASSERT_NO_FATAL_FAILURE(Cast(1));
    EXPECT_EQ(end_->Messages()[0].content.at("capability"), json(vexa::video::OldCapability(c.expected[0])));
  }
}

const Capability kUhd60{video_common::kFourCCH264, video_common::kFourCCNV12, 3840, 2160, 60};
const Capability kUhd30{video_common::kFourCCH264, video_common::kFourCCNV12, 3840, 2160, 30};
const Capability kUhdHevc{video_common::kFourCCH265, video_common::kFourCCNV12, 3840, 2160, 30};

INSTANTIATE_TEST_SUITE_P(
    Table, SetupForms,
    ::testing::Values(
        SetupCase{"Full", true, json{{"capabilities", json::array({json(kFull)})}}, {kFull}, ""},
        SetupCase{"Old", false,
                  json::parse(R"({"capabilities":[{"codec":"h264","pixfmt":"NV12","maxPixelCount":8294400,
                                  "maxFrameRate":60}]})"),
                  {kUhd60}, ""},
        SetupCase{"CodecList", false, json::parse(R"({"codec":["h264","h265"]})"), {kUhd30, kUhdHevc}, ""},
        SetupCase{"EmptyList", true, json::parse(R"({"capabilities":[]})"), {}, "No supported capabilities"},
        SetupCase{"DynamicWithoutList", true, json::parse(R"({"codec":["h264"]})"), {}, "Exception when Setup, "}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
  const char* name;
  bool v2;
  bool udc;
  bool tcp_first;
  bool udp;
  const char* kind;
};

// The case's name in GoogleTest's listing.

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PipelineChoice : public MirrorVideoClientNet, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PipelineChoice, FollowsTheRule) {
  const auto& c = GetParam();
  pipelines_ = std::make_shared<fakes::RecordingPipelineFactory>();
  pipelines_->make_multicast = false;
  MirrorVideoServiceEnd::Options options;
  options.features = {"dynamic_capability", "postman"};
  if (c.v2) options.features.push_back("pipeline_priority_v2");
  if (c.udc) options.features.push_back("udc");
  if (c.udp) options.features.push_back("udp");
  options.config_info = json{{"tcpFirst", c.tcp_first}, {"tcpEnabled", true}};
  const std::string rule = c.v2 ? "pipeline priority v2" : "pipeline priority v1";
  const size_t rules = Count(rule);
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  EXPECT_TRUE(Available());
  EXPECT_EQ(Count(rule), rules + 1);
  std::vector<std::string> kinds = pipelines_->Kinds();
  kinds.erase(std::remove(kinds.begin(), kinds.end(), "MULTICAST"), kinds.end());
  EXPECT_EQ(kinds, std::vector<std::string>{c.kind});
}

INSTANTIATE_TEST_SUITE_P(Table, PipelineChoice,
                         ::testing::Values(ChoiceCase{"V2Udc", true, true, false, true, "UDC"},
                                           ChoiceCase{"V2TcpFirst", true, false, true, true, "TCP"},
                                           ChoiceCase{"V2Udp", true, false, false, true, "UDP"},
                                           ChoiceCase{"V2Tcp", true, false, false, false, "TCP"},
                                           ChoiceCase{"V1Udc", false, true, true, false, "UDC"},
                                           ChoiceCase{"V1UdpDespiteTcpFirst", false, false, true, true, "UDP"},
                                           ChoiceCase{"V1Tcp", false, false, true, false, "TCP"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MirrorVideoClientNet, MulticastInitKeysFollowTheSingleCastOnesAndShutdownReleases) {
  pipelines_ = std::make_shared<fakes::RecordingPipelineFactory>();
  pipelines_->init_results["TCP"] = json{{"single", 1}, {"shared", "single"}};
  pipelines_->init_results["MULTICAST"] = json{{"multi", 2}, {"shared", "multi"}};
  MirrorVideoServiceEnd::Options options;
  options.features.push_back("multicast");
  ASSERT_NO_FATAL_FAILURE(Connect(options, true, [](MirrorVideoClient& c) { c.SetMultiCastEnabled(true); }));
  const json init = end_->InitTexts().at(0);
  EXPECT_EQ(init.at("single"), 1);
  EXPECT_EQ(init.at("multi"), 2);
  EXPECT_EQ(init.at("shared"), "multi");
  EXPECT_EQ(pipelines_->Kinds(), (std::vector<std::string>{"MULTICAST", "TCP"}));
  std::weak_ptr<fakes::RecordingPipeline> multicast = pipelines_->Last("MULTICAST");
  ASSERT_FALSE(multicast.expired());
  EXPECT_EQ(multicast.lock()->Calls(), std::vector<std::string>{"Init"});
  vexa_.reset();  // shuts the services down
  EXPECT_TRUE(multicast.expired());
}

TEST_F(MirrorVideoClientNet, StartErrorsReachTheListener) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  client_->Start("unknown", Mode{0});
  ASSERT_TRUE(listener_->WaitCount("error", 1));
  auto error = listener_->Of("error")[0];
  EXPECT_EQ(error.id, "unknown");
  EXPECT_EQ(error.code, -1000);
  EXPECT_EQ(error.thread, "VexaExternal");
  EXPECT_EQ(Count("Error(-1000) at unknown: No session found with specific id"), 1u);
  EXPECT_EQ(sources_->Creates(), 0);

  sources_->SetYield(false);
  const size_t lines = Count("Fail to create video source");
  client_->Start(id_, Mode{0});
  ASSERT_TRUE(listener_->WaitCount("error", 2));
  EXPECT_EQ(listener_->Of("error")[1].code, -1009);
  EXPECT_EQ(Count("Fail to create video source"), lines + 1);
  EXPECT_EQ(end_->Count(1), 0u);
}

TEST_F(MirrorVideoClientNet, ClosingACastingSessionStopsOnce) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Cast(1));
  EXPECT_EQ(Threads("TcpSourcePipeli"), 1u);
  vexa_->CloseSession(id_);
  ASSERT_TRUE(listener_->WaitCount("stopped", 1));
  EXPECT_TRUE(testsupport::WaitFor([] { return Threads("TcpSourcePipeli") == 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(listener_->Of("stopped").size(), 1u);
}

TEST_F(MirrorVideoClientNet, SecondInitOfAKnownIdReplacesTheSession) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Cast(1));
  const std::string line = "A session[" + id_ + "] exists, remove";
  const size_t lines = Count(line);
  std::string text;
  vexa_->GetExecutor()->Exec("test", [&] { text = client_->InitSession(id_, vexa::v1::Context()); });
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(Count(line), lines + 1);
  ASSERT_TRUE(listener_->WaitCount("stopped", 1));
}

TEST_F(MirrorVideoClientNet, WithoutListenerEventsOnlyLog) {
  ASSERT_NO_FATAL_FAILURE(Connect({}, false));
  const std::string line = "MirrorVideo NullListener: id = nobody, ec = -1000";
  const size_t lines = Count(line);
  client_->Start("nobody", Mode{0});
  EXPECT_EQ(Count(line), lines + 1);
  client_->SetClientListener(listener_);
  client_->SetClientListener(nullptr);
  client_->Start("nobody", Mode{0});
  EXPECT_EQ(Count(line), lines + 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(listener_->Events().empty());
}

TEST_F(MirrorVideoClientNet, WithoutPostmanOrCommandPortSetupFails) {
  MirrorVideoServiceEnd::Options options;
  options.features.erase(std::find(options.features.begin(), options.features.end(), "postman"));
  const size_t lines = Count("No control pipe for session");
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  EXPECT_EQ(Count("No control pipe for session"), lines + 1);
  EXPECT_FALSE(Available());
}

TEST_F(MirrorVideoClientNet, NonBooleanTcpFirstLeavesTheServiceOut) {
  MirrorVideoServiceEnd::Options options;
  options.config_info = json{{"tcpFirst", "yes"}, {"tcpEnabled", true}};
  const size_t lines = Count("Exception when InitSession, ");
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  EXPECT_EQ(Count("Exception when InitSession, "), lines + 1);
  EXPECT_FALSE(Available());
  EXPECT_TRUE(end_->InitTexts().empty());
}

struct BadMessage {
  uint32_t id;
  json content;
  const char* handler;
};

TEST_F(MirrorVideoClientNet, BadControlMessagesOnlyLog) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Cast(1));
  auto source = Source();
  const std::vector<BadMessage> table = {
      {81, json::object(), "HandleStartRequest"},
      {81, {{"displayMode", "1"}}, "HandleStartRequest"},
      {81, {{"displayMode", -1}}, "HandleStartRequest"},
      {84, {{"screenWidth", 640}}, "OnWindowSizeChanged"},
      {84, {{"screenWidth", "640"}, {"screenHeight", 360}}, "OnWindowSizeChanged"},
      {84, {{"screenWidth", 70000}, {"screenHeight", 360}}, "OnWindowSizeChanged"},
      {86, json::object(), "OnBufferCountChanged"},
      {86, {{"bufferCount", "5"}}, "OnBufferCountChanged"},
      {86, {{"bufferCount", -1}}, "OnBufferCountChanged"},
      {89, json::object(), "OnFrameRateChanged"},
      {89, {{"frameRate", 1.5}}, "OnFrameRateChanged"},
      {89, {{"frameRate", 300}}, "OnFrameRateChanged"},
      {90, json::object(), "HandleCapabilityUpdateNotify"},
      {90, {{"capabilities", "h264"}}, "HandleCapabilityUpdateNotify"},
      {90, {{"capabilities", json::array({json{{"codec", "H264"}}})}}, "HandleCapabilityUpdateNotify"},
      {0, {{"errorCode", "x"}}, "HandleError"},
      {0, {{"errorCode", 5000000000LL}}, "HandleError"},
  };
  const size_t events = listener_->Events().size();
  const size_t calls = source->Calls().size();
  for (const auto& row : table) {
    SCOPED_TRACE(row.content.dump());
    const std::string line = std::string("Exception when ") + row.handler + ", ";
    const size_t before = Count(line);
    ASSERT_TRUE(end_->Send(row.id, row.content));
    EXPECT_TRUE(WaitLog(line, before + 1));
  }
  const size_t unknown = Count("No handler found. id = 99, message = ");
  ASSERT_TRUE(end_->Send(99, json{{"x", 1}}));
  EXPECT_TRUE(WaitLog("No handler found. id = 99, message = ", unknown + 1));
  EXPECT_EQ(listener_->Events().size(), events);
  EXPECT_EQ(source->Calls().size(), calls);
  EXPECT_EQ(end_->Count(1), 1u);
  EXPECT_EQ(sources_->Creates(), 1);
}

}  // namespace

namespace {

struct KindCase {
  const char* name;
  std::vector<std::string> extra;  // words the receiver adds to its offer
  MirrorVideoDataEnd::Kind kind;
  bool reliable;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class MirrorVideoClientKinds : public MirrorVideoClientNet, public ::testing::WithParamInterface<KindCase> {};

}  // namespace

// The built-in factory against the receiver's data end of each kind: two
// start cycles, every frame decoded in order with its colour.
TEST_P(MirrorVideoClientKinds, CastsDecodableFramesOverEachKind) {
  MirrorVideoServiceEnd::Options options;
  for (const auto& word : GetParam().extra) options.features.push_back(word);
  ASSERT_NO_FATAL_FAILURE(Connect(options));
  EXPECT_EQ(end_->Data().GetKind(), GetParam().kind);
  size_t first = 0;
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    client_->Start(id_, Mode{0});
    ASSERT_TRUE(listener_->WaitCount("started", static_cast<size_t>(cycle) + 1));
    ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Data().FrameCount() >= first + 30; },
                                     std::chrono::seconds(60)));
    if (GetParam().kind == MirrorVideoDataEnd::Kind::kUdc) { EXPECT_EQ(end_->Data().Reliable(), GetParam().reliable); }
    auto source = Source();
    client_->Stop();
    ASSERT_TRUE(listener_->WaitCount("stopped", static_cast<size_t>(cycle) + 1));
    const size_t taken = source->TakenCount();
    ASSERT_TRUE(testsupport::WaitFor([&] { return end_->Data().FrameCount() == first + taken; }))
        << end_->Data().FrameCount() << " of " << first + taken;
    const auto frames = end_->Data().FramesFrom(first);
    for (size_t i = 0; i < frames.size(); ++i) {
      ASSERT_EQ(frames[i].seq, frames[0].seq + i);
      if (GetParam().kind == MirrorVideoDataEnd::Kind::kUdc) { EXPECT_EQ(frames[i].capability_id, 0); }
    }
    auto decoder = testpeer::TestVideoDecoder::Create("h264");
    ASSERT_TRUE(decoder);
    std::vector<testpeer::DecodedPicture> pictures;
    for (const auto& f : frames) decoder->Decode(f.bytes.data(), f.bytes.size(), &pictures);
    decoder->Flush(&pictures);
    const auto drawn = source->TakenFrames();
    ASSERT_EQ(pictures.size(), taken);
    for (size_t i = 0; i < pictures.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(pictures[i].MeanY(), drawn[i].y, 3.0);
      EXPECT_NEAR(pictures[i].MeanU(), drawn[i].u, 3.0);
      EXPECT_NEAR(pictures[i].MeanV(), drawn[i].v, 3.0);
    }
    first += taken;
  }
  if (GetParam().kind == MirrorVideoDataEnd::Kind::kUdp) {
    // Each start request's auth code is the conversation of its cycle.
    std::vector<uint32_t> codes;
    for (const auto& m : end_->Messages()) {
      if (m.id == 1) codes.push_back(m.content.at("authCode").get<uint32_t>());
    }
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_NE(codes[0], codes[1]);
    EXPECT_EQ(end_->Data().Conversations(), codes);
    EXPECT_EQ(end_->Data().TraversalDatagrams(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MirrorVideoClientKinds,
    ::testing::Values(KindCase{"Udp", {"udp"}, MirrorVideoDataEnd::Kind::kUdp, false},
                      KindCase{"UdcReliable", {"udc"}, MirrorVideoDataEnd::Kind::kUdc, true},
                      KindCase{"UdcUnreliable", {"udc", "udp"}, MirrorVideoDataEnd::Kind::kUdc, false}),
    [](const auto& info) { return std::string(info.param.name); });
