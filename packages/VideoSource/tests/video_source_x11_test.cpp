// The video source facade on a private Xvfb: options, lifecycle, outputs,
// pause, and the whole pipeline from the screen to decoded frames.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/video_source.h"
#include "moving_scene.h"
#include "test_video_decoder.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "private_xvfb.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::EnvGuard;
using testsupport::GrepOwnLog;
using video_common::Capability;

const Capability kH264Sink{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};
const Capability kBgraSink{video_common::kFourCCRAW0, video_common::kFourCCBGRA, 1920, 1080, 30};

struct Frame {
  Clock::time_point at;
  uint32_t timestamp = 0;
  bool idr = false;
  uint16_t width = 0;
  uint16_t height = 0;
  Capability capability;
  std::vector<uint8_t> bytes;
  // Raw BGRA frames are measured on arrival instead of kept.
  std::array<std::array<double, 3>, 4> bgr_means{};
  int square_x = -1;
};

// Mean B, G, R of a 200 x 200 box at the centre of each quadrant, and the
// square's left edge, of a 1920 x 1080 BGRA picture.
void MeasureBgra(const uint8_t* p, Frame& f) {
  const size_t stride = scenetest::kWidth * 4;
  const int cx[4] = {480, 1440, 1440, 480}, cy[4] = {270, 270, 810, 810};
  for (int q = 0; q < 4; ++q) {
    std::array<double, 3> sum{};
    for (int y = cy[q] - 100; y < cy[q] + 100; ++y) {
      for (int x = cx[q] - 100; x < cx[q] + 100; ++x) {
        for (int c = 0; c < 3; ++c) sum[c] += p[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + c];
      }
    }
    for (int c = 0; c < 3; ++c) f.bgr_means[q][c] = sum[c] / 40000.0;
  }
  const uint8_t* row = p + static_cast<size_t>(scenetest::kSquareY + scenetest::kSquare / 2) * stride;
  for (int x = 0; x < scenetest::kWidth; ++x) {
    if (row[x * 4] > 200 && row[x * 4 + 1] > 200 && row[x * 4 + 2] > 200) {
      f.square_x = x;
      break;
    }
  }
}

class Frames {
 public:
  IVideoSource::FrameOutput Output() {
    return [this](const VideoFrame& v) {
      Frame f;
      f.at = Clock::now();
      f.timestamp = v.timestamp;
      f.idr = v.idr;
      f.width = v.width;
      f.height = v.height;
      f.capability = v.capability;
      if (v.capability.codec == video_common::kFourCCRAW0) {
        if (v.size >= static_cast<uint32_t>(scenetest::kWidth * scenetest::kHeight * 4)) MeasureBgra(v.data, f);
        f.bytes.assign(v.data, v.data + std::min<uint32_t>(v.size, 16));
        raw_size_ = v.size;
      } else {
        f.bytes.assign(v.data, v.data + v.size);
      }
      std::lock_guard<std::mutex> lock(mutex_);
      list_.push_back(std::move(f));
      return true;
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return list_.size();
  }
  std::vector<Frame> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return list_;
  }
  bool WaitCount(size_t n, std::chrono::milliseconds limit = 10s) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      if (Count() >= n) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  uint32_t raw_size_ = 0;

 private:
  std::mutex mutex_;
  std::vector<Frame> list_;
};

std::vector<int> NalTypes(const std::vector<uint8_t>& d) {
  std::vector<int> types;
  for (size_t i = 0; i + 3 < d.size(); ++i) {
    if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) types.push_back(d[i + 3] & 0x1f);
  }
  return types;
}

