#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/camera/camera_objects.h"
#include "platform/video/image_sample.h"
#include "platform/video/pixel_buffer.h"
#include "test_camera_extension.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/bs_camera_stream_sink.h"

namespace {

using platform::PixelBuffer;
using testpeer::TestCameraExtension;
using testsupport::GrepOwnLog;
using virtual_device::BSCameraStreamSink;

constexpr char kName[] = "Corvane Virtual Camera";

PixelBuffer* MakeBuffer(uint32_t w = 64, uint32_t h = 32) {
  PixelBuffer* pb = nullptr;
  EXPECT_EQ(PixelBuffer::Create(w, h, platform::kPixelFormat420YpCbCr8BiPlanar, &pb), platform::kPixelBufferSuccess);
  return pb;
}

TestCameraExtension::Options Ext(int streams = 2, bool object = true, const std::string& name = kName) {
  TestCameraExtension::Options o;
  o.displayName = name;
  o.streamCount = streams;
  o.cameraObject = object;
  return o;
}

// Waits until the work queued so far on the sink's queue has run.
void DrainSinkQueue(const std::shared_ptr<BSCameraStreamSink>& sink) { sink->enqueueQueue()->Sync([] {}); }

size_t SinkLogCount(const std::string& text) { return GrepOwnLog(text).size(); }

struct DiscoveryCase {
  const char* name;
  std::function<std::vector<std::unique_ptr<TestCameraExtension>>()> extensions;
  // Checks after the sink was made; stderr holds the console lines.
  std::function<void(const std::vector<std::unique_ptr<TestCameraExtension>>&, BSCameraStreamSink&,
                     const std::string& err)>
      check;
};

std::vector<std::unique_ptr<TestCameraExtension>> Make(std::vector<TestCameraExtension::Options> options) {
  std::vector<std::unique_ptr<TestCameraExtension>> out;
  for (auto& o : options) out.push_back(std::make_unique<TestCameraExtension>(o));
  return out;
}

void PrintTo(const DiscoveryCase& c, std::ostream* os) { *os << c.name; }

class SinkDiscovery : public ::testing::TestWithParam<DiscoveryCase> {};

TEST_P(SinkDiscovery, FindsTheSinkStream) {
  const DiscoveryCase& c = GetParam();
  auto extensions = c.extensions();
  ::testing::internal::CaptureStderr();
  auto sink = BSCameraStreamSink::InitWithDeviceName(kName);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(sink);
  c.check(extensions, *sink, err);
  EXPECT_EQ(platform::CameraString::LiveCount(), 0);  // every unique id read was released
}

const DiscoveryCase kDiscoveryCases[] = {
    {"NoDeviceOfTheName", [] { return Make({Ext(2, true, "Another Camera")}); },
     [](const auto&, BSCameraStreamSink& sink, const std::string&) {
       EXPECT_EQ(SinkLogCount("No device found!"), 1u);
       EXPECT_FALSE(sink.isInitSuccess());
       PixelBuffer* pb = MakeBuffer();
       sink.Enqueue(pb);
       EXPECT_EQ(pb->RetainCount(), 1);  // no reference taken, at once
       sink.enqueueQueue()->Sync([] {});
       EXPECT_EQ(SinkLogCount("enqueue buffer"), 0u);
       pb->Release();
     }},
    {"SecondDeviceOfTwoStreamsIsUsed", [] { return Make({Ext(3), Ext(2)}); },
     [](const auto& ext, BSCameraStreamSink& sink, const std::string&) {
       EXPECT_EQ(SinkLogCount("streamIds count: 3 != 2"), 1u);
       EXPECT_EQ(SinkLogCount("!= 2"), 1u);
       EXPECT_TRUE(sink.isInitSuccess());
       EXPECT_EQ(sink.streamSinkID(), ext[1]->SinkStream());
       EXPECT_EQ(sink.streamSourceID(), ext[1]->SourceStream());
     }},
    {"CaptureDeviceWithoutCameraObjectIsSkipped", [] { return Make({Ext(2, false), Ext(2)}); },
     [](const auto& ext, BSCameraStreamSink& sink, const std::string&) {
       EXPECT_EQ(SinkLogCount("i: 0,CameraObjectId: 0"), 1u);
       EXPECT_EQ(SinkLogCount("NumberStreams: 0"), 1u);
       EXPECT_EQ(SinkLogCount("streamIds count: 0 != 2"), 1u);
       EXPECT_EQ(SinkLogCount("i: 1,CameraObjectId: " + std::to_string(ext[1]->DeviceId())), 1u);
       EXPECT_TRUE(sink.isInitSuccess());
       EXPECT_EQ(sink.streamSinkID(), ext[1]->SinkStream());
     }},
    {"StreamsSourceThenSink", [] { return Make({Ext(2)}); },
     [](const auto& ext, BSCameraStreamSink& sink, const std::string&) {
       const auto a = ext[0]->StreamIds()[0];
       const auto b = ext[0]->StreamIds()[1];
       EXPECT_TRUE(sink.isInitSuccess());
       EXPECT_EQ(sink.streamSinkID(), b);
       EXPECT_EQ(sink.streamSourceID(), a);
       ASSERT_FALSE(platform::SimulatedCameraObjects::QueueRequests().empty());
       EXPECT_EQ(platform::SimulatedCameraObjects::QueueRequests().back(), b);
       ASSERT_FALSE(platform::SimulatedCameraObjects::StartRequests().empty());
       EXPECT_EQ(platform::SimulatedCameraObjects::StartRequests().back(), std::make_pair(ext[0]->DeviceId(), b));
       EXPECT_EQ(SinkLogCount("Found sink stream: " + std::to_string(b)), 1u);
       EXPECT_EQ(SinkLogCount("Found source stream: " + std::to_string(a)), 1u);
       const auto started = GrepOwnLog("InitSink started!");
       ASSERT_EQ(started.size(), 1u);
       EXPECT_NE(started[0].find("[I]"), std::string::npos);
       EXPECT_TRUE(platform::SimulatedCameraObjects::HasQueueRegistration(b));
     }},
    {"QueueRefused",
     [] {
       auto ext = Make({Ext(2)});
       ext[0]->RefuseQueueCopy(platform::kCameraIllegalOperationError);
       return ext;
     },
     [](const auto& ext, BSCameraStreamSink& sink, const std::string& err) {
       EXPECT_NE(err.find("Error starting sink!"), std::string::npos);
       EXPECT_EQ(SinkLogCount("Error starting sink!"), 0u);  // console only
       EXPECT_TRUE(sink.isInitSuccess());
       EXPECT_EQ(sink.streamSourceID(), ext[0]->SourceStream());
       EXPECT_EQ(SinkLogCount("InitSink"), 0u);
       PixelBuffer* pb = MakeBuffer();
       sink.Enqueue(pb);
       EXPECT_EQ(pb->RetainCount(), 1);
       sink.enqueueQueue()->Sync([] {});
       EXPECT_EQ(SinkLogCount("enqueue buffer"), 0u);
       EXPECT_EQ(ext[0]->Pending(), 0);
       pb->Release();
     }},
    {"StreamStartRefused",
     [] {
       auto ext = Make({Ext(2)});
       ext[0]->RefuseStreamStart(platform::kCameraIllegalOperationError);
       return ext;
     },
     [](const auto& ext, BSCameraStreamSink& sink, const std::string&) {
       const auto lines = GrepOwnLog("InitSink error startstream!");
       ASSERT_EQ(lines.size(), 1u);
       EXPECT_NE(lines[0].find("[E]"), std::string::npos);
       EXPECT_EQ(SinkLogCount("InitSink started!"), 0u);
       PixelBuffer* pb = MakeBuffer();
       sink.Enqueue(pb);
       EXPECT_TRUE(ext[0]->WaitForSamples(1));
       pb->Release();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SinkDiscovery, ::testing::ValuesIn(kDiscoveryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames from three threads, each stamped (thread, sequence) in its first
// luma bytes, reach the extension in call order, as the caller's buffers.
TEST(SinkFrames, ReachTheExtensionInCallOrderWithoutCopy) {
  TestCameraExtension::Options options = Ext(2);
  options.queueCapacity = 32;
  TestCameraExtension ext(options);
  ext.SetDraining(false);
  auto sink = BSCameraStreamSink::InitWithDeviceName(kName);
  ASSERT_TRUE(sink->isInitSuccess());
  EXPECT_FALSE(sink->readyToEnqueue());

  constexpr int kThreads = 3;
  constexpr int kPerThread = 8;
  std::mutex call_mutex;
  std::vector<std::pair<int, int>> call_order;
  std::vector<PixelBuffer*> buffers;
  const platform::MediaTime before = platform::HostClockTime();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        PixelBuffer* pb = MakeBuffer();
        pb->BaseAddressOfPlane(0)[0] = static_cast<uint8_t>(t);
        pb->BaseAddressOfPlane(0)[1] = static_cast<uint8_t>(i);
        std::lock_guard<std::mutex> lock(call_mutex);
        call_order.emplace_back(t, i);
        buffers.push_back(pb);
        sink->Enqueue(pb);
      }
    });
  }
  for (auto& th : threads) th.join();
  DrainSinkQueue(sink);
  // Nothing dequeued yet: the queue-altered callback has not run.
  EXPECT_FALSE(sink->readyToEnqueue());
  ext.SetDraining(true);
  ASSERT_TRUE(ext.WaitForSamples(kThreads * kPerThread));
  ASSERT_TRUE(testsupport::WaitFor([&] { return sink->readyToEnqueue(); }));
  const platform::MediaTime after = platform::HostClockTime();

  const auto samples = ext.Samples();
  ASSERT_EQ(samples.size(), call_order.size());
  for (size_t k = 0; k < samples.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(samples[k].buffer, buffers[k]);  // the caller's buffer, not a copy
    EXPECT_EQ(samples[k].pixelFormat, platform::kPixelFormat420YpCbCr8BiPlanar);
    EXPECT_EQ(samples[k].width, 64u);
    EXPECT_EQ(samples[k].height, 32u);
    EXPECT_EQ(samples[k].luma[0], call_order[k].first);
    EXPECT_EQ(samples[k].luma[1], call_order[k].second);
    EXPECT_TRUE(samples[k].dataReady);
    const auto& timing = samples[k].timing;
    EXPECT_TRUE(timing.presentationTimeStamp.IsValid());
    EXPECT_EQ(timing.presentationTimeStamp.timescale, 1000000000);
    EXPECT_GE(timing.presentationTimeStamp.value, before.value);
    EXPECT_LE(timing.presentationTimeStamp.value, after.value);
    if (k > 0) { EXPECT_GE(timing.presentationTimeStamp.value, samples[k - 1].timing.presentationTimeStamp.value); }
    EXPECT_FALSE(timing.duration.IsValid());
    EXPECT_EQ(timing.duration.value, 0);
    EXPECT_FALSE(timing.decodeTimeStamp.IsValid());
    EXPECT_EQ(timing.decodeTimeStamp.value, 0);
  }
  for (PixelBuffer* pb : buffers) {
    EXPECT_EQ(pb->RetainCount(), 1);
    pb->Release();
  }
  EXPECT_EQ(platform::ImageSampleBuffer::LiveCount(), 0);
  EXPECT_EQ(platform::ImageFormatDescription::LiveCount(), 0);
  const auto lines = GrepOwnLog("enqueue buffer = 0");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("com.camera.extension.enqueue"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("-[BSCameraStreamSink enqueue:]_block_invoke"), std::string::npos) << lines[0];
}

// A full queue refuses: the frame is dropped, its sample and reference
// released, and the throttled line carries the refusal.
TEST(SinkFrames, FullQueueDropsAndReleases) {
  TestCameraExtension::Options options = Ext(2);
  options.queueCapacity = 3;
  TestCameraExtension ext(options);
  ext.SetDraining(false);
  auto sink = BSCameraStreamSink::InitWithDeviceName(kName);
  std::vector<PixelBuffer*> buffers;
  for (int i = 0; i < 7; ++i) {
    buffers.push_back(MakeBuffer());
    sink->Enqueue(buffers.back());
  }
  DrainSinkQueue(sink);
  EXPECT_EQ(ext.Pending(), 3);
  EXPECT_EQ(platform::ImageSampleBuffer::LiveCount(), 3);  // only the accepted ones
  for (size_t i = 0; i < buffers.size(); ++i) EXPECT_EQ(buffers[i]->RetainCount(), i < 3 ? 2 : 1) << i;

  const auto lines = GrepOwnLog("enqueue buffer = ");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_NE(lines[0].find("[I]"), std::string::npos) << lines[0];
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i].find("[T]"), std::string::npos) << lines[i];
  EXPECT_EQ(GrepOwnLog("enqueue buffer = " + std::to_string(platform::kSimpleQueueFull)).size(), 4u);

  ext.SetDraining(true);
  ASSERT_TRUE(ext.WaitForSamples(3));
  for (PixelBuffer* pb : buffers) {
    EXPECT_EQ(pb->RetainCount(), 1);
    pb->Release();
  }
}

