// The frame pacer and the encode thread, fed with pattern pixmaps and read
// at the sample queue, over the real encoders (raw, x264, and the hardware
// stand-in with injected failures).
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "VideoSource/encoder/frame_wait_time_generator.h"
#include "VideoSource/encoder/video_encoder_director.h"
#include "director_helpers.h"
#include "platform/video/compression_session.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using directortest::Clock;
using directortest::NextSample;
using directortest::Picture;
using directortest::WaitFor;
using platform::VideoCompressionSession;
using testsupport::EnvGuard;
using testsupport::GrepOwnLog;
using video_common::Capability;
using video_common::Resolution;

const Capability kH264Sink{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};
const Capability kRawSink{video_common::kFourCCRAW0, video_common::kFourCCNV12, 1920, 1080, 60};

TEST(FrameWaitTimeGeneratorTest, WaitsFollowTheRates) {
  struct Case {
    uint32_t frame_rate;
    uint32_t min_frame_rate;
    uint32_t default_wait;
    uint32_t max_wait;
    uint32_t countdown;
    uint32_t stored_min;
  } cases[] = {
      {30, 0, 43333, 1000000, 15, 0}, {60, 10, 26666, 100000, 30, 10}, {30, 40, 33333, 33333, 15, 30},
      {1, 0, 1000000, 1000000, 0, 0}, {0, 0, 1000000, 1000000, 0, 0},  {144, 0, 16944, 1000000, 72, 0},
  };
  for (const auto& c : cases) {
    FrameWaitTimeGenerator g;
    g.SetFrameRate(c.frame_rate);
    g.SetMinFrameRate(c.min_frame_rate);
    SCOPED_TRACE(testing::Message() << c.frame_rate << "/" << c.min_frame_rate);
    EXPECT_EQ(g.GetDefaultWaitTime(), c.default_wait);
    EXPECT_EQ(g.GetMaxWaitTime(), c.max_wait);
    EXPECT_EQ(g.GetCountdown(), c.countdown);
    EXPECT_EQ(g.GetMinFrameRate(), c.stored_min);
    const std::string line =
        "deafult wait time = " + std::to_string(c.default_wait) + ", max wait time = " + std::to_string(c.max_wait);
    EXPECT_FALSE(GrepOwnLog(line).empty()) << line;
  }
}

TEST(FrameWaitTimeGeneratorTest, GenGivesTheCountdownThenTheMaximumAndResetRestarts) {
  FrameWaitTimeGenerator g;  // 30 fps, minimum 0
  for (int i = 0; i < 15; ++i) EXPECT_EQ(g.Gen(), 43333u) << i;
  EXPECT_EQ(g.Gen(), 1000000u);
  EXPECT_EQ(g.Gen(), 1000000u);
  g.Reset();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(g.Gen(), 43333u) << i;
  EXPECT_EQ(g.Gen(), 1000000u);
}

class EncodeDirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { VideoCompressionSession::ClearTestHooks(); }
  void TearDown() override {
    if (director_) director_->Stop();
    director_.reset();
    VideoCompressionSession::ClearTestHooks();
  }
  // One repeat per second unless the test asks for more.
  void Make(std::vector<Capability> sinks, uint8_t frame_rate = 1) {
    director_ = std::make_unique<VideoEncoderDirector>(pool_, pixmaps_, samples_);
    director_->SetSinkCapabilities(sinks);
    EncodeOption option = GetDefaultOption().encode;
    option.frame_rate = frame_rate;
    director_->ChangeOption(option);
    director_->SetEncoderChangedNotify([this](const std::string& name) {
      std::lock_guard<std::mutex> lock(mutex_);
      changed_.push_back(name);
    });
  }
  void Push(uint64_t n, uint16_t w = 640, uint16_t h = 360) { pixmaps_.enqueue(Picture(pool_, n, w, h)); }
  std::vector<std::string> Changed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return changed_;
  }
  // Next sample that is not a repeat of an older picture: with frame rate 1
  // repeats come a second apart, so the first sample after a push is its own.
  std::shared_ptr<ISample> Take() { return NextSample(samples_); }

  std::shared_ptr<MacosResource> pool_ = std::make_shared<MacosResource>();
  PixmapQueue pixmaps_{kFrameQueueCapacity};
  SampleQueue samples_{kFrameQueueCapacity};
  std::unique_ptr<VideoEncoderDirector> director_;
  std::mutex mutex_;
  std::vector<std::string> changed_;
};

