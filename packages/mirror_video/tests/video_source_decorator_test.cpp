#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_video_source.h"
#include "mirror_video/data/video_source_decorator.h"
#include "mirror_video/data/video_source_hub.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace {

using fakes::FakeVideoSource;
using vexa::video::IVideoSource;
using vexa::video::VideoSourceDecorator;
using TimePoint = std::chrono::steady_clock::time_point;

size_t DecoratorLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

std::string Address(const void* p) {
  char text[32];
  std::snprintf(text, sizeof(text), "%p", p);
  return text;
}

struct Decorated {
  Decorated() {
    decorator = std::make_unique<VideoSourceDecorator>(source, [this] { return now; });
  }
  IVideoSource::VideoData Frame(const std::vector<uint8_t>& bytes) {
    IVideoSource::VideoData frame;
    frame.data = bytes.data();
    frame.size = bytes.size();
    return frame;
  }
  TimePoint now{std::chrono::seconds(1)};
  std::shared_ptr<FakeVideoSource> source = std::make_shared<FakeVideoSource>();
  std::unique_ptr<VideoSourceDecorator> decorator;
};

TEST(VideoSourceDecorator, LogsLifeAndForwards) {
  auto source = std::make_shared<FakeVideoSource>();
  auto decorator = std::make_unique<VideoSourceDecorator>(source);
  const std::string address = Address(decorator.get());
  EXPECT_EQ(DecoratorLogCount("VideoSourceDecorator created, " + address), 1u);
  decorator->Start();
  decorator->Stop();
  decorator->SetFramerate(15);
  decorator->RequestKeyFrame();
  EXPECT_EQ(DecoratorLogCount("Start called, " + address), 1u);
  EXPECT_EQ(DecoratorLogCount("Stop called, " + address), 1u);
  EXPECT_EQ(source->Calls(), (std::vector<std::string>{"Start", "Stop", "SetFramerate(15)", "RequestKeyFrame"}));
  decorator.reset();
  EXPECT_EQ(DecoratorLogCount("~VideoSourceDecorator destroyed, " + address), 1u);
}

TEST(VideoSourceDecorator, ReportsAtFirstFrameThenEveryFiveSeconds) {
  Decorated d;
  d.decorator->SetOutput([](const IVideoSource::VideoData&) { return true; }, nullptr);
  const std::string report = "Recent video packets output size: ";
  const size_t before = DecoratorLogCount(report);
  std::vector<uint8_t> bytes(7);
  EXPECT_TRUE(d.source->Deliver(d.Frame(bytes)));
  EXPECT_EQ(DecoratorLogCount(report + "7,  time cost: 0, current packet output ret = true, has cost 0 ms"), 1u);
  for (int i = 0; i < 12; ++i) {
    bytes.assign(100 + i, 0);
    d.now += std::chrono::milliseconds(400);
    d.source->Deliver(d.Frame(bytes));
  }
  EXPECT_EQ(DecoratorLogCount(report), before + 1);
  d.now += std::chrono::milliseconds(400);  // 5.2 s after the first report
  bytes.assign(200, 0);
  d.source->Deliver(d.Frame(bytes));
  EXPECT_EQ(DecoratorLogCount(report + "104, 105, 106, 107, 108, 109, 110, 111, 200,"), 0u);
  EXPECT_EQ(DecoratorLogCount(report + "103, 104, 105, 106, 107, 108, 109, 110, 111, 200,  time cost: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,"),
            1u);
}

TEST(VideoSourceDecorator, CostRunsFromFirstAttempt) {
  Decorated d;
  bool take = false;
  d.decorator->SetOutput([&](const IVideoSource::VideoData&) { return take; }, nullptr);
  std::vector<uint8_t> bytes(9, 1);
  d.source->Deliver(d.Frame(bytes));  // first report, refused
  d.now += std::chrono::milliseconds(2000);
  d.source->Deliver(d.Frame(bytes));
  take = true;
  d.now += std::chrono::milliseconds(3500);
  d.source->Deliver(d.Frame(bytes));
  EXPECT_EQ(DecoratorLogCount("Recent video packets output size: 9,  time cost: 5500, current packet output ret = true, has cost 5500 ms"),
            1u);
}

TEST(VideoSourceDecorator, WarnsWhenRetriedFrameDiffers) {
  struct Case {
    std::vector<uint8_t> failed;
    std::vector<uint8_t> retried;
    bool warns;
  };
  std::vector<uint8_t> big(100, 5), big_tail = big, big_head = big;
  big_tail[80] = 9;  // past the compared bytes
  big_head[3] = 9;
  const std::vector<Case> cases = {
      {big, big, false},
      {big, big_tail, false},
      {big, big_head, true},
      {std::vector<uint8_t>(10, 5), big, false},       // shorter copy: compared over 10 bytes
      {std::vector<uint8_t>(10, 6), big, true},
      {big, std::vector<uint8_t>(10, 5), false},       // shorter retry
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    Decorated d;
    int calls = 0;
    d.decorator->SetOutput([&](const IVideoSource::VideoData&) { return ++calls > 1; }, nullptr);
    const size_t before = DecoratorLogCount("Please resend the data that output fail");
    EXPECT_FALSE(d.source->Deliver(d.Frame(cases[i].failed)));
    EXPECT_TRUE(d.source->Deliver(d.Frame(cases[i].retried)));
    EXPECT_EQ(DecoratorLogCount("Please resend the data that output fail"), before + (cases[i].warns ? 1 : 0));
  }
}

TEST(VideoSourceDecorator, EmptyVideoCallbackStaysEmptySoHubSkipsPort) {
  auto inner = std::make_shared<fakes::FakeVideoSourceFactory>();
  vexa::video::VideoSourceHubFactory factory(inner);
  auto port_a = factory.Create({video_common::Capability()});
  auto port_b = factory.Create({video_common::Capability()});
  VideoSourceDecorator a(port_a), b(port_b);
  int taken = 0;
  a.SetOutput([&](const IVideoSource::VideoData&) { return ++taken, true; }, nullptr);
  b.SetOutput(nullptr, nullptr);
  EXPECT_TRUE(inner->last->Deliver({}));
  EXPECT_TRUE(inner->last->Deliver({}));
  EXPECT_EQ(taken, 2);

  auto source = std::make_shared<FakeVideoSource>();
  VideoSourceDecorator alone(source);
  alone.SetOutput(nullptr, nullptr);
  EXPECT_FALSE(source->HasVideoCallback());
}

TEST(VideoSourceDecorator, FrameMarkOnlyWhileProfilerRuns) {
  {
    Decorated d;
    d.decorator->SetOutput([](const IVideoSource::VideoData&) { return true; }, nullptr);
    const size_t events = tracyplus::profiler::EventCount();
    d.source->Deliver({});
    EXPECT_EQ(tracyplus::profiler::EventCount(), events);
  }
  const auto result = testsupport::RunInChild({{"TRACYPLUS_OUTPUT", std::string("/dev/null")}}, [] {
    tracyplus::StartupTracy();
    ASSERT_TRUE(tracyplus::Preprocess());
    ASSERT_TRUE(tracyplus::profiler::IsConnected());
    Decorated d;
    bool take = false;
    d.decorator->SetOutput([&](const IVideoSource::VideoData&) { return take; }, nullptr);
    const size_t events = tracyplus::profiler::EventCount();
    d.source->Deliver({});
    EXPECT_EQ(tracyplus::profiler::EventCount(), events);
    take = true;
    d.source->Deliver({});
    d.source->Deliver({});
    EXPECT_EQ(tracyplus::profiler::EventCount(), events + 2);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

}  // namespace
