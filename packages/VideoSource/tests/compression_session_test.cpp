#include "platform/video/compression_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>

#include "VideoSource/sample/coremedia/core_media_sample.h"
#include "platform/video/sample_buffer.h"
#include "test_pattern.h"
#include "test_video_decoder.h"

namespace {

using platform::PixelBuffer;
using platform::SampleBuffer;
using platform::VideoCompressionSession;

struct Callback {
  intptr_t frame = -1;
  int32_t status = 0;
  uint32_t flags = 0;
  std::thread::id thread;
  bool has_sample = false;
  bool not_sync = false;
  std::vector<int> parameter_set_types;  // from the format description
  std::vector<int> data_types;           // NAL unit types of the data
  std::shared_ptr<videosource::CoreMediaSample> sample;
};

int NalType(uint32_t codec, uint8_t header) {
  return codec == platform::kVideoCodecTypeH264 ? (header & 0x1F) : ((header >> 1) & 0x3F);
}

struct Sink {
  uint32_t codec = platform::kVideoCodecTypeH264;
  std::mutex mutex;
  std::vector<Callback> callbacks;

  static void Output(void* output_ref, void* frame_ref, int32_t status, uint32_t flags, SampleBuffer* sample) {
    auto* sink = static_cast<Sink*>(output_ref);
    Callback c;
    c.frame = reinterpret_cast<intptr_t>(frame_ref);
    c.status = status;
    c.flags = flags;
    c.thread = std::this_thread::get_id();
    if (sample != nullptr) {
      c.has_sample = true;
      sample->NotSync(&c.not_sync);
      const platform::VideoFormatDescription* format = nullptr;
      if (sample->FormatDescription(&format) == 0) {
        for (const auto& set : format->parameter_sets) c.parameter_set_types.push_back(NalType(sink->codec, set[0]));
      }
      const uint8_t* data = nullptr;
      size_t size = 0;
      sample->DataPointer(&data, &size);
      for (size_t off = 0; off + 4 <= size;) {
        const uint32_t n =
            uint32_t(data[off]) << 24 | uint32_t(data[off + 1]) << 16 | uint32_t(data[off + 2]) << 8 | data[off + 3];
        if (n > 0 && off + 4 + n <= size) c.data_types.push_back(NalType(sink->codec, data[off + 4]));
        off += 4 + n;
      }
      c.sample = std::make_shared<videosource::CoreMediaSample>(*sample);
    }
    std::lock_guard<std::mutex> lock(sink->mutex);
    sink->callbacks.push_back(std::move(c));
  }
};

struct BufferDeleter {
  void operator()(PixelBuffer* b) const { b->Release(); }
};
using BufferPtr = std::unique_ptr<PixelBuffer, BufferDeleter>;

BufferPtr MakeBuffer(uint32_t w, uint32_t h, platform::PixelFormatType type) {
  PixelBuffer* b = nullptr;
  EXPECT_EQ(PixelBuffer::Create(w, h, type, &b), 0);
  return BufferPtr(b);
}

std::unique_ptr<VideoCompressionSession> MakeSession(Sink& sink, int32_t w, int32_t h, uint32_t codec) {
  sink.codec = codec;
  platform::EncoderSpecification spec;
  spec.enable_hardware_accelerated_encoder = true;
  std::unique_ptr<VideoCompressionSession> session;
  EXPECT_EQ(VideoCompressionSession::Create(w, h, codec, spec, nullptr, &Sink::Output, &sink, &session), 0);
  if (session) {
    session->SetAverageBitRate(4000000);
    session->SetDataRateLimits(2.0e7, 2.0);
    session->SetExpectedFrameRate(30);
    session->SetAllowFrameReordering(false);
    session->SetRealTime(true);
    session->SetMaxKeyFrameInterval(9000);
  }
  return session;
}

std::vector<testpeer::DecodedPicture> Decode(const std::vector<Callback>& callbacks, const char* codec) {
  auto decoder = testpeer::TestVideoDecoder::Create(codec);
  EXPECT_TRUE(decoder);
  std::vector<testpeer::DecodedPicture> pictures;
  if (!decoder) return pictures;
  for (const auto& c : callbacks) {
    if (c.sample) { EXPECT_TRUE(decoder->Decode(c.sample->GetData(), c.sample->GetSize(), &pictures)); }
  }
  decoder->Flush(&pictures);
  return pictures;
}

class CompressionSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { VideoCompressionSession::ClearTestHooks(); }
  void TearDown() override { VideoCompressionSession::ClearTestHooks(); }
};

