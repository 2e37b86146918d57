// The virtual audio driver's devices on the PulseAudio HAL against a private
// daemon: made and removed on use, seen alike by the HAL and by `pactl`,
// hidden from the default choice, the output's monitor sent to a UDP port,
// modules of a killed process cleaned up, a name held by another program
// refused with nothing loaded.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_hal.h"
#include "pulse_daemon/pulse_daemon.h"
#include "pulse_environment.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;
using platform::AudioObjectId;
using platform::AudioPropertyAddress;
namespace sel = platform::audio_selector;

constexpr const char* kChildVariable = platformtest::kDriverChildVariable;
constexpr const char* kInputUid = "ZentorAudioDevice2_UID";
constexpr const char* kOutputUid = "ZentorAudioDevice_UID";
constexpr uint32_t kInputPort = platform::AudioFourCC("mprt");

AudioPropertyAddress Global(uint32_t selector) { return {selector, platform::audio_scope::kGlobal, 0}; }

AudioObjectId ByUid(platform::AudioHal& hal, const std::string& uid) {
  AudioObjectId id = 0;
  uint32_t size = sizeof(id);
  EXPECT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, Global(sel::kTranslateUidToDevice),
                                uint32_t(uid.size()), uid.data(), &size, &id),
            0);
  return id;
}

std::vector<AudioObjectId> Devices(platform::AudioHal& hal) {
  std::vector<AudioObjectId> ids(256);
  uint32_t size = uint32_t(ids.size() * sizeof(AudioObjectId));
  EXPECT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, Global(sel::kDevices), 0, nullptr, &size, ids.data()),
            0);
  ids.resize(size / sizeof(AudioObjectId));
  return ids;
}

std::string ReadText(platform::AudioHal& hal, AudioObjectId id, uint32_t selector) {
  char text[256] = {};
  uint32_t size = sizeof(text);
  if (hal.GetPropertyData(id, Global(selector), 0, nullptr, &size, text) != 0) return "";
  return text;
}

int32_t ReadInt(platform::AudioHal& hal, AudioObjectId id, uint32_t selector) {
  int32_t value = -1;
  uint32_t size = sizeof(value);
  EXPECT_EQ(hal.GetPropertyData(id, Global(selector), 0, nullptr, &size, &value), 0);
  return value;
}

int32_t WriteInt(platform::AudioHal& hal, AudioObjectId id, uint32_t selector, int32_t value) {
  return hal.SetPropertyData(id, Global(selector), 0, nullptr, sizeof(value), &value);
}

int32_t SetDefault(platform::AudioHal& hal, uint32_t selector, AudioObjectId id) {
  return hal.SetPropertyData(platform::kAudioSystemObjectId, Global(selector), 0, nullptr, sizeof(id), &id);
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string DefaultSource() { return Trimmed(pulsetest::Pactl({"get-default-source"})); }

// Modules whose arguments name the process.
int ModulesOf(pid_t pid) {
  std::istringstream lines(pulsetest::Pactl({"list", "short", "modules"}));
  const std::string mark = "corvane.driver.pid=" + std::to_string(pid);
  int n = 0;
  for (std::string line; std::getline(lines, line);) n += line.find(mark) != std::string::npos;
  return n;
}

struct DeviceRow {
  const char* uid;
  const char* kind;  // pactl's list
  const char* name;
  bool sink;
};

const DeviceRow kRows[] = {
    {kInputUid, "sources", "ZENTOR-Audio", false},
    {kOutputUid, "sinks", "ZENTOR-Audio", true},
};

// The HAL's list and look-up say what pactl says: the device is there or not.
void ExpectAgreement(platform::AudioHal& hal, const DeviceRow& row, bool present) {
  SCOPED_TRACE(std::string(row.uid) + (present ? " present" : " absent"));
  EXPECT_EQ(pulsetest::CountNamed(row.kind, row.uid), present ? 1 : 0);
  const AudioObjectId id = ByUid(hal, row.uid);
  EXPECT_EQ(id != 0, present);
  const auto devices = Devices(hal);
  EXPECT_EQ(std::find(devices.begin(), devices.end(), id) != devices.end(), present);
}

class PulseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PULSE_TEST_REQUIRE_DAEMON();
    hal_ = platform::MakeAudioHal("PULSEAUDIO");
    ASSERT_TRUE(hal_);
  }
  std::shared_ptr<platform::AudioHal> hal_;
};

