// The SDK's video source factory and adapter over a recording engine: the
// receiver's codec offers, the settings each new source gets, the encode
// options the receiver's limits give, the frame path and its subscribers,
// content changes on the content thread, and the notifies.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orrin/source/video_source.h"
#include "orrin/source/video_source_factory.h"
#include "platform/display_list.h"
#include "recording_video_engine.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

using kvs::VideoSource;
using kvs::VideoSourceFactory;
using sdktest::RecordingEngine;
using sdktest::TestContent;
using testsupport::EnvGuard;
using testsupport::GrepOwnLog;
using video_common::Capability;
using VideoData = vexa::video::IVideoSource::VideoData;
using CursorData = vexa::video::IVideoSource::CursorData;

const Capability kH264{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};
const Capability kH265{video_common::kFourCCH265, video_common::kFourCCNV12, 3840, 2160, 60};
const Capability kRaw{video_common::kFourCCRAW0, video_common::kFourCCBGRA, 1920, 1080, 30};

size_t LogCount(const std::string& text) { return GrepOwnLog(text).size(); }

// Index of the first own log line holding the text after `from`, -1 if none.
int LogIndex(const std::string& text, int from = -1) {
  const auto lines = testsupport::ReadOwnLog();
  for (size_t i = static_cast<size_t>(from + 1); i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    displays_ = std::make_shared<platform::SimulatedDisplayList>();
    platform::DisplayInfo main;
    main.id = 5;
    main.name = "Main";
    main.width = 1920;
    main.height = 1080;
    displays_->Add(main);
    old_displays_ = platform::DisplayList::Set(displays_);
    old_maker_ = VideoSourceFactory::SetEngineMaker([this](const std::vector<Capability>& caps) {
      std::unique_ptr<videosource::IVideoSource> engine;
      std::lock_guard<std::mutex> lock(mutex_);
      order_.push_back("create");
      offered_.push_back(caps);
      if (fail_) return engine;
      auto recording = std::make_unique<RecordingEngine>();
      engines_.push_back(recording.get());
      engine = std::move(recording);
      return engine;
    });
  }
  void TearDown() override {
    VideoSourceFactory::SetEngineMaker(old_maker_);
    platform::DisplayList::Set(old_displays_);
  }

  std::shared_ptr<VideoSource> Create(VideoSourceFactory& factory, std::vector<Capability> caps = {kH264}) {
    return std::dynamic_pointer_cast<VideoSource>(factory.Create(caps));
  }
  RecordingEngine* Engine(size_t i = 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    return i < engines_.size() ? engines_[i] : nullptr;
  }

  std::mutex mutex_;
  std::vector<std::string> order_;
  std::vector<std::vector<Capability>> offered_;
  std::vector<RecordingEngine*> engines_;
  bool fail_ = false;
  std::shared_ptr<platform::SimulatedDisplayList> displays_;
  std::shared_ptr<platform::DisplayList> old_displays_;
  VideoSourceFactory::EngineMaker old_maker_;
};

class SubscriptionTest : public FactoryTest {};

