#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioSource/recorder/virtual_driver/virtual_driver_recorder.h"
#include "platform/audio/simulated_audio_hal.h"
#include "test_audio_driver.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"

namespace {

using audiosource::VirtualDriverRecorder;
using namespace std::chrono_literals;
namespace sel = platform::audio_selector;

class DriverFixedPolicy : public audiosource::IAudioDeviceControlPolicy {
 public:
  explicit DriverFixedPolicy(std::string id) : id_(std::move(id)) {}
  bool Init() override { return true; }
  void Apply() override {}
  void Restore() override {}
  std::string GetId() const override { return id_; }
  float GetVolume() const override { return 1.0f; }
  bool IsMute() const override { return false; }

 private:
  std::string id_;
};

// Whether the address lies in the ring's shared memory mapping.
bool InRingMapping(const void* p) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  const auto a = reinterpret_cast<uintptr_t>(p);
  while (std::getline(maps, line)) {
    uintptr_t lo = 0, hi = 0;
    if (sscanf(line.c_str(), "%lx-%lx", &lo, &hi) == 2 && a >= lo && a < hi) {
      return line.find("memfd:mirrored-ring") != std::string::npos;
    }
  }
  return false;
}

// Copies every packet; checks the first few for thread and memory.
class DriverCollector {
 public:
  audiosource::AudioOutputCallback Output() {
    return [this](const uint8_t* data, uint32_t size) {
      bool check = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        check = packets_.size() < 3;
      }
      if (check) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        if (std::string(name) != std::string("com.zentor.audio_io").substr(0, 15)) wrong_thread_++;
        if (!InRingMapping(data) || !InRingMapping(data + size - 1)) copied_++;
      }
      if (after_end_.load()) late_++;
      std::lock_guard<std::mutex> lock(mutex_);
      packets_.emplace_back(data, data + size);
      cv_.notify_all();
    };
  }
  bool Wait(size_t n, std::chrono::milliseconds timeout = 5000ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return packets_.size() >= n; });
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_.size();
  }
  std::vector<std::vector<uint8_t>> Packets(size_t from = 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (from >= packets_.size()) return {};
    return std::vector<std::vector<uint8_t>>(packets_.begin() + std::ptrdiff_t(from), packets_.end());
  }
  std::atomic<int> wrong_thread_{0};
  std::atomic<int> copied_{0};
  std::atomic<bool> after_end_{false};
  std::atomic<int> late_{0};

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::vector<uint8_t>> packets_;
};

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(i * 31 + seed + (i >> 8));
  return out;
}

int OpenFdCount() {
  int n = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  while (readdir(dir)) ++n;
  closedir(dir);
  return n;
}

size_t LinesEnding(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::ReadOwnLog()) {
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++n;
  }
  return n;
}

class RecorderTest : public ::testing::Test {
 protected:
  std::shared_ptr<platform::SimulatedAudioHal> hal_ = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scope_{hal_};
};

TEST_F(RecorderTest, NameFormatAndBuilder) {
  VirtualDriverRecorder recorder;
  EXPECT_EQ(recorder.GetName(), "VirtualDriver");
  EXPECT_TRUE(recorder.Init());
  EXPECT_EQ(recorder.GetPcmFormat(), (audiosource::PcmFormat{48000, 2, 960, 32}));
  VirtualDriverRecorder::Builder builder;
  EXPECT_EQ(builder.GetName(), "VirtualDriver");
  EXPECT_EQ(builder.GetPriority(), 80);
  auto built = builder.Build();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->GetName(), "VirtualDriver");
  EXPECT_EQ(VirtualDriverRecorder::kClearAfterSeconds, 0.1);
}

