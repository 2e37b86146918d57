#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture_fixture.h"
#include "platform/audio/microphone_capture.h"
#include "platform/system_version.h"
#include "pulse_daemon/pulse_daemon.h"
#include <unistd.h>

#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "ultrasound/audio_capturer/mac_capturer/mac_capturer.h"
#include "ultrasound/miniaudio/miniaudio_capturer.h"

namespace ultrasound {
namespace {

// At process start, as a program does before its threads: probing JACK in
// the PortAudio cases (and their children) starts no JACK server.
[[maybe_unused]] const bool kCapturerTestEnvironment = (platform::PrepareMicrophoneEnvironment(), true);

using platform::SimulatedMicrophones;
using testing_util::CurrentThreadName;
using testing_util::LogCount;
using testing_util::LogPosition;
using testing_util::RecordingStatus;
using testing_util::SimulatedMicrophoneTest;
using testsupport::WaitFor;

// Frames the handler saw, and on which threads.
struct HandlerRecord {
  std::atomic<uint64_t> frames{0};
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::vector<std::string> thread_names;

  AudioHandler Handler() {
    return [this](const short*, unsigned long count) {
      frames += count;
      if (calls++ == 0) {
        std::lock_guard<std::mutex> lock(mutex);
        thread_names.push_back(CurrentThreadName());
      }
    };
  }
};

class CapturerTest : public SimulatedMicrophoneTest {
 protected:
  std::unique_ptr<MiniAudioCapturer> MakeCapturer() {
    auto capturer = std::make_unique<MiniAudioCapturer>();
    capturer->SetStatusCallback(std::make_unique<RecordingStatus>(record_));
    capturer->SetHandler(handler_.Handler());
    return capturer;
  }
  HandlerRecord handler_;
};

// ---- Microphone choice ----

struct ChoiceCase {
  const char* name;
  std::vector<platform::SimulatedMicrophone> devices;
  bool list_fails;
  std::vector<std::string> listed;  // "name: ..." lines in order
  std::string opened;
  std::vector<std::string> lines;
};
// The case's name in GoogleTest's listing.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class MicrophoneChoiceTest : public CapturerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MicrophoneChoiceTest, OpensTheChosenDevice) {
  const ChoiceCase& c = GetParam();
  std::vector<platform::SimulatedMicrophone> devices = c.devices;
  for (auto& d : devices) d.samples = Hum();
  SimulatedMicrophones::Set(devices);
  if (c.list_fails) SimulatedMicrophones::SetFailure(SimulatedMicrophones::Operation::kList, -5);
  auto capturer = MakeCapturer();
  capturer->Start();
  ASSERT_TRUE(WaitFor([&] { return record_->Started() == 1; }));
  EXPECT_EQ(SimulatedMicrophones::OpenedNames(), std::vector<std::string>{c.opened});
  EXPECT_EQ(SimulatedMicrophones::StartedName(), c.opened);
  for (const auto& line : c.lines) EXPECT_EQ(LogCount(line), 1u) << line;
  std::vector<std::string> listed;
  for (const auto& line : testsupport::GrepOwnLog("native data format count")) {
    listed.push_back(line.substr(line.find("name: ")));
  }
  EXPECT_EQ(listed, c.listed);
  EXPECT_TRUE(record_->Errors().empty());
}

platform::SimulatedMicrophone Dev(const char* name, bool is_default) {
  platform::SimulatedMicrophone d;
  d.name = name;
  d.is_default = is_default;
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MicrophoneChoiceTest,
    ::testing::Values(
        ChoiceCase{"DefaultsFirstLaterDefaultFirstOfAll",
                   {Dev("Line In", false), Dev("Built-in Mic", true), Dev("Headset Mic", true)},
                   false,
                   {"name: Headset Mic, is default: true, native data format count: 1,",
                    "name: Built-in Mic, is default: true, native data format count: 1,",
                    "name: Line In, is default: false, native data format count: 1,"},
                   "Headset Mic",
                   {"all 3 device:", "choosed device: name is Headset Mic, isDefault is true, asapi id = `sim-mic-2`"}},
        ChoiceCase{"OwnVirtualDeviceSkipped",
                   {Dev("Dodezud-Iriri Audio", true), Dev("USB Mic", false)},
                   false,
                   {"name: USB Mic, is default: false, native data format count: 1,"},
                   "USB Mic",
                   {"ignore own mic,name is [Dodezud-Iriri Audio]", "all 1 device:",
                    "choosed device: name is USB Mic, isDefault is false, asapi id = `sim-mic-1`"}},
        // Nothing usable: the system's default device is opened.
        ChoiceCase{"EmptyListOpensTheDefault",
                   {Dev("Dodezud-Iriri Audio", true)},
                   false,
                   {},
                   "Dodezud-Iriri Audio",
                   {"avaliable mic list empty!"}},
        ChoiceCase{"ListFailureOpensTheDefault",
                   {Dev("Line In", false), Dev("Built-in Mic", true)},
                   true,
                   {},
                   "Built-in Mic",
                   {"error(-5) when ma_context_get_devices", "avaliable mic list empty!"}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// ---- Silence watch ----

TEST_F(CapturerTest, SilentMicrophoneMovesToTheNextThenReportsNoSound) {
  SimulatedMicrophones::SetSpeed(2);
  SimulatedMicrophones::Set({Mic("First Mic", true), Mic("Second Mic", false)});
  auto capturer = MakeCapturer();
  capturer->Start();
  ASSERT_TRUE(WaitFor([&] { return SimulatedMicrophones::OpenedNames().size() == 2; }));
  EXPECT_EQ(SimulatedMicrophones::OpenedNames(), (std::vector<std::string>{"First Mic", "Second Mic"}));
  EXPECT_EQ(LogCount("device `First Mic` has no sound for 500ms"), 1u);
  // The second microphone gets the doubled threshold; after it all were tried.
  ASSERT_TRUE(WaitFor([&] { return !record_->Errors().empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(record_->Errors().front(), kNoSound);
  EXPECT_GE(LogCount("device `Second Mic` has no sound for 1000ms"), 1u);
  ASSERT_TRUE(WaitFor([&] { return record_->Stopped() == 1 && SimulatedMicrophones::StartedName().empty(); }));
  // The switch's stop and start were swallowed.
  EXPECT_EQ(record_->Started(), 1);
  EXPECT_EQ(LogCount("choosed device: name is Second Mic"), 1u);
  // Every block but the ones that declared silence reached the handler.
  capturer.reset();
  const uint64_t reports = LogCount("has no sound for");
  EXPECT_EQ(handler_.frames.load() + reports * 480, SimulatedMicrophones::DeliveredFrames());
}

struct PeakCase {
  const char* name;
  std::vector<int16_t> samples;
  bool silent;
};

// The case's name in GoogleTest's listing.

void PrintTo(const PeakCase& c, std::ostream* os) { *os << c.name; }

class PeakTest : public CapturerTest, public ::testing::WithParamInterface<PeakCase> {};

TEST_P(PeakTest, LargestSignedSampleDecides) {
  const PeakCase& c = GetParam();
  SimulatedMicrophones::SetSpeed(8);
  SimulatedMicrophones::Set({Mic("Only Mic", true, c.samples)});
  auto capturer = MakeCapturer();
  capturer->Start();
  if (c.silent) {
    // A single microphone: no sound is reported at once and capture stops.
    ASSERT_TRUE(WaitFor([&] { return !record_->Errors().empty(); }));
    EXPECT_EQ(record_->Errors().front(), kNoSound);
    EXPECT_EQ(LogCount("device `Only Mic` has no sound for 500ms"), 1u);
    ASSERT_TRUE(WaitFor([&] { return SimulatedMicrophones::StartedName().empty() && record_->Stopped() == 1; }));
  } else {
    // Two seconds of sound at eight times the pace.
    ASSERT_TRUE(WaitFor([&] { return SimulatedMicrophones::DeliveredFrames() >= 2 * 48000; }));
    capturer.reset();
    EXPECT_EQ(LogCount("has no sound"), 0u);
    EXPECT_TRUE(record_->Errors().empty());
    EXPECT_EQ(handler_.frames.load(), SimulatedMicrophones::DeliveredFrames());
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, PeakTest,
                         ::testing::Values(PeakCase{"Zeros", {0, 0, 0, 0}, true},
                                           PeakCase{"NegativeOnly", {-3, -3000, -1, -32768}, false},
                                           PeakCase{"ZerosAndNegatives", {0, -3000, 0, -32768}, true}),
                         [](const ::testing::TestParamInfo<PeakCase>& info) { return std::string(info.param.name); });

// ---- Device failures ----

struct FailureCase {
  const char* name;
  SimulatedMicrophones::Operation operation;
  int code;
  std::vector<int> errors;
  const char* line;
};

// The case's name in GoogleTest's listing.

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DeviceFailureTest : public CapturerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeviceFailureTest, ReportsAndStaysUsable) {
  const FailureCase& c = GetParam();
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  auto capturer = MakeCapturer();
  const bool stop_case = c.operation == SimulatedMicrophones::Operation::kStop;
  if (stop_case) {
    capturer->Start();
    ASSERT_TRUE(WaitFor([&] { return record_->Started() == 1; }));
  }
  SimulatedMicrophones::SetFailure(c.operation, c.code);
  if (stop_case) {
    capturer->Stop();
  } else {
    capturer->Start();
  }
  ASSERT_TRUE(WaitFor([&] { return record_->Errors().size() >= c.errors.size(); }));
  EXPECT_EQ(LogCount(c.line), 1u) << c.line;
  // The failing operation still fails on a retry; once it succeeds the capturer works.
  SimulatedMicrophones::SetFailure(c.operation, 0);
  if (stop_case) {
    capturer->Stop();
    ASSERT_TRUE(WaitFor([&] { return record_->Stopped() == 1; }));
    EXPECT_TRUE(SimulatedMicrophones::StartedName().empty());
    capturer->Start();
    ASSERT_TRUE(WaitFor([&] { return record_->Started() == 2; }));
  } else {
    EXPECT_EQ(record_->Started(), 0);
    capturer->Start();
    ASSERT_TRUE(WaitFor([&] { return record_->Started() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return handler_.calls.load() > 0; }));
  }
  EXPECT_EQ(record_->Errors(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DeviceFailureTest,
    ::testing::Values(
        // Start opens the device first; with none opened the start fails too.
        FailureCase{"Open", SimulatedMicrophones::Operation::kOpen, -7, {kInitMicError, kOpenMicError},
                    "error(-7) when ma_device_init"},
        FailureCase{"Start", SimulatedMicrophones::Operation::kStart, -8, {kOpenMicError},
                    "error(-8) when ma_device_start"},
        FailureCase{"Stop", SimulatedMicrophones::Operation::kStop, -9, {kCloseMicError},
                    "error(-9) when ma_device_stop"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---- Threads ----

TEST_F(CapturerTest, StartOnAFreshCapturerOpensStartsAndNamesTheThreads) {
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  auto capturer = MakeCapturer();
  capturer->Start();
  ASSERT_TRUE(WaitFor([&] { return record_->Started() == 1 && handler_.calls.load() > 0; }));
  EXPECT_EQ(SimulatedMicrophones::OpenedNames(), std::vector<std::string>{"Only Mic"});
  EXPECT_GE(LogPosition("state = 0"), 0);
  EXPECT_GT(LogPosition("Device Name = Only Mic, format: s16, channels: 1"), LogPosition("state = 0"));
  {
    std::lock_guard<std::mutex> lock(handler_.mutex);
    EXPECT_EQ(handler_.thread_names, std::vector<std::string>{"ultra-ma_cap"});
  }
  // The log keeps the first 32 characters of a thread's name.
  auto running = testsupport::GrepOwnLog("ultrasound::MiniAudioCapturer::Run thread is running");
  ASSERT_EQ(running.size(), 1u);
  EXPECT_NE(running[0].find("-ultrasound::MiniAudioCapturer::R]"), std::string::npos) << running[0];
  EXPECT_NE(testsupport::GrepOwnLog("Current thread name: ultrasound::MiniAudioCapturer::Run").size(), 0u);
  EXPECT_NE(testsupport::GrepOwnLog("Current thread name: ultra-ma_cap").size(), 0u);
}

// A capturer made while no microphone layer is chosen probes none until a
// device is wanted: the receivers of a way that stays off open no sound system.
TEST_F(CapturerTest, ChoosesTheMicrophoneLayerAtTheFirstDeviceTask) {
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  const auto chosen_before = platform::MicrophoneCapture::Set(nullptr);
  ASSERT_NE(chosen_before, nullptr);
  {
    // Its worker has run a task (SetHandler waits for it).
    auto capturer = MakeCapturer();
    EXPECT_EQ(platform::MicrophoneCapture::Set(nullptr), nullptr) << "chosen before any device was wanted";
    EXPECT_TRUE(SimulatedMicrophones::OpenedNames().empty());
    capturer->Start();
    ASSERT_TRUE(WaitFor([&] { return record_->Started() == 1; }));
    EXPECT_EQ(SimulatedMicrophones::OpenedNames(), std::vector<std::string>{"Only Mic"});
  }
  const auto chosen = platform::MicrophoneCapture::Set(chosen_before);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Name(), "SIMULATED");
}

// Blocks the worker inside the started notification until released.
class BlockingStatus : public StatusCallback {
 public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false;
    bool released = false;
    std::atomic<int> stopped{0};
  };
  explicit BlockingStatus(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  void OnStarted() override {
    std::unique_lock<std::mutex> lock(gate_->mutex);
    gate_->entered = true;
    gate_->cv.notify_all();
    gate_->cv.wait(lock, [this] { return gate_->released; });
  }
  void OnStoped() override { gate_->stopped += 1; }

 private:
  std::shared_ptr<Gate> gate_;
};

TEST_F(CapturerTest, StartAndStopReturnAtOnceSetHandlerWaitsForItsTask) {
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  auto gate = std::make_shared<BlockingStatus::Gate>();
  MiniAudioCapturer capturer;
  capturer.SetStatusCallback(std::make_unique<BlockingStatus>(gate));
  HandlerRecord first;
  capturer.SetHandler(first.Handler());
  capturer.Start();
  {
    std::unique_lock<std::mutex> lock(gate->mutex);
    ASSERT_TRUE(gate->cv.wait_for(lock, std::chrono::seconds(10), [&] { return gate->entered; }));
  }
  // The worker is held: Stop only queues its task.
  capturer.Stop();
  HandlerRecord second;
  auto replaced = std::async(std::launch::async, [&] { capturer.SetHandler(second.Handler()); });
  EXPECT_EQ(replaced.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    gate->released = true;
  }
  gate->cv.notify_all();
  ASSERT_EQ(replaced.wait_for(std::chrono::seconds(10) * testsupport::SlowBuildFactor()),
            std::future_status::ready);
  ASSERT_TRUE(WaitFor([&] { return gate->stopped.load() == 1; }));
  // The queued Stop ran before the handler was replaced: the new one saw nothing.
  EXPECT_EQ(second.calls.load(), 0);
  capturer.Start();
  ASSERT_TRUE(WaitFor([&] { return second.calls.load() > 0; }));
  const int first_calls = first.calls.load();
  ASSERT_TRUE(WaitFor([&] { return second.calls.load() > 5; }));
  EXPECT_EQ(first.calls.load(), first_calls);
}

TEST_F(CapturerTest, DestructionWhileCapturingStopsAndJoins) {
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  auto capturer = MakeCapturer();
  capturer->Start();
  ASSERT_TRUE(WaitFor([&] { return handler_.calls.load() > 0; }));
  capturer.reset();
  EXPECT_TRUE(SimulatedMicrophones::StartedName().empty());
  const int calls = handler_.calls.load();
  int start = LogPosition("miniAudioCapturer destructor start");
  int stop_ok = -1;
  auto lines = testsupport::ReadOwnLog();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() >= 6 && lines[i].compare(lines[i].size() - 6, 6, "] succ") == 0) stop_ok = static_cast<int>(i);
  }
  int end = LogPosition("miniAudioCapturer destructor end");
  ASSERT_GE(start, 0);
  EXPECT_GT(stop_ok, start);
  EXPECT_GT(end, stop_ok);
  // The capture ended with the capturer: its audio thread was joined.
  EXPECT_EQ(SimulatedMicrophones::DeliveredFrames(), handler_.frames.load());
  EXPECT_EQ(handler_.calls.load(), calls);
}

// ---- System version ----

TEST_F(CapturerTest, BeforeTwelveEveryOperationOnlyWarns) {
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  platform::ScopedSystemVersion version({11, 7, 0});
  {
    MacOSAudioCapturer capturer;
    capturer.SetStatusCallback(std::make_unique<RecordingStatus>(record_));
    capturer.SetHandler(handler_.Handler());
    capturer.Init();
    capturer.Start();
    capturer.Stop();
  }
  // The constructor's warning and one per operation that forwards.
  EXPECT_EQ(LogCount("MacOS12 and below, not support x86_64"), 5u);
  EXPECT_TRUE(SimulatedMicrophones::OpenedNames().empty());
  EXPECT_EQ(record_->Started(), 0);
  EXPECT_EQ(handler_.calls.load(), 0);
}

TEST_F(CapturerTest, FromTwelveOperationsForward) {
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  platform::ScopedSystemVersion version({14, 0, 0});
  MacOSAudioCapturer capturer;
  capturer.SetStatusCallback(std::make_unique<RecordingStatus>(record_));
  capturer.SetHandler(handler_.Handler());
  capturer.Init();
  capturer.Start();
  ASSERT_TRUE(WaitFor([&] { return record_->Started() == 1 && handler_.calls.load() > 0; }));
  capturer.Stop();
  ASSERT_TRUE(WaitFor([&] { return record_->Stopped() == 1; }));
  EXPECT_EQ(LogCount("MacOS12 and below"), 0u);
  // The constructor's line and one per forwarded operation.
  EXPECT_EQ(LogCount("[UltraSound:mac_capturer.cpp:"), 5u);
}

// ---- The real back end ----

// PortAudio on ALSA, whose default PCM the test's own configuration
// (ALSA_CONFIG_PATH) points at a private PulseAudio through ALSA's pulse
// plugin; the daemon's default source is the monitor of its null sink, where
// a 1 kHz tone plays.
class PortAudioMicrophoneTest : public ::testing::Test {
 protected:
  static constexpr double kToneHz = 1000;

  void SetUp() override {
    pulse_.SetUp();
    if (!pulse_.available()) GTEST_SKIP() << "no private pulseaudio daemon: " << pulse_.failure();
    const std::string monitor = std::string(pulsetest::kSinkName) + ".monitor";
    ASSERT_EQ(pulsetest::RunTool({"pactl", "set-default-source", monitor}).exit_code, 0);
    const std::string config = pulse_.directory() + "/asound.conf";
    {
      std::ofstream f(config);
      for (const char* kind : {"pcm", "ctl"}) {
        f << kind << ".!default { type pulse server \"" << pulse_.server() << "\" }\n";
      }
      ASSERT_TRUE(f.good());
    }
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    tone_ = pulsetest::PlayTone(kToneHz, "kv-portaudio-tone");
    ASSERT_TRUE(WaitFor([] { return pulsetest::FindSinkInput("kv-portaudio-tone").index >= 0; }))
        << "the tone never played";
  }
  void TearDown() override {
    tone_.reset();
    ::unsetenv("ALSA_CONFIG_PATH");
    pulse_.TearDown();
  }

  pulsetest::PulseDaemonEnvironment pulse_;
  std::unique_ptr<pulsetest::BackgroundTool> tone_;
};

TEST_F(PortAudioMicrophoneTest, CapturesFromTheDefaultDevice) {
  auto capture = platform::MicrophoneCapture::Make("PORTAUDIO");
  ASSERT_NE(capture, nullptr);
  std::vector<platform::MicrophoneDeviceInfo> devices;
  ASSERT_EQ(capture->ListDevices(&devices), 0);
  if (devices.empty()) GTEST_SKIP() << "PortAudio finds no capture device (ALSA's pulse plugin: libasound2-plugins)";
  EXPECT_EQ(std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d.is_default; }), 1);
  std::atomic<uint64_t> frames{0};
  std::atomic<int> started{0};
  std::atomic<int> stopped{0};
  std::mutex mutex;
  std::vector<float> heard;
  std::unique_ptr<platform::MicrophoneStream> stream;
  ASSERT_EQ(capture->Open(
                nullptr,
                [&](const int16_t* samples, uint32_t n) {
                  frames += n;
                  std::lock_guard<std::mutex> lock(mutex);
                  for (uint32_t i = 0; i < n; ++i) heard.push_back(samples[i] / 32768.0f);
                },
                [&](platform::MicrophoneNotification type) {
                  (type == platform::MicrophoneNotification::kStarted ? started : stopped) += 1;
                },
                &stream),
            0);
  ASSERT_EQ(stream->Start(), 0);
  EXPECT_EQ(started.load(), 1);
  // A second of the tone after the first quarter, which may hold the start's silence.
  ASSERT_TRUE(WaitFor([&] { return frames.load() >= 60000; }, std::chrono::seconds(30))) << frames.load();
  ASSERT_EQ(stream->Stop(), 0);
  EXPECT_EQ(stopped.load(), 1);
  EXPECT_EQ(stream->State(), platform::MicrophoneState::kStopped);
  std::vector<float> tone;
  {
    std::lock_guard<std::mutex> lock(mutex);
    tone.assign(heard.end() - 48000, heard.end());
  }
  float peak = 0;
  for (float v : tone) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.2f) << "the capture is silent";
  EXPECT_NEAR(pulsetest::ZeroCrossingHz(tone, platform::kMicrophoneSampleRate), kToneHz, 20);
}

// Runs only as the child of the case below.
TEST(PortAudioQuietChild, DISABLED_ListsTheCaptureDevices) {
  auto capture = platform::MicrophoneCapture::Make("PORTAUDIO");
  ASSERT_NE(capture, nullptr);
  std::vector<platform::MicrophoneDeviceInfo> devices;
  const int rc = capture->ListDevices(&devices);
  std::printf("listed %d with %zu devices\n", rc, devices.size());
  std::fflush(stdout);
}

// ALSA without the card it is told to use, PulseAudio and JACK without a
// server: what the libraries say goes to the log, never to the terminal.
TEST(PortAudioQuietTest, WithoutASoundSystemNothingReachesTheTerminal) {
  testsupport::EnvGuard card("ALSA_CARD", "KvNoSuchCard");
  testsupport::EnvGuard ctl("ALSA_CTL_CARD", "KvNoSuchCard");
  testsupport::EnvGuard pulse("PULSE_SERVER", "unix:/nonexistent/kv-pulse");
  testsupport::EnvGuard jack("JACK_DEFAULT_SERVER", "kv-none-" + std::to_string(::getpid()));
  // A sanitizer build's list of the suppressions it used is not the sound
  // libraries' output; a leak it reports still fails the child.
  const char* lsan = std::getenv("LSAN_OPTIONS");
  const std::string lsan_options = lsan && *lsan ? std::string(lsan) + ":" : std::string();
  testsupport::EnvGuard quiet_lsan("LSAN_OPTIONS", lsan_options + "print_suppressions=0");
  char self[PATH_MAX] = {0};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
  auto child = testsupport::ChildProcess::Spawn(
      {self, "--gtest_also_run_disabled_tests", "--gtest_filter=PortAudioQuietChild.*"});
  ASSERT_GT(child->pid(), 0);
  const testsupport::ChildResult& result = child->Wait();
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
  EXPECT_NE(result.out.find("listed 0 with "), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "");
  // The library's reports are in the child's log, at debug.
  const char* log_dir = std::getenv("KVLOG_FILE_DIR");
  ASSERT_NE(log_dir, nullptr);
  std::vector<std::string> reports;
  for (const auto& file : testsupport::FindLogFiles(log_dir, child->pid())) {
    for (auto& line : testsupport::ReadLines(file)) {
      if (line.find("[D]") != std::string::npos && line.find("] ALSA ") != std::string::npos) reports.push_back(line);
    }
  }
  EXPECT_FALSE(reports.empty()) << "no ALSA report in the child's log";
}

}  // namespace
}  // namespace ultrasound