TEST_F(EncodeDirectorTest, OlderOfTwoWaitingPixmapsIsDroppedAndTheNewerEncoded) {
  Make({kRawSink});
  auto older = Picture(pool_, 1, 640, 360, Clock::now() - 20ms);
  auto newer = Picture(pool_, 2, 640, 360, Clock::now() - 10ms);
  const auto newer_time = newer->GetTimestamp();
  std::weak_ptr<IPixmap> older_ref = older;
  pixmaps_.enqueue(std::move(older));
  pixmaps_.enqueue(std::move(newer));
  ASSERT_TRUE(director_->Start());
  auto s = Take();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTimestamp(), newer_time);
  EXPECT_EQ(GrepOwnLog("Drop a pixmap").size(), 1u);
  EXPECT_TRUE(older_ref.expired());
}

TEST_F(EncodeDirectorTest, StillPictureIsRepeatedLaterAndAnOlderPixmapIsNotEncoded) {
  Make({kRawSink}, 30);
  ASSERT_TRUE(director_->Start());
  const auto first_time = Clock::now();
  pixmaps_.enqueue(Picture(pool_, 1, 640, 360, first_time));
  auto first = Take();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTimestamp(), first_time);
  auto repeat = Take();
  ASSERT_NE(repeat, nullptr);
  // Paced from the turn's start, which may precede the picture.
  EXPECT_GT(repeat->GetTimestamp(), first_time);
  // A picture older than the last one is skipped; the repeats go on.
  pixmaps_.enqueue(Picture(pool_, 2, 640, 360, first_time - 1s));
  Timestamp previous = repeat->GetTimestamp();
  for (int i = 0; i < 5; ++i) {
    auto s = Take();
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->GetTimestamp(), previous);
    EXPECT_GT(s->GetTimestamp(), first_time);
    previous = s->GetTimestamp();
  }
}

TEST_F(EncodeDirectorTest, KeyFrameRequestDuringAStillPictureMakesTheNextRepeatIdr) {
  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  Make({kH264Sink}, 30);
  ASSERT_TRUE(director_->Start());
  Push(1);
  auto first = Take();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsIdr());
  for (int i = 0; i < 3; ++i) {
    auto s = Take();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsIdr());
  }
  const size_t keys = GrepOwnLog("Encode key frame").size();
  director_->RequestKeyFrame();
  bool idr = false;
  for (int i = 0; i < 3 && !idr; ++i) {
    auto s = Take();
    ASSERT_NE(s, nullptr);
    idr = s->IsIdr();
  }
  EXPECT_TRUE(idr);
  EXPECT_EQ(GrepOwnLog("Encode key frame").size(), keys + 1);
}

TEST_F(EncodeDirectorTest, KeyFrameRequestedWhileStoppedIsServedAfterStart) {
  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  Make({kH264Sink});
  ASSERT_TRUE(director_->Start());
  Push(1);
  ASSERT_NE(Take(), nullptr);
  Push(2);
  auto second = Take();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsIdr());
  director_->Stop();
  director_->RequestKeyFrame();
  ASSERT_TRUE(director_->Start());
  Push(3);
  auto s = Take();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsIdr());
  Push(4);
  auto after = Take();
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->IsIdr());
}

TEST_F(EncodeDirectorTest, FirstPictureOfTheStartedEncoderIsAKeyFrame) {
  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  director_ = std::make_unique<VideoEncoderDirector>(pool_, pixmaps_, samples_);
  director_->SetSinkCapabilities({kH264Sink});
  ASSERT_TRUE(director_->Start());  // no option change: the encoder made at start is used
  Push(1);
  auto first = Take();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsIdr());
  Push(2);
  auto second = Take();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsIdr());
}

