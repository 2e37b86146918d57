// The virtual microphone end to end: Opus packets in, datagrams at the
// TestMicDriver's port on 127.0.0.1, the simulated HAL's devices and writes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <filesystem>
#include <thread>

#include "driver_manager/macos/speaker_driver_manager.h"
#include "driver_testing/driver_fixture.h"
#include "mic_fixture.h"
#include "testsupport/child_process.h"
#include "testsupport/wait.h"

namespace mictest {
namespace {

using namespace virtual_device;
using Datagram = testpeer::TestMicDriver::Datagram;

constexpr size_t kBlock = 7680;

// Hands each frame to a function on the driver thread.
class FunctionListener : public IVirtualAudioDevice::IVirtualAudioDeviceListener {
 public:
  explicit FunctionListener(std::function<void(std::shared_ptr<IAudioFrame>)> f) : f_(std::move(f)) {}
  void OnDecodeData(std::shared_ptr<IAudioFrame> frame) override { f_(std::move(frame)); }

 private:
  std::function<void(std::shared_ptr<IAudioFrame>)> f_;
};

// Keeps every frame.
struct Frames {
  std::mutex mutex;
  std::vector<std::shared_ptr<IAudioFrame>> frames;
  std::unique_ptr<FunctionListener> Listener() {
    return std::make_unique<FunctionListener>([this](std::shared_ptr<IAudioFrame> f) {
      std::lock_guard<std::mutex> lock(mutex);
      frames.push_back(std::move(f));
    });
  }
  size_t size() {
    std::lock_guard<std::mutex> lock(mutex);
    return frames.size();
  }
};

std::unique_ptr<VirtualMicrophoneDevice> Started(MicTest& t) {
  auto mic = t.MakeMic();
  EXPECT_EQ(mic->Init(), kSuccess);
  EXPECT_EQ(mic->Start(), kSuccess);
  return mic;
}

// Every access to the driver's device properties and the default input, in order.
std::vector<std::pair<bool, uint32_t>> DriverAccesses(const RecordingHal& recorder) {
  std::vector<std::pair<bool, uint32_t>> out;
  for (const auto& a : recorder.Accesses()) {
    const bool wanted = a.selector == MicTest::kHide || a.selector == MicTest::kClear ||
                        a.selector == MicTest::kPort || (a.write && a.selector == MicTest::kDefaultInput);
    if (wanted) out.emplace_back(a.write, a.selector);
  }
  return out;
}

struct MicRow {
  const char* name;
  std::function<void(Rig&)> body;
};

void RunMicRows(const std::vector<MicRow>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Rig t;
    row.body(t);
  }
}

TEST(VirtualMicrophoneTest, Results) {
  const auto packets = OpusPackets(5);
  RunMicRows({
      {"fresh",
       [&](Rig& t) {
         auto mic = t.MakeMic();
         NewLines init("init not success");
         EXPECT_EQ(mic->Start(), kDeviceUnavailable);
         EXPECT_EQ(init.Count(), 1u);
         EXPECT_EQ(mic->FeedData(packets[0], {}), kNotStarted);
         EXPECT_EQ(mic->GetSupportedDecodeCodecs(), std::vector<AudioFormatID>{kOpus});
       }},
      {"Init twice, Start twice",
       [&](Rig& t) {
         auto mic = t.MakeMic();
         EXPECT_EQ(mic->Init(), kSuccess);
         EXPECT_EQ(mic->Init(), kSuccess);
         const size_t threads = DriverThreads();
         const size_t descriptors = OpenDescriptors();
         EXPECT_EQ(mic->Start(), kSuccess);
         NewLines again("aleady started");
         EXPECT_EQ(mic->Start(), kSuccess);
         EXPECT_EQ(again.Count(), 1u);
         EXPECT_EQ(DriverThreads(), threads + 1);
         EXPECT_EQ(OpenDescriptors(), descriptors + 1);
         t.Feed(*mic, packets);
         ASSERT_TRUE(t.driver_->WaitDatagrams(packets.size()));
         for (const auto& d : t.driver_->Datagrams()) EXPECT_EQ(d.source_port, t.driver_->Datagrams()[0].source_port);
         EXPECT_EQ(mic->Stop(), kSuccess);
         // A joined thread's task entry goes a moment after the join.
         EXPECT_TRUE(testsupport::WaitFor([&] { return DriverThreads() == threads; }, std::chrono::seconds(2)));
         EXPECT_EQ(OpenDescriptors(), descriptors);
       }},
      {"Stop never started",
       [&](Rig& t) {
         auto mic = t.MakeMic();
         mic->Init();
         NewLines stopped("aleady stoped");
         t.hal_->ClearWrites();
         EXPECT_EQ(mic->Stop(), kSuccess);
         EXPECT_EQ(stopped.Count(), 1u);
         EXPECT_TRUE(t.hal_->Writes().empty());
       }},
      {"no device of the UID",
       [&](Rig& t) {
         t.driver_.reset();
         auto mic = t.MakeMic();
         mic->Init();
         NewLines missing("device is not visiable");
         t.hal_->ClearWrites();
         EXPECT_EQ(mic->Start(), kDeviceUnavailable);
         EXPECT_EQ(missing.Count(), 1u);
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
         EXPECT_TRUE(t.hal_->Writes().empty());
       }},
      {"FeedRawData",
       [&](Rig& t) {
         auto mic = Started(t);
         auto frame = std::make_shared<AudioFrame>(kBlock, std::chrono::steady_clock::now(),
                                                   AudioFormat{48000, kPcm, kFlt, 32, 2, 960});
         EXPECT_EQ(mic->FeedRawData(frame), kSuccess);
         ASSERT_TRUE(t.driver_->Flush());
         EXPECT_EQ(t.driver_->datagram_count(), 0u);
       }},
      {"Start, Stop, Start",
       [&](Rig& t) {
         auto mic = Started(t);
         EXPECT_EQ(mic->Stop(), kSuccess);
         EXPECT_EQ(t.hal_->Int32Property(t.virtual_input(), MicTest::kHide), 1);
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
         EXPECT_EQ(mic->Start(), kSuccess);
         EXPECT_EQ(t.hal_->Int32Property(t.virtual_input(), MicTest::kHide), 0);
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.virtual_input());
         t.Feed(*mic, packets);
         EXPECT_TRUE(t.driver_->WaitDatagrams(packets.size()));
       }},
  });
}

