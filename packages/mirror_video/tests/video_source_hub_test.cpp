#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fake_video_source.h"
#include "mirror_video/data/video_source_hub.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

using fakes::FakeVideoSource;
using fakes::FakeVideoSourceFactory;
using vexa::video::IVideoSource;
using vexa::video::VideoSourceHubFactory;
using Calls = std::vector<std::string>;

const video_common::Capability kHubH264(video_common::kFourCCH264, video_common::MakeFourCC('N', 'V', '1', '2'), 3840,
                                     2160, 30);
const video_common::Capability kH264Small(video_common::kFourCCH264, video_common::MakeFourCC('N', 'V', '1', '2'),
                                          1280, 720, 30);
const video_common::Capability kH265(video_common::kFourCCH265, video_common::MakeFourCC('N', 'V', '1', '2'), 3840,
                                     2160, 30);

size_t HubLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct Hub {
  Hub() { inner->capability = kHubH264; }
  std::shared_ptr<IVideoSource> Port() { return factory.Create({kHubH264}); }
  std::shared_ptr<FakeVideoSourceFactory> inner = std::make_shared<FakeVideoSourceFactory>();
  VideoSourceHubFactory factory{inner};
};

TEST(VideoSourceHubFactory, SharesOneSourceAndChecksCodecAndPixelFormat) {
  Hub h;
  const std::string text = static_cast<std::string>(kHubH264);
  const size_t created = HubLogCount("Create VideoSourceHub, capability = " + text);
  auto a = h.factory.Create({kH265, kHubH264});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetCurrentCapability(), kHubH264);
  EXPECT_EQ(HubLogCount("Create VideoSourceHub, capability = " + text), created + 1);

  auto b = h.factory.Create({kH264Small});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetCurrentCapability(), kH264Small);
  EXPECT_EQ(a->GetCurrentCapability(), kHubH264);
  EXPECT_EQ(h.inner->last->GetCurrentCapability(), kHubH264);
  EXPECT_EQ(h.inner->creates, 1);

  const size_t unsupported = HubLogCount("Current capability is not supported: " + text);
  EXPECT_FALSE(h.factory.Create({kH265}));
  EXPECT_EQ(HubLogCount("Current capability is not supported: " + text), unsupported + 1);
  EXPECT_EQ(h.inner->creates, 1);

  auto first = h.inner->last;
  a.reset();
  b.reset();
  auto c = h.Port();
  ASSERT_TRUE(c);
  EXPECT_EQ(h.inner->creates, 2);
  EXPECT_NE(h.inner->last, first);
}

TEST(VideoSourceHubFactory, InnerFactoryWithoutSourceGivesNothing) {
  Hub h;
  h.inner->yield = false;
  EXPECT_FALSE(h.Port());
  h.inner->yield = true;
  auto port = h.Port();
  ASSERT_TRUE(port);
  EXPECT_EQ(h.inner->creates, 2);
}

TEST(VideoSourceHubFactory, PortsLogTheirCount) {
  Hub h;
  auto a = h.Port();
  const size_t two = HubLogCount("Create VideoSourceHubPort, now hub has 2 ports");
  const size_t one = HubLogCount("Destroy VideoSourceHubPort, now hub has 1 ports");
  auto b = h.Port();
  EXPECT_EQ(HubLogCount("Create VideoSourceHubPort, now hub has 2 ports"), two + 1);
  b.reset();
  EXPECT_EQ(HubLogCount("Destroy VideoSourceHubPort, now hub has 1 ports"), one + 1);
}

TEST(VideoSourceHub, FirstStartStartsSourceLaterOnesShareIt) {
  Hub h;
  auto a = h.Port();
  auto b = h.Port();
  auto& source = *h.inner->last;
  a->Start();
  EXPECT_EQ(source.Calls(), (Calls{"SetBitrate(0)", "Start"}));
  a->Start();
  EXPECT_EQ(source.Calls(), (Calls{"SetBitrate(0)", "Start"}));
  source.ClearCalls();
  b->Start();
  EXPECT_EQ(source.Calls(), (Calls{"SetFramerate(20)", "SetBitrate(3000)", "SetMaxOutputSize(1920,1080)",
                                   "RequestKeyFrame"}));
  source.ClearCalls();
  b->Start();
  EXPECT_TRUE(source.Calls().empty());
}

