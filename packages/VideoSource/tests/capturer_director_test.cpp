// Capturer ranking, the capture loop and its failures, and the snapshot
// worker, over fake back ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>
#include <thread>

#include "VideoSource/capturer/snapshot_capturer.h"
#include "VideoSource/capturer/video_capturer_director.h"
#include "VideoSource/capturer/video_capturer_factory.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "capturer_fakes.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using capturetest::FakeBuilder;
using capturetest::FakeContent;
using capturetest::FakeState;
using testsupport::EnvGuard;
using testsupport::GrepOwnLog;
using Clock = std::chrono::steady_clock;

template <typename Pred>
bool CapturerWaitFor(Pred pred, std::chrono::milliseconds limit = 5s) { return testsupport::WaitFor(pred, limit); }

size_t Count(const std::string& text) { return GrepOwnLog(text).size(); }

// ---- ranking ----

struct RankCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> env;  // variable, value
  const char* chosen;                                     // nullptr: none
  bool critical;
};

// The case's name in GoogleTest's listing.

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankingTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankingTest, ChoosesByEffectivePriority) {
  const auto& c = GetParam();
  std::vector<std::unique_ptr<EnvGuard>> guards;
  for (const auto& [k, v] : c.env) guards.push_back(std::make_unique<EnvGuard>(k, std::string(v)));
  VideoCapturerFactory factory(std::make_shared<MacosResource>(),
                               {std::make_shared<FakeBuilder>("Alpha One", 80, true),
                                std::make_shared<FakeBuilder>("Beta", 80, true),
                                std::make_shared<FakeBuilder>("Gamma", 60, true),
                                std::make_shared<FakeBuilder>("Never", -1, true)});
  auto content = std::make_shared<FakeContent>("screen");
  for (int round = 0; round < 2; ++round) {
    auto capturer = factory.Create(content);
    if (c.chosen == nullptr) {
      EXPECT_EQ(capturer, nullptr);
    } else {
      ASSERT_NE(capturer, nullptr);
      EXPECT_EQ(capturer->GetName(), c.chosen);
    }
  }
  EXPECT_EQ(Count("NO CAPTURER AVAILABLE!!!"), c.critical ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Env, RankingTest,
    ::testing::Values(
        RankCase{"Nothing", {}, "Alpha One", false},
        RankCase{"EqualKeepsOrder", {{"VIDEO_SOURCE_DISABLE_GAMMA_CAPTURER", ""}}, "Alpha One", false},
        RankCase{"UseForces", {{"VIDEO_SOURCE_USE_GAMMA_CAPTURER", ""}}, "Gamma", false},
        RankCase{"UseWinsOverDisable",
                 {{"VIDEO_SOURCE_USE_GAMMA_CAPTURER", "0"}, {"VIDEO_SOURCE_DISABLE_GAMMA_CAPTURER", "1"}},
                 "Gamma",
                 false},
        RankCase{"DisableSkips", {{"VIDEO_SOURCE_DISABLE_ALPHA_ONE_CAPTURER", "1"}}, "Beta", false},
        RankCase{"NegativeCannotBeForced", {{"VIDEO_SOURCE_USE_NEVER_CAPTURER", "1"}}, "Alpha One", false},
        RankCase{"AllDisabled",
                 {{"VIDEO_SOURCE_DISABLE_ALPHA_ONE_CAPTURER", "1"},
                  {"VIDEO_SOURCE_DISABLE_BETA_CAPTURER", "1"},
                  {"VIDEO_SOURCE_DISABLE_GAMMA_CAPTURER", "1"}},
                 nullptr,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CapturerFactory, UseLogsAtEveryCreationAndFailuresFallThrough) {
  EnvGuard use("VIDEO_SOURCE_USE_BAD_CAPTURER", "");
  VideoCapturerFactory factory(std::make_shared<MacosResource>(),
                               {std::make_shared<FakeBuilder>("Good", 50, true),
                                std::make_shared<FakeBuilder>("Bad", 80, false)});
  EXPECT_EQ(Count("Capturer name = Good, priority = 50"), 1u);
  EXPECT_EQ(Count("Capturer name = Bad, priority = 80"), 1u);
  auto content = std::make_shared<FakeContent>("screen");
  for (int i = 0; i < 3; ++i) {
    auto capturer = factory.Create(content);
    ASSERT_NE(capturer, nullptr);
    EXPECT_EQ(capturer->GetName(), "Good");
  }
  EXPECT_EQ(Count("Bad capturer priority set to 100, only for debug"), 3u);
  EXPECT_EQ(Count("Fail to create Bad capturer"), 3u);
  EXPECT_EQ(Count("Create Good capturer, option = frame_rate = 30"), 3u);
}

TEST(CapturerFactory, EveryBuildFailingIsCritical) {
  VideoCapturerFactory factory(std::make_shared<MacosResource>(),
                               {std::make_shared<FakeBuilder>("A", 80, false),
                                std::make_shared<FakeBuilder>("B", 10, false)});
  EXPECT_EQ(factory.Create(std::make_shared<FakeContent>("s")), nullptr);
  EXPECT_EQ(Count("NO CAPTURER AVAILABLE!!!"), 1u);
  EXPECT_EQ(Count("Fail to create B capturer"), 1u);
}

TEST(CapturerFactory, ProfilerParametersSetAndClearTheVariable) {
  auto result = testsupport::RunInChild({{"VIDEO_SOURCE_USE_A_CAPTURER", std::nullopt}}, [] {
    tracyplus::StartupTracy();
    VideoCapturerFactory factory(std::make_shared<MacosResource>(),
                                 {std::make_shared<FakeBuilder>("A", 80, true),
                                  std::make_shared<FakeBuilder>("Off", -1, true),
                                  std::make_shared<FakeBuilder>("B", 0, true)});
    VideoCapturerFactory second(std::make_shared<MacosResource>(), {std::make_shared<FakeBuilder>("C", 5, true)});
    const auto params = tracyplus::profiler::Parameters();
    if (params.size() != 2) throw std::runtime_error("parameters: " + std::to_string(params.size()));
    tracyplus::TracyParameterCallback(nullptr, 0, 1);  // null table: ignored
    // The profiler hands back the table it was given; index 0 is A's.
    std::vector<std::string> names;
    for (const auto& p : params) names.push_back(p.name);
    if (names[0] != "VIDEO_SOURCE_USE_A_CAPTURER" || names[1] != "VIDEO_SOURCE_USE_B_CAPTURER") {
      throw std::runtime_error("names: " + names[0] + "," + names[1]);
    }
    tracyplus::profiler::SetParameter(0, 1);
    const char* v = std::getenv("VIDEO_SOURCE_USE_A_CAPTURER");
    if (v == nullptr || std::string(v) != "1") throw std::runtime_error("not set");
    if (GrepOwnLog("VIDEO_SOURCE_USE_A_CAPTURER is changed to true by Tracy").size() != 1) {
      throw std::runtime_error("no true line");
    }
    tracyplus::profiler::SetParameter(0, 0);
    if (std::getenv("VIDEO_SOURCE_USE_A_CAPTURER") != nullptr) throw std::runtime_error("not removed");
    if (GrepOwnLog("VIDEO_SOURCE_USE_A_CAPTURER is changed to false by Tracy").size() != 1) {
      throw std::runtime_error("no false line");
    }
  });
  EXPECT_TRUE(result.Ok()) << result.err;
}

TEST(CapturerFactory, NoParametersWithoutProfiling) {
  auto result = testsupport::RunInChild({}, [] {
    VideoCapturerFactory factory(std::make_shared<MacosResource>(), {std::make_shared<FakeBuilder>("A", 80, true)});
    tracyplus::StartupTracy();
    VideoCapturerFactory second(std::make_shared<MacosResource>(), {std::make_shared<FakeBuilder>("A", 80, true)});
    if (!tracyplus::profiler::Parameters().empty()) throw std::runtime_error("registered");
  });
  EXPECT_TRUE(result.Ok()) << result.err;
}

// ---- director ----

class DirectorTest : public ::testing::Test {
 protected:
  std::unique_ptr<VideoCapturerDirector> Make(std::vector<std::shared_ptr<FakeBuilder>> builders) {
    VideoCapturerFactory::Builders list(builders.begin(), builders.end());
    return std::make_unique<VideoCapturerDirector>(std::make_shared<MacosResource>(), queue_, list);
  }
  PixmapQueue queue_{15};
  std::shared_ptr<FakeState> state_ = std::make_shared<FakeState>();
  std::shared_ptr<FakeBuilder> builder_ = std::make_shared<FakeBuilder>("Fake", 80, true, state_);
  std::shared_ptr<FakeContent> content_ = std::make_shared<FakeContent>("screen");
};

TEST_F(DirectorTest, Intervals) {
  auto director = Make({builder_});
  EXPECT_EQ(director->GetInterval(), 33);
  struct {
    uint32_t rate;
    uint16_t interval;
  } cases[] = {{60, 16}, {144, 6}, {0, 1000}, {30, 33}};
  for (const auto& c : cases) {
    CaptureOption option = director->GetOption();
    option.frame_rate = c.rate;
    director->ChangeOption(option);
    EXPECT_EQ(director->GetInterval(), c.interval) << c.rate;
    EXPECT_EQ(Count("interval = " + std::to_string(c.interval)), 1u) << c.rate;
  }
}

TEST_F(DirectorTest, FrameRateZeroRuns) {
  auto director = Make({builder_});
  CaptureOption option = director->GetOption();
  option.frame_rate = 0;
  director->ChangeOption(option);
  director->ChangeContent(content_);
  director->Start();
  EXPECT_TRUE(CapturerWaitFor([&] { return state_->captures >= 1; }));
  director->Stop();
}

TEST_F(DirectorTest, OptionChanges) {
  auto director = Make({builder_});
  director->ChangeContent(content_);
  director->Start();
  ASSERT_TRUE(CapturerWaitFor([&] { return state_->builds == 1 && state_->captures > 0; }));
  CaptureOption option = director->GetOption();
  option.snapshot_mode = !option.snapshot_mode;
  option.output_format_allways_bgra = !option.output_format_allways_bgra;
  director->ChangeOption(option);
  EXPECT_NE(director->GetOption().snapshot_mode, option.snapshot_mode);
  option = director->GetOption();
  option.frame_rate = 60;
  director->ChangeOption(option);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(state_->builds, 1);
  option.hardware_accelerate = false;
  director->ChangeOption(option);
  std::shared_ptr<IPixmap> taken;
  EXPECT_TRUE(CapturerWaitFor([&] {
    while (queue_.try_dequeue(taken)) {
    }
    return state_->builds == 2;
  }));
  director->Stop();
}

TEST_F(DirectorTest, LoopBoundsTheQueueAndNamesTheThread) {
  auto director = Make({builder_});
  director->ChangeContent(content_);
  director->Start();
  CaptureOption option = director->GetOption();
  option.frame_rate = 144;
  director->ChangeOption(option);
  ASSERT_TRUE(CapturerWaitFor([&] { return state_->captures >= 3; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(queue_.size_approx(), 3u);
  EXPECT_EQ(state_->captures, 3);
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    EXPECT_EQ(state_->capture_thread, std::string("VideoCapturerDirector").substr(0, 15));
  }
  EXPECT_EQ(Count("VideoCapturerDirector is running"), 1u);
  director->Stop();
  EXPECT_EQ(Count("VideoCapturerDirector exit"), 1u);
  EXPECT_EQ(queue_.size_approx(), 0u);
  std::lock_guard<std::mutex> lock(state_->mutex);
  for (const auto& weak : state_->handed_out) EXPECT_TRUE(weak.expired());
  EXPECT_EQ(state_->alive, 0);
}

TEST_F(DirectorTest, NoCaptureWhilePausedOrWithoutContent) {
  auto director = Make({builder_});
  CaptureOption option = director->GetOption();
  option.frame_rate = 144;
  director->ChangeOption(option);
  director->Start();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(state_->captures, 0);
  director->Pause();
  director->ChangeContent(content_);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(state_->captures, 0);
  director->Stop();
  director->Pause();
  director->Start();  // ends the pause
  EXPECT_TRUE(CapturerWaitFor([&] { return state_->captures > 0; }));
  director->Stop();
}

TEST_F(DirectorTest, AnnouncedPicturesAreTakenWithoutWaitingForTheTick) {
  // Pictures announced while a capture runs (the first few captures each
  // announce one) are taken right after it, too.
  std::atomic<int> announce_during_capture{0};
  state_->on_capture = [&] {
    if (announce_during_capture > 0 && state_->Announce()) --announce_during_capture;
  };
  auto director = Make({builder_});
  CaptureOption option = director->GetOption();
  option.frame_rate = 1;  // a tick a second
  director->ChangeOption(option);
  director->ChangeContent(content_);
  director->Start();
  ASSERT_TRUE(CapturerWaitFor([&] { return state_->captures >= 1; }));
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    ASSERT_TRUE(state_->frame_notify);
  }
  constexpr int kAnnounced = 5;
  const int before = state_->captures;
  const auto begin = Clock::now();
  for (int i = 1; i <= kAnnounced; ++i) {
    std::shared_ptr<IPixmap> taken;
    while (queue_.try_dequeue(taken)) {
    }
    ASSERT_TRUE(state_->Announce());
    ASSERT_TRUE(CapturerWaitFor([&] { return state_->captures >= before + i; })) << i;
  }
  // By the ticks alone these captures would take about kAnnounced seconds.
  EXPECT_LT(Clock::now() - begin, std::chrono::seconds(kAnnounced - 1));

  const int chained = state_->captures;
  const auto chain_begin = Clock::now();
  announce_during_capture = kAnnounced;
  std::shared_ptr<IPixmap> taken;
  while (queue_.try_dequeue(taken)) {
  }
  ASSERT_TRUE(state_->Announce());
  ASSERT_TRUE(CapturerWaitFor([&] {
    while (queue_.try_dequeue(taken)) {
    }
    return state_->captures >= chained + 1 + kAnnounced;
  }));
  EXPECT_LT(Clock::now() - chain_begin, std::chrono::seconds(kAnnounced - 1));
  director->Stop();
  // The capturer is gone, and with it its announcements.
  EXPECT_EQ(state_->alive, 0);
  EXPECT_FALSE(state_->Announce());
}

TEST_F(DirectorTest, StartAfterStopKeepsContentAndOption) {
  auto director = Make({builder_});
  CaptureOption option = director->GetOption();
  option.frame_rate = 60;
  director->ChangeOption(option);
  director->ChangeContent(content_);
  director->Start();
  ASSERT_TRUE(CapturerWaitFor([&] { return state_->captures > 0; }));
  director->Stop();
  const int before = state_->captures;
  director->Start();
  EXPECT_TRUE(CapturerWaitFor([&] { return state_->captures > before; }));
  EXPECT_EQ(director->GetContent(), content_);
  EXPECT_EQ(director->GetOption().frame_rate, 60u);
  director->Stop();
  EXPECT_EQ(Count("VideoCapturerDirector exit"), 2u);
}

TEST_F(DirectorTest, UnavailableCapturerIsRebuilt) {
  state_->has_picture = false;
  state_->capturer_available = false;
  auto director = Make({builder_});
  director->ChangeContent(content_);
  director->Start();
  EXPECT_TRUE(CapturerWaitFor([&] { return state_->builds >= 3; }));
  director->Stop();
  EXPECT_GE(Count("capturer[Fake] is not available"), 2u);
}

// The capturer-changed callback gets each new capturer name once: rebuilding
// a capturer of the same name is not announced again.
TEST_F(DirectorTest, CapturerNameAnnouncedWhenItChanges) {
  state_->has_picture = false;
  state_->capturer_available = false;
  auto other = std::make_shared<FakeBuilder>("Other", 50, true, state_);
  auto director = Make({builder_, other});
  std::mutex mutex;
  std::vector<std::string> names;
  director->SetCapturerChangedNotify([&](const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    names.push_back(name);
  });
  auto Names = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return names;
  };
  director->ChangeContent(content_);
  director->Start();
  EXPECT_TRUE(CapturerWaitFor([&] { return state_->builds >= 4; }));
  EXPECT_EQ(Names(), std::vector<std::string>{"Fake"});
  {
    EnvGuard use_other("VIDEO_SOURCE_USE_OTHER_CAPTURER", "1");
    EXPECT_TRUE(CapturerWaitFor([&] { return Names().size() >= 2; }));
    director->Stop();
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Fake", "Other"}));
}

TEST_F(DirectorTest, LostContentReportedOnceAndChangeContentFromCallback) {
  state_->has_picture = false;
  state_->content_available = false;
  auto director = Make({builder_});
  std::atomic<int> lost{0};
  auto other = std::make_shared<FakeContent>("other");
  director->SetContentLostNotify([&] {
    ++lost;
    if (lost == 2) {
      state_->content_available = true;
      state_->has_picture = true;
      director->ChangeContent(other);  // on the capture thread
    }
  });
  director->ChangeContent(content_);
  director->Start();
  ASSERT_TRUE(CapturerWaitFor([&] { return lost == 1; }));
  const int captures = state_->captures;
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(state_->captures, captures);
  EXPECT_EQ(Count("content[screen] is not available"), 1u);
  EXPECT_EQ(director->GetContent(), nullptr);

  director->ChangeContent(content_);  // lost again, then the callback sets another
  ASSERT_TRUE(CapturerWaitFor([&] { return lost == 2; }));
  EXPECT_TRUE(CapturerWaitFor([&] {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return !state_->captured.empty() && state_->captured.back() == "other" && state_->captures > captures + 2;
  }));
  director->Stop();
}

// A content changed while the old one's capture fails (its display being
// removed) is not reported lost: the verdict belonged to the old content.
TEST_F(DirectorTest, ContentChangedDuringAFailingCaptureIsNotLost) {
  state_->has_picture = false;
  state_->gone = {"screen"};
  auto director = Make({builder_});
  auto other = std::make_shared<FakeContent>("other");
  std::atomic<int> lost{0};
  director->SetContentLostNotify([&] { ++lost; });
  std::atomic<bool> changed{false};
  state_->on_capture = [&] {
    if (!changed.exchange(true)) director->ChangeContent(other);  // on the capture thread, mid-capture
  };
  director->ChangeContent(content_);
  director->Start();
  ASSERT_TRUE(CapturerWaitFor([&] {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return std::count(state_->captured.begin(), state_->captured.end(), "other") >= 3;
  }));
  director->Stop();
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(director->GetContent(), other);
  EXPECT_EQ(Count("content[other] is not available"), 0u);
}

TEST_F(DirectorTest, NoCapturerRetriesAboutOnceASecond) {
  auto failing = std::make_shared<FakeBuilder>("None", 80, false, state_);
  auto director = Make({failing});
  director->ChangeContent(content_);
  director->Start();
  std::this_thread::sleep_for(2500ms);
  director->Stop();
  EXPECT_GE(state_->builds, 2);
  EXPECT_LE(state_->builds, 4);
}

// ---- snapshot capturer ----

SnapshotCapturer::TestHooks Hooks(std::shared_ptr<FakeBuilder> builder, std::chrono::milliseconds timeout = 3000ms) {
  SnapshotCapturer::TestHooks hooks;
  hooks.builders = VideoCapturerFactory::Builders{std::move(builder)};
  hooks.timeout = timeout;
  return hooks;
}

TEST(Snapshot, NullContent) {
  SnapshotCapturer snapshot(Hooks(std::make_shared<FakeBuilder>("Fake", 80, true)));
  auto future = snapshot.AsyncCapture(nullptr);
  ASSERT_EQ(future.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(future.get(), nullptr);
  EXPECT_EQ(Count("Content is nullptr"), 1u);
}

TEST(Snapshot, AnsweredInOrderOnItsThread) {
  auto state = std::make_shared<FakeState>();
  SnapshotCapturer snapshot(Hooks(std::make_shared<FakeBuilder>("Fake", 80, true, state)));
  std::vector<std::future<std::unique_ptr<Image>>> futures;
  for (const char* name : {"a", "b", "c"}) futures.push_back(snapshot.AsyncCapture(std::make_shared<FakeContent>(name)));
  for (auto& f : futures) {
    auto image = f.get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 32);
    EXPECT_EQ(image->stride, 256);
    ASSERT_EQ(image->data.size(), 64u * 32 * 4);
    EXPECT_EQ(image->data[100], 0x5a);
  }
  // Each capturer is destroyed after its handler ran.
  EXPECT_TRUE(CapturerWaitFor([&] { return state->alive == 0; }));
  std::lock_guard<std::mutex> lock(state->mutex);
  EXPECT_EQ(state->captured, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(state->capture_thread, std::string("SnapshotCapturer").substr(0, 15));  // the OS keeps 15 bytes
  EXPECT_EQ(Count("Queue capture snapshot request for fake a"), 1u);
  EXPECT_EQ(Count("Captured snapshot: width = 64, height = 32, stride = 256"), 3u);
}

TEST(Snapshot, TimeOutAndNoCapturer) {
  auto state = std::make_shared<FakeState>();
  state->has_picture = false;
  {
    SnapshotCapturer snapshot(Hooks(std::make_shared<FakeBuilder>("Fake", 80, true, state), 200ms));
    const auto start = Clock::now();
    EXPECT_EQ(snapshot.AsyncCapture(std::make_shared<FakeContent>("a")).get(), nullptr);
    EXPECT_GE(Clock::now() - start, 200ms);
    EXPECT_EQ(Count("Fail to capture snapshot"), 1u);
  }
  SnapshotCapturer none(Hooks(std::make_shared<FakeBuilder>("Fake", 80, false)));
  EXPECT_EQ(none.AsyncCapture(std::make_shared<FakeContent>("a")).get(), nullptr);
  EXPECT_EQ(Count("Fail to create capturer"), 1u);
}

TEST(Snapshot, DestroyedWhileServing) {
  auto state = std::make_shared<FakeState>();
  state->has_picture = false;
  std::future<std::unique_ptr<Image>> served, waiting1, waiting2;
  {
    SnapshotCapturer snapshot(Hooks(std::make_shared<FakeBuilder>("Fake", 80, true, state), 400ms));
    served = snapshot.AsyncCapture(std::make_shared<FakeContent>("a"));
    ASSERT_TRUE(CapturerWaitFor([&] { return state->captures > 0; }));
    waiting1 = snapshot.AsyncCapture(std::make_shared<FakeContent>("b"));
    waiting2 = snapshot.AsyncCapture(std::make_shared<FakeContent>("c"));
  }
  ASSERT_EQ(served.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(served.get(), nullptr);
  for (auto* f : {&waiting1, &waiting2}) {
    try {
      f->get();
      ADD_FAILURE() << "value instead of broken promise";
    } catch (const std::future_error& e) {
      EXPECT_EQ(e.code(), std::future_errc::broken_promise);
    }
  }
}

}  // namespace
