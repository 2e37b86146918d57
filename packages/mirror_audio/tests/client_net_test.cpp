// The mirror-audio client in a transport facade against the test receiver's
// "audio_mirror.s" end on loopback: set-up, chains, control messages, the
// sound that arrives and the listener's events.
#include <sys/types.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_audio/client/mirror_audio_client.h"
#include "mirror_audio/data/error_code.h"
#include "receiver/mirror_audio_end.h"
#include "receiver/receiver_fixture.h"
#include "sine_audio_source.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

extern char** environ;

namespace {

using json = nlohmann::json;
using sinesource::SineAudioSource;
using sinesource::SineSourceFactory;
using testpeer::MirrorAudioEnd;
using vexa::audio::MirrorAudioClient;
using vexa::audio::Mode;

constexpr const char* kCipher = "aes-128-ctr-pkcs7";
const std::vector<std::string> kAll = {"fec", "postman", "udc", "crypto"};

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Records events with whether they came on the External unit.
class RecordingListener : public MirrorAudioClient::IListener {
 public:
  void OnError(std::error_code ec) override { Add("error " + std::to_string(ec.value()) + " " + ec.message(), ec); }
  void OnStarted() override { Add("started", {}); }
  void OnStopped() override { Add("stopped", {}); }

  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  size_t Count(const std::string& event) const {
    const auto e = Events();
    return static_cast<size_t>(std::count(e.begin(), e.end(), event));
  }
  bool AllOnExternal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return all_external_;
  }
  std::error_code LastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_error_;
  }

 private:
  void Add(const std::string& event, std::error_code ec) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
    if (ec) last_error_ = ec;
    // External threads are neither Io nor Core.
    if (vexa::v1::Executor::Current() != nullptr) all_external_ = false;
  }

  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::error_code last_error_;
  bool all_external_ = true;
};

struct SessionSetup {
  std::vector<std::string> features = kAll;
  json codecs = json::array({"opus"});
  std::shared_ptr<SineSourceFactory> factory = std::make_shared<SineSourceFactory>();
  std::optional<vexa::audio::ClientSession::Clock> clock;
  bool expect_setup = true;
  json patch = json::object();
};

class MirrorAudioTest : public testpeer::ReceiverFixture {
 protected:
  void TearDown() override {
    client_.reset();
    vexa_.reset();
    second_.reset();
    ReceiverFixture::TearDown();
  }

  void Connect(SessionSetup setup = {}) {
    factory_ = setup.factory;
    end_ = std::make_shared<MirrorAudioEnd>(setup.features, setup.codecs);
    end_->SetAnswerPatch(setup.patch);
    testpeer::ReceiverConfig config;
    config.crypto_method = kCipher;
    config.services.push_back(end_);
    StartReceiver(std::move(config));
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    client_ = setup.clock ? std::make_shared<MirrorAudioClient>(vexa_->GetExecutor(), factory_, *setup.clock)
                          : std::make_shared<MirrorAudioClient>(vexa_->GetExecutor(), factory_);
    if (listen_) client_->SetClientListener(listener_);
    vexa_->AddService(client_);
    const size_t nodes = Count("Audio client data pipe nodes: ");
    const size_t failures = Count("fail to set up") + Count("Exception when Setup") + Count("Fail to create audio source");
    std::atomic<bool> connected{false};
    ASSERT_TRUE(vexa_->Connect("127.0.0.1", receiver_->Port(),
                               [&connected](const std::string&, std::error_code ec) { connected = !ec; }));
    ASSERT_TRUE(testsupport::WaitFor([&] { return connected.load(); }, std::chrono::seconds(20)));
    if (setup.expect_setup) {
      ASSERT_TRUE(testsupport::WaitFor([&] { return Count("Audio client data pipe nodes: ") > nodes; }));
    } else {
      ASSERT_TRUE(testsupport::WaitFor([&] {
        return Count("fail to set up") + Count("Exception when Setup") + Count("Fail to create audio source") > failures;
      }));
    }
  }