TEST_F(CompressionSessionTest, H264FramesComeBackInOrderOnAnotherThreadAndDecode) {
  Sink sink;
  auto session = MakeSession(sink, 1280, 720, platform::kVideoCodecTypeH264);
  ASSERT_TRUE(session);
  std::vector<std::array<double, 4>> expected;
  for (int i = 0; i < 60; ++i) {
    BufferPtr b = MakeBuffer(1280, 720, platform::kPixelFormat420YpCbCr8BiPlanar);
    testpattern::Fill(*b, i);
    expected.push_back(testpattern::QuadrantMeans(*b));
    ASSERT_EQ(session->EncodeFrame(b.get(), i * 33, nullptr, reinterpret_cast<void*>(intptr_t(i + 1))), 0);
  }
  ASSERT_EQ(session->CompleteFrames(), 0);
  ASSERT_EQ(sink.callbacks.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    const Callback& c = sink.callbacks[i];
    EXPECT_EQ(c.frame, i + 1);
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.thread, std::this_thread::get_id());
    ASSERT_TRUE(c.has_sample);
    for (int type : c.data_types) EXPECT_TRUE(type != 7 && type != 8) << "parameter set in band, frame " << i;
    if (!c.not_sync) {
      EXPECT_EQ(c.parameter_set_types, (std::vector<int>{7, 8}));
      ASSERT_FALSE(c.sample->GetSize() < 5);
      EXPECT_EQ(c.sample->GetData()[4] & 0x1F, 7);  // SPS right behind the first start code
    }
  }
  EXPECT_FALSE(sink.callbacks[0].not_sync);
  EXPECT_TRUE(sink.callbacks[1].not_sync);

  auto pictures = Decode(sink.callbacks, "h264");
  ASSERT_EQ(pictures.size(), 60u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    ASSERT_EQ(pictures[i].width, 1280);
    ASSERT_EQ(pictures[i].height, 720);
    const auto means = testpattern::QuadrantMeans(pictures[i]);
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(means[q], expected[i][q], 6.0) << "frame " << i << " quadrant " << q;
  }
}

TEST_F(CompressionSessionTest, HevcKeyFrameHasVpsSpsPpsInOrderAndDecodes) {
  Sink sink;
  auto session = MakeSession(sink, 640, 360, platform::kVideoCodecTypeHEVC);
  ASSERT_TRUE(session);
  for (int i = 0; i < 8; ++i) {
    BufferPtr b = MakeBuffer(640, 360, platform::kPixelFormat420YpCbCr8BiPlanar);
    testpattern::Fill(*b, i);
    ASSERT_EQ(session->EncodeFrame(b.get(), i * 33, nullptr, nullptr), 0);
  }
  session->CompleteFrames();
  ASSERT_EQ(sink.callbacks.size(), 8u);
  ASSERT_FALSE(sink.callbacks[0].not_sync);
  EXPECT_EQ(sink.callbacks[0].parameter_set_types, (std::vector<int>{32, 33, 34}));
  auto pictures = Decode(sink.callbacks, "hevc");
  ASSERT_EQ(pictures.size(), 8u);
  EXPECT_EQ(pictures[0].width, 640);
  EXPECT_EQ(pictures[0].height, 360);
}

TEST_F(CompressionSessionTest, EveryFrameGetsOneCallbackWithInjectedDropsAndStatuses) {
  Sink sink;
  auto session = MakeSession(sink, 320, 240, platform::kVideoCodecTypeH264);
  ASSERT_TRUE(session);
  VideoCompressionSession::InjectCallbacks({{0, true}, {-12911, false}, {0, false}, {0, true}});
  for (int i = 0; i < 10; ++i) {
    BufferPtr b = MakeBuffer(320, 240, platform::kPixelFormat420YpCbCr8BiPlanar);
    testpattern::Fill(*b, i);
    ASSERT_EQ(session->EncodeFrame(b.get(), i, nullptr, reinterpret_cast<void*>(intptr_t(i + 1))), 0);
  }
  session->CompleteFrames();
  // Returned after the last callback.
  ASSERT_EQ(sink.callbacks.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sink.callbacks[i].frame, i + 1);
  EXPECT_FALSE(sink.callbacks[0].has_sample);
  EXPECT_EQ(sink.callbacks[0].flags, platform::kEncodeInfoFrameDropped);
  EXPECT_EQ(sink.callbacks[1].status, -12911);
  EXPECT_FALSE(sink.callbacks[1].has_sample);
  EXPECT_TRUE(sink.callbacks[2].has_sample);
  EXPECT_FALSE(sink.callbacks[3].has_sample);
  for (int i = 4; i < 10; ++i) EXPECT_TRUE(sink.callbacks[i].has_sample);

  session->Invalidate();
  BufferPtr b = MakeBuffer(320, 240, platform::kPixelFormat420YpCbCr8BiPlanar);
  EXPECT_EQ(session->EncodeFrame(b.get(), 100, nullptr, nullptr), platform::kCompressionInvalidSessionErr);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(sink.callbacks.size(), 10u);
}