TEST_F(SubscriptionTest, IdsAndTheRawDataCallback) {
  // The counter is process-wide: the ids are checked in a fresh child; this
  // suite runs first so that the parent has subscribed nothing yet. The
  // parent logs only after the fork, so the child is forked before the log's
  // flush thread exists (a thread sanitizer's child of a multi-threaded
  // parent cannot start threads).
  const auto result = testsupport::RunInChild({}, [this] {
    auto a = std::make_shared<VideoSourceFactory>();
    auto b = std::make_shared<VideoSourceFactory>();
    EXPECT_EQ(a->SubscribeVideoData(nullptr), -1);
    std::vector<uint32_t> got;
    const int first = a->SubscribeVideoData([&](const uint8_t*, uint32_t n) { got.push_back(n); });
    const int second = b->SubscribeVideoData([](const uint8_t*, uint32_t) {});
    const int third = a->SubscribeVideoData([&](const uint8_t*, uint32_t n) { got.push_back(n + 1); });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
    a->UnsubscribeVideoData(third);
    a->UnsubscribeVideoData(99);
    EXPECT_EQ(a->SubscribeVideoData([](const uint8_t*, uint32_t) {}), 4) << "ids are not reused";
    a->UnsubscribeVideoData(4);

    // Made before any source: bytes flow once one exists.
    auto source = Create(*a);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->HasRawDataCallback());
    source->SetOutput([](const VideoData&) { return true; }, nullptr);
    std::vector<uint8_t> bytes(64);
    videosource::VideoFrame frame;
    frame.data = bytes.data();
    frame.size = 64;
    EXPECT_TRUE(Engine()->Emit(frame));
    EXPECT_EQ(got, std::vector<uint32_t>{64});
    a->UnsubscribeVideoData(first);
    EXPECT_FALSE(source->HasRawDataCallback());
    EXPECT_TRUE(Engine()->Emit(frame));
    EXPECT_EQ(got.size(), 1u);
    // A new subscription installs it again on the live source.
    const int fifth = a->SubscribeVideoData([&](const uint8_t*, uint32_t n) { got.push_back(n); });
    EXPECT_EQ(fifth, 5);
    EXPECT_TRUE(source->HasRawDataCallback());
    EXPECT_TRUE(Engine()->Emit(frame));
    EXPECT_EQ(got.size(), 2u);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
  auto factory = std::make_shared<VideoSourceFactory>();
  const size_t nulls = LogCount("SubscribeVideoData callback is null");
  EXPECT_EQ(factory->SubscribeVideoData(nullptr), -1);
  EXPECT_EQ(LogCount("SubscribeVideoData callback is null"), nulls + 1);
}

TEST_F(FactoryTest, KvsH265DecidesOverTheReceiversH265Offers) {
  struct Case {
    std::optional<std::string> value;
    std::vector<Capability> expected;
    bool logged;
  };
  const Case cases[] = {
      {std::nullopt, {kH265, kH264, kH265, kRaw}, false},
      {"", {kH265, kH264, kH265, kRaw}, false},
      {"0", {kH264, kRaw}, true},
      {"off", {kH264, kRaw}, true},
      {"TRUE", {kH265, kH264, kH265, kRaw}, true},
      {"On", {kH265, kH264, kH265, kRaw}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("<unset>"));
    EnvGuard env("KVS_H265", c.value);
    auto factory = std::make_shared<VideoSourceFactory>();
    const size_t lines = c.value ? LogCount("get KVS_H265: " + *c.value) : 0;
    ASSERT_TRUE(Create(*factory, {kH265, kH264, kH265, kRaw}));
    EXPECT_EQ(offered_.back(), c.expected);
    if (c.logged) {
      EXPECT_EQ(LogCount("get KVS_H265: " + *c.value), lines + 1);
    }
  }
  EXPECT_EQ(LogCount("get KVS_H265: TRUE"), 1u);
}

TEST_F(FactoryTest, CreateRunsTheHookFirstAndTakesTheMainDisplayWithoutContent) {
  auto factory = std::make_shared<VideoSourceFactory>();
  factory->SetBeforeCreateHook([this] {
    std::lock_guard<std::mutex> lock(mutex_);
    order_.push_back("hook");
  });
  const size_t warned = LogCount("video content is null, will use default screen, has default_screen: true");
  auto source = Create(*factory);
  ASSERT_TRUE(source);
  EXPECT_EQ(order_, (std::vector<std::string>{"hook", "create"}));
  EXPECT_EQ(LogCount("video content is null, will use default screen, has default_screen: true"), warned + 1);
  ASSERT_TRUE(factory->GetVideoContent());
  EXPECT_EQ(factory->GetVideoContent()->GetId(), 5u);
  // The first change is made on the caller's thread, before the adapter exists.
  const auto changes = Engine()->Changes();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].content, factory->GetVideoContent());
  EXPECT_EQ(factory->GetCurrentSource(), source);
}

TEST_F(FactoryTest, NoDisplayStillMakesASourceWithEmptyContent) {
  platform::DisplayList::Set(std::make_shared<platform::SimulatedDisplayList>());
  auto factory = std::make_shared<VideoSourceFactory>();
  const size_t warned = LogCount("video content is null, will use default screen, has default_screen: false");
  auto source = Create(*factory);
  ASSERT_TRUE(source);
  EXPECT_EQ(LogCount("video content is null, will use default screen, has default_screen: false"), warned + 1);
  EXPECT_FALSE(factory->GetVideoContent());
  ASSERT_EQ(Engine()->Changes().size(), 1u);
  EXPECT_EQ(Engine()->Changes()[0].content, nullptr);
}