  // Start, the receiver's acceptance, OnStarted.
  void StartRunning(Mode mode = Mode::kMode0) {
    const size_t requests = end_->MessageCount(1);
    client_->Start(mode);
    ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(1) == requests + 1; }));
    const size_t started = listener_->Count("started");
    end_->Send(101, {{"resultType", 0}});
    ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Count("started") == started + 1; }));
  }

  bool WaitPackets(size_t n) {
    return testsupport::WaitFor([&] { return end_->PacketCount() >= n; }, std::chrono::seconds(20));
  }

  // Lets the control messages sent so far land: the client's stop request
  // goes out after the client handled them.
  void Settle() {
    const size_t stops = end_->MessageCount(2);
    client_->Stop();
    ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(2) == stops + 1; }));
  }

  std::shared_ptr<SineSourceFactory> factory_;
  std::shared_ptr<MirrorAudioEnd> end_;
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<MirrorAudioClient> client_;
  std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
  bool listen_ = true;
  std::unique_ptr<testpeer::TestReceiver> second_;
};

TEST(MirrorAudioService, IdentityAndNoSession) {
  auto executor = std::make_shared<vexa::v1::Executor>("audio-test");
  auto client = std::make_shared<MirrorAudioClient>(executor, std::make_shared<SineSourceFactory>());
  EXPECT_EQ(client->GetId(), "audio_mirror.c");
  EXPECT_EQ(client->GetPartnerId(), "audio_mirror.s");
  EXPECT_EQ(client->GetFeatures(), (std::vector<std::string>{"fec", "postman", "udc", "crypto"}));
  EXPECT_TRUE(client->GetConfigInfo().is_null());
  EXPECT_EQ(client->GetVersionName(), "R.3.17.3-25d860");

  auto listener = std::make_shared<RecordingListener>();
  client->SetClientListener(listener);
  client->Start(Mode::kMode1);
  client->Stop();
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener->Events().size() == 2; }));
  EXPECT_EQ(listener->Events(), (std::vector<std::string>{"error -2000 No session found with specific id",
                                                          "error -2000 No session found with specific id"}));
  EXPECT_TRUE(listener->AllOnExternal());
  EXPECT_EQ(Count("Start, mode = 1"), 1u);
  EXPECT_EQ(Count("No session found, fail to start"), 1u);
  EXPECT_EQ(Count("No session found, fail to stop"), 1u);

  bool setup = true;
  executor->Exec("test", [&] {
    setup = client->SetupSession("nobody", R"({"codec":["opus"]})");
    client->Disconnect("nobody");
  });
  EXPECT_FALSE(setup);
  EXPECT_EQ(Count(R"(No session nobody found, context: {"codec":["opus"]})"), 1u);
  EXPECT_EQ(Count("No session nobody found"), 2u);
  client.reset();
}

// Without a listener events are logged; a null listener restores that.
TEST(MirrorAudioService, NullListenerLogsAndNullRestoresIt) {
  auto executor = std::make_shared<vexa::v1::Executor>("audio-test");
  auto client = std::make_shared<MirrorAudioClient>(executor, std::make_shared<SineSourceFactory>());
  client->Start(Mode::kMode0);
  EXPECT_EQ(Count("NullListener: ec = -2000:No session found with specific id"), 1u);
  auto listener = std::make_shared<RecordingListener>();
  client->SetClientListener(listener);
  client->Start(Mode::kMode0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener->Events().size() == 1; }));
  EXPECT_TRUE(testsupport::WaitFor([&] { return Count("Error(-2000): No session found with specific id") == 1; }));
  client->SetClientListener(nullptr);
  client->Stop();
  EXPECT_EQ(Count("NullListener: ec = -2000:No session found with specific id"), 2u);
  EXPECT_EQ(listener->Events().size(), 1u);
}

TEST_F(MirrorAudioTest, InitInfoFollowsFeatures) {
  const struct {
    std::vector<std::string> features;
    bool ctrl;
    bool data;
  } table[] = {{kAll, true, true}, {{"udc", "crypto"}, false, true}, {{"postman"}, true, false}, {{}, false, false}};
  for (const auto& row : table) {
    SCOPED_TRACE(json(row.features).dump());
    SessionSetup setup;
    setup.features = row.features;
    ASSERT_NO_FATAL_FAILURE(Connect(setup));
    const json info = end_->InitInfo();
    EXPECT_EQ(info.at("version"), 1);
    EXPECT_EQ(info.at("versionName"), "R.3.17.3-25d860");
    EXPECT_EQ(info.contains("ctrlPid"), row.ctrl);
    EXPECT_EQ(info.contains("dataPid"), row.data);
    EXPECT_EQ(info.size(), 2u + row.ctrl + row.data);
    const json answer = json::parse(end_->Answer());
    EXPECT_EQ(answer.contains("dataPort"), !row.data);
    EXPECT_EQ(answer.contains("cmdPort"), !row.ctrl);
    client_.reset();
    vexa_.reset();
    StopReceiver();
  }
}

