// The capture engine, the screen recorder and the converter over the
// simulated stream-capture layer.
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>

#include "AudioSource/device/macos/sck/VrdScreenRecorder.h"
#include "platform/serial_queue.h"
#include "sck_fixture.h"
#include "testsupport/log_file.h"

namespace {

using namespace audiosource;
using namespace scktest;
using namespace std::chrono_literals;

class Delegate : public VrdCaptureRecorderDelegate {
 public:
  void captureRecorderWithFrame(VrdScreenRecorder&, const VrdCapturedFrame*) override { ++frames; }
  void captureRecorderWithDidStopWithError(VrdScreenRecorder&, const std::optional<VrdError>& e) override {
    std::lock_guard<std::mutex> lock(mutex);
    stops.push_back(e ? e->code : 0);
  }
  void captureRecorderWithStartCaptureWithError(VrdScreenRecorder&, const VrdError& e) override {
    std::lock_guard<std::mutex> lock(mutex);
    start_errors.push_back(e);
  }
  void captureRecorderWithPcmBuffer(VrdScreenRecorder&, const uint8_t* data, int32_t len,
                                    const PcmDesc& desc) override {
    std::lock_guard<std::mutex> lock(mutex);
    blocks.emplace_back(data, data + len);
    descs.push_back(desc);
  }
  size_t Blocks() {
    std::lock_guard<std::mutex> lock(mutex);
    return blocks.size();
  }
  std::mutex mutex;
  std::atomic<int> frames{0};
  std::vector<int64_t> stops;
  std::vector<VrdError> start_errors;
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<PcmDesc> descs;
};

class ConverterSink : public VrdAudioConverterDelegate {
 public:
  void audioConverterWithPcmData(const PcmDesc& d, const uint8_t* data, int32_t len) override {
    desc = d;
    bytes.assign(data, data + len);
    ++calls;
  }
  PcmDesc desc;
  std::vector<uint8_t> bytes;
  int calls = 0;
};

TEST(VrdAudioConverter, Table) {
  struct Case {
    const char* what;
    platform::AudioSampleBuffer buffer;
    int calls;
    int32_t size;
    PcmDesc desc;
  };
  auto no_desc = Planar(1024, 2);
  no_desc.format.reset();
  const Case cases[] = {
      {"stereo 1024", Planar(1024, 2), 1, 8192, {9, 2, 32, 48000, 1024}},
      {"rate cut", Planar(16, 2, 48000.9), 1, 128, {9, 2, 32, 48000, 16}},
      {"no description", no_desc, 0, 0, {0, 0, 0, 0, 0}},
      {"no frames", Planar(0, 2), 0, 0, {9, 2, 32, 48000, 0}},
      {"missing plane",
       [] {
         auto b = Planar(8, 2);
         b.planes.pop_back();
         return b;
       }(),
       0,
       0,
       {9, 2, 32, 48000, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto conv = std::make_shared<VrdAudioConverter>();
    auto sink = std::make_shared<ConverterSink>();
    conv->delegate = sink;
    conv->convertPcmData(c.buffer);
    EXPECT_EQ(sink->calls, c.calls);
    const PcmDesc d = VrdAudioConverter::convertPcmDesc(c.buffer);
    EXPECT_EQ(d.formatFlags, c.desc.formatFlags);
    EXPECT_EQ(d.channels, c.desc.channels);
    EXPECT_EQ(d.bitsPerChannel, c.desc.bitsPerChannel);
    EXPECT_EQ(d.sampleRate, c.desc.sampleRate);
    EXPECT_EQ(d.frames, c.desc.frames);
    if (c.calls == 0) continue;
    ASSERT_EQ(int32_t(sink->bytes.size()), c.size);
    std::vector<float> f(sink->bytes.size() / 4);
    std::memcpy(f.data(), sink->bytes.data(), sink->bytes.size());
    for (uint32_t i = 0; i < c.buffer.frames; ++i) {
      ASSERT_EQ(f[2 * i], c.buffer.planes[0][i]);
      ASSERT_EQ(f[2 * i + 1], c.buffer.planes[1][i]);
    }
  }
}

TEST(VrdAudioConverter, GoneDelegateIsSkipped) {
  VrdAudioConverter conv;
  {
    auto sink = std::make_shared<ConverterSink>();
    conv.delegate = sink;
  }
  conv.convertPcmData(Planar(16, 2));  // no crash, nobody called
}

class ScreenRecorderTest : public SckLayer {
 protected:
  std::shared_ptr<VrdScreenRecorder> Make() {
    auto r = VrdScreenRecorder::Create();
    r->setDelegate(delegate_);
    return r;
  }
  std::shared_ptr<Delegate> delegate_ = std::make_shared<Delegate>();
};

TEST_F(ScreenRecorderTest, LookupErrorsStartNothing) {
  struct Case {
    const char* what;
    std::function<void(VrdScreenRecorder&)> setup;
    int64_t code;
  };
  const Case cases[] = {
      {"unknown display", [](VrdScreenRecorder& r) { r.setDisplayID(999); }, kSckErrorNoDisplay},
      {"window not found",
       [](VrdScreenRecorder& r) {
         r.setCaptureType(1);
         r.setWindowId(4242);
       },
       kSckErrorNoWindow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    delegate_->start_errors.clear();
    auto r = Make();
    c.setup(*r);
    r->startCapture();
    ASSERT_TRUE(WaitFor([&] {
      std::lock_guard<std::mutex> lock(delegate_->mutex);
      return !delegate_->start_errors.empty();
    }));
    layer_->Drain();
    EXPECT_FALSE(r->isRunning());
    EXPECT_EQ(layer_->RunningStreams(), 0);
    {
      std::lock_guard<std::mutex> lock(delegate_->mutex);
      ASSERT_EQ(delegate_->start_errors.size(), 1u);
      EXPECT_EQ(delegate_->start_errors[0].domain, kSckCaptureErrorDomain);
      EXPECT_EQ(delegate_->start_errors[0].code, c.code);
    }
  }
}

TEST_F(ScreenRecorderTest, ExcludedApplications) {
  PutWindow(11, 101, "com.apple.notificationcenterui");
  PutWindow(12, 102, "com.example.chat");
  PutWindow(13, 103, "com.example.editor");
  struct Case {
    const char* what;
    bool notifications;
    std::vector<std::string> apps;
    std::vector<std::string> excluded;
  };
  const Case cases[] = {
      {"notifications only", true, {}, {"com.apple.notificationcenterui"}},
      {"list and notifications", true, {"com.example.chat"}, {"com.apple.notificationcenterui", "com.example.chat"}},
      {"list only", false, {"com.example.editor"}, {"com.example.editor"}},
      {"neither", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = Make();
    r->setExcluedNotifications(c.notifications);
    r->setAppExcludedArray(c.apps);
    std::promise<std::optional<platform::ContentFilter>> got;
    r->getContentFilter([&](std::optional<platform::ContentFilter> f, std::optional<VrdError>) { got.set_value(f); });
    auto f = got.get_future().get();
    ASSERT_TRUE(f);
    std::vector<std::string> ids;
    for (const auto& a : f->excluded_applications) ids.push_back(a.bundle_id);
    std::sort(ids.begin(), ids.end());
    auto want = c.excluded;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ids, want);
    EXPECT_EQ(f->display.id, kMain);
  }
}

TEST_F(ScreenRecorderTest, SetWindowIdIgnoresZero) {
  // The setter ignores 0, so the lookup's error 102 cannot be reached
  // through it.
  auto r = Make();
  r->setCaptureType(1);
  EXPECT_EQ(r->windowId(), 0xFFFFFFFFu);
  r->setWindowId(0);
  EXPECT_EQ(r->windowId(), 0xFFFFFFFFu);
}

TEST_F(ScreenRecorderTest, ConfigurationByVersion) {
  PutWindow(21, 201, "com.example.editor", 150, 90);
  {
    auto r = Make();
    r->setCaptureFps(24);
    r->startCapture();
    ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
    auto s = layer_->LastStream();
    ASSERT_TRUE(s);
    auto c = s->Configuration();
    EXPECT_TRUE(c.captures_audio);
    EXPECT_TRUE(c.excludes_current_process_audio);
    EXPECT_EQ(c.width, 640u);
    EXPECT_EQ(c.height, 400u);
    EXPECT_EQ(c.minimum_frame_interval_value, 1);
    EXPECT_EQ(c.minimum_frame_interval_timescale, 24);
    EXPECT_EQ(c.queue_depth, 5);
    r->stopCapture();
  }
  {
    auto r = Make();
    r->setCaptureType(1);
    r->setWindowId(21);
    r->startCapture();
    ASSERT_TRUE(WaitFor([&] { return r->isRunning(); }));
    auto c = r->getStreamConfiguration();
    EXPECT_EQ(c.width, 150u);
    EXPECT_EQ(c.height, 90u);
    r->stopCapture();
  }
  {
    platform::ScopedSystemVersion old({12, 6, 0});
    auto r = Make();
    r->startCapture();
    ASSERT_TRUE(WaitFor([&] { return r->isRunning(); }));
    EXPECT_FALSE(r->getStreamConfiguration().captures_audio);
    layer_->Drain();
    Feed(Planar(64, 2));
    layer_->Drain();
    r->captureEngine()->audioSampleBufferQueue->Sync([] {});
    EXPECT_EQ(delegate_->Blocks(), 0u);  // no audio output added
    r->stopCapture();
  }
}

TEST_F(ScreenRecorderTest, StopsAndRestarts) {
  struct Case {
    std::optional<int64_t> code;
    bool restarts;
  };
  const Case cases[] = {{-3805, true}, {-3821, true}, {-3817, false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code ? *c.code : 0);
    {
      std::lock_guard<std::mutex> lock(delegate_->mutex);
      delegate_->stops.clear();
    }
    auto r = Make();
    r->startCapture();
    ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
    auto first = layer_->LastStream();
    const auto filter = first->Filter();
    std::optional<platform::StreamError> e;
    if (c.code) e = platform::StreamError{*c.code, ""};
    layer_->StopStreams(e);
    if (c.restarts) {
      ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1 && layer_->LastStream() != first; }));
      EXPECT_EQ(layer_->LastStream()->Filter().display.id, filter.display.id);
      EXPECT_EQ(layer_->LastStream()->Configuration().width, first->Configuration().width);
      EXPECT_TRUE(Logged("replayd was killed, restart the stream"));
    } else {
      ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(delegate_->mutex);
        return delegate_->stops.size() == 1;
      }));
    }
    layer_->Drain();
    if (c.restarts) {
      std::lock_guard<std::mutex> lock(delegate_->mutex);
      EXPECT_TRUE(delegate_->stops.empty());
    }
    r->stopCapture();
    layer_->Drain();
  }
}

