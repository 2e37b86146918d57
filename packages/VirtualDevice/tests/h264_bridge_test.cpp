#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "h264_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/virtual_camera_device_stream_services_bridge.h"

namespace {

using namespace virtual_device;
using Bridge = VirtualCameraDeviceStreamServicesBridge;
using platform::VideoDecompressionSession;

size_t BridgeLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct Sink {
  std::mutex mutex;
  std::vector<std::shared_ptr<NV12VideoFrame>> frames;
  std::vector<std::pair<int32_t, int32_t>> formats;
  std::vector<ErrorCode> errors;
  std::vector<size_t> framesAtFormat;  // frames delivered when each format call came
  int requests = 0;

  size_t FrameCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return frames.size();
  }
};

std::shared_ptr<Bridge> MakeBridge(const std::shared_ptr<Sink>& sink, bool withError = false) {
  auto bridge = std::make_shared<Bridge>();
  bridge->InitWithStreamServices(std::make_shared<DALH264StreamServices>());
  bridge->SetRequestFrameCallback([sink] {
    std::lock_guard<std::mutex> lock(sink->mutex);
    ++sink->requests;
  });
  bridge->SetDidUpdateFormatCallback([sink](int32_t w, int32_t h) {
    std::lock_guard<std::mutex> lock(sink->mutex);
    sink->formats.emplace_back(w, h);
    sink->framesAtFormat.push_back(sink->frames.size());
  });
  bridge->SetDidDecodeFrameCallback([sink](std::shared_ptr<IVideoFrame> frame) {
    std::lock_guard<std::mutex> lock(sink->mutex);
    sink->frames.push_back(std::static_pointer_cast<NV12VideoFrame>(frame));
  });
  if (withError) {
    bridge->SetDidHandleErrorCallback([sink](ErrorCode e) {
      std::lock_guard<std::mutex> lock(sink->mutex);
      sink->errors.push_back(e);
    });
  }
  return bridge;
}

void Feed(Bridge& bridge, const h264fixture::Segment& segment, int64_t& t) {
  for (const auto& au : segment.accessUnits) {
    bridge.EnqueueStreamData(au.data(), static_cast<uint32_t>(au.size()), VideoTimePoint(std::chrono::nanoseconds(t)));
    t += 33'333'333;
  }
}

// Frames [first, first + count) against ffmpeg's decoding of the segment.
void ExpectEqualToFfmpeg(const std::vector<std::shared_ptr<NV12VideoFrame>>& frames, size_t first,
                         const h264fixture::Segment& segment, const char* what) {
  const auto ref = h264fixture::FfmpegDecode(segment.Bytes(), segment.width, segment.height);
  ASSERT_EQ(ref.size(), segment.accessUnits.size()) << what;
  ASSERT_GE(frames.size(), first + ref.size()) << what;
  const size_t w = static_cast<size_t>(segment.width);
  const size_t h = static_cast<size_t>(segment.height);
  for (size_t i = 0; i < ref.size(); ++i) {
    const NV12VideoFrame& f = *frames[first + i];
    ASSERT_EQ(f.GetResolution().width, w) << what;
    ASSERT_EQ(f.GetResolution().height, h) << what;
    const VideoChannel y = f.GetYChannel();
    const VideoChannel uv = f.GetUVChannel();
    for (size_t row = 0; row < h; ++row) {
      ASSERT_EQ(std::memcmp(y.data + row * y.stride, ref[i].data() + row * w, w), 0)
          << what << " frame " << i << " luma row " << row;
    }
    for (size_t row = 0; row < (h + 1) / 2; ++row) {
      ASSERT_EQ(std::memcmp(uv.data + row * uv.stride, ref[i].data() + w * h + row * w, w), 0)
          << what << " frame " << i << " chroma row " << row;
    }
  }
}

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { VideoDecompressionSession::ClearTestHooks(); }
  void TearDown() override { VideoDecompressionSession::ClearTestHooks(); }
};