struct ChainCase {
  const char* name;
  std::vector<std::string> features;
  const char* chain;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class MirrorAudioChain : public MirrorAudioTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(MirrorAudioChain, CarriesPacketsEndToEnd) {
  const std::string line = std::string("Audio client data pipe nodes: ") + GetParam().chain;
  const size_t before = Count(line);
  SessionSetup setup;
  setup.features = GetParam().features;
  ASSERT_NO_FATAL_FAILURE(Connect(setup));
  EXPECT_EQ(Count(line), before + 1);
  ASSERT_NO_FATAL_FAILURE(StartRunning());
  ASSERT_TRUE(WaitPackets(30));
  const size_t stopped = listener_->Count("stopped");
  client_->Stop();
  EXPECT_TRUE(testsupport::WaitFor([&] { return listener_->Count("stopped") == stopped + 1; }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(2) == 1; }));

  const auto packets = end_->Packets();
  for (size_t i = 0; i < packets.size(); ++i) ASSERT_EQ(packets[i].seq, i);
  EXPECT_FALSE(end_->DecodePcm().empty());

  const auto has = [](const std::vector<std::string>& f, const char* w) {
    return std::find(f.begin(), f.end(), w) != f.end();
  };
  const auto& features = GetParam().features;
  if (!has(features, "udc")) {
    const auto wire = end_->DataWire();
    ASSERT_FALSE(wire.empty());
    const auto& first = wire.front();
    if (has(features, "fec")) {
      ASSERT_GT(first.size(), 6u);
      EXPECT_EQ(first[4], 0x6D);
      EXPECT_EQ(first[5], 0x61);
      EXPECT_EQ(first[0], first[6]);
      EXPECT_EQ(first[2], first.back());
    } else {
      // The bare audio header: seq 0, then the payload's length.
      ASSERT_EQ(first.size(), 16u + packets[0].payload.size());
      EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
      EXPECT_EQ(first[7], static_cast<uint8_t>(packets[0].payload.size()));
      EXPECT_TRUE(std::equal(packets[0].payload.begin(), packets[0].payload.end(), first.begin() + 16));
    }
  }
  if (!has(features, "postman")) {
    const auto wire = end_->CommandWire();
    ASSERT_GE(wire.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(wire.begin(), wire.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
    const uint32_t size = (uint32_t{wire[4]} << 24) | (uint32_t{wire[5]} << 16) | (uint32_t{wire[6]} << 8) | wire[7];
    ASSERT_GE(wire.size(), 16u + size);
    const std::string body(wire.begin() + 16, wire.begin() + 16 + size);
    EXPECT_EQ(body.find("idDesc"), std::string::npos) << body;
    EXPECT_EQ(json::parse(body).at("codec"), "opus");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Features, MirrorAudioChain,
    ::testing::Values(
        ChainCase{"UdcCryptoFec", kAll, "Head<-->Crypto<-->Timestamp<-->Sequence<-->Sequence analyzer<-->FEC<-->Tail"},
        ChainCase{"UdcOnly", {"udc", "postman"}, "Head<-->Timestamp<-->Sequence<-->Sequence analyzer<-->Tail"},
        ChainCase{"UdcNoPostman", {"udc", "crypto"}, "Head<-->Crypto<-->Timestamp<-->Sequence<-->Sequence analyzer<-->Tail"},
        ChainCase{"NoUdc", {"postman", "crypto"}, "Head<-->Audio packet<-->Sequence analyzer<-->Tail"},
        ChainCase{"NoUdcFec", {"postman", "fec"},
                  "Head<-->Audio packet<-->Sequence analyzer<-->FEC<-->Udp packet<-->Tail"},
        ChainCase{"NoUdcNoPostman", {"fec"},
                  "Head<-->Audio packet<-->Sequence analyzer<-->FEC<-->Udp packet<-->Tail"}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(MirrorAudioTest, CodecChoice) {
  const struct {
    json codecs;
    std::vector<std::string> supported;
    bool warning;
  } table[] = {{{"aac", "opus"}, {"opus"}, false}, {json::array(), {"opus"}, true}, {{"aac"}, {"opus"}, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.codecs.dump());
    const size_t warnings = Count("No matched codec, use default codec: opus");
    SessionSetup setup;
    setup.codecs = row.codecs;
    setup.factory = std::make_shared<SineSourceFactory>(row.supported);
    ASSERT_NO_FATAL_FAILURE(Connect(setup));
    EXPECT_EQ(Count("No matched codec, use default codec: opus"), warnings + (row.warning ? 1 : 0));
    EXPECT_EQ(factory_->Requested(), std::vector<std::string>{"opus"});
    client_->Start(Mode::kMode0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(1) == 1; }));
    EXPECT_EQ(end_->Messages()[0].content.at("codec"), "opus");
    client_.reset();
    vexa_.reset();
    StopReceiver();
  }
}

TEST_F(MirrorAudioTest, SetupFailuresLeaveASessionThatCannotStart) {
  const struct {
    const char* name;
    json codecs;
    bool yields;
    std::vector<std::string> features;
    json patch;
    const char* line;
  } table[] = {
      {"no codec", nullptr, true, kAll, json::object(), R"(Exception when Setup, )"},
      {"codec not a list", "opus", true, kAll, json::object(), R"(, context: {"codec":"opus"})"},
      {"no source", {"opus"}, false, kAll, json::object(), "Fail to create audio source with codec opus"},
      {"no data port", {"opus"}, true, {"postman"}, {{"dataPort", nullptr}},
       "No data port for the audio data pipe, fail to set up"},
      {"no command port", {"opus"}, true, {"udc"}, {{"cmdPort", nullptr}},
       "No command port for the audio control pipe, fail to set up"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const size_t lines = Count(row.line);
    SessionSetup setup;
    setup.codecs = row.codecs;
    setup.features = row.features;
    setup.factory = std::make_shared<SineSourceFactory>(std::vector<std::string>{"opus"}, row.yields);
    setup.expect_setup = false;
    setup.patch = row.patch;
    ASSERT_NO_FATAL_FAILURE(Connect(setup));
    EXPECT_EQ(Count(row.line), lines + 1);
    client_->Start(Mode::kMode0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Events().size() == 1; }));
    EXPECT_EQ(listener_->Events()[0], "error -2000 No session found with specific id");
    EXPECT_EQ(end_->MessageCount(1), 0u);
    client_.reset();
    vexa_.reset();
    StopReceiver();
    listener_ = std::make_shared<RecordingListener>();
  }
  // The transport ends a service whose set-up failed.
  EXPECT_EQ(Count("No session found, fail to start"), 5u);
}

TEST_F(MirrorAudioTest, StartRequestTimestampsAndSequence) {
  SessionSetup setup;
  std::atomic<uint64_t> now{1000050};
  setup.clock = [&now] { return now.load(); };
  ASSERT_NO_FATAL_FAILURE(Connect(setup));
  const size_t logs = Count("Start, mode = 0");
  client_->Start(Mode::kMode0);
  EXPECT_EQ(Count("Start, mode = 0"), logs + 1);
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(1) == 1; }));
  EXPECT_EQ(end_->Messages()[0].content, json::parse(R"({"channelCount":2,"codec":"opus","displayMode":0,)"
                                                     R"("frameCountPerPacket":960,"sampleRate":48000})"));
  EXPECT_EQ(factory_->Last()->Starts(), 0);
  end_->Send(101, {{"resultType", 0}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Count("started") == 1; }));
  EXPECT_TRUE(listener_->AllOnExternal());
  EXPECT_EQ(factory_->Last()->Starts(), 1);
  ASSERT_TRUE(WaitPackets(20));
  client_->Stop();
  const auto packets = end_->Packets();
  for (size_t i = 0; i < packets.size(); ++i) {
    ASSERT_EQ(packets[i].seq, i);
    ASSERT_EQ(packets[i].timestamp, 1000030u);
  }
}

