// The recorder, encoder and audio source factories, and the audio source's
// order of work, over simulated devices and the simulated virtual driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "AudioSource/audio_source_factory.h"
#include "AudioSource/config.h"
#include "AudioSource/encoder/audio_encoder_factory.h"
#include "AudioSource/recorder/audio_recorder_factory.h"
#include "AudioSource/recorder/virtual_driver/virtual_driver_recorder.h"
#include "policy_fixture.h"
#include "test_audio_driver.h"
#include "testsupport/env_guard.h"
#include "testsupport/wait.h"

namespace {

using namespace audiosource;
using namespace policytest;
using namespace std::chrono_literals;
using testsupport::EnvGuard;

// The recorder and encoder variables of this system, all cleared.
struct CleanEnv {
  EnvGuard a{"AUDIO_SOURCE_USE_VIRTUALDRIVER_RECORDER", std::nullopt};
  EnvGuard b{"AUDIO_SOURCE_DISABLE_VIRTUALDRIVER_RECORDER", std::nullopt};
  EnvGuard c{"AUDIO_SOURCE_USE_SCK_RECORDER", std::nullopt};
  EnvGuard d{"AUDIO_SOURCE_DISABLE_SCK_RECORDER", std::nullopt};
  EnvGuard e{"AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY", std::nullopt};
};

TEST(FactoryLoadTest, BuildersAndCodecs) {
  struct Case {
    platform::SystemVersion version;
    int sck_priority;
  };
  for (const Case& c : {Case{{14, 0, 0}, 65}, Case{{13, 0, 0}, 65}, Case{{12, 6, 0}, 0}}) {
    SCOPED_TRACE(c.version.major);
    platform::ScopedSystemVersion v(c.version);
    LogMark mark;
    AudioSourceFactory factory(AudioSourceFactory::kVirtual);
    EXPECT_EQ(factory.GetSupportedCodecs(), (std::vector<std::string>{"opus", "pcm"}));
    const int vd = mark.Index("Load Recorder VirtualDriver, priority: 80");
    const int sck = mark.Index("Load Recorder SCK, priority: " + std::to_string(c.sck_priority));
    const int opus = mark.Index("Load encoder Opus, priority: 60");
    const int raw = mark.Index("Load encoder RAW, priority: 1");
    const int saver = mark.Index("Load encoder FileSaver, priority: 0");
    EXPECT_GE(vd, 0);
    EXPECT_GT(sck, vd);
    EXPECT_GT(opus, sck) << "recorders load before encoders";
    EXPECT_GT(raw, opus);
    EXPECT_GT(saver, raw);
    EXPECT_FALSE(mark.Has("NETWORK"));
  }
  AudioEncoderFactory encoders;
  ASSERT_EQ(encoders.GetBuilders().size(), 3u);
  EXPECT_EQ(encoders.GetBuilders()[2]->GetName(), "FileSaver");
}

TEST(FactoryLoadTest, NetworkRecorderAlone) {
  Config::SetNetworkRecorder("screen", "127.0.0.1", 1, true);
  LogMark mark;
  AudioRecorderFactory recorders;
  ASSERT_EQ(recorders.GetBuilders().size(), 1u);
  EXPECT_EQ(recorders.GetBuilders()[0]->GetName(), "NETWORK");
  EXPECT_TRUE(mark.Has("Load Recorder NETWORK, priority: 85"));
  EXPECT_EQ(mark.Count("Load Recorder"), 1);
  Config::SetNetworkRecorder("", "", 0, false);
}

class CreateSourceTest : public Devices {
 protected:
  void SetUp() override {
    Devices::SetUp();
    driver_ = std::make_unique<testpeer::TestAudioDriver>(hal_);
    hal_->SetDefaultOutputDevice(speakers_);
    // "./out.pcm" would land here.
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("audio_source_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
    driver_.reset();
    Devices::TearDown();
  }
  std::unique_ptr<testpeer::TestAudioDriver> driver_;
  std::filesystem::path old_dir_, dir_;
};

TEST_F(CreateSourceTest, RecorderAndEncoderByVariablesAndVersions) {
  struct Case {
    const char* what;
    platform::SystemVersion version;
    std::vector<const char*> set;  // variables present (value "0")
    std::string codec;
    std::optional<std::string> created;  // "recorder/encoder", none: empty result
    std::vector<std::string> lines;
    std::vector<std::string> absent;
  };
  const std::string fmt48 = "pcm format: sample rate: 48000, channels: 2, bit depth: 32, samples per packet: 960";
  const Case cases[] = {
      {"defaults",
       {14, 0, 0},
       {},
       "opus",
       "VirtualDriver/Opus",
       {"Create recorder: VirtualDriver, encoder: Opus, " + fmt48},
       {"try to create SCK recorder"}},
      {"pcm",
       {14, 0, 0},
       {},
       "pcm",
       "VirtualDriver/RAW",
       {"try to create Opus encoder", "Fail to create Opus encoder",
        "Create recorder: VirtualDriver, encoder: RAW, " + fmt48},
       {}},
      {"SCK forced on 12.6",
       {12, 6, 0},
       {"AUDIO_SOURCE_USE_SCK_RECORDER"},
       "opus",
       "VirtualDriver/Opus",
       {"SCK recorder priority set to 100, only for debug", "Fail to create SCK recorder",
        "try to create VirtualDriver recorder"},
       {}},
      {"SCK forced on 14.0",
       {14, 0, 0},
       {"AUDIO_SOURCE_USE_SCK_RECORDER"},
       "opus",
       "SCK/Opus",
       {"SCK recorder priority set to 100, only for debug"},
       {"try to create VirtualDriver recorder"}},
      {"USE and DISABLE",
       {14, 0, 0},
       {"AUDIO_SOURCE_USE_VIRTUALDRIVER_RECORDER", "AUDIO_SOURCE_DISABLE_VIRTUALDRIVER_RECORDER"},
       "opus",
       "VirtualDriver/Opus",
       {"VirtualDriver recorder priority set to 100, only for debug"},
       {}},
      {"VirtualDriver off on 13.0",
       {13, 0, 0},
       {"AUDIO_SOURCE_DISABLE_VIRTUALDRIVER_RECORDER"},
       "pcm",
       "SCK/RAW",
       {"try to create SCK recorder"},
       {"try to create VirtualDriver recorder"}},
      {"VirtualDriver off on 12.6",
       {12, 6, 0},
       {"AUDIO_SOURCE_DISABLE_VIRTUALDRIVER_RECORDER"},
       "opus",
       std::nullopt,
       {"Fail to create audio source"},
       {"try to create"}},
      {"unknown codec",
       {14, 0, 0},
       {},
       "aac",
       std::nullopt,
       {"Fail to create Opus encoder", "Fail to create RAW encoder", "Fail to create audio source"},
       {"try to create FileSaver encoder", "Create recorder:"}},
      {"codec names are exact", {14, 0, 0}, {}, "OPUS", std::nullopt, {"Fail to create audio source"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CleanEnv clean;
    std::vector<std::unique_ptr<EnvGuard>> vars;
    for (const char* name : c.set) vars.push_back(std::make_unique<EnvGuard>(name, "0"));
    platform::ScopedSystemVersion v(c.version);
    AudioSourceFactory factory(AudioSourceFactory::kVirtual);
    LogMark mark;
    auto source = factory.CreateAudioSource(c.codec);
    EXPECT_EQ(bool(source), c.created.has_value());
    if (c.created) {
      const auto slash = c.created->find('/');
      EXPECT_TRUE(mark.Has("Create recorder: " + c.created->substr(0, slash) +
                           ", encoder: " + c.created->substr(slash + 1) + ", "));
      EXPECT_EQ(source->GetSampleRate(), 48000u);
      EXPECT_EQ(source->GetChannels(), 2u);
      EXPECT_EQ(source->GetSamplesPerPacket(), 960u);
      EXPECT_TRUE(mark.Has("Create audio device control policy 2"));
      EXPECT_FALSE(mark.Has("Fail to create audio device control policy"));
    }
    for (const auto& l : c.lines) EXPECT_TRUE(mark.Has(l)) << l;
    for (const auto& l : c.absent) EXPECT_FALSE(mark.Has(l)) << l;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.pcm"));
    source.reset();
    // Nothing was applied: the devices are as they were.
    EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
    EXPECT_FALSE(hal_->Mute(speakers_));
  }
}

// A source whose policy fell back to the none policy still delivers what
// reaches the recorder's port, and changes no device.
TEST_F(CreateSourceTest, PolicyFallsBackToNone) {
  for (int type : {7, 0}) {
    SCOPED_TRACE(type);
    CleanEnv clean;
    AudioSourceFactory factory(static_cast<AudioSourceFactory::AudioDeviceType>(type));
    LogMark mark;
    auto source = factory.CreateAudioSource("pcm");
    ASSERT_TRUE(source);
    const std::string n = std::to_string(type);
    const int fail = mark.Index("Fail to create audio device control policy " + n);
    EXPECT_GE(fail, 0);
    EXPECT_GT(mark.Index("Create audio device control policy " + n), fail);
    if (type == 0) {
      EXPECT_TRUE(mark.Has("No dongle audio device found"));
    }

    std::atomic<int> packets{0};
    source->SetOutput([&](const uint8_t*, uint32_t size) {
      if (size == 3840) packets++;
    });
    ASSERT_TRUE(source->Start());
    EXPECT_TRUE(mark.Has("Apply none audio device control policy"));
    const uint16_t port = VirtualDriverRecorder::GetRecordPort();
    std::vector<float> block(1920, 0.25f);
    EXPECT_TRUE(WaitFor([&] {
      testpeer::TestAudioDriver::SendTo(port, block.data(), block.size() * 4);
      return packets > 0;
    }));
    source->Stop();
    EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
    EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.6f);
    EXPECT_FALSE(hal_->Mute(speakers_));
    EXPECT_EQ(hal_->Hidden(driver_->device()), 0);
  }
}

// ---- a recorder without an encoder ----

struct Trace {
  std::mutex mutex;
  std::vector<std::string> events;
  void Add(const std::string& e) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(e);
  }
  std::vector<std::string> Get() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
};

class FakeRecorder : public IAudioRecorder {
 public:
  FakeRecorder(std::string name, Trace* trace, PcmFormat format = {48000, 2, 960, 32}, bool start_ok = true)
      : name_(std::move(name)), trace_(trace), format_(format), start_ok_(start_ok) {}
  ~FakeRecorder() override { trace_->Add(name_ + " released"); }
  std::string GetName() const override { return name_; }
  void SetOutput(AudioOutputCallback output) override { output_ = std::move(output); }
  void SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> p) override { policy_ = std::move(p); }
  bool Init() override { return true; }
  PcmFormat GetPcmFormat() const override { return format_; }
  bool Start() override {
    trace_->Add("recorder start");
    return start_ok_;
  }
  void Stop() override { trace_->Add("recorder stop"); }
  void Deliver(const std::vector<uint8_t>& bytes) { output_(bytes.data(), uint32_t(bytes.size())); }
  std::shared_ptr<const IAudioDeviceControlPolicy> policy_;