TEST(VirtualMicrophoneTest, HalOrderOfStartAndStop) {
  Rig t;
  auto mic = t.MakeMic();
  mic->Init();
  t.recorder_->Clear();
  t.hal_->ClearWrites();
  ASSERT_EQ(mic->Start(), kSuccess);
  auto start = DriverAccesses(*t.recorder_);
  ASSERT_GE(start.size(), 3u);
  EXPECT_EQ(start[0], std::make_pair(true, MicTest::kHide));
  EXPECT_EQ(start[1], std::make_pair(true, MicTest::kDefaultInput));
  EXPECT_EQ(start[2], std::make_pair(false, MicTest::kPort));
  for (size_t i = 3; i < start.size(); ++i) EXPECT_EQ(start[i], std::make_pair(false, MicTest::kPort));
  EXPECT_EQ(t.WrittenValues(MicTest::kHide), std::vector<int32_t>{0});
  EXPECT_EQ(t.hal_->DefaultInputDevice(), t.virtual_input());

  t.recorder_->Clear();
  t.hal_->ClearWrites();
  ASSERT_EQ(mic->Stop(), kSuccess);
  const std::vector<std::pair<bool, uint32_t>> stop{
      {true, MicTest::kClear}, {true, MicTest::kDefaultInput}, {true, MicTest::kHide}};
  EXPECT_EQ(DriverAccesses(*t.recorder_), stop);
  EXPECT_EQ(t.WrittenValues(MicTest::kClear), std::vector<int32_t>{1});
  EXPECT_EQ(t.WrittenValues(MicTest::kHide), std::vector<int32_t>{1});
  EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
  EXPECT_EQ(t.driver_->clear_count(), 1);

  // Refused writes at Stop are logged and Stop goes on.
  ASSERT_EQ(mic->Start(), kSuccess);
  t.hal_->FailWrite(t.virtual_input(), MicTest::kClear);
  t.hal_->FailWrite(platform::kAudioSystemObjectId, MicTest::kDefaultInput);
  t.hal_->FailWrite(t.virtual_input(), MicTest::kHide);
  NewLines clear("clear input device audio cache failed");
  NewLines resign("resign default input device failed");
  NewLines hide("hidden virtual input device failed");
  t.hal_->ClearWrites();
  EXPECT_EQ(mic->Stop(), kSuccess);
  EXPECT_EQ(clear.Count(), 1u);
  EXPECT_EQ(resign.Count(), 1u);
  EXPECT_EQ(hide.Count(), 1u);
  EXPECT_EQ(t.hal_->Writes().size(), 3u);
  EXPECT_EQ(mic->FeedData(OpusPackets(1)[0], {}), kNotStarted);
}

