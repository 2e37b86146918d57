// The SDK's video source factory over the real capture-and-encode source on
// a private Xvfb (x264): frames and subscribers, the receiver's limits, the
// resolution notify, and a captured window that goes away.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VideoSource/content/window_content_manager.h"
#include "moving_scene.h"
#include "orrin/source/video_source.h"
#include "orrin/source/video_source_factory.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace std::chrono_literals;
using kvs::VideoSource;
using kvs::VideoSourceFactory;
using testsupport::GrepOwnLog;
using testsupport::WaitFor;
using video_common::Capability;
using VideoData = vexa::video::IVideoSource::VideoData;

const Capability kH264Sink{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};

struct Sink {
  std::mutex mutex;
  std::vector<std::pair<const uint8_t*, size_t>> frames;
  std::vector<std::pair<const uint8_t*, uint32_t>> subscribed;
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  size_t Frames() {
    std::lock_guard<std::mutex> lock(mutex);
    return frames.size();
  }
};

class FactoryX11Test : public ::testing::Test {
 protected:
  testsupport::EnvGuard x264_{"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1"};
};

TEST_F(FactoryX11Test, FramesReachTheOutputAndTheSubscribersAndFollowTheReceiversLimits) {
  scenetest::MovingScene scene;
  Sink sink;
  auto factory = std::make_shared<VideoSourceFactory>();
  factory->SetResolutionChangedNotify([&](uint32_t w, uint32_t h) {
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.sizes.push_back({w, h});
  });
  const int id = factory->SubscribeVideoData([&](const uint8_t* d, uint32_t n) {
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.subscribed.push_back({d, n});
  });
  ASSERT_GT(id, 0);
  const size_t warned = GrepOwnLog("video content is null, will use default screen, has default_screen: true").size();
  auto source = std::dynamic_pointer_cast<VideoSource>(factory->Create({kH264Sink}));
  ASSERT_TRUE(source);
  EXPECT_EQ(GrepOwnLog("video content is null, will use default screen, has default_screen: true").size(),
            warned + 1);
  EXPECT_EQ(source->GetCurrentCapability().codec, video_common::kFourCCH264);
  source->SetOutput(
      [&](const VideoData& d) {
        std::lock_guard<std::mutex> lock(sink.mutex);
        sink.frames.push_back({d.data, d.size});
        return true;
      },
      nullptr);
  source->Start();
  ASSERT_TRUE(WaitFor([&] { return sink.Frames() >= 10; }));
  {
    std::lock_guard<std::mutex> lock(sink.mutex);
    ASSERT_GE(sink.subscribed.size(), sink.frames.size() - 1);
    for (size_t i = 0; i < std::min(sink.subscribed.size(), sink.frames.size()); ++i) {
      EXPECT_EQ(sink.subscribed[i].first, sink.frames[i].first) << i;
      EXPECT_EQ(sink.subscribed[i].second, sink.frames[i].second) << i;
    }
    ASSERT_FALSE(sink.sizes.empty());
    EXPECT_EQ(sink.sizes[0], (std::pair<uint32_t, uint32_t>{1920, 1080}));
  }

  source->SetMaxOutputSize(1280, 720);
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> lock(sink.mutex);
    return sink.sizes.size() >= 2;
  }));
  // Refused by the engine: the old option stays and frames keep flowing.
  const size_t refused = GrepOwnLog("Invalid encode option: ").size();
  source->SetMaxOutputSize(0, 0);
  source->SetFramerate(256);
  EXPECT_GE(GrepOwnLog("Invalid encode option: ").size(), refused + 2);
  EXPECT_EQ(source->Engine()->GetEncodeOption().max_resolution, (video_common::Resolution{1280, 720}));
  const size_t flowing = sink.Frames();
  ASSERT_TRUE(WaitFor([&] { return sink.Frames() >= flowing + 10; }));
  source->Stop();
  std::lock_guard<std::mutex> lock(sink.mutex);
  EXPECT_EQ(sink.sizes, (std::vector<std::pair<uint32_t, uint32_t>>{{1920, 1080}, {1280, 720}}));
}

TEST_F(FactoryX11Test, DestroyingTheCapturedWindowCallsTheContentLostNotify) {
  x11rig::TestClient client;
  const Window window = client.MakeWindow(x11rig::WindowSpec::Filled("captured", 100, 100, 640, 360, 0x3060c0));
  client.Sync();
  std::shared_ptr<videosource::WindowContent> content;
  ASSERT_TRUE(WaitFor([&] {
    content = videosource::WindowContentManager::CreateFromContentId(window);
    return content != nullptr;
  }));
  auto factory = std::make_shared<VideoSourceFactory>();
  factory->SetVideoContent(content);
  std::atomic<int> lost{0};
  std::atomic<int> begin_at_call{-2};
  factory->SetContentLostNotify([&] {
    const auto lines = testsupport::ReadOwnLog();
    int at = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find("call content loss notify begin") != std::string::npos) at = static_cast<int>(i);
    }
    begin_at_call = at;
    ++lost;
  });
  Sink sink;
  auto source = std::dynamic_pointer_cast<VideoSource>(factory->Create({kH264Sink}));
  ASSERT_TRUE(source);
  source->SetOutput(
      [&](const VideoData& d) {
        std::lock_guard<std::mutex> lock(sink.mutex);
        sink.frames.push_back({d.data, d.size});
        return true;
      },
      nullptr);
  source->Start();
  ASSERT_TRUE(WaitFor([&] { return sink.Frames() >= 3; }));
  client.Destroy(window);
  client.Sync();
  ASSERT_TRUE(WaitFor([&] { return lost.load() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return !GrepOwnLog("call content loss notify end").empty(); }));
  EXPECT_GE(begin_at_call.load(), 0) << "called between the two lines";
  source->Stop();
}

}  // namespace