TEST_F(ScreenRecorderTest, StartAndAudioOutputFailures) {
  {
    layer_->SetStartError(platform::StreamError{-3802, "refused"});
    auto r = Make();
    r->startCapture();
    ASSERT_TRUE(WaitFor([&] {
      std::lock_guard<std::mutex> lock(delegate_->mutex);
      return !delegate_->start_errors.empty();
    }));
    EXPECT_EQ(delegate_->start_errors[0].code, -3802);
    EXPECT_TRUE(Logged("stream start capture with error = -3802"));
    r->stopCapture();
    layer_->SetStartError(std::nullopt);
  }
  {
    layer_->SetAddOutputError(platform::StreamError{-3812, "no"});
    auto r = Make();
    r->startCapture();
    ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
    EXPECT_TRUE(Logged("add audio stream error = -3812"));
    Feed(Planar(64, 2));
    r->captureEngine()->audioSampleBufferQueue->Sync([] {});
    EXPECT_EQ(delegate_->Blocks(), 0u);
    r->stopCapture();
    layer_->SetAddOutputError(std::nullopt);
  }
}

TEST_F(ScreenRecorderTest, AudioReachesDelegateOnAudioQueueAndCountsBuffers) {
  auto r = Make();
  r->startCapture();
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
  for (int i = 0; i < 500; ++i) Feed(Planar(16, 2));
  r->captureEngine()->audioSampleBufferQueue->Sync([] {});
  EXPECT_EQ(delegate_->Blocks(), 500u);
  EXPECT_TRUE(Logged("be recieved 500 packets of audio"));
  r->stopCapture();
}