TEST_F(FactoryTest, AFailingCreateReturnsNothingAndKeepsTheCurrentSource) {
  auto factory = std::make_shared<VideoSourceFactory>();
  auto first = Create(*factory);
  ASSERT_TRUE(first);
  fail_ = true;
  const size_t failed = LogCount("create vide source fail");
  EXPECT_EQ(factory->Create({kH264}), nullptr);
  EXPECT_EQ(LogCount("create vide source fail"), failed + 1);
  EXPECT_EQ(factory->GetCurrentSource(), first);
  // Setters still reach the earlier source.
  factory->SetIQOMode(true);
  EXPECT_TRUE(Engine(0)->GetEncodeOption().iqo_mode);
}

TEST_F(FactoryTest, RememberedSettingsReachEveryNewSource) {
  struct Case {
    const char* what;
    int encode_mode;
    int output_mode;
    bool iqo;
    uint32_t local_bitrate;
    bool use_encode_option;  // SetEncodeOption instead of the single setters
    bool hardware;
    bool hd;
  };
  const Case cases[] = {
      {"defaults", 0, 0, false, 0, false, true, true},
      {"software", 1, 0, false, 0, false, false, true},
      {"hd off", 0, 1, false, 0, false, true, false},
      {"iqo and bitrate", 0, 0, true, 3000, false, true, true},
      {"both by SetEncodeOption", 7, 2, true, 2500, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto factory = std::make_shared<VideoSourceFactory>();
    factory->SetIQOMode(c.iqo);
    factory->SetLocalBitrate(c.local_bitrate);
    if (c.use_encode_option) {
      factory->SetEncodeOption(c.encode_mode, c.output_mode);
    } else {
      factory->SetEncodeMode(c.encode_mode);
      factory->SetScreenOutPutMode(c.output_mode);
    }
    for (int round = 0; round < 2; ++round) {
      const size_t before = engines_.size();
      auto source = Create(*factory);
      ASSERT_TRUE(source);
      auto* engine = Engine(before);
      const auto encode = engine->GetEncodeOption();
      const auto capture = engine->GetCaptureOption();
      EXPECT_EQ(encode.hardware_accelerate, c.hardware);
      EXPECT_EQ(capture.hardware_accelerate, c.hardware);
      EXPECT_EQ(encode.hd_mode, c.hd);
      EXPECT_EQ(encode.iqo_mode, c.iqo);
      EXPECT_EQ(encode.bitrate, c.local_bitrate);
      EXPECT_EQ(encode.max_bitrate, c.local_bitrate * 3 / 2);
      EXPECT_TRUE(capture.capture_cursor);
    }
  }
  EXPECT_GE(LogCount("SetEncodeOption, local_bitrate=2500"), 2u);
}

TEST_F(FactoryTest, SettersReachTheLiveSourceOnly) {
  auto factory = std::make_shared<VideoSourceFactory>();
  factory->SetMinFrameRate(25);
  auto source = Create(*factory);
  ASSERT_TRUE(source);
  auto* engine = Engine();
  EXPECT_EQ(engine->GetEncodeOption().min_frame_rate, 0) << "not applied at Create";
  for (const auto& c : {std::pair<int, uint8_t>{20, 20}, {276, 20}, {5, 5}}) {
    factory->SetMinFrameRate(c.first);
    EXPECT_EQ(engine->GetEncodeOption().min_frame_rate, c.second) << c.first;
  }
  factory->SetEncodeMode(1);
  EXPECT_FALSE(engine->GetEncodeOption().hardware_accelerate);
  EXPECT_FALSE(engine->GetCaptureOption().hardware_accelerate);
  factory->SetScreenOutPutMode(1);
  EXPECT_FALSE(engine->GetEncodeOption().hd_mode);
  factory->SetScreenOutPutMode(0);
  EXPECT_TRUE(engine->GetEncodeOption().hd_mode);

  // Once the source is gone the setters only store.
  source.reset();
  EXPECT_FALSE(factory->GetCurrentSource());
  factory->SetIQOMode(true);
  factory->SetEncodeMode(0);
  auto second = Create(*factory);
  ASSERT_TRUE(second);
  EXPECT_TRUE(Engine(1)->GetEncodeOption().iqo_mode);
  EXPECT_TRUE(Engine(1)->GetEncodeOption().hardware_accelerate);
}

TEST(VideoSourceTest, EffectiveBitrateOfLocalAndRemote) {
  struct Case {
    uint32_t local, remote, bitrate, maximum;
  };
  const Case cases[] = {{0, 4000, 4000, 6000}, {3000, 4000, 3000, 4500}, {5000, 0, 5000, 7500},
                        {0, 0, 0, 0},          {4001, 9000, 4001, 6001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.local) + "/" + std::to_string(c.remote));
    auto engine = std::make_shared<RecordingEngine>();
    auto source = std::make_shared<VideoSource>(engine);
    source->SetLocalBitRate(c.local);
    source->SetBitrate(c.remote);
    EXPECT_EQ(engine->GetEncodeOption().bitrate, c.bitrate);
    EXPECT_EQ(engine->GetEncodeOption().max_bitrate, c.maximum);
    EXPECT_GE(LogCount("SetRemoteBitRate = " + std::to_string(c.remote)), 1u);
    EXPECT_GE(LogCount("SetLocalBitRate = " + std::to_string(c.local)), 1u);
    // The other order gives the same.
    auto engine2 = std::make_shared<RecordingEngine>();
    auto source2 = std::make_shared<VideoSource>(engine2);
    source2->SetBitrate(c.remote);
    source2->SetLocalBitRate(c.local);
    EXPECT_EQ(engine2->GetEncodeOption().bitrate, c.bitrate);
  }
}