// The decoded tone against the generated one, the codec's delay found by
// cross-correlation.
double SnrDb(const std::vector<int16_t>& decoded) {
  const size_t frames = decoded.size() / 2;
  if (frames < 10000) return 0;
  const size_t window = frames - 4000;
  size_t best_lag = 0;
  double best = -1e300;
  for (size_t lag = 0; lag < 2000; ++lag) {
    double c = 0;
    for (size_t n = 2000; n < 2000 + 4800; ++n) c += decoded[2 * (n + lag)] * double(SineAudioSource::Sample(n));
    if (c > best) {
      best = c;
      best_lag = lag;
    }
  }
  double signal = 0;
  double noise = 0;
  for (size_t n = 2000; n + best_lag < window; ++n) {
    const double ref = SineAudioSource::Sample(n);
    for (int ch = 0; ch < 2; ++ch) {
      const double d = decoded[2 * (n + best_lag) + ch] - ref;
      signal += ref * ref;
      noise += d * d;
    }
  }
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

// The child's exit status; -1 when it could not run.
int RunChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(MirrorAudioTest, SoundArrivesAsTheToneAndDumpsToOggOpus) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(StartRunning());
  ASSERT_TRUE(WaitPackets(100));
  client_->Stop();
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Count("stopped") == 1; }));
  // Packets sent before Stop may still be on their way: the three reads below
  // must see the same packets.
  for (size_t seen = end_->Packets().size();;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const size_t now = end_->Packets().size();
    if (now == seen) break;
    seen = now;
  }
  const auto packets = end_->Packets();
  const auto pcm = end_->DecodePcm();
  ASSERT_EQ(pcm.size(), packets.size() * 960 * 2);
  EXPECT_GT(SnrDb(pcm), 20.0);

  const std::string base = ::testing::TempDir() + "mirror_audio_" + std::to_string(::getpid());
  ASSERT_TRUE(end_->WriteOggOpus(base + ".opus"));
  ASSERT_EQ(RunChild({"opusdec", "--quiet", base + ".opus", base + ".wav"}), 0);
  std::ifstream wav(base + ".wav", std::ios::binary | std::ios::ate);
  const auto size = static_cast<size_t>(wav.tellg());
  // A 44-byte header, then 16-bit stereo samples less the pre-skip.
  EXPECT_EQ(size - 44, (packets.size() * 960 - MirrorAudioEnd::kPreSkip) * 4);
  std::remove((base + ".opus").c_str());
  std::remove((base + ".wav").c_str());
}