TEST(VirtualMicrophoneTest, RefusedDefaultInputAtStartGoesOn) {
  Rig t;
  auto mic = t.MakeMic();
  mic->Init();
  t.hal_->FailWrite(platform::kAudioSystemObjectId, MicTest::kDefaultInput, platform::audio_status::kUnspecified, 1);
  NewLines failed("set audio input device default failed");
  EXPECT_EQ(mic->Start(), kSuccess);
  EXPECT_EQ(failed.Count(), 1u);
  t.Feed(*mic, OpusPackets(2));
  EXPECT_TRUE(t.driver_->WaitDatagrams(2));
}

// Waits until the wall clock has just entered a new second, so that the
// default poll (until the next whole second) has nearly a second.
void AtStartOfSecond() {
  const std::time_t now = std::time(nullptr);
  while (std::time(nullptr) == now) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(VirtualMicrophoneTest, PortPublishedAtOnceIsUsed) {
  Rig t;
  VirtualMicrophoneDevice mic;  // default poll
  mic.Init();
  NewLines fallback("use default port");
  ASSERT_EQ(mic.Start(), kSuccess);
  EXPECT_EQ(fallback.Count(), 0u);
  t.Feed(mic, OpusPackets(3));
  ASSERT_TRUE(t.driver_->WaitDatagrams(3));
}

TEST(VirtualMicrophoneTest, PortPublishedLaterIsFoundByPolling) {
  testpeer::TestMicDriver::Options options;
  options.publish = testpeer::TestMicDriver::Publish::kLater;
  Rig t(options);
  VirtualMicrophoneDevice mic;  // default poll: 50 ms steps until the next second
  mic.Init();
  NewLines fallback("use default port");
  NewLines found("Get Input Device Port = " + std::to_string(t.driver_->port()));
  AtStartOfSecond();
  t.driver_->PublishPortAfter(std::chrono::milliseconds(150));
  ASSERT_EQ(mic.Start(), kSuccess);
  EXPECT_EQ(fallback.Count(), 0u);
  EXPECT_GE(found.Count(), 1u);
  size_t reads = 0;
  for (const auto& a : t.recorder_->Accesses()) reads += !a.write && a.selector == MicTest::kPort;
  EXPECT_GE(reads, 3u);
  t.Feed(mic, OpusPackets(3));
  ASSERT_TRUE(t.driver_->WaitDatagrams(3));
}

TEST(VirtualMicrophoneTest, DefaultStreamReachesDriverAndListener) {
  Rig t;
  auto mic = t.MakeMic();
  Frames frames;
  mic->Init();
  mic->SetListener(frames.Listener());
  ASSERT_EQ(mic->Start(), kSuccess);
  const auto packets = OpusPackets(100);
  t.Feed(*mic, packets);
  ASSERT_TRUE(t.driver_->WaitDatagrams(100));
  ASSERT_TRUE(testsupport::WaitFor([&] { return frames.size() == 100; }));
  ASSERT_EQ(mic->Stop(), kSuccess);
  ASSERT_TRUE(t.driver_->Flush());
  const auto datagrams = t.driver_->Datagrams();
  ASSERT_EQ(datagrams.size(), 100u);
  ASSERT_EQ(frames.frames.size(), 100u);
  for (size_t i = 0; i < datagrams.size(); ++i) {
    ASSERT_EQ(datagrams[i].bytes.size(), kBlock);
    const auto& f = *frames.frames[i];
    ASSERT_EQ(f.GetSize(), kBlock);
    EXPECT_EQ(std::memcmp(f.GetData(), datagrams[i].bytes.data(), kBlock), 0) << i;
    const AudioFormat& format = f.GetFormat();
    EXPECT_EQ(format.sampleRate, 48000);
    EXPECT_EQ(format.formatId, kPcm);
    EXPECT_EQ(format.formatType, kFlt);
    EXPECT_EQ(format.bitDepth, 32);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.frameSize, 960);
  }
  const auto left = Channel(datagrams, 0);
  const auto right = Channel(datagrams, 1);
  const size_t skip = 4800;  // the encoder's start-up
  EXPECT_GE(BestCorrelation(left, 440, skip), 0.95);
  EXPECT_GE(BestCorrelation(right, 880, skip), 0.95);
  EXPECT_LT(BestCorrelation(left, 880, skip), 0.5);
  EXPECT_LT(BestCorrelation(right, 440, skip), 0.5);
  for (const auto* channel : {&left, &right}) {
    EXPECT_GE(Peak(*channel, skip), 0.45f);
    EXPECT_LE(Peak(*channel, skip), 0.55f);
  }
}