 private:
  std::string name_;
  Trace* trace_;
  PcmFormat format_;
  bool start_ok_;
  AudioOutputCallback output_;
};

class FakeBuilder : public IAudioRecorder::IBuilder {
 public:
  FakeBuilder(std::string name, int32_t priority, PcmFormat format, Trace* trace)
      : name_(std::move(name)), priority_(priority), format_(format), trace_(trace) {}
  std::string GetName() const override { return name_; }
  int32_t GetPriority() const override { return priority_; }
  std::unique_ptr<IAudioRecorder> Build() override {
    trace_->Add(name_ + " built");
    return std::make_unique<FakeRecorder>(name_, trace_, format_);
  }

 private:
  std::string name_;
  int32_t priority_;
  PcmFormat format_;
  Trace* trace_;
};

TEST_F(CreateSourceTest, RecorderWithoutEncoderGoesBeforeTheNextIsBuilt) {
  CleanEnv clean;
  Trace trace;
  // Opus takes no 44.1 kHz mono at 24 bits, nor does RAW take "opus".
  const PcmFormat odd{44100, 1, 960, 24};
  AudioSourceFactory factory(
      AudioSourceFactory::kNone,
      {std::make_shared<FakeBuilder>("Alpha", 90, odd, &trace), std::make_shared<FakeBuilder>("Beta", 70, odd, &trace),
       std::make_shared<FakeBuilder>("Gamma", 50, PcmFormat{48000, 2, 960, 32}, &trace),
       std::make_shared<FakeBuilder>("Off", 0, PcmFormat{48000, 2, 960, 32}, &trace)});
  auto source = factory.CreateAudioSource("opus");
  ASSERT_TRUE(source);
  EXPECT_EQ(trace.Get(),
            (std::vector<std::string>{"Alpha built", "Alpha released", "Beta built", "Beta released", "Gamma built"}));
  source.reset();
  EXPECT_EQ(trace.Get().back(), "Gamma released");

  Trace none;
  AudioSourceFactory failing(AudioSourceFactory::kNone, {std::make_shared<FakeBuilder>("Alpha", 90, odd, &none)});
  LogMark mark;
  EXPECT_FALSE(failing.CreateAudioSource("opus"));
  EXPECT_EQ(none.Get(), (std::vector<std::string>{"Alpha built", "Alpha released"}));
  EXPECT_TRUE(mark.Has("Fail to create audio source"));
}

// ---- the audio source's order of work ----

class FakePolicy : public IAudioDeviceControlPolicy {
 public:
  explicit FakePolicy(Trace* trace) : trace_(trace) {}
  bool Init() override { return true; }
  void Apply() override { trace_->Add("apply"); }
  void Restore() override { trace_->Add("restore"); }
  std::string GetId() const override { return ""; }
  float GetVolume() const override { return 1.0f; }
  bool IsMute() const override { return false; }

