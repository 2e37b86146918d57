// The panel's microphone as a microphone of this computer: the BYOD
// microphone, fed by the test receiver's "byod.server", comes out of a
// PulseAudio source named by the driver's UID on a private daemon, which
// other programs (parecord) record; the source exists only while the
// microphone runs, and a name taken by another program gives code 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrin/manager/byod_client_manager.h"
#include "orrin/object/byod_client_obj.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "platform/audio/audio_hal.h"
#include "pulse_daemon/pulse_daemon.h"
#include "receiver/byod_server.h"
#include "receiver/opus_tone.h"
#include "receiver/test_receiver.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "virtual_device/virtual_audio_device/virtual_microphone_device/mac/virtual_microphone_device.h"

namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
using orrin_test::LogCount;
using platform::AudioObjectId;
using testsupport::WaitFor;

auto* const kPulse = ::testing::AddGlobalTestEnvironment(new pulsetest::PulseDaemonEnvironment);

constexpr const char* kUid = "ZentorAudioDevice2_UID";

class MicListener : public kvs::IBYODClientListener, public orrin_test::Recorder {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::BYODClientManager> m) override {
    manager = std::move(m);
    Add("init");
  }
  void OnStarted(uint64_t id) override { Add("started", static_cast<int64_t>(id)); }
  void OnStopped(uint64_t id) override { Add("stopped", static_cast<int64_t>(id)); }
  void OnError(uint64_t id, int code) override { Add("error", static_cast<int64_t>(id), code); }
  void OnCameraDataUpdate(std::shared_ptr<virtual_device::IVideoFrame>) override {}
  void OnMicDataUpdate(std::shared_ptr<virtual_device::IAudioFrame>) override { Add("mic"); }
  void OnDeviceListChanged(std::vector<kvs::utils::BYODDeviceInfo> devices) override {
    Add("list", static_cast<int64_t>(devices.size()));
  }
  std::shared_ptr<kvs::BYODClientManager> manager;
};

platform::AudioPropertyAddress Global(uint32_t selector) { return {selector, platform::audio_scope::kGlobal, 0}; }

AudioObjectId ByUid(platform::AudioHal& hal) {
  AudioObjectId id = 0;
  uint32_t size = sizeof(id);
  const std::string uid = kUid;
  hal.GetPropertyData(platform::kAudioSystemObjectId, Global(platform::audio_selector::kTranslateUidToDevice),
                      uint32_t(uid.size()), uid.data(), &size, &id);
  return id;
}