// Relies on a fresh process: CTest runs each case on its own.
TEST_F(RecorderTest, RecordPortAndRepeatedStartStop) {
  EXPECT_EQ(VirtualDriverRecorder::GetRecordPort(), 0);
  VirtualDriverRecorder recorder;
  recorder.SetAudioDevicePolicy(std::make_shared<DriverFixedPolicy>(""));
  recorder.Stop();  // nothing to stop
  ASSERT_TRUE(recorder.Start());
  const uint16_t port = VirtualDriverRecorder::GetRecordPort();
  EXPECT_NE(port, 0);
  EXPECT_EQ(testsupport::GrepOwnLog("Audio virtual driver port = " + std::to_string(port)).size(), 1u);
  const int fds = OpenFdCount();
  EXPECT_TRUE(recorder.Start());
  EXPECT_EQ(OpenFdCount(), fds);
  EXPECT_EQ(VirtualDriverRecorder::GetRecordPort(), port);
  EXPECT_EQ(testsupport::GrepOwnLog("Start audio recorder").size(), 1u);
  recorder.Stop();
  EXPECT_EQ(VirtualDriverRecorder::GetRecordPort(), port);
  recorder.Stop();
  EXPECT_EQ(VirtualDriverRecorder::GetRecordPort(), port);
}

TEST_F(RecorderTest, PolicyDeviceGetsRateAndPort) {
  testpeer::TestAudioDriver driver(hal_);
  VirtualDriverRecorder recorder;
  recorder.SetAudioDevicePolicy(std::make_shared<DriverFixedPolicy>(driver.DeviceIdText()));
  hal_->ClearWrites();
  ASSERT_TRUE(recorder.Start());
  const uint16_t port = VirtualDriverRecorder::GetRecordPort();
  auto writes = hal_->Writes();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].object, driver.device());
  EXPECT_EQ(writes[0].address.selector, sel::kNominalSampleRate);
  EXPECT_EQ(writes[0].address.scope, platform::audio_scope::kGlobal);
  double rate = 0;
  ASSERT_EQ(writes[0].data.size(), sizeof(rate));
  std::memcpy(&rate, writes[0].data.data(), sizeof(rate));
  EXPECT_EQ(rate, 48000.0);
  EXPECT_EQ(writes[1].address.selector, sel::kPort);
  EXPECT_EQ(hal_->Port(driver.device()), port);
  EXPECT_EQ(driver.port(), port);
  EXPECT_EQ(driver.nominal_rate(), 48000.0);
}

TEST_F(RecorderTest, EmptyOrNonNumericIdWritesNothingAndStillDelivers) {
  for (const char* id : {"", "abc", "12ab", "-3"}) {
    SCOPED_TRACE(id);
    DriverCollector collector;
    VirtualDriverRecorder recorder;
    recorder.SetOutput(collector.Output());
    recorder.SetAudioDevicePolicy(std::make_shared<DriverFixedPolicy>(id));
    hal_->ClearWrites();
    ASSERT_TRUE(recorder.Start());
    EXPECT_TRUE(hal_->Writes().empty());
    auto data = Pattern(7680, 1);
    ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(VirtualDriverRecorder::GetRecordPort(), data.data(), data.size()));
    ASSERT_TRUE(collector.Wait(1));
    EXPECT_EQ(collector.Packets()[0], data);
  }
}

struct DatagramCase {
  const char* name;
  std::vector<size_t> sizes;
  double clear_after;  // seconds
  std::chrono::milliseconds pause_before_last;
  size_t packets;  // after all datagrams
};

// The case's name in GoogleTest's listing.

void PrintTo(const DatagramCase& c, std::ostream* os) { *os << c.name; }

class DatagramTest : public RecorderTest, public ::testing::WithParamInterface<DatagramCase> {};