TEST_F(CompressionSessionTest, InvalidateAnswersQueuedFramesBeforeReturning) {
  Sink sink;
  auto session = MakeSession(sink, 640, 360, platform::kVideoCodecTypeH264);
  ASSERT_TRUE(session);
  constexpr int kFrames = 20;
  for (int i = 0; i < kFrames; ++i) {
    BufferPtr b = MakeBuffer(640, 360, platform::kPixelFormat420YpCbCr8BiPlanar);
    testpattern::Fill(*b, i);
    ASSERT_EQ(session->EncodeFrame(b.get(), i, nullptr, reinterpret_cast<void*>(intptr_t(i + 1))), 0);
  }
  session->Invalidate();
  const size_t answered = sink.callbacks.size();
  EXPECT_EQ(answered, size_t(kFrames));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(sink.callbacks.size(), answered);
}

TEST_F(CompressionSessionTest, OtherSizesAreScaledAndBgraEncodes) {
  struct Case {
    uint32_t w, h;
    platform::PixelFormatType type;
  };
  for (const Case& c :
       {Case{1920, 1200, platform::kPixelFormat420YpCbCr8BiPlanar}, Case{1728, 1080, platform::kPixelFormat32BGRA}}) {
    SCOPED_TRACE(c.w);
    Sink sink;
    auto session = MakeSession(sink, 1728, 1080, platform::kVideoCodecTypeH264);
    ASSERT_TRUE(session);
    for (int i = 0; i < 3; ++i) {
      BufferPtr b = MakeBuffer(c.w, c.h, c.type);
      testpattern::Fill(*b, i);
      ASSERT_EQ(session->EncodeFrame(b.get(), i, nullptr, nullptr), 0);
    }
    session->CompleteFrames();
    auto pictures = Decode(sink.callbacks, "h264");
    ASSERT_EQ(pictures.size(), 3u);
    for (const auto& p : pictures) {
      EXPECT_EQ(p.width, 1728);
      EXPECT_EQ(p.height, 1080);
    }
    // The top-left quadrant stays dark, the bottom-right bright.
    const auto means = testpattern::QuadrantMeans(pictures.back());
    EXPECT_LT(means[0], means[3]);
  }
}

TEST_F(CompressionSessionTest, BadSizesCodecsAndInjectedStatusesAreRefused) {
  Sink sink;
  std::unique_ptr<VideoCompressionSession> session;
  platform::EncoderSpecification spec;
  EXPECT_EQ(VideoCompressionSession::Create(0, 0, platform::kVideoCodecTypeH264, spec, nullptr, &Sink::Output, &sink,
                                            &session),
            platform::kCompressionParameterErr);
  EXPECT_FALSE(session);
  EXPECT_EQ(VideoCompressionSession::Create(-16, 720, platform::kVideoCodecTypeH264, spec, nullptr, &Sink::Output,
                                            &sink, &session),
            platform::kCompressionParameterErr);
  EXPECT_EQ(VideoCompressionSession::Create(64, 64, 0x12345678, spec, nullptr, &Sink::Output, &sink, &session),
            platform::kCompressionCouldNotFindEncoderErr);
  VideoCompressionSession::InjectCreateStatuses({-12345});
  EXPECT_EQ(VideoCompressionSession::Create(64, 64, platform::kVideoCodecTypeH264, spec, nullptr, &Sink::Output, &sink,
                                            &session),
            -12345);
  EXPECT_FALSE(session);
  EXPECT_EQ(VideoCompressionSession::Create(64, 64, platform::kVideoCodecTypeH264, spec, nullptr, &Sink::Output, &sink,
                                            &session),
            0);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->EncodeFrame(nullptr, 0, nullptr, nullptr), platform::kCompressionParameterErr);
  EXPECT_TRUE(sink.callbacks.empty());
}

}  // namespace

namespace {

TEST_F(CompressionSessionTest, WithoutOutputCallbackPreparesButEncodesNothing) {
  VideoCompressionSession::ClearTestHooks();
  platform::EncoderSpecification spec;
  std::unique_ptr<VideoCompressionSession> session;
  ASSERT_EQ(VideoCompressionSession::Create(64, 64, platform::kVideoCodecTypeH264, spec, nullptr, nullptr, nullptr,
                                            &session),
            0);
  ASSERT_TRUE(session);
  const auto records = VideoCompressionSession::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(records[0]->prepared);
  EXPECT_EQ(session->PrepareToEncodeFrames(), 0);
  EXPECT_TRUE(records[0]->prepared);
  auto image = MakeBuffer(64, 64, platform::kPixelFormat32BGRA);
  EXPECT_EQ(session->EncodeFrame(image.get(), 0, nullptr, nullptr), platform::kCompressionParameterErr);
  EXPECT_TRUE(records[0]->frames.empty());
  EXPECT_EQ(session->CompleteFrames(), 0);
  EXPECT_TRUE(records[0]->completed);
  EXPECT_FALSE(records[0]->invalidated);
  session->Invalidate();
  EXPECT_TRUE(records[0]->invalidated);
  EXPECT_EQ(session->PrepareToEncodeFrames(), platform::kCompressionInvalidSessionErr);
}

}  // namespace
