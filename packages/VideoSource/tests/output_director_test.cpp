// The outputs (single, multi, file) and the output thread's retry loop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "VideoSource/output/file/file_video_output.h"
#include "VideoSource/output/multi_video_output.h"
#include "VideoSource/output/single_video_output.h"
#include "VideoSource/output/video_output_director.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/vector_sample.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using video_common::Capability;
using video_common::FourCC;
using video_common::MakeFourCC;

const Capability kH264Capability{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};

std::shared_ptr<MacosResource> Pool() {
  static auto pool = std::make_shared<MacosResource>();
  return pool;
}

std::shared_ptr<VectorSample> MakeSample(std::vector<uint8_t> bytes, uint32_t w = 1920, uint32_t h = 1080,
                                         Capability cap = kH264Capability) {
  auto s = std::make_shared<VectorSample>(Pool(), bytes);
  s->SetResolution({w, h});
  s->SetCapability(cap);
  return s;
}

// Counts offers; refuses the first `refusals` offers of each sample.
struct Refuser : IVideoOutput {
  explicit Refuser(int refusals) : refusals(refusals) {}
  bool Feed(const ISample&) override {
    std::lock_guard<std::mutex> lock(mutex);
    offers.push_back(Clock::now());
    return static_cast<int>(offers.size()) > refusals;
  }
  size_t Offers() {
    std::lock_guard<std::mutex> lock(mutex);
    return offers.size();
  }
  int refusals;
  std::mutex mutex;
  std::vector<Clock::time_point> offers;
};

struct Recorder : IVideoOutput {
  bool Feed(const ISample& s) override {
    std::lock_guard<std::mutex> lock(mutex);
    seen.emplace_back(s.GetData(), s.GetData() + s.GetSize());
    return true;
  }
  std::mutex mutex;
  std::vector<std::vector<uint8_t>> seen;
};

TEST(SingleVideoOutputTest, FillsTheFrameFromTheSample) {
  auto s = MakeSample({0, 0, 0, 1, 0x65, 7}, 1280, 720, kH264Capability);
  s->SetIdr(true);
  // 0x1'0000'0000 ms + 1234.5 ms in nanoseconds: the millisecond count cut to 32 bits.
  const int64_t ns = (int64_t{1} << 32) * 1000000 + 1234567891;
  s->SetTimestamp(Timestamp(std::chrono::nanoseconds(ns)));
  VideoFrame got;
  std::vector<uint8_t> bytes;
  SingleVideoOutput out([&](const VideoFrame& f) {
    got = f;
    bytes.assign(f.data, f.data + f.size);
    return false;
  });
  EXPECT_FALSE(out.Feed(*s));  // the callback's answer
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 1, 0x65, 7}));
  EXPECT_EQ(got.size, 6u);
  EXPECT_EQ(got.timestamp, 1234u);
  EXPECT_EQ(got.width, 1280);
  EXPECT_EQ(got.height, 720);
  EXPECT_EQ(got.capability, kH264Capability);
  EXPECT_TRUE(got.idr);

  SingleVideoOutput empty(nullptr);
  EXPECT_TRUE(empty.Feed(*s));
}

TEST(MultiVideoOutputTest, RefusersGetTheSampleAgainOthersOnce) {
  MultiVideoOutput multi;
  auto recorder = std::make_shared<Recorder>();
  auto refuser = std::make_shared<Refuser>(2);
  multi.AddOutput(recorder);
  multi.AddOutput(refuser);
  multi.AddOutput(recorder);  // kept once
  EXPECT_EQ(multi.GetOutputCount(), 2u);
  auto s = MakeSample({1, 2, 3});
  EXPECT_FALSE(multi.Feed(*s));
  EXPECT_FALSE(multi.Feed(*s));
  EXPECT_TRUE(multi.Feed(*s));
  EXPECT_EQ(recorder->seen.size(), 1u);
  EXPECT_EQ(refuser->Offers(), 3u);
  // The next sample goes to both again.
  EXPECT_TRUE(multi.Feed(*MakeSample({4})));
  EXPECT_EQ(recorder->seen.size(), 2u);
  EXPECT_EQ(refuser->Offers(), 4u);

  MultiVideoOutput none;
  EXPECT_TRUE(none.Feed(*s));
}