TEST(VirtualMicrophoneTest, NoListenerStillFeedsTheDriver) {
  Rig t;
  auto mic = Started(t);
  t.Feed(*mic, OpusPackets(10));
  ASSERT_TRUE(t.driver_->WaitDatagrams(10));
  // A listener set while running gets the blocks from then on; dropping it again is safe.
  Frames frames;
  mic->SetListener(frames.Listener());
  t.Feed(*mic, OpusPackets(5));
  ASSERT_TRUE(t.driver_->WaitDatagrams(15));
  EXPECT_TRUE(testsupport::WaitFor([&] { return frames.size() == 5; }));
  mic->SetListener(nullptr);
  t.Feed(*mic, OpusPackets(5));
  ASSERT_TRUE(t.driver_->WaitDatagrams(20));
  EXPECT_EQ(frames.size(), 5u);
}

TEST(VirtualMicrophoneTest, ChangeDecoderFormat) {
  const AudioFormat initial{48000, kOpus, kS16, 16, 2, 960};
  struct Case {
    const char* name;
    AudioFormat format;
    ErrorCode result;
    const char* line;
  };
  const Case cases[] = {
      {"pcm", {48000, kPcm, kS16, 16, 2, 960}, kDecoderNotFound, "could not find decoder"},
      {"16 kHz mono", {16000, kOpus, kS16, 16, 1, 320}, kSuccess, nullptr},
      {"32 bits as the SDK builds it", {48000, kOpus, kS16, 32, 2, 960}, kSuccess, nullptr},
      {"24 bits", {48000, kOpus, kS16, 24, 2, 960}, kDecoderInitFailed, "init decoder failed"},
      {"44.1 kHz", {44100, kOpus, kS16, 16, 2, 960}, kDecoderInitFailed, "init decoder failed"},
  };
  for (const auto& c : cases) {
    for (bool started : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (started ? ", started" : ""));
      Rig t;
      auto mic = t.MakeMic();
      mic->Init();
      if (started) {
        ASSERT_EQ(mic->Start(), kSuccess);
        t.Feed(*mic, OpusPackets(2));
        ASSERT_TRUE(t.driver_->WaitDatagrams(2));
      }
      const size_t descriptors = OpenDescriptors();
      std::unique_ptr<NewLines> line = c.line ? std::make_unique<NewLines>(c.line) : nullptr;
      EXPECT_EQ(mic->ChangeDecoderFormat(c.format), c.result);
      if (line) {
        EXPECT_EQ(line->Count(), 1u);
      }
      const AudioFormat now = mic->GetCurDecoderFormat();
      const AudioFormat& expected = c.result == kSuccess ? c.format : initial;
      EXPECT_EQ(now.sampleRate, expected.sampleRate);
      EXPECT_EQ(now.formatId, expected.formatId);
      EXPECT_EQ(now.bitDepth, expected.bitDepth);
      EXPECT_EQ(now.channels, expected.channels);
      EXPECT_EQ(now.frameSize, expected.frameSize);
      if (started) {
        // Stopped: socket closed, device emptied, given back and hidden.
        EXPECT_EQ(OpenDescriptors(), descriptors - 1);
        EXPECT_EQ(t.driver_->clear_count(), 1);
        EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
        EXPECT_EQ(t.hal_->Int32Property(t.virtual_input(), MicTest::kHide), 1);
        EXPECT_EQ(mic->FeedData(OpusPackets(1)[0], {}), kNotStarted);
      }
      if (c.result != kSuccess) continue;

      // The stream in the new format.
      ASSERT_TRUE(t.driver_->Flush());
      const size_t before = t.driver_->datagram_count();
      ASSERT_EQ(mic->Start(), kSuccess);
      const int packets = 50;
      t.Feed(*mic, OpusPackets(packets, c.format.sampleRate, c.format.channels, c.format.frameSize));
      const size_t expectedDatagrams = c.format.sampleRate == 48000 ? packets : packets - 1;
      ASSERT_TRUE(t.driver_->WaitDatagrams(before + expectedDatagrams));
      ASSERT_EQ(mic->Stop(), kSuccess);
      ASSERT_TRUE(t.driver_->Flush());
      auto all = t.driver_->Datagrams();
      ASSERT_EQ(all.size(), before + expectedDatagrams);
      std::vector<Datagram> stream(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
      for (const auto& d : stream) EXPECT_EQ(d.bytes.size(), kBlock);
      const auto left = Channel(stream, 0);
      const auto right = Channel(stream, 1);
      const size_t skip = 4800;
      EXPECT_GE(BestCorrelation(left, 440, skip), 0.95);
      EXPECT_GE(BestCorrelation(right, c.format.channels == 1 ? 440 : 880, skip), 0.95);
      if (c.format.channels == 2) {
        EXPECT_LE(Peak(left, skip), 0.55f);
        EXPECT_GE(Peak(left, skip), 0.45f);
      }
    }
  }
}