TEST_F(BridgeTest, StreamsDecodeAsFfmpegDoes) {
  struct Part {
    h264fixture::Options options;
  };
  struct Case {
    const char* name;
    std::vector<h264fixture::Options> parts;
    size_t sessions;
    std::vector<std::pair<int32_t, int32_t>> formats;
    uint32_t stride;  // of the first part
  };
  const Case cases[] = {
      {"640x480", {{640, 480, 30}}, 1, {{640, 480}}, 640},
      {"1080x1920", {{1080, 1920, 30}}, 1, {{1080, 1920}}, 1088},
      {"size change", {{640, 480, 30}, {1280, 720, 30, 30}}, 2, {{640, 480}, {1280, 720}}, 640},
      {"4 slices", {{640, 480, 30, 0, "baseline", 4}}, 1, {{640, 480}}, 640},
      {"high then baseline", {{640, 480, 30, 0, "high"}, {640, 480, 30, 30, "baseline"}}, 1, {{640, 480}}, 640},
  };
  for (const Case& c : cases) {
    VideoDecompressionSession::ClearTestHooks();
    auto sink = std::make_shared<Sink>();
    auto bridge = MakeBridge(sink);
    std::vector<h264fixture::Segment> segments;
    int64_t t = 1'000'000;
    std::vector<int64_t> times;
    for (const auto& o : c.parts) {
      segments.push_back(h264fixture::Encode(o));
      for (size_t i = 0; i < segments.back().accessUnits.size(); ++i) times.push_back(t + int64_t(i) * 33'333'333);
      Feed(*bridge, segments.back(), t);
    }
    bridge->StopDecoder();
    const auto records = VideoDecompressionSession::Records();
    EXPECT_EQ(records.size(), c.sessions) << c.name;
    EXPECT_EQ(sink->formats, c.formats) << c.name;
    ASSERT_EQ(sink->frames.size(), times.size()) << c.name;
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_EQ(sink->frames[i]->GetTimeStamp().time_since_epoch().count(), times[i]) << c.name << " " << i;
    }
    EXPECT_EQ(sink->frames[0]->GetYChannel().stride, c.stride) << c.name;
    EXPECT_EQ(sink->frames[0]->GetUVChannel().stride, c.stride) << c.name;
    if (c.sessions == 2) {
      // The first session had delivered everything and was gone before the second.
      ASSERT_EQ(sink->framesAtFormat.size(), 2u);
      EXPECT_EQ(sink->framesAtFormat[1], segments[0].accessUnits.size()) << c.name;
      EXPECT_TRUE(records[0].invalidated);
      EXPECT_EQ(records[0].frames_out, 30);
    }
    size_t first = 0;
    for (const auto& s : segments) {
      ExpectEqualToFfmpeg(sink->frames, first, s, c.name);
      first += s.accessUnits.size();
    }
  }
}

platform::VideoFormatDescriptionRef DescriptionOf(const h264fixture::Segment& segment) {
  const auto& au = segment.accessUnits[0];
  const uint8_t* end = au.data() + au.size();
  std::vector<uint8_t> sps, pps;
  for (const uint8_t* p = ff_avc_find_startcode(au.data(), end); p < end;) {
    int k = 0;
    const int type = getNalType(p, &k);
    const uint8_t* next = ff_avc_find_startcode(p + k, end);
    if (type == 7) sps.assign(p + k, next);
    if (type == 8) pps.assign(p + k, next);
    p = next;
  }
  const uint8_t* sets[2] = {sps.data(), pps.data()};
  const size_t sizes[2] = {sps.size(), pps.size()};
  platform::VideoFormatDescriptionRef d;
  EXPECT_EQ(platform::VideoFormatDescriptionCreateFromH264ParameterSets(2, sets, sizes, 4, &d), 0);
  return d;
}