TEST_F(PulseDriverTest, DevicesLiveWhileInUseAndEveryViewAgrees) {
  for (const auto& row : kRows) {
    ExpectAgreement(*hal_, row, false);
    ASSERT_EQ(hal_->UseDriverDevice(row.uid, true), 0) << row.uid;
    ExpectAgreement(*hal_, row, true);
    EXPECT_EQ(hal_->UseDriverDevice(row.uid, true), 0) << "a second use keeps the one device";
    ExpectAgreement(*hal_, row, true);
    const AudioObjectId id = ByUid(*hal_, row.uid);
    EXPECT_EQ(ReadText(*hal_, id, sel::kDeviceName), row.name);
    // The sound settings list it under the name the BYOM page names.
    EXPECT_EQ(pulsetest::DescriptionOf(row.kind, row.uid), row.name);
    EXPECT_EQ(ReadText(*hal_, id, sel::kDeviceUid), row.uid);
    EXPECT_EQ(ReadInt(*hal_, id, sel::kHidden), 1) << "hidden until shown";
    EXPECT_EQ(WriteInt(*hal_, id, sel::kHidden, 0), 0);
    EXPECT_EQ(ReadInt(*hal_, id, sel::kHidden), 0);
    if (row.sink) {
      EXPECT_EQ(ReadInt(*hal_, id, sel::kPort), 0);
      const double rate = 48000;
      EXPECT_EQ(hal_->SetPropertyData(id, Global(sel::kNominalSampleRate), 0, nullptr, sizeof(rate), &rate), 0);
      const double other = 44100;
      EXPECT_NE(hal_->SetPropertyData(id, Global(sel::kNominalSampleRate), 0, nullptr, sizeof(other), &other), 0);
    } else {
      EXPECT_GT(ReadInt(*hal_, id, kInputPort), 0) << "the UDP port taking samples";
      EXPECT_EQ(WriteInt(*hal_, id, platform::AudioFourCC("iclr"), 1), 0);
    }
    EXPECT_EQ(ModulesOf(getpid()), 1);
    ASSERT_EQ(hal_->UseDriverDevice(row.uid, false), 0);
    ExpectAgreement(*hal_, row, false);
    EXPECT_EQ(ModulesOf(getpid()), 0);
  }
  EXPECT_NE(hal_->UseDriverDevice("SomeOtherDevice_UID", true), 0) << "only the driver's devices are made";
}

TEST_F(PulseDriverTest, AHiddenInputNeverBecomesTheDefault) {
  const std::string before = DefaultSource();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, true), 0);
  const AudioObjectId id = ByUid(*hal_, kInputUid);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(DefaultSource(), before) << "loading the source leaves the default";
  EXPECT_EQ(SetDefault(*hal_, sel::kDefaultInputDevice, id), platform::audio_status::kIllegalOperation);
  EXPECT_EQ(DefaultSource(), before);

  // Shown, it may become the default; the HAL reads it back.
  ASSERT_EQ(WriteInt(*hal_, id, sel::kHidden, 0), 0);
  ASSERT_EQ(SetDefault(*hal_, sel::kDefaultInputDevice, id), 0);
  EXPECT_EQ(DefaultSource(), kInputUid);
  EXPECT_EQ(ReadInt(*hal_, platform::kAudioSystemObjectId, sel::kDefaultInputDevice), int32_t(id));
  EXPECT_NE(SetDefault(*hal_, sel::kDefaultOutputDevice, id), 0) << "a source is no output";
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, false), 0);
  EXPECT_NE(DefaultSource(), kInputUid);
}

TEST_F(PulseDriverTest, AHiddenOutputNeverBecomesTheDefault) {
  const std::string before = Trimmed(pulsetest::Pactl({"get-default-sink"}));
  ASSERT_EQ(before, pulsetest::kSinkName);
  ASSERT_EQ(hal_->UseDriverDevice(kOutputUid, true), 0);
  const AudioObjectId id = ByUid(*hal_, kOutputUid);
  EXPECT_EQ(SetDefault(*hal_, sel::kDefaultOutputDevice, id), platform::audio_status::kIllegalOperation);
  EXPECT_EQ(Trimmed(pulsetest::Pactl({"get-default-sink"})), before);
  ASSERT_EQ(hal_->UseDriverDevice(kOutputUid, false), 0);
}