TEST(VideoSourceTest, OutputSizeFrameRateAndPassThroughs) {
  auto engine = std::make_shared<RecordingEngine>();
  auto source = std::make_shared<VideoSource>(engine);
  struct Case {
    uint16_t w, h;
    uint32_t ew, eh;
  };
  for (const auto& c : {Case{10000, 10000, 7680, 4320}, Case{1280, 720, 1280, 720}, Case{7680, 9000, 7680, 4320}}) {
    source->SetMaxOutputSize(c.w, c.h);
    EXPECT_EQ(engine->GetEncodeOption().max_resolution.width, c.ew);
    EXPECT_EQ(engine->GetEncodeOption().max_resolution.height, c.eh);
    EXPECT_GE(LogCount("SetRemoteOutSize = (" + std::to_string(c.w) + ", " + std::to_string(c.h) + ")"), 1u);
  }
  source->SetFramerate(30);
  EXPECT_EQ(engine->GetEncodeOption().frame_rate, 30);
  EXPECT_EQ(engine->GetCaptureOption().frame_rate, 30u);
  source->SetFramerate(300);
  EXPECT_EQ(engine->GetEncodeOption().frame_rate, 44) << "8 bits";
  EXPECT_EQ(engine->GetCaptureOption().frame_rate, 300u);

  EXPECT_EQ(source->GetCurrentCapability(), engine->preferred);
  source->Start();
  source->Pause();
  source->Resume();
  source->RequestKeyFrame();
  source->Stop();
  EXPECT_EQ(engine->starts + engine->pauses + engine->resumes + engine->key_frames + engine->stops, 5);
}

