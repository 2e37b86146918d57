#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture_fixture.h"
#include "platform/audio/microphone_capture.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound/ultra_receiver.h"
#include "ultrasound_peer/test_modulator.h"

namespace ultrasound {
namespace {

using platform::SimulatedMicrophones;
using testing_util::CurrentThreadName;
using testing_util::LogCount;
using testing_util::RecordingStatus;
using testing_util::SimulatedMicrophoneTest;
using testsupport::WaitFor;
using ultrasound_peer::Channel;
using ultrasound_peer::TestModulator;

constexpr char kReceiverText[] = "mfsk,30,8,3,0.05,10,19000,18500";

MfskConfig InUseConfig() { return MfskConfig(30, 8, 19000, 3, 0.05, 18500, 10); }

// A code's burst twice, each at 10 dB with its own noise and offset.
std::vector<int16_t> BurstTwice(const std::string& pin) {
  std::vector<bool> payload = ScreenshareInfo(true, false, pin).ToBits();
  std::vector<int16_t> out;
  for (uint32_t seed : {7u, 8u}) {
    Channel channel;
    channel.snr_db = 10;
    channel.offset = 1000 + static_cast<int>(seed) * 100;
    channel.seed = seed;
    std::vector<short> burst = TestModulator::Mfsk(InUseConfig(), {payload}, channel);
    out.insert(out.end(), burst.begin(), burst.end());
  }
  return out;
}

// What the receiver delivers.
struct Results {
  std::mutex mutex;
  std::vector<std::string> pins;
  std::vector<std::string> thread_names;
  std::vector<std::thread::id> thread_ids;