// Datagrams to a UDP socket on 127.0.0.1, kept as float samples.
class UdpCollector {
 public:
  UdpCollector() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~UdpCollector() {
    if (fd_ >= 0) close(fd_);
  }
  uint16_t port() const { return port_; }
  // Receives until `frames` stereo frames came or the limit passed; the
  // left channel.
  std::vector<float> Left(size_t frames, std::chrono::milliseconds limit) {
    std::vector<float> left;
    std::vector<float> buffer(16384);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (left.size() < frames && std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = recv(fd_, buffer.data(), buffer.size() * sizeof(float), 0);
      for (ssize_t i = 0; i + 1 < n / ssize_t(sizeof(float)); i += 2) left.push_back(buffer[size_t(i)]);
    }
    return left;
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

TEST_F(PulseDriverTest, WhatIsPlayedIntoTheOutputGoesToItsPort) {
  ASSERT_EQ(hal_->UseDriverDevice(kOutputUid, true), 0);
  const AudioObjectId id = ByUid(*hal_, kOutputUid);
  UdpCollector collector;
  ASSERT_NE(collector.port(), 0);
  ASSERT_EQ(WriteInt(*hal_, id, sel::kPort, collector.port()), 0);
  EXPECT_EQ(ReadInt(*hal_, id, sel::kPort), collector.port());
  const std::string file = pulsetest::WriteToneFile(440, 30);
  pulsetest::BackgroundTool play({"paplay", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
                                  "--latency-msec=20", "-d", kOutputUid, file});
  // Past the start, a second of the tone.
  std::vector<float> left;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        auto chunk = collector.Left(4800, 1s);
        float peak = 0;
        for (float v : chunk) peak = std::max(peak, std::fabs(v));
        return peak > 0.2f;
      },
      20s));
  left = collector.Left(48000, 20s);
  ASSERT_EQ(left.size(), 48000u);
  EXPECT_NEAR(pulsetest::ZeroCrossingHz(left, 48000), 440, 22);
  ASSERT_EQ(WriteInt(*hal_, id, sel::kPort, 0), 0);
  EXPECT_EQ(ReadInt(*hal_, id, sel::kPort), 0);
  ASSERT_EQ(hal_->UseDriverDevice(kOutputUid, false), 0);
  EXPECT_EQ(pulsetest::CountNamed("sinks", kOutputUid), 0);
}

// The output sends only while something plays into it: its port stays
// quiet before the player starts and again once it has ended.
TEST_F(PulseDriverTest, TheOutputSendsOnlyWhileAStreamPlaysIntoIt) {
  ASSERT_EQ(hal_->UseDriverDevice(kOutputUid, true), 0);
  const AudioObjectId id = ByUid(*hal_, kOutputUid);
  UdpCollector collector;
  ASSERT_NE(collector.port(), 0);
  ASSERT_EQ(WriteInt(*hal_, id, sel::kPort, collector.port()), 0);
  auto quiet = [&] { return collector.Left(1, 500ms).empty(); };
  EXPECT_TRUE(testsupport::WaitFor(quiet, 20s)) << "the idle sink's silence is not sent";
  const std::string file = pulsetest::WriteToneFile(440, 1);
  auto play = std::make_unique<pulsetest::BackgroundTool>(std::vector<std::string>{
      "paplay", "--raw", "--format=s16le", "--rate=48000", "--channels=2", "--latency-msec=20", "-d", kOutputUid,
      file});
  EXPECT_TRUE(testsupport::WaitFor(
      [&] {
        float peak = 0;
        for (float v : collector.Left(480, 1s)) peak = std::max(peak, std::fabs(v));
        return peak > 0.2f;
      },
      20s))
      << "the tone is sent while it plays";
  EXPECT_TRUE(testsupport::WaitFor([&] { return !play->Running(); }, 20s));
  EXPECT_TRUE(testsupport::WaitFor(quiet, 20s)) << "nothing is sent once the player has ended";
  ASSERT_EQ(hal_->UseDriverDevice(kOutputUid, false), 0);
}