TEST_F(FactoryTest, FramePathCarriesTheFrameAndFansOutInIdOrder) {
  auto factory = std::make_shared<VideoSourceFactory>();
  std::vector<std::pair<int, const uint8_t*>> seen;
  std::vector<std::thread::id> threads;
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    int id = -1;
    id = factory->SubscribeVideoData([&seen, &threads, &ids, i](const uint8_t* d, uint32_t) {
      seen.push_back({ids[i], d});
      threads.push_back(std::this_thread::get_id());
    });
    ids.push_back(id);
  }
  auto source = Create(*factory);
  ASSERT_TRUE(source);
  std::vector<VideoData> delivered;
  bool take = true;
  source->SetOutput(
      [&](const VideoData& d) {
        delivered.push_back(d);
        return take;
      },
      nullptr);
  std::vector<uint8_t> bytes(1000, 7);
  videosource::VideoFrame frame;
  frame.data = bytes.data();
  frame.size = 1000;
  frame.timestamp = 0xfffffff0u;
  frame.width = 1920;
  frame.height = 1080;
  frame.capability = kH264;
  frame.idr = true;

  std::thread::id output_thread;
  bool result = false;
  std::thread([&] {
    output_thread = std::this_thread::get_id();
    result = Engine()->Emit(frame);
  }).join();
  EXPECT_TRUE(result);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].capability, kH264);
  EXPECT_EQ(delivered[0].data, bytes.data());
  EXPECT_EQ(delivered[0].size, 1000u);
  EXPECT_EQ(delivered[0].timestamp, 0xfffffff0u);
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].first, ids[i]);
    EXPECT_EQ(seen[i].second, bytes.data());
    EXPECT_EQ(threads[i], output_thread);
  }
  EXPECT_LT(ids[0], ids[1]);
  EXPECT_LT(ids[1], ids[2]);

  // Refused: false, and no subscriber sees it.
  take = false;
  EXPECT_FALSE(Engine()->Emit(frame));
  EXPECT_EQ(delivered.size(), 2u);
  EXPECT_EQ(seen.size(), 3u);

  // Bytes announced without data: taken, dropped, logged.
  take = true;
  frame.data = nullptr;
  const size_t errors = LogCount("frame of 1000 bytes without data, dropped");
  EXPECT_TRUE(Engine()->Emit(frame));
  EXPECT_EQ(delivered.size(), 2u);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(LogCount("frame of 1000 bytes without data, dropped"), errors + 1);
  // An empty frame without data is an ordinary frame.
  frame.size = 0;
  EXPECT_TRUE(Engine()->Emit(frame));
  EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(FactoryTest, NoFrameOutputRefusesTheFrame) {
  auto factory = std::make_shared<VideoSourceFactory>();
  auto source = Create(*factory);
  source->SetOutput(nullptr, nullptr);
  std::vector<uint8_t> bytes(10);
  videosource::VideoFrame frame;
  frame.data = bytes.data();
  frame.size = 10;
  EXPECT_FALSE(Engine()->Emit(frame));
}

TEST_F(FactoryTest, ConcurrentSubscriptionsGetDistinctIds) {
  auto a = std::make_shared<VideoSourceFactory>();
  auto b = std::make_shared<VideoSourceFactory>();
  std::vector<int> ids_a, ids_b;
  std::atomic<bool> go{false};
  auto run = [&go](VideoSourceFactory& f, std::vector<int>& out) {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) out.push_back(f.SubscribeVideoData([](const uint8_t*, uint32_t) {}));
  };
  std::thread ta(run, std::ref(*a), std::ref(ids_a));
  std::thread tb(run, std::ref(*b), std::ref(ids_b));
  go = true;
  ta.join();
  tb.join();
  std::vector<int> all = ids_a;
  all.insert(all.end(), ids_b.begin(), ids_b.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id was given twice";
  EXPECT_EQ(all.size(), 4000u);
}