TEST_F(EncodeDirectorTest, HdModeChangeRecreatesTheEncoderAndSendsAKeyFrame) {
  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  Make({kH264Sink});
  ASSERT_TRUE(director_->Start());
  Push(1);
  ASSERT_NE(Take(), nullptr);
  Push(2);
  auto plain = Take();
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->IsIdr());
  const size_t created = GrepOwnLog("Created encoder, name = ").size();
  EncodeOption option = director_->GetOption();
  option.hd_mode = true;
  director_->ChangeOption(option);
  EXPECT_TRUE(director_->GetOption().hd_mode);
  Push(3);
  auto s = Take();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsIdr());
  EXPECT_EQ(GrepOwnLog("Created encoder, name = ").size(), created + 1);
}

TEST_F(EncodeDirectorTest, MaxResolutionAloneRecreatesOnlyWhenTheTargetMovesEnough) {
  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  struct Case {
    Resolution max;
    bool recreate;
    Resolution factory;  // the factory's size afterwards
    const char* snapped;
  } cases[] = {
      {{1824, 1026}, false, {1920, 1080}, nullptr},  // IOU 0.9025
      {{1728, 972}, true, {1728, 972}, "false"},     // IOU 0.81
      {{1600, 900}, true, {1600, 900}, "false"},
      {{1900, 1070}, true, {1900, 1070}, "true"},    // IOU 0.98, but now snapped to the new bound
      {{1920, 1200}, false, {1920, 1080}, nullptr},  // fits, aspect too far to snap
      {{3840, 2160}, false, {1920, 1080}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max.width << "x" << c.max.height);
    Make({kH264Sink});
    ASSERT_TRUE(director_->Start());
    Push(1, 1920, 1080);
    ASSERT_NE(Take(), nullptr);
    EXPECT_EQ(director_->GetFactoryOption().max_resolution, (Resolution{1920, 1080}));
    const size_t changes = GrepOwnLog("Change factory pixmap resolution").size();
    const size_t created = GrepOwnLog("Created encoder, name = ").size();
    EncodeOption option = director_->GetOption();
    option.max_resolution = c.max;
    director_->ChangeOption(option);
    Push(2, 1920, 1080);
    auto s = Take();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsIdr(), c.recreate);
    EXPECT_EQ(GrepOwnLog("Created encoder, name = ").size(), created + (c.recreate ? 1 : 0));
    EXPECT_EQ(director_->GetFactoryOption().max_resolution, c.factory);
    EXPECT_EQ(director_->GetOption().max_resolution, c.max);  // the client's option is kept as given
    auto lines = GrepOwnLog("Change factory pixmap resolution");
    ASSERT_EQ(lines.size(), changes + (c.recreate ? 1 : 0));
    if (c.recreate) {
      const std::string expected =
          "Change factory pixmap resolution = 1920x1080, max_resolution = " + std::to_string(c.max.width) + "x" +
          std::to_string(c.max.height) + ", option: ";
      EXPECT_NE(lines.back().find(expected), std::string::npos) << lines.back();
      EXPECT_NE(lines.back().find(std::string(", snapped: ") + c.snapped), std::string::npos) << lines.back();
      EXPECT_NE(lines.back().find("max_resolution = " + std::to_string(c.factory.width) + " x " +
                                  std::to_string(c.factory.height)),
                std::string::npos)
          << lines.back();
    }
    director_->Stop();
    std::shared_ptr<IPixmap> left;
    while (pixmaps_.try_dequeue(left)) {
    }
  }
}

TEST_F(EncodeDirectorTest, ZeroContentSizeIsLoggedButLeavesTheFactoryAlone) {
  Make({kRawSink});
  director_->ChangeContentSize({1280, 720});
  EXPECT_EQ(director_->GetFactoryOption().max_resolution, (Resolution{1920, 1080}));
  const EncodeOption before = director_->GetFactoryOption();
  director_->ChangeContentSize({0, 0});
  EXPECT_EQ(GrepOwnLog("Change content size to (0, 0)").size(), 1u);
  EXPECT_EQ(GrepOwnLog("Change content size to (1280, 720)").size(), 1u);
  EXPECT_EQ(director_->GetContentSize(), (Resolution{0, 0}));
  EXPECT_EQ(director_->GetFactoryOption(), before);
}