// Float stereo datagrams of a 1 kHz tone sent to the input's port at the
// real pace come out of the source. The source gives samples only as they
// come, so a recording running before the first datagram starts with the
// tone: the delay from the first datagram to the recording's first bytes is
// written as a test property (no assertion on it).
TEST_F(PulseDriverTest, DatagramsToTheInputPortComeOutOfTheSource) {
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, true), 0);
  const AudioObjectId id = ByUid(*hal_, kInputUid);
  const int32_t port = ReadInt(*hal_, id, kInputPort);
  ASSERT_GT(port, 0);
  auto* env = pulsetest::PulseDaemonEnvironment::Instance();
  const std::string file = env->directory() + "/input-tone.raw";
  using Clock = std::chrono::steady_clock;
  std::vector<float> samples;
  std::atomic<int64_t> first_sent_us{0};
  int64_t first_heard_us = 0;
  {
    pulsetest::BackgroundTool record({"parecord", "--raw", "--format=float32le", "--rate=48000", "--channels=1",
                                      "--latency-msec=10", "-d", kInputUid, file});
    // The recording stream is there before anything is sent.
    ASSERT_TRUE(testsupport::WaitFor([] { return pulsetest::Pactl({"list", "short", "source-outputs"}).size() > 0; },
                                     20s));
    std::thread sender([&] {
      const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(uint16_t(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      std::vector<float> block(480 * 2);
      const auto start = Clock::now();
      for (int b = 0; b < 150; ++b) {  // 1.5 s in 10 ms datagrams
        for (int i = 0; i < 480; ++i) {
          const float v = float(0.5 * std::sin(2 * M_PI * 1000.0 * double(b * 480 + i) / 48000));
          block[size_t(2 * i)] = block[size_t(2 * i + 1)] = v;
        }
        if (b == 0)
          first_sent_us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
        sendto(fd, block.data(), block.size() * sizeof(float), 0, reinterpret_cast<sockaddr*>(&address),
               sizeof(address));
        std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (b + 1)));
      }
      close(fd);
    });
    std::error_code ec;
    const bool heard = testsupport::WaitFor(
        [&] { return std::filesystem::file_size(file, ec) > 0 && !ec; }, 20s);
    first_heard_us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    sender.join();
    EXPECT_TRUE(heard);
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return std::filesystem::file_size(file, ec) >= 48000 * sizeof(float) && !ec; }, 20s));
  }
  {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    samples.resize(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  }
  ASSERT_GE(samples.size(), 48000u);
  const std::vector<float> second(samples.begin(), samples.begin() + 48000);
  float peak = 0;
  for (float v : second) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.5f, 0.05f);
  EXPECT_NEAR(pulsetest::ZeroCrossingHz(second, 48000), 1000, 50);
  const double delay_ms = double(first_heard_us - first_sent_us.load()) / 1000.0;
  RecordProperty("added_latency_ms", std::to_string(delay_ms));
  std::printf("first samples recorded %.1f ms after the first datagram\n", delay_ms);
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, false), 0);
}

TEST_F(PulseDriverTest, ADeviceNameHeldByAnotherProgramIsRefused) {
  const std::string index = Trimmed(pulsetest::Pactl(
      {"load-module", "module-null-source", std::string("source_name=") + kInputUid}));
  ASSERT_FALSE(index.empty());
  EXPECT_EQ(pulsetest::CountNamed("sources", kInputUid), 1);
  EXPECT_NE(hal_->UseDriverDevice(kInputUid, true), 0);
  EXPECT_EQ(pulsetest::CountNamed("sources", kInputUid), 1) << "nothing more is loaded";
  EXPECT_EQ(ModulesOf(getpid()), 0);
  pulsetest::Pactl({"unload-module", index});
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, true), 0) << "free again";
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, false), 0);
}

// Run as a child: holds the input device, says so and waits to be killed.
TEST(DriverChild, HoldsTheInputDevice) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only as the crash test's child";
  auto hal = platform::MakeAudioHal("PULSEAUDIO");
  ASSERT_TRUE(hal);
  ASSERT_EQ(hal->UseDriverDevice(kInputUid, true), 0);
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  for (;;) pause();
}

TEST_F(PulseDriverTest, ModulesOfAKilledProcessGoAtTheNextStart) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> variables{std::string(kChildVariable) + "=1"};
  for (char** e = environ; *e; ++e) variables.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  char name[] = "child";
  char filter[] = "--gtest_filter=DriverChild.HoldsTheInputDevice";
  char* argv[] = {name, filter, nullptr};
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    execve("/proc/self/exe", argv, envp.data());
    _exit(127);
  }
  close(out[1]);
  std::string said;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (said.find("ready") == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof(buffer));
    if (n <= 0) break;
    said.append(buffer, size_t(n));
  }
  close(out[0]);
  const bool ready = said.find("ready") != std::string::npos;
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(ready) << said;

  EXPECT_EQ(pulsetest::CountNamed("sources", kInputUid), 1) << "the killed child's source stays";
  EXPECT_EQ(ModulesOf(child), 1);
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, true), 0);
  EXPECT_EQ(pulsetest::CountNamed("sources", kInputUid), 1) << "one source, not two";
  EXPECT_EQ(ModulesOf(child), 0);
  EXPECT_EQ(ModulesOf(getpid()), 1);
  ASSERT_EQ(hal_->UseDriverDevice(kInputUid, false), 0);
  EXPECT_EQ(pulsetest::CountNamed("sources", kInputUid), 0);
}

TEST_F(PulseDriverTest, EndingTheHalRemovesItsDevices) {
  for (const auto& row : kRows) ASSERT_EQ(hal_->UseDriverDevice(row.uid, true), 0);
  EXPECT_EQ(ModulesOf(getpid()), 2);
  hal_.reset();
  for (const auto& row : kRows) EXPECT_EQ(pulsetest::CountNamed(row.kind, row.uid), 0) << row.uid;
  EXPECT_EQ(ModulesOf(getpid()), 0);
}

}  // namespace