struct MessageCase {
  const char* name;
  bool postman;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class MirrorAudioMessages : public MirrorAudioTest, public ::testing::WithParamInterface<MessageCase> {
 protected:
  void SetUp() override {
    MirrorAudioTest::SetUp();
    SessionSetup setup;
    setup.features = GetParam().postman ? kAll : std::vector<std::string>{"udc", "crypto"};
    ASSERT_NO_FATAL_FAILURE(Connect(setup));
  }
};

TEST_P(MirrorAudioMessages, ReceiverMessageTable) {
  // 152 and 153 while not running: nothing.
  end_->Send(152, json::object());
  end_->Send(153, json::object());
  // 151 with mode 2: logged, nothing sent; mode 1: message 1 with mode 1.
  const size_t invalid = Count("Invalid mode: 2");
  end_->Send(151, {{"displayMode", 2}});
  end_->Send(151, {{"displayMode", 1}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(1) == 1; }));
  EXPECT_EQ(Count("Invalid mode: 2"), invalid + 1);
  EXPECT_EQ(end_->Messages()[0].content.at("displayMode"), 1);
  // A refused start: OnError 7, still set up.
  end_->Send(101, {{"resultType", 7}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Events().size() == 1; }));
  EXPECT_EQ(listener_->Events()[0], "error 7 Unrecognized error");
  EXPECT_STREQ(listener_->LastError().category().name(), "mirror_audio");
  end_->Send(101, json::object());
  end_->Send(0, json::object());
  end_->Send(0, {{"errorCode", -2003}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Events().size() == 4; }));
  EXPECT_EQ(listener_->Events()[1], "error -2002 Received illegal message");
  EXPECT_EQ(listener_->Events()[2], "error -2004 Unknown mirror audio error");
  EXPECT_EQ(listener_->Events()[3], "error -2003 No audio player");
  // Wrong types: log lines only.
  end_->Send(151, {{"displayMode", "one"}});
  end_->Send(0, {{"errorCode", "x"}});
  // Starts again after the refusal.
  ASSERT_NO_FATAL_FAILURE(StartRunning());
  ASSERT_TRUE(WaitPackets(5));
  // While running, 151 and 101 change nothing.
  end_->Send(151, {{"displayMode", 0}});
  end_->Send(101, {{"resultType", 0}});
  end_->Send(153, json::object());
  end_->Send(152, json::object());
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Count("stopped") == 1; }));
  EXPECT_EQ(factory_->Last()->Stops(), 1);
  end_->Send(152, json::object());
  Settle();
  EXPECT_EQ(end_->MessageCount(1), 2u);
  EXPECT_EQ(listener_->Count("started"), 1u);
  EXPECT_EQ(listener_->Count("stopped"), 1u);
  EXPECT_EQ(listener_->Events().size(), 6u);
  EXPECT_EQ(Count("Exception when HandleStartRequest, "), 1u);
  EXPECT_TRUE(listener_->AllOnExternal());
}