 private:
  Trace* trace_;
};

class FakeEncoder : public IAudioEncoder {
 public:
  explicit FakeEncoder(Trace* trace) : trace_(trace) {}
  ~FakeEncoder() override { trace_->Add("encoder released"); }
  std::string GetName() const override { return "Fake"; }
  void SetOutput(AudioOutputCallback output) override { output_ = std::move(output); }
  bool Init(const std::string&, const PcmFormat&) override { return true; }
  bool Encode(const uint8_t* data, uint32_t size) override {
    std::vector<uint8_t> out(data, data + size);
    out.push_back(0xEE);
    output_(out.data(), uint32_t(out.size()));
    return true;
  }

 private:
  Trace* trace_;
  AudioOutputCallback output_;
};

struct Parts {
  Trace trace;
  FakeRecorder* recorder = nullptr;
  std::unique_ptr<AudioSource> Make(bool start_ok, PcmFormat format = {48000, 2, 960, 16}) {
    auto r = std::make_unique<FakeRecorder>("recorder", &trace, format, start_ok);
    recorder = r.get();
    return std::make_unique<AudioSource>(std::make_shared<FakePolicy>(&trace), std::move(r),
                                         std::make_unique<FakeEncoder>(&trace));
  }
};

TEST(AudioSourceTest, StartAppliesThenStartsAndReportsTheRecorder) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    Parts parts;
    auto source = parts.Make(ok);
    LogMark mark;
    EXPECT_EQ(source->Start(), ok);
    EXPECT_EQ(parts.trace.Get(), (std::vector<std::string>{"apply", "recorder start"}));
    EXPECT_TRUE(mark.Has("Start"));
    source->Stop();
    EXPECT_EQ(parts.trace.Get(), (std::vector<std::string>{"apply", "recorder start", "recorder stop", "restore"}));
    EXPECT_TRUE(mark.Has("Stop"));
    source.reset();
    EXPECT_TRUE(mark.Has("~AudioSource"));
    EXPECT_EQ(parts.trace.Get(), (std::vector<std::string>{"apply", "recorder start", "recorder stop", "restore",
                                                           "recorder released", "encoder released"}))
        << "no second stop after Stop";
  }
}