TEST_F(BridgeTest, EqualDimensionsKeepTheSessionAndEarlyPicturesAreDropped) {
  auto sink = std::make_shared<Sink>();
  auto bridge = MakeBridge(sink);
  const auto seg = h264fixture::Encode({160, 120, 2});
  const size_t sampleErrors = BridgeLogCount("create sample buffer error");
  std::shared_ptr<platform::BlockBuffer> block;
  ASSERT_EQ(platform::BlockBuffer::Create(8, &block), 0);
  bridge->StreamDidHandleBuffer(block, 8, true, VideoTimePoint());
  EXPECT_EQ(BridgeLogCount("create sample buffer error"), sampleErrors);

  const auto d = DescriptionOf(seg);
  bridge->StreamDidUpdateFormatDescription(d);
  bridge->SetFormatLogFlag(false);
  bridge->SetBufferLogFlag(false);
  bridge->SetDecodeLogFlag(false);
  bridge->StreamDidUpdateFormatDescription(d);
  EXPECT_EQ(VideoDecompressionSession::Records().size(), 1u);
  EXPECT_EQ(sink->formats.size(), 1u);
  EXPECT_FALSE(bridge->FormatLogFlag());
  EXPECT_FALSE(bridge->BufferLogFlag());
  EXPECT_FALSE(bridge->DecodeLogFlag());
  EXPECT_EQ(sink->FrameCount(), 0u);
}