// The packets are the concatenated stream cut into 7680 bytes, from the
// start or, after a dropped rest, from the last datagram; a follow-up
// datagram shows how much was left over.
TEST_P(DatagramTest, PacketsAreCutFromTheConcatenatedStream) {
  const DatagramCase& c = GetParam();
  DriverCollector collector;
  VirtualDriverRecorder recorder(c.clear_after);
  recorder.SetOutput(collector.Output());
  recorder.SetAudioDevicePolicy(std::make_shared<DriverFixedPolicy>(""));
  ASSERT_TRUE(recorder.Start());
  const uint16_t port = VirtualDriverRecorder::GetRecordPort();
  std::vector<uint8_t> stream;
  size_t expected_before = 0;
  for (size_t i = 0; i < c.sizes.size(); ++i) {
    auto data = Pattern(c.sizes[i], uint8_t(i + 1));
    const bool last = i + 1 == c.sizes.size();
    if (last && c.pause_before_last.count() > 0) {
      std::this_thread::sleep_for(c.pause_before_last);
      if (c.pause_before_last.count() > c.clear_after * 1000) stream.clear();  // expected to be dropped
    }
    stream.insert(stream.end(), data.begin(), data.end());
    ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(port, data.data(), data.size()));
    if (!last) {
      // Let each datagram be handled alone, and check nothing came early.
      expected_before = stream.size() / 7680;
      if (expected_before) {
        ASSERT_TRUE(collector.Wait(expected_before));
      }
      std::this_thread::sleep_for(5ms);
      ASSERT_EQ(collector.Count(), expected_before) << "after datagram " << i;
    }
  }
  ASSERT_TRUE(collector.Wait(c.packets));
  std::this_thread::sleep_for(20ms);
  auto packets = collector.Packets();
  ASSERT_EQ(packets.size(), c.packets);
  // The stream holds what is expected to survive, from its start.
  for (size_t p = 0; p < packets.size(); ++p) {
    EXPECT_TRUE(std::equal(packets[p].begin(), packets[p].end(), stream.begin() + p * 7680))
        << "packet " << p;
  }
  // Fill up to the next packet boundary: the leftover shows in what arrives.
  const size_t leftover = stream.size() % 7680;
  auto fill = Pattern(7680 - leftover, 99);
  stream.insert(stream.end(), fill.begin(), fill.end());
  ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(port, fill.data(), fill.size()));
  ASSERT_TRUE(collector.Wait(c.packets + 1));
  packets = collector.Packets();
  EXPECT_TRUE(std::equal(packets.back().begin(), packets.back().end(), stream.end() - 7680));
  EXPECT_EQ(collector.wrong_thread_.load(), 0);
  EXPECT_EQ(collector.copied_.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Datagrams, DatagramTest,
    ::testing::Values(DatagramCase{"one_full", {7680}, 1.0, 0ms, 1},
                      DatagramCase{"two_halves", {3840, 3840}, 1.0, 0ms, 1},
                      DatagramCase{"eight_small", {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 1.0, 0ms, 1},
                      DatagramCase{"two_and_a_half", {7680, 7680, 3840}, 1.0, 0ms, 2},
                      DatagramCase{"long_pause_drops", {1000, 7680}, 0.05, 200ms, 1},
                      DatagramCase{"short_pause_keeps", {1000, 7680}, 2.0, 50ms, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderTest, FirstDatagramClearsAndLongPausesClearAgain) {
  DriverCollector collector;
  VirtualDriverRecorder recorder(0.5);
  recorder.SetOutput(collector.Output());
  recorder.SetAudioDevicePolicy(std::make_shared<DriverFixedPolicy>(""));
  ASSERT_TRUE(recorder.Start());
  const uint16_t port = VirtualDriverRecorder::GetRecordPort();
  auto data = Pattern(7680, 3);
  const size_t before = LinesEnding("] clear");
  ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(port, data.data(), data.size()));
  ASSERT_TRUE(collector.Wait(1));
  const size_t first = LinesEnding("] clear");
  EXPECT_EQ(first, before + 1);
  ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(port, data.data(), data.size()));
  ASSERT_TRUE(collector.Wait(2));
  EXPECT_EQ(LinesEnding("] clear"), first);
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(port, data.data(), data.size()));
  ASSERT_TRUE(collector.Wait(3));
  EXPECT_EQ(LinesEnding("] clear"), first + 1);
}