TEST(VideoSourceHub, LimitsHoldOnlyWhileSharing) {
  struct Case {
    int ports;
    std::function<void(IVideoSource&)> call;
    std::string sent;
    std::string warning;  // empty: none expected
  };
  const std::vector<Case> cases = {
      {2, [](IVideoSource& s) { s.SetFramerate(30); }, "SetFramerate(20)",
       "Video source hub limit frame rate to 20, ignore SetFramerate 30"},
      {2, [](IVideoSource& s) { s.SetFramerate(19); }, "SetFramerate(19)", ""},
      {2, [](IVideoSource& s) { s.SetFramerate(20); }, "SetFramerate(20)",
       "Video source hub limit frame rate to 20, ignore SetFramerate 20"},
      {2, [](IVideoSource& s) { s.SetBitrate(5000); }, "SetBitrate(3000)",
       "Video source hub limit bitrate to 3000, ignore SetBitrate5000"},
      {2, [](IVideoSource& s) { s.SetBitrate(2999); }, "SetBitrate(2999)", ""},
      {2, [](IVideoSource& s) { s.SetMaxOutputSize(1920, 1080); }, "SetMaxOutputSize(1920,1080)",
       "Video source hub limit max output size to 1920x1080, ignore SetFramerate 1920x1080"},
      {2, [](IVideoSource& s) { s.SetMaxOutputSize(3840, 2160); }, "SetMaxOutputSize(1920,1080)",
       "Video source hub limit max output size to 1920x1080, ignore SetFramerate 3840x2160"},
      {2, [](IVideoSource& s) { s.SetMaxOutputSize(1280, 720); }, "SetMaxOutputSize(1280,720)", ""},
      {1, [](IVideoSource& s) { s.SetFramerate(60); }, "SetFramerate(60)", ""},
      {1, [](IVideoSource& s) { s.SetBitrate(8000); }, "SetBitrate(8000)", ""},
      {1, [](IVideoSource& s) { s.SetMaxOutputSize(3840, 2160); }, "SetMaxOutputSize(3840,2160)", ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& c = cases[i];
    Hub h;
    std::vector<std::shared_ptr<IVideoSource>> ports;
    for (int p = 0; p < c.ports; ++p) ports.push_back(h.Port());
    const size_t warnings = HubLogCount("Video source hub limit");
    const size_t this_warning = c.warning.empty() ? 0 : HubLogCount(c.warning);
    c.call(*ports.back());
    EXPECT_EQ(h.inner->last->Calls(), Calls{c.sent});
    if (c.warning.empty()) {
      EXPECT_EQ(HubLogCount("Video source hub limit"), warnings);
    } else {
      EXPECT_EQ(HubLogCount(c.warning), this_warning + 1);
    }
  }
}

TEST(VideoSourceHub, RefusedFrameGoesAgainOnlyToRefusingPorts) {
  Hub h;
  auto a = h.Port();
  auto b = h.Port();
  auto silent = h.Port();  // no video callback: never pending
  int a_frames = 0, b_frames = 0;
  bool b_takes = false;
  a->SetOutput([&](const IVideoSource::VideoData&) { return ++a_frames, true; }, nullptr);
  b->SetOutput([&](const IVideoSource::VideoData&) { return ++b_frames, b_takes; }, nullptr);
  auto& source = *h.inner->last;
  IVideoSource::VideoData frame;
  EXPECT_FALSE(source.Deliver(frame));
  EXPECT_EQ(a_frames, 1);
  EXPECT_EQ(b_frames, 1);
  EXPECT_FALSE(source.Deliver(frame));
  EXPECT_EQ(a_frames, 1);
  EXPECT_EQ(b_frames, 2);
  b_takes = true;
  EXPECT_TRUE(source.Deliver(frame));
  EXPECT_EQ(a_frames, 1);
  EXPECT_EQ(b_frames, 3);
  EXPECT_TRUE(source.Deliver(frame));
  EXPECT_EQ(a_frames, 2);
  EXPECT_EQ(b_frames, 4);
}

TEST(VideoSourceHub, PendingPortThatLeavesIsDropped) {
  Hub h;
  auto a = h.Port();
  auto b = h.Port();
  a->SetOutput([](const IVideoSource::VideoData&) { return true; }, nullptr);
  b->SetOutput([](const IVideoSource::VideoData&) { return false; }, nullptr);
  auto& source = *h.inner->last;
  EXPECT_FALSE(source.Deliver({}));
  b.reset();
  EXPECT_TRUE(source.Deliver({}));
}

TEST(VideoSourceHub, CursorReachesEveryPortAndSharedCallsReachSource) {
  Hub h;
  std::vector<std::shared_ptr<IVideoSource>> ports;
  std::vector<const void*> order;
  for (int i = 0; i < 3; ++i) {
    ports.push_back(h.Port());
    const void* key = ports.back().get();
    ports.back()->SetOutput(nullptr, [&order, key](const IVideoSource::CursorData&) { order.push_back(key); });
  }
  h.inner->last->DeliverCursor({});
  std::vector<const void*> keys = {ports[0].get(), ports[1].get(), ports[2].get()};
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(order, keys);

  auto& source = *h.inner->last;
  source.ClearCalls();
  ports[1]->DisableCapability(kHubH264);
  ports[1]->Pause();
  ports[1]->Resume();
  ports[1]->RequestKeyFrame();
  ports[1]->SetSessionId("s");
  EXPECT_EQ(source.Calls(), (Calls{"DisableCapability", "Pause", "Resume", "RequestKeyFrame"}));
}

TEST(VideoSourceHub, SourceStopsWithLastStartedPort) {
  Hub h;
  auto a = h.Port();
  auto b = h.Port();
  auto c = h.Port();
  auto& source = *h.inner->last;
  a->Start();
  b->Start();
  source.ClearCalls();
  c->Stop();  // never started
  a->Stop();
  EXPECT_TRUE(source.Calls().empty());
  a->Stop();
  b->Stop();
  EXPECT_EQ(source.Calls(), Calls{"Stop"});

  source.ClearCalls();
  a->Start();
  c.reset();  // not started
  EXPECT_EQ(source.Calls(), (Calls{"SetBitrate(0)", "Start"}));
  auto keep = h.inner->last;
  a.reset();
  EXPECT_EQ(keep->Calls(), (Calls{"SetBitrate(0)", "Start", "Stop"}));
}

// Removing the last started port stops the source, whose delivering thread
// waits for the hub at that moment.
TEST(VideoSourceHubFaults, DestroyingLastPortWhileDeliveringReturns) {
  for (int round = 0; round < 200; ++round) {
    Hub h;
    auto port = h.Port();
    std::atomic<int> delivered{0};
    port->SetOutput([&](const IVideoSource::VideoData&) { return ++delivered, true; }, nullptr);
    h.inner->last->SetProducer([](FakeVideoSource& s) { s.Deliver({}); });
    port->Start();
    ASSERT_TRUE(testsupport::WaitFor([&] { return delivered > 0; }));
    std::atomic<bool> done{false};
    std::thread destroyer([&] {
      port.reset();
      done = true;
    });
    const bool returned = testsupport::WaitFor([&] { return done.load(); }, std::chrono::seconds(5));
    if (!returned) destroyer.detach();
    ASSERT_TRUE(returned) << "round " << round;
    destroyer.join();
  }
}

TEST(VideoSourceHubFaults, LimitsRacingPortChanges) {
  Hub h;
  auto keep = h.Port();
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    while (!stop) {
      auto extra = h.factory.Create({kHubH264});
      extra->Start();
    }
  });
  for (int i = 0; i < 2000; ++i) {
    keep->SetFramerate(30);
    keep->SetBitrate(5000);
    keep->SetMaxOutputSize(3840, 2160);
  }
  stop = true;
  churn.join();

  // The extra ports are gone: the kept port alone sets the limits again,
  // and one more port brings the shared ones back.
  const auto source = h.inner->last;
  ASSERT_EQ(h.inner->creates, 1);
  auto last_three = [&] {
    const Calls calls = source->Calls();
    return calls.size() < 3 ? calls : Calls(calls.end() - 3, calls.end());
  };
  keep->SetFramerate(60);
  keep->SetBitrate(8000);
  keep->SetMaxOutputSize(3840, 2160);
  EXPECT_EQ(last_three(), (Calls{"SetFramerate(60)", "SetBitrate(8000)", "SetMaxOutputSize(3840,2160)"}));
  auto other = h.Port();
  keep->SetFramerate(60);
  keep->SetBitrate(8000);
  keep->SetMaxOutputSize(3840, 2160);
  EXPECT_EQ(last_three(), (Calls{"SetFramerate(20)", "SetBitrate(3000)", "SetMaxOutputSize(1920,1080)"}));
}

}  // namespace