TEST_F(BridgeTest, RefusedSessionAndEmptyDescription) {
  auto sink = std::make_shared<Sink>();
  auto bridge = MakeBridge(sink, true);
  const size_t before = BridgeLogCount("Video Decompression Session Create status: -12911");
  VideoDecompressionSession::InjectCreateStatuses({-12911});
  int64_t t = 0;
  Feed(*bridge, h264fixture::Encode({160, 120, 5}), t);
  EXPECT_EQ(BridgeLogCount("Video Decompression Session Create status: -12911"), before + 1);
  EXPECT_EQ(sink->errors, std::vector<ErrorCode>{kDecoderInitFailed});
  EXPECT_EQ(sink->formats, (std::vector<std::pair<int32_t, int32_t>>{{160, 120}}));
  // A new format tries again.
  Feed(*bridge, h264fixture::Encode({320, 240, 5}), t);
  bridge->StopDecoder();
  EXPECT_EQ(sink->FrameCount(), 5u);

  auto sink2 = std::make_shared<Sink>();
  auto bridge2 = MakeBridge(sink2, true);
  bridge2->StreamDidUpdateFormatDescription(nullptr);
  EXPECT_EQ(sink2->formats, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  EXPECT_EQ(sink2->errors, std::vector<ErrorCode>{kDecoderInitFailed});
}

TEST_F(BridgeTest, LogLinesOncePerFormat) {
  auto sink = std::make_shared<Sink>();
  auto bridge = MakeBridge(sink);
  const size_t yuv = BridgeLogCount("yuv format = ");
  const size_t sample = BridgeLogCount("create sample buffer error, code = -12730");
  const size_t decode = BridgeLogCount("VTDecompressionSessionDecode error, code = -12909");
  int64_t t = 0;
  VideoDecompressionSession::InjectSampleStatuses({0, -12730, -12730});
  VideoDecompressionSession::InjectOutputStatuses({0, 0, 0, -12909, -12909});
  Feed(*bridge, h264fixture::Encode({160, 120, 10}), t);
  bridge->StopDecoder();
  EXPECT_EQ(BridgeLogCount("yuv format = "), yuv + 1);
  EXPECT_EQ(BridgeLogCount("create sample buffer error, code = -12730"), sample + 1);
  EXPECT_EQ(BridgeLogCount("VTDecompressionSessionDecode error, code = -12909"), decode + 1);
  // The next format change lets each through once more.
  VideoDecompressionSession::InjectSampleStatuses({0, -12730, -12730});
  VideoDecompressionSession::InjectOutputStatuses({0, 0, -12909, -12909});
  Feed(*bridge, h264fixture::Encode({320, 240, 10}), t);
  bridge->StopDecoder();
  EXPECT_EQ(BridgeLogCount("yuv format = "), yuv + 2);
  EXPECT_EQ(BridgeLogCount("create sample buffer error, code = -12730"), sample + 2);
  EXPECT_EQ(BridgeLogCount("VTDecompressionSessionDecode error, code = -12909"), decode + 2);
}

TEST_F(BridgeTest, StopDecoderDeliversPendingFramesAndKeepsTheFrameCallback) {
  auto sink = std::make_shared<Sink>();
  auto bridge = MakeBridge(sink);
  int64_t t = 0;
  const auto seg = h264fixture::Encode({320, 240, 30});
  Feed(*bridge, seg, t);
  bridge->StopDecoder();
  EXPECT_EQ(sink->FrameCount(), 30u);
  EXPECT_EQ(VideoDecompressionSession::Records().back().invalidated, true);
  // Only the decoded-frame callback is left: a new session decodes into it,
  // the format and key-frame callbacks stay silent.
  bridge->StreamDidUpdateFormatDescription(DescriptionOf(seg));
  bridge->StreamDidNeedRequestKeyframe();
  for (const auto& au : seg.accessUnits) {
    bridge->EnqueueStreamData(au.data(), static_cast<uint32_t>(au.size()), VideoTimePoint());
  }
  bridge->StopDecoder();
  EXPECT_EQ(sink->FrameCount(), 60u);
  EXPECT_EQ(sink->formats.size(), 1u);
  EXPECT_EQ(sink->requests, 0);
  FpsCount fps;
  EXPECT_EQ(fps.receivedFps, 0);
  EXPECT_EQ(fps.decodedFps, 0);
}

TEST_F(BridgeTest, DestroyedWithFramesPending) {
  auto sink = std::make_shared<Sink>();
  const auto seg = h264fixture::Encode({640, 480, 30});
  auto bridge = MakeBridge(sink);
  int64_t t = 0;
  Feed(*bridge, seg, t);
  bridge.reset();  // pending handlers find the bridge gone
  // A handler running at the reset holds the last reference; the session
  // then ends on its own thread just after.
  EXPECT_TRUE(testsupport::WaitFor([] { return VideoDecompressionSession::Records().back().invalidated; }));
  EXPECT_LT(sink->FrameCount(), 30u + 1);
}

TEST_F(BridgeTest, FeedDecodeAndStopOnThreeThreads) {
  auto sink = std::make_shared<Sink>();
  auto bridge = MakeBridge(sink);
  std::vector<h264fixture::Segment> segments;
  for (int i = 0; i < 10; ++i) {
    segments.push_back(h264fixture::Encode({i % 2 ? 320 : 160, i % 2 ? 240 : 120, 30, i * 30}));
  }
  std::atomic<bool> fed{false};
  std::thread feeder([&] {
    int64_t t = 0;
    for (const auto& s : segments) Feed(*bridge, s, t);
    fed = true;
  });
  std::thread stopper([&] {
    while (sink->FrameCount() < 100) std::this_thread::yield();
    bridge->StopDecoder();
  });
  feeder.join();
  stopper.join();
  bridge->StopDecoder();
  EXPECT_TRUE(fed);
  EXPECT_GE(sink->FrameCount(), 100u);
  EXPECT_LE(sink->FrameCount(), 300u);
}

}  // namespace

namespace {

TEST_F(BridgeTest, UndecodableSlicesFailOncePerFormat) {
  auto sink = std::make_shared<Sink>();
  auto bridge = MakeBridge(sink);
  const auto seg = h264fixture::Encode({160, 120, 1});
  int64_t t = 0;
  Feed(*bridge, seg, t);  // parameter sets and one good picture
  const size_t before = BridgeLogCount("VTDecompressionSessionDecode error");
  std::vector<uint8_t> junk = {0, 0, 0, 1, 0x41};
  for (int i = 0; i < 64; ++i) junk.push_back(static_cast<uint8_t>(i * 37 + 5));
  for (int i = 0; i < 40; ++i) {
    bridge->EnqueueStreamData(junk.data(), static_cast<uint32_t>(junk.size()), VideoTimePoint());
  }
  bridge->StopDecoder();
  EXPECT_EQ(sink->FrameCount(), 1u);
  EXPECT_EQ(BridgeLogCount("VTDecompressionSessionDecode error"), before + 1);
}

}  // namespace