TEST_F(RecorderTest, ProgressLineCountsPacketsOfAllRecorders) {
  DriverCollector a, b;
  VirtualDriverRecorder ra(5.0), rb(5.0);
  ra.SetOutput(a.Output());
  rb.SetOutput(b.Output());
  ASSERT_TRUE(ra.Start());
  const uint16_t pa = VirtualDriverRecorder::GetRecordPort();
  ASSERT_TRUE(rb.Start());
  const uint16_t pb = VirtualDriverRecorder::GetRecordPort();
  auto data = Pattern(7680, 5);
  auto send = [&](DriverCollector& c, uint16_t port, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      size_t before = c.Count();
      ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(port, data.data(), data.size()));
      ASSERT_TRUE(c.Wait(before + 1));
    }
  };
  send(a, pa, 300);
  send(b, pb, 199);
  EXPECT_EQ(LinesEnding("] send pcm 500 packets"), 0u);
  send(b, pb, 1);
  EXPECT_EQ(LinesEnding("] send pcm 500 packets"), 1u);
  send(a, pa, 250);
  send(b, pb, 249);
  EXPECT_EQ(LinesEnding("] send pcm 500 packets"), 1u);
  send(a, pa, 1);
  EXPECT_EQ(LinesEnding("] send pcm 500 packets"), 2u);
}

TEST_F(RecorderTest, EndToEndWithTheSimulatedDriver) {
  testpeer::TestAudioDriver driver(hal_);
  DriverCollector collector;
  // A generous threshold: this case checks the transport, not the drop rule.
  VirtualDriverRecorder recorder(5.0);
  recorder.SetOutput(collector.Output());
  recorder.SetAudioDevicePolicy(std::make_shared<DriverFixedPolicy>(driver.DeviceIdText()));
  ASSERT_TRUE(recorder.Start());
  const uint16_t port = VirtualDriverRecorder::GetRecordPort();
  ASSERT_EQ(driver.port(), port);
  driver.StartStreaming();
  ASSERT_TRUE(driver.WaitSent(port, 2 * 384000, 10000ms));
  driver.StopStreaming();
  const auto sent = driver.SentTo(port);
  const size_t expected_packets = sent.size() / 7680;
  const bool all = collector.Wait(expected_packets, 5000ms);
  recorder.Stop();
  auto packets = collector.Packets();
  size_t in_order = 0;
  while (in_order < packets.size() && (in_order + 1) * 7680 <= sent.size() &&
         std::equal(packets[in_order].begin(), packets[in_order].end(), sent.begin() + in_order * 7680)) {
    ++in_order;
  }
  ASSERT_TRUE(all) << packets.size() << " of " << expected_packets << " packets, the first " << in_order
                   << " in order, " << LinesEnding("] clear") << " clears";
  ASSERT_EQ(packets.size(), expected_packets);
  std::vector<uint8_t> got;
  for (size_t p = 0; p < packets.size(); ++p) {
    ASSERT_EQ(packets[p].size(), 7680u);
    got.insert(got.end(), packets[p].begin(), packets[p].end());
  }
  // Loopback keeps a socket's datagrams in order unless the sender moves to
  // another CPU between two of them: one may come a place or two off, but
  // every byte arrives unchanged (the signal makes each datagram unique).
  const size_t datagram = 3840;
  size_t misplaced = 0;
  for (size_t at = 0; at < got.size(); at += datagram) {
    bool found = false;
    for (size_t off = 0; off <= 2 * datagram && !found; off += datagram) {
      for (const long sign : {1L, -1L}) {
        const long from = static_cast<long>(at) + sign * static_cast<long>(off);
        if (from < 0 || static_cast<size_t>(from) + datagram > sent.size()) continue;
        if (std::equal(got.begin() + static_cast<long>(at), got.begin() + static_cast<long>(at + datagram),
                       sent.begin() + from)) {
          found = true;
          misplaced += off != 0;
          break;
        }
      }
    }
    ASSERT_TRUE(found) << "bytes " << at << " to " << at + datagram << " were never sent near there";
  }
  EXPECT_LE(misplaced, got.size() / datagram / 20) << misplaced << " datagrams out of place";
  EXPECT_EQ(collector.wrong_thread_.load(), 0);
  EXPECT_EQ(collector.copied_.load(), 0);
}