class VideoSourceX11 : public ::testing::Test {
 protected:
  std::unique_ptr<IVideoSource> Make(std::vector<Capability> sinks = {kH264Sink}) {
    auto source = IVideoSource::Create(sinks);
    return source;
  }
  std::shared_ptr<IVideoContent> Screen() {
    auto screen = ScreenContentManager::GetDefaultScreenContent();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // A source of the screen whose frames go to `frames`, not started.
  std::unique_ptr<IVideoSource> MakeOnScreen(Frames& frames) {
    auto source = Make();
    source->SetOutput(frames.Output(), nullptr);
    source->ChangeContent(Screen());
    return source;
  }
};

TEST_F(VideoSourceX11, CreateNeverFailsAndLogsTheVersionOnce) {
  auto a = Make();
  auto b = Make({});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto lines = GrepOwnLog("VideoSource version: ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("VideoSource version: R.1.22.8-23c31c"), std::string::npos) << lines[0];
}

TEST_F(VideoSourceX11, InvalidOptionsAreRefusedAndTheOldOnesKept) {
  auto source = Make();
  CaptureOption good_capture;
  good_capture.frame_rate = 20;
  source->ChangeCaptureOption(good_capture);
  EXPECT_EQ(source->GetCaptureOption().frame_rate, 20u);
  CaptureOption no_cursor = good_capture;
  no_cursor.capture_cursor = false;
  no_cursor.frame_rate = 25;
  CaptureOption too_fast = good_capture;
  too_fast.frame_rate = 145;
  CaptureOption zero = good_capture;
  zero.frame_rate = 0;
  for (const auto& bad : {no_cursor, too_fast, zero}) {
    source->ChangeCaptureOption(bad);
    EXPECT_EQ(source->GetCaptureOption(), good_capture) << ToString(bad);
    EXPECT_TRUE(source->GetCaptureOption().capture_cursor);
    EXPECT_EQ(GrepOwnLog("Invalid capture option: " + ToString(bad)).size(), 1u) << ToString(bad);
  }

  EncodeOption good = GetDefaultOption().encode;
  good.frame_rate = 24;
  source->ChangeEncodeOption(good);
  EXPECT_EQ(source->GetEncodeOption(), good);
  EncodeOption cases[6] = {good, good, good, good, good, good};
  cases[0].frame_rate = 0;  // the receiver's 256 cut to 8 bits
  cases[1].min_frame_rate = 25;
  cases[2].bitrate = 102401;
  cases[3].max_resolution = {0, 1080};
  cases[4].max_resolution = {10001, 1080};
  cases[5].frame_rate = 145;
  for (const auto& bad : cases) {
    source->ChangeEncodeOption(bad);
    EXPECT_EQ(source->GetEncodeOption(), good) << ToString(bad);
    EXPECT_EQ(GrepOwnLog("Invalid encode option: " + ToString(bad)).size(), 1u) << ToString(bad);
  }
}

TEST_F(VideoSourceX11, StartNeedsAContentAndRestarts) {
  scenetest::MovingScene scene;
  Frames frames;
  auto source = Make();
  source->SetOutput(frames.Output(), [](const CursorFrame&) {});
  EXPECT_FALSE(source->Start());
  EXPECT_EQ(GrepOwnLog("video content is nullptr").size(), 1u);
  EXPECT_TRUE(GrepOwnLog("VideoEncoderDirector is running").empty());
  EXPECT_TRUE(GrepOwnLog("output thread run").empty());

  source->ChangeContent(Screen());
  ASSERT_TRUE(source->Start());
  EXPECT_TRUE(source->Start());
  ASSERT_TRUE(frames.WaitCount(5));
  EXPECT_EQ(GrepOwnLog("VideoEncoderDirector is running").size(), 1u);
  EXPECT_EQ(GrepOwnLog("Video source start").size(), 2u);
  source->Stop();
  const size_t after_stop = frames.Count();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(frames.Count(), after_stop);
  ASSERT_TRUE(source->Start());
  ASSERT_TRUE(frames.WaitCount(after_stop + 5));
  source->Stop();
}

TEST_F(VideoSourceX11, ClientOptionIsReportedNotTheFittedOne) {
  scenetest::MovingScene scene;
  Frames frames;
  auto source = Make();
  source->SetOutput(frames.Output(), nullptr);
  EncodeOption option = GetDefaultOption().encode;
  option.max_resolution = {1000, 1000};
  source->ChangeEncodeOption(option);
  source->ChangeContent(Screen());
  ASSERT_TRUE(source->Start());
  ASSERT_TRUE(frames.WaitCount(3));
  source->Stop();
  EXPECT_EQ(source->GetEncodeOption(), option);
  auto* impl = dynamic_cast<VideoSource*>(source.get());
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetFactoryOption().max_resolution, (video_common::Resolution{1000, 563}));
  EXPECT_EQ(GrepOwnLog("cursor output is null").size(), 1u);
}

TEST_F(VideoSourceX11, EveryOutputGetsEveryFrameAndOneFileToo) {
  char tmpl[] = "/tmp/kv_source_file_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ASSERT_EQ(chdir(dir.c_str()), 0);
  EnvGuard file("VIDEO_SOURCE_OUTPUT_USE_FILE", "");
  scenetest::MovingScene scene;
  std::vector<Frame> la;
  {
    Frames a;
    Frames b;
    auto source = Make();
    source->SetOutput(a.Output(), nullptr);
    source->SetOutput(b.Output(), nullptr);
    source->SetOutput(nullptr, nullptr);
    EXPECT_EQ(GrepOwnLog("video output is null").size(), 1u);
    EXPECT_EQ(GrepOwnLog("Add file output").size(), 3u);
    source->ChangeContent(Screen());
    ASSERT_TRUE(source->Start());
    ASSERT_TRUE(a.WaitCount(20));
    source->Stop();
    la = a.Take();
    const auto lb = b.Take();
    ASSERT_EQ(la.size(), lb.size());
    for (size_t i = 0; i < la.size(); ++i) EXPECT_EQ(la[i].bytes, lb[i].bytes) << i;
  }
  std::vector<std::string> names;
  FILE* p = popen(("ls -1 '" + dir + "'").c_str(), "r");
  char line[512];
  while (p && fgets(line, sizeof line, p)) names.emplace_back(line, strcspn(line, "\n"));
  if (p) pclose(p);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(videosource_\d{8}-\d{6}_1920x1080\.h264)"))) << names[0];
  EXPECT_EQ(GrepOwnLog("Write encoded data to file, filename = ./" + names[0]).size(), 1u);
  std::ifstream in(dir + "/" + names[0], std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string expected;
  for (const auto& f : la) expected.append(f.bytes.begin(), f.bytes.end());
  EXPECT_TRUE(content == expected) << content.size() << " bytes in the file, " << expected.size() << " sent";
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

TEST_F(VideoSourceX11, PauseKeepsAStillPictureFlowingAndResumeBringsNewOnes) {
  scenetest::MovingScene scene;
  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  Frames frames;
  auto source = MakeOnScreen(frames);
  ASSERT_TRUE(source->Start());
  ASSERT_TRUE(frames.WaitCount(10));
  source->Pause();
  const size_t paused_at = frames.Count();
  std::this_thread::sleep_for(4s);
  const auto still = frames.Take();
  std::vector<int64_t> gaps;
  for (size_t i = paused_at + 1; i < still.size(); ++i) {
    gaps.push_back(static_cast<int64_t>(still[i].timestamp - still[i - 1].timestamp));
  }
  // About 15 repeats some 43 ms apart, then one a second.
  const auto fast = std::count_if(gaps.begin(), gaps.end(), [](int64_t g) { return g < 200; });
  const auto slow = std::count_if(gaps.begin(), gaps.end(), [](int64_t g) { return g >= 700 && g <= 1500; });
  std::string text;
  for (int64_t g : gaps) text += std::to_string(g) + " ";
  SCOPED_TRACE(text);
  EXPECT_GE(fast, 12);
  EXPECT_LE(fast, 20);
  EXPECT_GE(slow, 1);
  EXPECT_LE(slow, 4);
  for (size_t i = 0; i + 1 < gaps.size(); ++i) {
    if (gaps[i] >= 700) {
      EXPECT_GE(gaps[i + 1], 700) << "a short gap after a long one at " << i;
    }
  }
  for (int64_t g : gaps) EXPECT_LT(g, 1600);

  source->Resume();
  const size_t resumed_at = frames.Count();
  ASSERT_TRUE(frames.WaitCount(resumed_at + 10, 5s));
  source->RequestKeyFrame();
  const size_t requested_at = frames.Count();
  ASSERT_TRUE(frames.WaitCount(requested_at + 3, 5s));
  source->Stop();
  const auto all = frames.Take();
  // The request may cross a frame already in the encoder.
  EXPECT_TRUE(all[requested_at].idr || all[requested_at + 1].idr);
  EXPECT_EQ(GrepOwnLog("Request key frame").size(), 1u);
}

TEST_F(VideoSourceX11, DestroyingARunningSourceStopsIt) {
  scenetest::MovingScene scene;
  Frames frames;
  {
    auto source = MakeOnScreen(frames);
    ASSERT_TRUE(source->Start());
    ASSERT_TRUE(frames.WaitCount(3));
  }
  EXPECT_EQ(GrepOwnLog("Video source stop").size(), 1u);
  EXPECT_EQ(GrepOwnLog("VideoEncoderDirector exit").size(), 1u);
  EXPECT_EQ(GrepOwnLog("output thread exit").size(), 1u);
  EXPECT_EQ(GrepOwnLog("VideoCapturerDirector exit").size(), 1u);
}

TEST_F(VideoSourceX11, EmptyContentStopsCapturingAndSkipsTheSize) {
  scenetest::MovingScene scene;
  Frames frames;
  auto source = MakeOnScreen(frames);
  ASSERT_TRUE(source->Start());
  ASSERT_TRUE(frames.WaitCount(3));
  const size_t sizes = GrepOwnLog("Change content size to").size();
  source->ChangeContent(nullptr);
  EXPECT_EQ(GrepOwnLog("Change content to nullptr").size(), 1u);
  EXPECT_EQ(GrepOwnLog("Change content size to").size(), sizes);
  // The last picture keeps being repeated; the source stays usable.
  const size_t before = frames.Count();
  ASSERT_TRUE(frames.WaitCount(before + 3));
  source->ChangeContent(Screen());
  source->Stop();
  ASSERT_TRUE(source->Start());
  source->Stop();
}

// Three paths from the screen to the client: the hardware stand-in, x264,
// and raw BGRA.
enum class Path { kHardware, kX264, kRawBgra };
// The case's name in GoogleTest's listing.
void PrintTo(Path path, std::ostream* os) {
  *os << (path == Path::kHardware ? "hardware stand-in" : path == Path::kX264 ? "x264" : "raw BGRA");
}

class EndToEnd : public VideoSourceX11, public ::testing::WithParamInterface<Path> {};

TEST_P(EndToEnd, ThreeSecondsOfTheMovingScene) {
  const Path path = GetParam();
  std::optional<EnvGuard> disable;
  if (path == Path::kX264) disable.emplace("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  char tmpl[] = "/tmp/kv_source_e2e_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ASSERT_EQ(chdir(dir.c_str()), 0);
  std::optional<EnvGuard> file;
  if (path == Path::kX264) file.emplace("VIDEO_SOURCE_OUTPUT_USE_FILE", "1");

  scenetest::MovingScene scene;
  Frames frames;
  Clock::time_point started;
  Clock::time_point stopped;
  {
    auto source = Make({path == Path::kRawBgra ? kBgraSink : kH264Sink});
    std::vector<std::string> encoders;
    source->SetEncoderChangedNotify([&](const std::string& name) { encoders.push_back(name); });
    source->ChangeContent(Screen());
    source->SetOutput(frames.Output(), nullptr);
    started = Clock::now();
    ASSERT_TRUE(source->Start());
    ASSERT_TRUE(frames.WaitCount(1, 20s));  // the capturer's start-up is not measured
    std::this_thread::sleep_for(3s);
    source->Stop();
    stopped = Clock::now();
    ASSERT_FALSE(encoders.empty());
    EXPECT_EQ(encoders[0], path == Path::kHardware ? "VideoToolbox" : path == Path::kX264 ? "X264" : "RAW");
  }
  const auto list = frames.Take();
  ASSERT_GE(list.size(), 2u);
  const double seconds = std::chrono::duration<double>(stopped - list.front().at).count();
  const double fps = static_cast<double>(list.size()) / seconds;
  // 0.8 x 30 fps is measured by bench/video_pipeline_bench on a quiet machine;
  // here, among other tests, frames only have to keep flowing.
  std::printf("%zu frames in %.2f s: %.1f frames per second\n", list.size(), seconds, fps);
  RecordProperty("fps", std::to_string(fps));
  EXPECT_GE(fps, 2.0) << list.size() << " frames in " << seconds << " s";

  std::vector<int> xs;
  if (path == Path::kRawBgra) {
    EXPECT_EQ(frames.raw_size_, 1920u * 1080u * 4u);
    for (const auto& f : list) {
      ASSERT_EQ(f.width, 1920);
      ASSERT_EQ(f.height, 1080);
      EXPECT_EQ(f.capability, kBgraSink);
      for (int q = 0; q < 4; ++q) {
        const uint32_t rgb = scenetest::kQuadrantRgb[q];
        const double expect[3] = {static_cast<double>(rgb & 0xff), static_cast<double>(rgb >> 8 & 0xff),
                                  static_cast<double>(rgb >> 16 & 0xff)};
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(f.bgr_means[q][c], expect[c], 10.0) << "quadrant " << q << " c " << c;
      }
      xs.push_back(f.square_x);
    }
  } else {
    auto decoder = testpeer::TestVideoDecoder::Create("h264");
    ASSERT_NE(decoder, nullptr);
    std::vector<testpeer::DecodedPicture> pictures;
    const auto first = NalTypes(list.front().bytes);
    EXPECT_TRUE(list.front().idr);
    EXPECT_NE(std::find(first.begin(), first.end(), 7), first.end()) << "no SPS";
    EXPECT_NE(std::find(first.begin(), first.end(), 8), first.end()) << "no PPS";
    EXPECT_NE(std::find(first.begin(), first.end(), 5), first.end()) << "no IDR slice";
    for (const auto& f : list) {
      EXPECT_EQ(f.capability, kH264Sink);
      ASSERT_TRUE(decoder->Decode(f.bytes.data(), f.bytes.size(), &pictures));
    }
    ASSERT_TRUE(decoder->Flush(&pictures));
    ASSERT_EQ(pictures.size(), list.size());
    for (const auto& p : pictures) {
      ASSERT_EQ(p.width, 1920);
      ASSERT_EQ(p.height, 1080);
      const int cx[4] = {480, 1440, 1440, 480}, cy[4] = {270, 270, 810, 810};
      for (int q = 0; q < 4; ++q) {
        double sum = 0;
        for (int y = cy[q] - 100; y < cy[q] + 100; ++y) {
          for (int x = cx[q] - 100; x < cx[q] + 100; ++x) sum += p.y[static_cast<size_t>(y) * 1920 + x];
        }
        EXPECT_NEAR(sum / 40000.0, scenetest::LumaOf(scenetest::kQuadrantRgb[q]), 10.0) << "quadrant " << q;
      }
      int x = -1;
      const size_t row = static_cast<size_t>(scenetest::kSquareY + scenetest::kSquare / 2) * 1920;
      for (int i = 0; i < 1920; ++i) {
        if (p.y[row + i] > 200) {
          x = i;
          break;
        }
      }
      xs.push_back(x);
    }
  }
  ASSERT_FALSE(xs.empty());
  for (size_t i = 0; i < xs.size(); ++i) ASSERT_GE(xs[i], 0) << "no square in frame " << i;
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]) << "square went back at frame " << i;
  EXPECT_GT(xs.back(), xs.front() + 200);

  if (path == Path::kX264) {
    FILE* p = popen(("ls -1 '" + dir + "'").c_str(), "r");
    char line[512] = {0};
    std::string name;
    if (p && fgets(line, sizeof line, p)) name.assign(line, strcspn(line, "\n"));
    if (p) pclose(p);
    ASSERT_FALSE(name.empty());
    const std::string cmd =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=width,height,nb_read_frames -of csv=p=0 '" +
        dir + "/" + name + "'";
    FILE* probe = popen(cmd.c_str(), "r");
    char out[256] = {0};
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(fgets(out, sizeof out, probe), nullptr);
    pclose(probe);
    EXPECT_EQ(std::string(out, strcspn(out, "\n")), "1920,1080," + std::to_string(list.size()));
  }
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, EndToEnd, ::testing::Values(Path::kHardware, Path::kX264, Path::kRawBgra),
                         [](const auto& info) {
                           return info.param == Path::kHardware ? "HardwareStandIn"
                                  : info.param == Path::kX264   ? "X264"
                                                                : "RawBgra";
                         });

// Option, content and sink changes and the factory's queries from several
// threads while running, then start/stop cycles; run under the thread
// sanitizer to prove the exchanges.
TEST_F(VideoSourceX11, StressChangesFromSeveralThreadsWhileRunning) {
  scenetest::MovingScene scene;
  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  Frames frames;
  auto source = Make({kH264Sink, kBgraSink});
  source->SetOutput(frames.Output(), nullptr);
  auto screen = Screen();
  source->ChangeContent(screen);
  ASSERT_TRUE(source->Start());
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; !stop; ++i) {
      EncodeOption o = GetDefaultOption().encode;
      o.hd_mode = i % 2 == 0;
      o.frame_rate = static_cast<uint8_t>(20 + i % 20);
      o.max_resolution = i % 3 == 0 ? video_common::Resolution{1280, 720} : video_common::Resolution{1920, 1080};
      source->ChangeEncodeOption(o);
      CaptureOption c;
      c.frame_rate = static_cast<uint32_t>(20 + i % 30);
      c.hardware_accelerate = i % 4 != 0;
      source->ChangeCaptureOption(c);
      (void)source->GetEncodeOption();
      (void)source->GetCaptureOption();
      std::this_thread::sleep_for(15ms);
    }
  });
  threads.emplace_back([&] {
    for (int i = 0; !stop; ++i) {
      source->ChangeContent(i % 5 == 4 ? nullptr : screen);
      source->SetSinkCapabilities(i % 2 == 0 ? std::vector<Capability>{kH264Sink, kBgraSink}
                                             : std::vector<Capability>{kH264Sink});
      source->RequestKeyFrame();
      std::this_thread::sleep_for(20ms);
    }
  });
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      while (!stop) {
        (void)source->IsSupportIQO();
        (void)source->GetPreferredSinkCapability();
        std::this_thread::sleep_for(5ms);
      }
    });
  }
  std::this_thread::sleep_for(2s);
  stop = true;
  for (auto& t : threads) t.join();
  source->ChangeContent(screen);
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(source->Start());
    if (i % 10 == 0) source->Pause();
    if (i % 10 == 5) source->Resume();
    source->Stop();
  }
  const size_t before = frames.Count();
  ASSERT_TRUE(source->Start());
  source->Resume();
  EXPECT_TRUE(frames.WaitCount(before + 3));
  source->Stop();
  EXPECT_EQ(GrepOwnLog("VideoEncoderDirector exit").size(), GrepOwnLog("VideoEncoderDirector is running").size());
}

}  // namespace