TEST_F(FactoryTest, SubscribingAndUnsubscribingWhileFramesFlow) {
  auto factory = std::make_shared<VideoSourceFactory>();
  std::atomic<uint64_t> steady_bytes{0};
  factory->SubscribeVideoData([&](const uint8_t*, uint32_t n) { steady_bytes += n; });
  auto source = Create(*factory);
  source->SetOutput([](const VideoData&) { return true; }, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread output([&] {
    std::vector<uint8_t> bytes(5000, 1);
    videosource::VideoFrame frame;
    frame.data = bytes.data();
    frame.size = 5000;
    frame.width = 1920;
    frame.height = 1080;
    while (!stop) {
      Engine()->Emit(frame);
      ++frames;
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
  });
  std::atomic<uint64_t> churn_bytes{0};
  for (int i = 0; i < 300; ++i) {
    const int id = factory->SubscribeVideoData([&](const uint8_t*, uint32_t n) { churn_bytes += n; });
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    factory->UnsubscribeVideoData(id);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  stop = true;
  output.join();
  EXPECT_EQ(steady_bytes.load(), static_cast<uint64_t>(frames.load()) * 5000);
  EXPECT_TRUE(source->HasRawDataCallback());
}

TEST_F(FactoryTest, ResolutionNotifyAtTheFirstFrameAndEachSizeChange) {
  auto factory = std::make_shared<VideoSourceFactory>();
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  factory->SetResolutionChangedNotify([&](uint32_t w, uint32_t h) { sizes.push_back({w, h}); });
  auto source = Create(*factory);
  source->SetOutput([](const VideoData&) { return true; }, nullptr);
  std::vector<uint8_t> bytes(8);
  videosource::VideoFrame frame;
  frame.data = bytes.data();
  frame.size = 8;
  auto emit = [&](uint16_t w, uint16_t h) {
    frame.width = w;
    frame.height = h;
    Engine()->Emit(frame);
  };
  emit(1920, 1080);
  emit(1920, 1080);
  emit(1280, 720);
  emit(1280, 720);
  emit(1280, 721);
  EXPECT_EQ(sizes, (std::vector<std::pair<uint32_t, uint32_t>>{{1920, 1080}, {1280, 720}, {1280, 721}}));
  // Replaced on the live source.
  std::vector<uint32_t> widths;
  factory->SetResolutionChangedNotify([&](uint32_t w, uint32_t) { widths.push_back(w); });
  emit(640, 480);
  EXPECT_EQ(widths, std::vector<uint32_t>{640});
  EXPECT_EQ(sizes.size(), 3u);
}

TEST_F(FactoryTest, ContentChangesRunOnTheContentThreadAndCoalesce) {
  auto factory = std::make_shared<VideoSourceFactory>();
  auto first = std::make_shared<TestContent>(101);
  factory->SetVideoContent(first);
  EXPECT_GE(LogCount("set video content, has source: false"), 1u);
  auto source = Create(*factory);
  ASSERT_TRUE(source);
  auto* engine = Engine();
  ASSERT_EQ(engine->Changes().size(), 1u);
  EXPECT_EQ(engine->Changes()[0].content, first);

  engine->Hold(true);
  factory->SetVideoContent(std::make_shared<TestContent>(102));
  EXPECT_GE(LogCount("set video content, has source: true"), 1u);
  ASSERT_TRUE(engine->WaitChanges(2));
  // The change of 102 is held in the engine: the next two wait, only the last runs.
  source->ChangeContent(std::make_shared<TestContent>(103));
  source->ChangeContent(std::make_shared<TestContent>(104));
  EXPECT_EQ(LogCount("Async ChangeContent content: 103"), 1u);
  EXPECT_EQ(LogCount("Async ChangeContent content: 104"), 1u);
  engine->Hold(false);
  ASSERT_TRUE(engine->WaitChanges(3));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto changes = engine->Changes();
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].content->GetId(), 102u);
  EXPECT_EQ(changes[1].thread, "setContent");
  EXPECT_EQ(changes[2].content->GetId(), 104u);
  EXPECT_EQ(LogCount("Do ChangeContent content: 103"), 0u);
  const auto done = GrepOwnLog("Do ChangeContent content: 104");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_NE(done[0].find("setContent"), std::string::npos) << done[0];
  const auto asked = GrepOwnLog("Async ChangeContent content: 104");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].find("setContent"), std::string::npos) << asked[0];

  // Destruction: the thread is joined, then the engine released.
  engines_.clear();
  source.reset();
  const int begin = LogIndex("join begin");
  const int end = LogIndex("join end", begin);
  const int released = LogIndex("recording engine released", end);
  EXPECT_GE(begin, 0);
  EXPECT_GT(end, begin);
  EXPECT_GT(released, end);
  EXPECT_GE(LogIndex("setContent thread end"), 0);
}

TEST_F(FactoryTest, AContentSetWhileCreateRunsIsAppliedAgain) {
  auto factory = std::make_shared<VideoSourceFactory>();
  VideoSourceFactory::SetEngineMaker([this](const std::vector<Capability>&) {
    auto engine = std::make_unique<RecordingEngine>();
    engine->Hold(true);  // Create's own change waits
    std::lock_guard<std::mutex> lock(mutex_);
    engines_.push_back(engine.get());
    return std::unique_ptr<videosource::IVideoSource>(std::move(engine));
  });
  std::shared_ptr<vexa::video::IVideoSource> made;
  std::thread creator([&] { made = factory->Create({kH264}); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return Engine() && Engine()->Changes().size() == 1; }));
  auto late = std::make_shared<TestContent>(77);
  factory->SetVideoContent(late);
  Engine()->Hold(false);
  creator.join();
  ASSERT_TRUE(made);
  const auto changes = Engine()->Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].content->GetId(), 5u) << "the main display first";
  EXPECT_EQ(changes[1].content, late);
  EXPECT_GE(LogCount("retry set video content"), 1u);
}