// A listener holding the driver thread in its first block while Stop runs
// elsewhere: the socket must not close (and its number be reused) before
// the queued jobs are done.
TEST(VirtualMicrophoneTest, StopNeverSendsOnAReusedDescriptor) {
  Rig t;
  auto mic = t.MakeMic();
  mic->Init();
  std::mutex m;
  std::condition_variable cv;
  bool held = false;
  bool release = false;
  mic->SetListener(std::make_unique<FunctionListener>([&](std::shared_ptr<IAudioFrame>) {
    std::unique_lock<std::mutex> lock(m);
    if (held) return;
    held = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
  }));
  // The 'iclr' write waits a little once Stop reaches it.
  std::atomic<bool> clearing{false};
  const uint64_t token = t.hal_->AddPropertyListener(
      t.virtual_input(), {MicTest::kClear}, [&](platform::AudioObjectId, const platform::AudioPropertyAddress&) {
        clearing.store(true);
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::milliseconds(500), [&] { return release; });
      });
  const auto before = DescriptorNumbers();
  ASSERT_EQ(mic->Start(), kSuccess);
  int udp = -1;
  for (int fd : DescriptorNumbers()) {
    if (!before.count(fd)) udp = fd;
  }
  ASSERT_GE(udp, 0);
  // Every lower number taken, so that a socket made once the device's is
  // closed would get its number.
  std::vector<int> fillers;
  for (int fd; (fd = dup(0)) >= 0;) {
    if (fd > udp) {
      close(fd);
      break;
    }
    fillers.push_back(fd);
  }
  t.Feed(*mic, OpusPackets(50));
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
  }
  // The listening end takes its number before Stop may free one.
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(server, 1), 0);
  socklen_t length = sizeof(address);
  getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);

  auto stopped = std::async(std::launch::async, [&] { return mic->Stop(); });
  // Give Stop the time to reach the device's clearing, if it could without the jobs.
  testsupport::WaitFor([&] { return clearing.load(); }, std::chrono::milliseconds(300));
  // A connection opened now takes the lowest free number: a closed socket's.
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  const int accepted = accept(server, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  EXPECT_EQ(stopped.get(), kSuccess);

  pollfd p{accepted, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 100), 0) << "PCM arrived on the TCP connection";
  // Only the block sent before the listener was called.
  ASSERT_TRUE(t.driver_->Flush());
  EXPECT_EQ(t.driver_->datagram_count(), 1u);
  close(accepted);
  close(client);
  close(server);
  for (int fd : fillers) close(fd);
  t.hal_->RemovePropertyListener(token);
}