  std::function<void(const ScreenshareInfo&)> Callback() {
    return [this](const ScreenshareInfo& info) {
      std::lock_guard<std::mutex> lock(mutex);
      pins.push_back(info.pin_);
      thread_names.push_back(CurrentThreadName());
      thread_ids.push_back(std::this_thread::get_id());
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return pins.size();
  }
};

class ReceiverTest : public SimulatedMicrophoneTest {};

// ---- Confirmation ----

struct ConfirmCase {
  const char* name;
  std::vector<std::string> outputs;  // pins; "" is an empty output
  std::vector<std::string> delivered;
};

// The case's name in GoogleTest's listing.

void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class ConfirmationTest : public ReceiverTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmationTest, DeliversAPayloadGivenTwiceInARow) {
  UltraReceiver receiver(kReceiverText);
  Results results;
  receiver.SetOnResult<ScreenshareInfo, ScreenshareInfo>(results.Callback());
  ASSERT_NE(receiver.demodulator(), nullptr);
  for (const auto& pin : GetParam().outputs) {
    receiver.demodulator()->output_(pin.empty() ? std::vector<bool>() : ScreenshareInfo(true, false, pin).ToBits());
  }
  EXPECT_EQ(results.pins, GetParam().delivered);
  // The payload's own filter is installed.
  EXPECT_TRUE(receiver.demodulator()->filter_(ScreenshareInfo(true, false, "W8ZK4R").ToBits()));
  EXPECT_FALSE(receiver.demodulator()->filter_(std::vector<bool>(37, false)));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ConfirmationTest,
    ::testing::Values(ConfirmCase{"TwiceOnce", {"W8ZK4R", "W8ZK4R"}, {"W8ZK4R"}},
                      ConfirmCase{"OtherBetween", {"W8ZK4R", "A7QM2P", "W8ZK4R"}, {}},
                      ConfirmCase{"ThriceTwice", {"W8ZK4R", "W8ZK4R", "W8ZK4R"}, {"W8ZK4R", "W8ZK4R"}},
                      ConfirmCase{"EmptyChangesNothing", {"W8ZK4R", "", "W8ZK4R"}, {"W8ZK4R"}},
                      ConfirmCase{"OnlyEmpty", {"", ""}, {}}),
    [](const ::testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.name); });

// ---- Without a demodulator ----

TEST_F(ReceiverTest, WithoutDemodulatorTakesResultsAndAudioAndNeverCallsBack) {
  SimulatedMicrophones::SetSpeed(8);
  SimulatedMicrophones::Set({Mic("Only Mic", true, BurstTwice("W8ZK4RMA"))});
  Results results;
  {
    UltraReceiver receiver("xyz");
    EXPECT_EQ(receiver.demodulator(), nullptr);
    receiver.SetOnResult<ScreenshareInfo, ScreenshareInfo>(results.Callback());
    receiver.Init();
    receiver.Start();
    ASSERT_TRUE(WaitFor([&] { return SimulatedMicrophones::DeliveredFrames() >= 3 * 48000; }));
    receiver.Stop();
  }
  EXPECT_EQ(results.Count(), 0u);
  EXPECT_EQ(LogCount("no demodulator: results and audio are ignored"), 1u);
}

// ---- Processing-time watch ----

struct WatchCase {
  const char* name;
  int64_t used_us;
  bool warns;
};

// The case's name in GoogleTest's listing.

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class ProcessingTimeTest : public ReceiverTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(ProcessingTimeTest, WarnsAboveTenMilliseconds) {
  SimulatedMicrophones::SetSpeed(8);
  SimulatedMicrophones::Set({Mic("Only Mic", true, Hum())});
  std::atomic<int64_t> reads{0};
  const int64_t used = GetParam().used_us;
  UltraReceiver receiver(kReceiverText);
  // Each block reads the clock before and after feeding.
  receiver.SetClock([&reads, used] {
    int64_t n = reads++;
    return std::chrono::steady_clock::time_point(std::chrono::seconds(n / 2) +
                                                 std::chrono::microseconds(n % 2 == 1 ? used : 0));
  });
  receiver.Start();
  ASSERT_TRUE(WaitFor([&] { return reads.load() >= 20; }));
  receiver.Stop();
  const std::string line = "use time(" + std::to_string(used) + "μs) > 10ms!";
  if (GetParam().warns) {
    EXPECT_GE(LogCount(line), 9u);
    EXPECT_EQ(testsupport::GrepOwnLog(line).front().find("[W]"), 13u);
  } else {
    EXPECT_EQ(LogCount("use time("), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Durations, ProcessingTimeTest,
                         ::testing::Values(WatchCase{"Above", 10001, true}, WatchCase{"AtLimit", 10000, false}),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// ---- End to end ----

struct HearingCase {
  const char* pin;
  uint32_t block_frames;
};
// The case's name in GoogleTest's listing.
void PrintTo(const HearingCase& c, std::ostream* os) { *os << c.pin << " in blocks of " << c.block_frames; }

class ReceiverEndToEndTest : public ReceiverTest, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(ReceiverEndToEndTest, HearsTheCodeOnTheCaptureThread) {
  const std::string pin = GetParam().pin;
  std::vector<int16_t> sound = BurstTwice(pin);
  // The same sound straight through a demodulator gives the expected count.
  size_t expected = 0;
  {
    MfskDemodulator direct(InUseConfig(), -1);
    direct.filter_ = ScreenshareInfo::Filter;
    std::vector<bool> last;
    std::vector<bool> want = ScreenshareInfo(true, false, pin).ToBits();
    direct.output_ = [&](std::vector<bool> bits) {
      EXPECT_EQ(bits, want);
      if (!bits.empty() && bits == last) ++expected;
      if (!bits.empty()) last = bits;
    };
    direct.Feed(sound.data(), static_cast<int>(sound.size()));
    // Flush the last vote with a little noise.
    std::vector<short> tail(4800, 3);
    direct.Feed(tail.data(), static_cast<int>(tail.size()));
  }
  ASSERT_GE(expected, 1u);

  platform::SimulatedMicrophone mic = Mic("Only Mic", true, sound);
  mic.loop = false;  // silence after it: capture stops with "no sound"
  SimulatedMicrophones::SetSpeed(4);
  SimulatedMicrophones::SetBlockFrames(GetParam().block_frames);
  SimulatedMicrophones::Set({mic});
  auto record = std::make_shared<testing_util::StatusRecord>();
  Results results;
  {
    UltraReceiver receiver(kReceiverText);
    receiver.SetOnResult<ScreenshareInfo, ScreenshareInfo>(results.Callback());
    receiver.SetStatusCallback(std::make_unique<RecordingStatus>(record));
    receiver.Init();
    receiver.Start();
    ASSERT_TRUE(WaitFor([&] { return !record->Errors().empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(record->Errors().front(), kNoSound);
  }
  std::lock_guard<std::mutex> lock(results.mutex);
  EXPECT_EQ(results.pins, std::vector<std::string>(expected, pin));
  for (size_t i = 0; i < results.pins.size(); ++i) {
    EXPECT_EQ(results.thread_names[i], "ultra-ma_cap");
    EXPECT_NE(results.thread_ids[i], std::this_thread::get_id());
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, ReceiverEndToEndTest,
                         ::testing::Values(HearingCase{"W8ZK4RMA", 480}, HearingCase{"W8ZK4R", 480},
                                           // Blocks that do not fall on the demodulator's steps.
                                           HearingCase{"W8ZK4RMA", 1001}),
                         [](const ::testing::TestParamInfo<HearingCase>& info) {
                           return std::string(info.param.pin) + "_" + std::to_string(info.param.block_frames);
                         });

// ---- A microphone that plays a file ----

// Runs only as the child of the case below, with the file microphone forced.
TEST(PcmFileMicrophoneChild, DISABLED_PrintsTheCodeItHears) {
  ASSERT_EQ(platform::MicrophoneCapture::Get()->Name(), "PCM_FILE");
  std::mutex mutex;
  std::string heard;
  UltraReceiver receiver(kReceiverText);
  receiver.SetOnResult<ScreenshareInfo, ScreenshareInfo>([&](const ScreenshareInfo& info) {
    std::lock_guard<std::mutex> lock(mutex);
    if (heard.empty()) heard = info.pin_;
  });
  receiver.Init();
  receiver.Start();
  ASSERT_TRUE(WaitFor(
      [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !heard.empty();
      },
      std::chrono::seconds(60)));
  receiver.Stop();
  std::printf("heard code %s\n", heard.c_str());
  std::fflush(stdout);
}

TEST(PcmFileMicrophoneTest, ChildProgramHearsTheCodeInTheFile) {
  testsupport::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.path() + "/burst.raw";
  ASSERT_TRUE(TestModulator::WriteRaw(path, BurstTwice("W8ZK4RMA")));
  char self[PATH_MAX] = {0};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
  testsupport::EnvGuard use("PLATFORM_USE_PCM_FILE_MICROPHONE", "1");
  testsupport::EnvGuard file("PLATFORM_MICROPHONE_PCM_FILE", path);
  auto child = testsupport::ChildProcess::Spawn(
      {self, "--gtest_also_run_disabled_tests", "--gtest_filter=PcmFileMicrophoneChild.*"});
  ASSERT_GT(child->pid(), 0);
  const testsupport::ChildResult& result = child->Wait();
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
  EXPECT_NE(result.out.find("heard code W8ZK4RMA\n"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace ultrasound