TEST(MultiVideoOutputTest, AbandonedSampleDoesNotHoldBackTheNext) {
  MultiVideoOutput multi;
  auto recorder = std::make_shared<Recorder>();
  auto refuser = std::make_shared<Refuser>(1);
  multi.AddOutput(recorder);
  multi.AddOutput(refuser);
  EXPECT_FALSE(multi.Feed(*MakeSample({1})));
  multi.Abandon();
  EXPECT_TRUE(multi.Feed(*MakeSample({2})));
  ASSERT_EQ(recorder->seen.size(), 2u);  // the new sample reached every output
  EXPECT_EQ(recorder->seen[1], std::vector<uint8_t>{2});
}

// Runs each test case in a temporary working directory.
class FileOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kv_file_output_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    std::string cmd = "ls -1 '" + dir_ + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char line[512];
    while (p && fgets(line, sizeof line, p)) {
      std::string n = line;
      if (!n.empty() && n.back() == '\n') n.pop_back();
      names.push_back(n);
    }
    if (p) pclose(p);
    return names;
  }
  std::string dir_;
  std::string old_cwd_;
};

TEST_F(FileOutputTest, NameFollowsTimeSizeAndCodec) {
  struct Case {
    FourCC codec;
    FourCC pixfmt;
    const char* ext;
  } cases[] = {
      {video_common::kFourCCH264, video_common::kFourCCNV12, "h264"},
      {video_common::kFourCCH265, video_common::kFourCCNV12, "h265"},
      {MakeFourCC('V', 'P', '9', '0'), video_common::kFourCCNV12, "ivf"},
      {video_common::kFourCCRAW0, video_common::kFourCCBGRA, "rgb"},
      {video_common::kFourCCRAW0, video_common::kFourCCNV12, "yuv"},
      {video_common::kFourCCRAW0, video_common::kFourCCI444, "dat"},
      {MakeFourCC('A', 'V', '0', '1'), video_common::kFourCCNV12, "dat"},
  };
  std::tm when{};
  when.tm_year = 2025 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 3;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const auto at = std::chrono::system_clock::from_time_t(std::mktime(&when));
  for (const auto& c : cases) {
    auto s = MakeSample({1}, 1920, 1080, Capability{c.codec, c.pixfmt, 1920, 1080, 30});
    EXPECT_EQ(FileVideoOutput::GenerateFilename(*s, at),
              std::string("./videosource_20250303-140509_1920x1080.") + c.ext)
        << c.ext;
  }
}

TEST_F(FileOutputTest, SamplesAreWrittenBackToBackIntoOneFile) {
  {
    FileVideoOutput out;
    EXPECT_TRUE(out.Feed(*MakeSample({1, 2, 3})));
    EXPECT_TRUE(out.Feed(*MakeSample({4, 5}, 640, 480)));  // a new size stays in the same file
    EXPECT_TRUE(out.Feed(*MakeSample({6})));
  }
  auto files = Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(videosource_\d{8}-\d{6}_1920x1080\.h264)"))) << files[0];
  std::ifstream in(dir_ + "/" + files[0], std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, std::string("\x01\x02\x03\x04\x05\x06", 6));
  EXPECT_EQ(testsupport::GrepOwnLog("Write encoded data to file, filename = ./videosource_").size(), 1u);
}

TEST_F(FileOutputTest, UnwritableDirectoryLogsEachAttemptAndTheCallbackStillGetsAll) {
  // No file can be made here, not even by root.
  ASSERT_EQ(chdir("/proc/self"), 0);
  MultiVideoOutput multi;
  auto recorder = std::make_shared<Recorder>();
  multi.AddOutput(std::make_shared<FileVideoOutput>());
  multi.AddOutput(recorder);
  for (uint8_t i = 0; i < 3; ++i) EXPECT_TRUE(multi.Feed(*MakeSample({i})));
  EXPECT_EQ(testsupport::GrepOwnLog("Write encoded data to file, filename = ./videosource_").size(), 3u);
  EXPECT_EQ(recorder->seen.size(), 3u);
}

class OutputDirectorTest : public ::testing::Test {
 protected:
  void TearDown() override { director_.Stop(); }
  SampleQueue queue_{kFrameQueueCapacity};
  VideoOutputDirector director_{queue_};
};

template <typename Pred>
bool OutputWaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) { return testsupport::WaitFor(pred, limit); }