TEST(VirtualMicrophoneTest, FailedSocketGivesTheInputDeviceBack) {
  const auto r = testsupport::RunInChild({}, [] {
    Rig t;
    auto mic = t.MakeMic();
    mic->Init();
    // UndefinedBehaviorSanitizer's type check reads an object's memory through
    // a pipe the first time it meets its type: a start and stop meets them all
    // while descriptors are still free.
    ASSERT_EQ(mic->Start(), kSuccess);
    ASSERT_EQ(mic->Stop(), kSuccess);
    NewLines failed("create udp socket failed");
    // Use up the open-file limit.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 256);
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> taken;
    for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
    const ErrorCode result = mic->Start();
    for (int fd : taken) close(fd);
    EXPECT_EQ(result, kDeviceUnavailable);
    EXPECT_EQ(failed.Count(), 1u);
    EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
    EXPECT_EQ(t.hal_->Int32Property(t.virtual_input(), MicTest::kHide), 1);
    EXPECT_EQ(mic->FeedData(OpusPackets(1)[0], {}), kNotStarted);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST(VirtualMicrophoneTest, DestroyingAStartedDeviceStopsIt) {
  Rig t;
  auto mic = Started(t);
  const size_t threads = DriverThreads();
  t.Feed(*mic, OpusPackets(20));
  mic.reset();
  ASSERT_TRUE(t.driver_->Flush());
  const size_t count = t.driver_->datagram_count();
  EXPECT_LE(count, 20u);
  EXPECT_TRUE(testsupport::WaitFor([&] { return DriverThreads() == threads - 1; }, std::chrono::seconds(2)));
  EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
  EXPECT_EQ(t.hal_->Int32Property(t.virtual_input(), MicTest::kHide), 1);
  EXPECT_EQ(t.driver_->clear_count(), 1);
  ASSERT_TRUE(t.driver_->Flush());
  EXPECT_EQ(t.driver_->datagram_count(), count);
}

TEST(VirtualMicrophoneTest, PacketRightAfterStartIsDecoded) {
  Rig t;
  auto mic = t.MakeMic();
  mic->Init();
  const auto packet = OpusPackets(1)[0];
  for (int i = 1; i <= 20; ++i) {
    ASSERT_EQ(mic->Start(), kSuccess);
    ASSERT_EQ(mic->FeedData(packet, {}), kSuccess);
    // Jobs still queued at Stop send nothing, so wait for the block first.
    ASSERT_TRUE(t.driver_->WaitDatagrams(size_t(i)));
    ASSERT_EQ(mic->Stop(), kSuccess);
  }
}

// Two feeding threads against Start/Stop cycles and format changes on a
// third (run under ThreadSanitizer too).
TEST(VirtualMicrophoneTest, FeedingWhileStartingStoppingAndChangingFormat) {
  Rig t;
  auto mic = t.MakeMic();
  mic->Init();
  Frames frames;
  mic->SetListener(frames.Listener());
  const auto packets = OpusPackets(20);
  std::atomic<bool> done{false};
  std::atomic<int> queued{0};
  auto feeder = [&] {
    size_t i = 0;
    while (!done.load()) {
      if (mic->FeedData(packets[i++ % packets.size()], {}) == kSuccess) queued.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  std::thread a(feeder);
  std::thread b(feeder);
  const AudioFormat formats[] = {{48000, kOpus, kS16, 16, 2, 960}, {48000, kOpus, kS16, 32, 2, 960}};
  for (int cycle = 0; cycle < 20; ++cycle) {
    EXPECT_EQ(mic->Start(), kSuccess);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (cycle % 3 == 2) {
      EXPECT_EQ(mic->ChangeDecoderFormat(formats[cycle % 2]), kSuccess);
    } else {
      EXPECT_EQ(mic->Stop(), kSuccess);
    }
    (void)mic->GetCurDecoderFormat();
  }
  done.store(true);
  a.join();
  b.join();
  EXPECT_GT(queued.load(), 0);
  ASSERT_TRUE(t.driver_->Flush());
  for (const auto& d : t.driver_->Datagrams()) EXPECT_EQ(d.bytes.size(), kBlock);
  EXPECT_TRUE(testsupport::WaitFor([] { return DriverThreads() == 0u; }, std::chrono::seconds(2)));
}

}  // namespace
}  // namespace mictest

namespace mictest {
namespace {

TEST(VirtualMicrophoneTest, UnpublishedPortFallsBackToTheSetting) {
  testpeer::TestMicDriver::Options options;
  options.publish = testpeer::TestMicDriver::Publish::kNever;
  Rig t(options);
  auto settings = MicTest::FastOptions();
  settings.default_port = t.driver_->port();
  VirtualMicrophoneDevice mic(settings);
  mic.Init();
  NewLines fallback("get audio input device port failed, use default port = " + std::to_string(t.driver_->port()));
  ASSERT_EQ(mic.Start(), virtual_device::kSuccess);
  EXPECT_EQ(fallback.Count(), 1u);
  t.Feed(mic, OpusPackets(3));
  EXPECT_TRUE(t.driver_->WaitDatagrams(3));
}

// The audio driver installed by the speaker driver manager on the fake
// computer; in a process of its own, as the manager keeps process-wide state.
TEST(VirtualMicrophoneTest, StartsOnceTheDriverIsInstalled) {
  const auto r = testsupport::RunInChild({}, [] {
    driver_testing::DriverFixture fixture;
    auto hal = fixture.hal();
    std::filesystem::remove_all(fixture.InstalledSpeaker());
    hal->RestartDaemon();
    ASSERT_EQ(hal->DeviceByUid(testpeer::TestMicDriver::kUid), 0u);
    const auto user_mic = hal->DefaultInputDevice();

    VirtualMicrophoneDevice mic(MicTest::FastOptions());
    mic.Init();
    EXPECT_EQ(mic.Start(), virtual_device::kDeviceUnavailable);

    ASSERT_TRUE(driver_manager::SpeakerDriverManager().InstallDriver());
    ASSERT_NE(hal->DeviceByUid(testpeer::TestMicDriver::kUid), 0u);
    testpeer::TestMicDriver driver(hal);
    EXPECT_EQ(mic.Start(), virtual_device::kSuccess);
    EXPECT_EQ(hal->DefaultInputDevice(), driver.device());
    for (const auto& p : OpusPackets(5)) mic.FeedData(p, {});
    EXPECT_TRUE(driver.WaitDatagrams(5));
    EXPECT_EQ(mic.Stop(), virtual_device::kSuccess);
    EXPECT_EQ(hal->DefaultInputDevice(), user_mic);
    EXPECT_EQ(hal->Int32Property(driver.device(), MicTest::kHide), 1);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

}  // namespace
}  // namespace mictest