TEST_F(EncodeDirectorTest, FailedEncodeRecreatesTheEncoderAndNamesAreReportedOnChange) {
  Make({kH264Sink});
  ASSERT_TRUE(director_->Start());
  EXPECT_EQ(Changed(), std::vector<std::string>{"VideoToolbox"});
  Push(1);
  auto first = Take();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsIdr());
  Push(2);
  ASSERT_NE(Take(), nullptr);

  const size_t created = GrepOwnLog("Created encoder, name = VideoToolbox").size();
  const char* kRefused = "when VTCompressionSessionEncodeFrame";
  VideoCompressionSession::InjectEncodeStatuses({platform::kCompressionEncoderMalfunctionErr});
  Push(3);  // refused: the encoder is destroyed
  ASSERT_TRUE(WaitFor([&] { return GrepOwnLog(kRefused).size() == 1; }));
  Push(4);
  auto s = Take();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsIdr());
  EXPECT_EQ(GrepOwnLog("Created encoder, name = VideoToolbox").size(), created + 1);
  EXPECT_EQ(Changed(), std::vector<std::string>{"VideoToolbox"});  // same name: not reported again

  EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  VideoCompressionSession::InjectEncodeStatuses({platform::kCompressionEncoderMalfunctionErr});
  Push(5);
  ASSERT_TRUE(WaitFor([&] { return GrepOwnLog(kRefused).size() == 2; }));
  Push(6);
  ASSERT_TRUE(WaitFor([&] { return Changed().size() == 2; }));
  EXPECT_EQ(Changed(), (std::vector<std::string>{"VideoToolbox", "X264"}));
  std::shared_ptr<ISample> key;
  ASSERT_TRUE(WaitFor([&] {
    auto next = NextSample(samples_, 100ms);
    if (next && next->IsIdr()) key = next;
    return key != nullptr;
  }));
}

TEST_F(EncodeDirectorTest, NoSinksLogsNoEncoderAndKeepsTrying) {
  Make({});
  EXPECT_FALSE(director_->Start());
  EXPECT_TRUE(director_->IsRunning());
  const size_t before = GrepOwnLog("NO ENCODER AVAILABLE!!!").size();
  EXPECT_GE(before, 1u);
  Push(1);
  Push(2);
  ASSERT_TRUE(WaitFor([&] { return GrepOwnLog("NO ENCODER AVAILABLE!!!").size() > before; }));
  director_->SetSinkCapabilities({kRawSink});
  Push(3);
  EXPECT_NE(Take(), nullptr);
}

TEST_F(EncodeDirectorTest, StopWakesAWaitingThreadWithoutEnqueueing) {
  Make({kRawSink});
  ASSERT_TRUE(director_->Start());
  ASSERT_TRUE(director_->Start());    // second start: ignored
  std::this_thread::sleep_for(50ms);  // waiting for a pixmap, up to a second
  const auto t0 = Clock::now();
  director_->Stop();
  EXPECT_LT(Clock::now() - t0, 300ms);
  EXPECT_EQ(pixmaps_.size_approx(), 0u);
  EXPECT_EQ(GrepOwnLog("VideoEncoderDirector is running").size(), 1u);
  EXPECT_EQ(GrepOwnLog("VideoEncoderDirector exit").size(), 1u);
}

TEST_F(EncodeDirectorTest, SamplesLeftAtStopAreReleased) {
  Make({kRawSink}, 30);
  ASSERT_TRUE(director_->Start());
  Push(1);
  ASSERT_TRUE(WaitFor([&] { return samples_.size_approx() >= 2; }));
  director_->Stop();
  EXPECT_EQ(samples_.size_approx(), 0u);
}

}  // namespace