TEST_F(OutputDirectorTest, ThreeRefusalsGiveFourOffersTenMillisecondsApartAndNoTrace) {
  auto refuser = std::make_shared<Refuser>(3);
  director_.AddOutput(refuser);
  director_.Start();
  queue_.enqueue(MakeSample({1, 2, 3}));
  ASSERT_TRUE(OutputWaitFor([&] { return refuser->Offers() >= 4; }));
  std::this_thread::sleep_for(50ms);
  ASSERT_EQ(refuser->Offers(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    const auto gap = refuser->offers[i] - refuser->offers[i - 1];
    EXPECT_GE(gap, 9ms) << i;
    EXPECT_LT(gap, 500ms) << i;
  }
  EXPECT_TRUE(testsupport::GrepOwnLog("sample retried").empty());
}

TEST_F(OutputDirectorTest, ElevenRefusalsAreLoggedWhenAccepted) {
  auto refuser = std::make_shared<Refuser>(11);
  director_.AddOutput(refuser);
  director_.Start();
  queue_.enqueue(MakeSample({1, 2, 3, 4, 5}));
  ASSERT_TRUE(OutputWaitFor([&] { return refuser->Offers() >= 12; }));
  ASSERT_TRUE(OutputWaitFor([] { return !testsupport::GrepOwnLog("sample retried").empty(); }));
  auto lines = testsupport::GrepOwnLog("output 5 bytes sample retried 11 times");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(OutputDirectorTest, StopDuringRetryReturnsAtOnceAndGivesTheSampleUp) {
  auto refuser = std::make_shared<Refuser>(1 << 30);
  director_.AddOutput(refuser);
  director_.Start();
  queue_.enqueue(MakeSample({1}));
  ASSERT_TRUE(OutputWaitFor([&] { return refuser->Offers() >= 3; }));
  const auto t0 = Clock::now();
  director_.Stop();
  EXPECT_LT(Clock::now() - t0, 200ms);
  const size_t offers = refuser->Offers();
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(refuser->Offers(), offers);
  EXPECT_FALSE(director_.IsRunning());
  EXPECT_EQ(testsupport::GrepOwnLog("output thread exit").size(), 1u);
}

TEST_F(OutputDirectorTest, FileGetsEachSampleOnceWhileACallbackRefusesAndSizeIsLoggedOnChange) {
  auto recorder = std::make_shared<Recorder>();  // stands for the file output
  std::atomic<int> offers{0};
  auto callback = std::make_shared<SingleVideoOutput>([&](const VideoFrame&) { return ++offers % 3 == 0; });
  director_.AddOutput(recorder);
  director_.AddOutput(callback);
  director_.Start();
  queue_.enqueue(MakeSample({1}, 1920, 1080));
  queue_.enqueue(MakeSample({2}, 1920, 1080));
  queue_.enqueue(MakeSample({3}, 1280, 720));
  queue_.enqueue(MakeSample({4}, 1280, 720));
  ASSERT_TRUE(OutputWaitFor([&] { return offers.load() >= 12; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(offers.load(), 12);
  std::lock_guard<std::mutex> lock(recorder->mutex);
  ASSERT_EQ(recorder->seen.size(), 4u);
  for (uint8_t i = 0; i < 4; ++i) EXPECT_EQ(recorder->seen[i], std::vector<uint8_t>{static_cast<uint8_t>(i + 1)});
  auto lines = testsupport::GrepOwnLog("Sample resolution changed to ");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("1920x1080"), std::string::npos);
  EXPECT_NE(lines[1].find("1280x720"), std::string::npos);
}

TEST_F(OutputDirectorTest, NoOutputsDiscardsAndRestartWorks) {
  director_.Start();
  queue_.enqueue(MakeSample({1}));
  ASSERT_TRUE(OutputWaitFor([&] { return queue_.size_approx() == 0; }));
  director_.Stop();
  auto recorder = std::make_shared<Recorder>();
  director_.AddOutput(recorder);
  director_.Start();
  director_.Start();  // ignored
  queue_.enqueue(MakeSample({2}));
  ASSERT_TRUE(OutputWaitFor([&] {
    std::lock_guard<std::mutex> lock(recorder->mutex);
    return recorder->seen.size() == 1;
  }));
  EXPECT_EQ(testsupport::GrepOwnLog("output thread run").size(), 2u);
}

}  // namespace