TEST_F(ScreenRecorderTest, Setters) {
  auto r = Make();
  // Stopped: only stored.
  r->setCaptureFps(10);
  EXPECT_EQ(layer_->ContentQueries(), 0);
  r->startCapture();
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
  layer_->Drain();
  const int queries = layer_->ContentQueries();
  const int configs = layer_->ConfigurationUpdates();
  r->setCaptureFps(10);  // equal: nothing
  r->setExcluedNotifications(true);
  layer_->Drain();
  EXPECT_EQ(layer_->ContentQueries(), queries);
  r->setCaptureFps(5);
  ASSERT_TRUE(WaitFor([&] { return layer_->ConfigurationUpdates() == configs + 1; }));
  EXPECT_EQ(layer_->LastStream()->Configuration().minimum_frame_interval_timescale, 5);
  // Let updates still travelling from the earlier setters land first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  layer_->Drain();
  const int filters = layer_->FilterUpdates();
  r->setWindowId(0);
  r->setWindowId(r->windowId());
  layer_->Drain();
  EXPECT_EQ(layer_->FilterUpdates(), filters);
  r->stopCapture();
}

TEST_F(ScreenRecorderTest, StopDuringLookupLeavesNothingRunning) {
  layer_->SetContentDelay(100ms);
  auto r = Make();
  r->startCapture();
  r->stopCapture();
  std::this_thread::sleep_for(200ms);
  layer_->Drain();
  EXPECT_EQ(layer_->RunningStreams(), 0);
  EXPECT_FALSE(r->isRunning());
  layer_->SetContentDelay(0ms);
  r->startCapture();  // a new start works
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
  r->stopCapture();
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 0; }));
}

}  // namespace