TEST_F(RecorderTest, StopStartCyclesWhileStreaming) {
  testpeer::TestAudioDriver::Options options;
  options.period = 1ms;
  options.datagram_size = 768;
  options.speed = 10.0;
  testpeer::TestAudioDriver driver(hal_, options);
  auto policy = std::make_shared<DriverFixedPolicy>(driver.DeviceIdText());
  {
    // The process-wide source monitor opens its descriptors on first use.
    VirtualDriverRecorder warm_up;
    warm_up.SetAudioDevicePolicy(policy);
    ASSERT_TRUE(warm_up.Start());
  }
  const int fds = OpenFdCount();
  driver.StartStreaming();
  DriverCollector collector;
  {
    VirtualDriverRecorder recorder;
    recorder.SetOutput(collector.Output());
    recorder.SetAudioDevicePolicy(policy);
    for (int run = 0; run < 200; ++run) {
      const size_t before = collector.Count();
      ASSERT_TRUE(recorder.Start());
      const uint16_t port = VirtualDriverRecorder::GetRecordPort();
      ASSERT_EQ(driver.port(), port);
      // A packet of this run: bytes that the driver sent to this port.
      bool delivered = false;
      const auto deadline = std::chrono::steady_clock::now() + 5s;
      while (!delivered && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        const auto sent = driver.SentTo(port);
        for (const auto& packet : collector.Packets(before)) {
          delivered = delivered || std::search(sent.begin(), sent.end(), packet.begin(), packet.end()) != sent.end();
        }
      }
      ASSERT_TRUE(delivered) << "run " << run;
      recorder.Stop();
    }
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(collector.Wait(collector.Count() + 1));
    // Destroyed while running.
  }
  collector.after_end_ = true;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(collector.late_.load(), 0);
  driver.StopStreaming();
  EXPECT_EQ(OpenFdCount(), fds);
}

// Forks: run it in a process without recorder threads (CTest runs each case alone).
TEST(RecorderFailure, SocketFailureLeavesTheRecorderStoppedAndALaterStartWorks) {
  auto result = testsupport::RunInChild({}, [] {
    DriverCollector collector;
    VirtualDriverRecorder recorder;
    recorder.SetOutput(collector.Output());
    // Use up the descriptor limit.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = 128;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<int> held;
    for (;;) {
      int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      held.push_back(fd);
    }
    ASSERT_EQ(errno, EMFILE);
    EXPECT_FALSE(recorder.Start());
    // Nothing was left open: exactly one descriptor is free again after one close.
    close(held.back());
    held.pop_back();
    int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(probe, 0);
    EXPECT_LT(open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
    close(probe);
    for (int fd : held) close(fd);
    EXPECT_FALSE(testsupport::GrepOwnLog("Error setting socket opts: " + std::string(std::strerror(EMFILE))).empty());

    ASSERT_TRUE(recorder.Start());
    auto data = Pattern(7680, 7);
    ASSERT_TRUE(testpeer::TestAudioDriver::SendTo(VirtualDriverRecorder::GetRecordPort(), data.data(), data.size()));
    ASSERT_TRUE(collector.Wait(1));
    EXPECT_EQ(collector.Packets()[0], data);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

}  // namespace

namespace {

// The driver pauses mid-stream and changes its datagram size: the packet cut
// at the pause is dropped and delivery goes on, still in whole packets.
TEST_F(RecorderTest, DriverPauseAndDatagramSizeChange) {
  testpeer::TestAudioDriver::Options options;
  options.datagram_size = 1000;
  testpeer::TestAudioDriver driver(hal_, options);
  DriverCollector collector;
  VirtualDriverRecorder recorder;
  recorder.SetOutput(collector.Output());
  recorder.SetAudioDevicePolicy(std::make_shared<DriverFixedPolicy>(driver.DeviceIdText()));
  ASSERT_TRUE(recorder.Start());
  driver.StartStreaming();
  ASSERT_TRUE(collector.Wait(5));
  const size_t clears = LinesEnding("] clear");
  driver.Pause(true);
  std::this_thread::sleep_for(300ms);
  const size_t before = collector.Count();
  driver.SetDatagramSize(3000);
  driver.Pause(false);
  ASSERT_TRUE(collector.Wait(before + 5));
  driver.StopStreaming();
  EXPECT_GE(LinesEnding("] clear"), clears + 1);
  for (const auto& p : collector.Packets()) EXPECT_EQ(p.size(), 7680u);
}

}  // namespace