bool Listed(platform::AudioHal& hal, AudioObjectId id) {
  std::vector<AudioObjectId> ids(256);
  uint32_t size = uint32_t(ids.size() * sizeof(AudioObjectId));
  hal.GetPropertyData(platform::kAudioSystemObjectId, Global(platform::audio_selector::kDevices), 0, nullptr, &size,
                      ids.data());
  ids.resize(size / sizeof(AudioObjectId));
  return id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

// pactl, the HAL's look-up and its device list say the same.
void ExpectAgreement(platform::AudioHal& hal, bool present) {
  SCOPED_TRACE(present ? "the source is there" : "no source");
  EXPECT_EQ(pulsetest::CountNamed("sources", kUid), present ? 1 : 0);
  const AudioObjectId id = ByUid(hal);
  EXPECT_EQ(id != 0, present);
  EXPECT_EQ(Listed(hal, id), present);
}

std::string DefaultSource() {
  std::string s = pulsetest::Pactl({"get-default-source"});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

int OwnModules() {
  std::istringstream lines(pulsetest::Pactl({"list", "short", "modules"}));
  const std::string mark = "corvane.driver.pid=" + std::to_string(getpid());
  int n = 0;
  for (std::string line; std::getline(lines, line);) n += line.find(mark) != std::string::npos;
  return n;
}

class ByodPulseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PULSE_TEST_REQUIRE_DAEMON();
    hal_ = platform::MakeAudioHal("PULSEAUDIO");
    ASSERT_TRUE(hal_);
    scope_ = std::make_unique<platform::ScopedAudioHal>(hal_);
  }
  void TearDown() override {
    orrin_.reset();
    if (server_) server_->Release();
    receiver_.reset();
    server_.reset();
    scope_.reset();
  }

  void Connect() {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    server_ = std::make_shared<testpeer::ByodServer>();
    json device = {{"id", 3}, {"type", 2}, {"name", "mic 3"}, {"default", false}, {"inUse", false}};
    server_->SetDevices(json::array({device}), json::array());
    server_->SetStartReply(3, {{"resultType", 0},
                               {"deviceSessionSeq", 4},
                               {"codec", 0},
                               {"pcmFormat", {{"sampleRate", 48000}, {"channels", 2}, {"samplesPerPacket", 960},
                                              {"bitDepth", 16}}}});
    server_->SetMicPackets(testpeer::OpusTonePackets(1500));
    testpeer::ReceiverConfig config;
    config.crypto_method = std::string("aes-128-ctr-pkcs7");
    config.services.push_back(server_);
    receiver_ = std::make_unique<testpeer::TestReceiver>(config);
    ASSERT_TRUE(receiver_->Start());
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(mic_);
    ASSERT_TRUE(mic_->manager);
    ASSERT_TRUE(orrin_->Connect(receiver_->Ip(), receiver_->Port()));
    ASSERT_TRUE(connect_->WaitFor("connected"));
    ASSERT_TRUE(mic_->WaitFor("list"));
  }

  std::shared_ptr<platform::AudioHal> hal_;
  std::unique_ptr<platform::ScopedAudioHal> scope_;
  std::shared_ptr<testpeer::ByodServer> server_;
  std::unique_ptr<testpeer::TestReceiver> receiver_;
  std::shared_ptr<orrin_test::RecordingConnectListener> connect_ =
      std::make_shared<orrin_test::RecordingConnectListener>();
  std::shared_ptr<MicListener> mic_ = std::make_shared<MicListener>();
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(ByodPulseTest, ThePanelsToneIsRecordedFromTheSource) {
  const std::string user_default = DefaultSource();
  ExpectAgreement(*hal_, false);
  ASSERT_NO_FATAL_FAILURE(Connect());
  mic_->manager->Start(3);
  ASSERT_TRUE(mic_->WaitFor("started"));
  EXPECT_TRUE(mic_->Events("error").empty());
  ExpectAgreement(*hal_, true);
  EXPECT_EQ(DefaultSource(), kUid) << "the running microphone is the default input";

  // Another program records a second of it once the panel's samples flow.
  ASSERT_TRUE(mic_->WaitFor("mic", 5, 20s));
  const auto samples = pulsetest::RecordSource(kUid, 1.0);
  ASSERT_EQ(samples.size(), 48000u);
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.3f);
  EXPECT_NEAR(pulsetest::ZeroCrossingHz(samples, 48000), 1000, 50);

  mic_->manager->Stop(3);
  ASSERT_TRUE(mic_->WaitFor("stopped"));
  ASSERT_TRUE(WaitFor([] { return pulsetest::CountNamed("sources", kUid) == 0; }));
  ExpectAgreement(*hal_, false);
  EXPECT_EQ(OwnModules(), 0);
  EXPECT_EQ(DefaultSource(), user_default);
}

TEST_F(ByodPulseTest, ASourceNameTakenByAnotherProgramGivesCodeSix) {
  std::string index = pulsetest::Pactl({"load-module", "module-null-source", std::string("source_name=") + kUid});
  while (!index.empty() && index.back() == '\n') index.pop_back();
  ASSERT_FALSE(index.empty());
  const size_t refused = LogCount("open virtual input device failed");
  {
    virtual_device::VirtualMicrophoneDevice mic;
    ASSERT_EQ(mic.Init(), virtual_device::kSuccess);
    EXPECT_EQ(mic.Start(), virtual_device::kDeviceUnavailable);
    EXPECT_EQ(LogCount("open virtual input device failed"), refused + 1);
    EXPECT_EQ(OwnModules(), 0) << "nothing is left loaded";
    EXPECT_EQ(pulsetest::CountNamed("sources", kUid), 1);
  }
  pulsetest::Pactl({"unload-module", index});
  virtual_device::VirtualMicrophoneDevice mic;
  ASSERT_EQ(mic.Init(), virtual_device::kSuccess);
  ASSERT_EQ(mic.Start(), virtual_device::kSuccess);
  ExpectAgreement(*hal_, true);
  ASSERT_EQ(mic.Stop(), virtual_device::kSuccess);
  ExpectAgreement(*hal_, false);
}

}  // namespace