TEST_F(FactoryTest, ContentLossNotify) {
  auto factory = std::make_shared<VideoSourceFactory>();
  auto source = Create(*factory);
  const size_t null_lines = LogCount("content loss, but loss handler is null");
  Engine()->LoseContent();
  EXPECT_EQ(LogCount("content loss, but loss handler is null"), null_lines + 1);

  factory->SetContentLostNotify(nullptr);
  EXPECT_GE(LogCount("set content loss handler, but is null"), 1u);
  int calls = 0;
  int begin_at_call = -1;
  factory->SetContentLostNotify([&] {
    ++calls;
    begin_at_call = LogIndex("call content loss notify begin");
  });
  EXPECT_GE(LogCount("set content loss handler"), 1u);
  Engine()->LoseContent();
  EXPECT_EQ(calls, 1);
  EXPECT_GE(begin_at_call, 0);
  EXPECT_GT(LogIndex("call content loss notify end", begin_at_call), begin_at_call);

  // The factory gone: the engine's notify does nothing.
  auto* engine = Engine();
  factory.reset();
  engine->LoseContent();
  EXPECT_EQ(calls, 1);
}

TEST_F(FactoryTest, IqoCallbackAtCreateAndAfterEachContentChange) {
  auto factory = std::make_shared<VideoSourceFactory>();
  std::mutex m;
  std::vector<bool> answers;
  factory->SetIQOAvaliableCallback([&](bool on) {
    std::lock_guard<std::mutex> lock(m);
    answers.push_back(on);
  });
  auto source = Create(*factory);
  auto count = [&] {
    std::lock_guard<std::mutex> lock(m);
    return answers.size();
  };
  EXPECT_EQ(count(), 1u);
  EXPECT_GE(LogCount("set iqo avaliable handler"), 1u);
  Engine()->iqo_supported = false;
  factory->SetVideoContent(std::make_shared<TestContent>(9));
  ASSERT_TRUE(testsupport::WaitFor([&] { return count() == 2; }));
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(FactoryTest, IqoCallbackStoredAfterCreateReachesOnlyLaterSources) {
  auto factory = std::make_shared<VideoSourceFactory>();
  auto source = Create(*factory);
  int calls = 0;
  factory->SetIQOAvaliableCallback([&](bool) { ++calls; });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(Create(*factory));
  EXPECT_EQ(calls, 1);
}

TEST_F(FactoryTest, NameNotifiesReachTheEngineBeforeAndAfterCreate) {
  auto factory = std::make_shared<VideoSourceFactory>();
  std::vector<std::string> names;
  factory->SetEncoderChangedNotify([&](const std::string& n) { names.push_back("enc:" + n); });
  auto source = Create(*factory);
  ASSERT_TRUE(Engine()->EncoderNotify());
  EXPECT_FALSE(Engine()->CapturerNotify());
  Engine()->EncoderNotify()("X264");
  factory->SetCapturerChangedNotify([&](const std::string& n) { names.push_back("cap:" + n); });
  ASSERT_TRUE(Engine()->CapturerNotify());
  Engine()->CapturerNotify()("X11");
  EXPECT_EQ(names, (std::vector<std::string>{"enc:X264", "cap:X11"}));
}

TEST_F(FactoryTest, CursorUpdatesAreConvertedFieldByField) {
  auto factory = std::make_shared<VideoSourceFactory>();
  auto source = Create(*factory);
  std::vector<CursorData> got;
  source->SetOutput([](const VideoData&) { return true; }, [&](const CursorData& c) { got.push_back(c); });
  videosource::CursorFrame frame;
  frame.image = {1, 2, 3, 4, 5, 6, 7, 8};
  frame.timestamp = 1234;
  frame.rect = {10, 20, 32, 48};
  frame.resolution = {1920, 1080};
  frame.scale = 2;
  ASSERT_TRUE(Engine()->EmitCursor(frame));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, frame.image);
  EXPECT_NE(got[0].data.data(), frame.image.data());
  EXPECT_EQ(got[0].timestamp, 1234u);
  EXPECT_EQ(got[0].cursor, frame.rect);
  EXPECT_EQ(got[0].video, frame.resolution);
  EXPECT_EQ(got[0].scale, 2);

  // No cursor output: dropped without a call.
  source->SetOutput([](const VideoData&) { return true; }, nullptr);
  EXPECT_TRUE(Engine()->EmitCursor(frame));
  EXPECT_EQ(got.size(), 1u);
}

}  // namespace