TEST(AudioSourceTest, PacketsPassTheEncoderToTheOutput) {
  Parts parts;
  auto source = parts.Make(true, {44100, 1, 441, 16});
  EXPECT_EQ(source->GetSampleRate(), 44100u);
  EXPECT_EQ(source->GetChannels(), 1u);
  EXPECT_EQ(source->GetSamplesPerPacket(), 441u);
  parts.recorder->Deliver({1, 2, 3});  // no output yet: dropped
  std::vector<std::vector<uint8_t>> got;
  source->SetOutput([&](const uint8_t* d, uint32_t n) { got.emplace_back(d, d + n); });
  parts.recorder->Deliver({1, 2, 3});
  parts.recorder->Deliver({});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (std::vector<uint8_t>{1, 2, 3, 0xEE}));
  EXPECT_EQ(got[1], (std::vector<uint8_t>{0xEE}));
}

// The recorder's thread delivers while another thread clears the output: once
// SetOutput returns, the old output is neither running nor called again.
TEST(AudioSourceTest, AClearedOutputIsDoneWhenSetOutputReturns) {
  Parts parts;
  auto source = parts.Make(true);
  std::atomic<int> calls{0};
  std::atomic<bool> cleared{false};
  std::atomic<int> after_clear{0};
  source->SetOutput([&](const uint8_t*, uint32_t) {
    ++calls;
    std::this_thread::sleep_for(5ms);
    if (cleared) ++after_clear;
  });
  std::atomic<bool> stop{false};
  std::thread recorder([&] {
    while (!stop) parts.recorder->Deliver({1, 2, 3});
  });
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls >= 3; }));
  source->SetOutput({});
  cleared = true;
  const int at_clear = calls;
  std::this_thread::sleep_for(30ms);
  stop = true;
  recorder.join();
  EXPECT_EQ(after_clear, 0);
  EXPECT_EQ(calls, at_clear);
}