// Destroying the sink with work pending: the work enqueues nothing, every
// reference comes back, and the extension's later dequeues (of samples put
// in before) never reach the gone sink.
TEST(SinkFrames, DestroyedWithPendingWork) {
  TestCameraExtension ext(Ext(2));
  ext.SetDraining(false);
  auto sink = BSCameraStreamSink::InitWithDeviceName(kName);
  ASSERT_TRUE(sink->isInitSuccess());
  std::vector<PixelBuffer*> queued;
  for (int i = 0; i < 3; ++i) {
    queued.push_back(MakeBuffer());
    sink->Enqueue(queued.back());
  }
  DrainSinkQueue(sink);
  ASSERT_EQ(ext.Pending(), 3);

  // Hold the sink's queue until the sink is gone, so that 100 frames are
  // still pending when it is destroyed.
  std::weak_ptr<BSCameraStreamSink> weak = sink;
  sink->enqueueQueue()->Async([weak] {
    while (!weak.expired()) std::this_thread::yield();
  });
  std::vector<PixelBuffer*> pending;
  for (int i = 0; i < 100; ++i) {
    pending.push_back(MakeBuffer());
    sink->Enqueue(pending.back());
  }
  ::testing::internal::CaptureStderr();
  sink.reset();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("-[BSCameraStreamSink dealloc]"), std::string::npos);

  for (PixelBuffer* pb : pending) EXPECT_EQ(pb->RetainCount(), 1);
  EXPECT_EQ(ext.Pending(), 3);  // nothing more was put in
  EXPECT_FALSE(platform::SimulatedCameraObjects::HasQueueRegistration(ext.SinkStream()));

  ext.SetDraining(true);
  ASSERT_TRUE(ext.WaitForSamples(3));
  for (PixelBuffer* pb : queued) EXPECT_EQ(pb->RetainCount(), 1);
  for (PixelBuffer* pb : queued) pb->Release();
  for (PixelBuffer* pb : pending) pb->Release();
  EXPECT_EQ(platform::ImageSampleBuffer::LiveCount(), 0);
}

}  // namespace