TEST_P(MirrorAudioMessages, StopSendsTwoAndReportsOnlyWhenRunning) {
  client_->Stop();
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(2) == 1; }));
  EXPECT_EQ(end_->Messages()[0].content, json::object());
  ASSERT_NO_FATAL_FAILURE(StartRunning());
  client_->Stop();
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(2) == 2; }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Count("stopped") == 1; }));
  EXPECT_FALSE(factory_->Last()->Running());
  EXPECT_EQ(listener_->Events(), (std::vector<std::string>{"started", "stopped"}));
}

INSTANTIATE_TEST_SUITE_P(Channels, MirrorAudioMessages,
                         ::testing::Values(MessageCase{"Postman", true}, MessageCase{"TcpCommand", false}),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(MirrorAudioTest, CloseSessionWhileRunningStopsOnceAndSendsNoMore) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(StartRunning());
  ASSERT_TRUE(WaitPackets(5));
  const auto sessions = vexa_->GetAllSessions();
  ASSERT_EQ(sessions.size(), 1u);
  vexa_->CloseSession(sessions.front());
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Count("stopped") == 1; }));
  auto source = factory_->Last();
  EXPECT_FALSE(source->Running());
  const size_t sent = source->Sent();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(source->Sent(), sent);
  EXPECT_LE(end_->PacketCount(), sent);
  EXPECT_EQ(listener_->Count("stopped"), 1u);
}

TEST_F(MirrorAudioTest, SecondReceiverReplacesTheRunningSession) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(StartRunning());
  auto end2 = std::make_shared<MirrorAudioEnd>(kAll);
  testpeer::ReceiverConfig config;
  config.listen_ip = "127.0.0.2";
  config.uuid = "receiver-uuid-2";
  config.crypto_method = kCipher;
  config.services.push_back(end2);
  // The UDP lines of both ends bind the transport's bind address, which the
  // client reaches at the receiver's address.
  vexa::v1::Config::SetBindIp("127.0.0.2");
  second_ = std::make_unique<testpeer::TestReceiver>(std::move(config));
  ASSERT_TRUE(second_->Start());
  const size_t removes = Count("A session[receiver-uuid] exists, remove");
  std::atomic<bool> connected{false};
  ASSERT_TRUE(vexa_->Connect("127.0.0.2", second_->Port(),
                             [&connected](const std::string&, std::error_code ec) { connected = !ec; }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return connected.load(); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Count("stopped") == 1; }));
  EXPECT_EQ(Count("A session[receiver-uuid] exists, remove"), removes + 1);
  // The new session runs on its own.
  client_->Start(Mode::kMode0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return end2->MessageCount(1) == 1; }));
  end2->Send(101, {{"resultType", 0}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return end2->PacketCount() >= 5; }));
  client_->Stop();
  EXPECT_TRUE(testsupport::WaitFor([&] { return listener_->Count("stopped") == 2; }));
}

TEST_F(MirrorAudioTest, ListenerProxyLogsOnExternal) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(StartRunning());
  end_->Send(0, {{"errorCode", 7}});
  client_->Stop();
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->Events().size() == 3; }));
  EXPECT_EQ(Count("Error(7): Unrecognized error"), 1u);
  EXPECT_GE(Count("] started"), 1u);
  EXPECT_GE(Count("] stopped"), 1u);
  EXPECT_TRUE(listener_->AllOnExternal());
}

TEST_F(MirrorAudioTest, NullListenerBeforeOneIsSet) {
  listen_ = false;
  ASSERT_NO_FATAL_FAILURE(Connect());
  client_->Start(Mode::kMode0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return end_->MessageCount(1) == 1; }));
  end_->Send(101, {{"resultType", 0}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return Count("NullListener: audio started") == 1; }));
  end_->Send(0, json::object());
  ASSERT_TRUE(testsupport::WaitFor([&] { return Count("NullListener: ec = -2004:Unknown mirror audio error") == 1; }));
  client_->Stop();
  EXPECT_EQ(Count("NullListener: audio stopped"), 1u);
}

}  // namespace