TEST(AudioSourceTest, ReleasingAStartedSourceStopsAndRestoresFirst) {
  Parts parts;
  auto source = parts.Make(false);
  source->Start();
  LogMark mark;
  source.reset();
  EXPECT_EQ(parts.trace.Get(), (std::vector<std::string>{"apply", "recorder start", "recorder stop", "restore",
                                                         "recorder released", "encoder released"}));
  EXPECT_LT(mark.Index("~AudioSource"), mark.Index("Stop"));

  Parts idle;
  idle.Make(true).reset();
  EXPECT_EQ(idle.trace.Get(), (std::vector<std::string>{"recorder released", "encoder released"}));
}

// A real source released while the driver streams: the recorder stops before
// the encoder goes, and the devices come back.
TEST_F(CreateSourceTest, ReleasingARunningSourceRestoresTheDevices) {
  CleanEnv clean;
  driver_->StartStreaming();
  AudioSourceFactory factory(AudioSourceFactory::kVirtual);
  for (const char* codec : {"opus", "pcm"}) {
    SCOPED_TRACE(codec);
    auto source = factory.CreateAudioSource(codec);
    ASSERT_TRUE(source);
    std::atomic<int> packets{0};
    source->SetOutput([&](const uint8_t*, uint32_t) { packets++; });
    ASSERT_TRUE(source->Start());
    EXPECT_EQ(hal_->DefaultOutputDevice(), driver_->device());
    ASSERT_TRUE(WaitFor([&] { return packets > 5; }));
    source.reset();
    EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
    EXPECT_EQ(hal_->Hidden(driver_->device()), 1);
    const int after = packets;
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(packets, after) << "nothing delivered after release";
  }
}

}  // namespace
