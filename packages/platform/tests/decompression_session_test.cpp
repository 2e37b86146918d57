#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/capture/test_pattern.h"
#include "platform/video/compression_session.h"
#include "platform/video/decompression_session.h"
#include "platform/video/h264_format.h"
#include "platform/video/sample_buffer.h"

namespace {

using platform::BlockBuffer;
using platform::PixelBuffer;
using platform::VideoDecompressionSession;
using platform::VideoFormatDescriptionRef;

// Encoded frames from the compression session: parameter sets and
// length-prefixed data.
struct Encoded {
  std::vector<std::vector<uint8_t>> sets;
  std::vector<std::vector<uint8_t>> frames;

  static void Output(void* ref, void*, int32_t status, uint32_t, platform::SampleBuffer* sample) {
    auto* self = static_cast<Encoded*>(ref);
    if (status != 0 || sample == nullptr) return;
    const platform::VideoFormatDescription* format = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (sample->FormatDescription(&format) != 0 || sample->DataPointer(&data, &size) != 0) return;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    self->sets = format->parameter_sets;
    self->frames.emplace_back(data, data + size);
  }
};

Encoded Encode(int32_t w, int32_t h, int frames) {
  Encoded out;
  std::unique_ptr<platform::VideoCompressionSession> session;
  platform::EncoderSpecification spec;
  EXPECT_EQ(platform::VideoCompressionSession::Create(w, h, platform::kVideoCodecTypeH264, spec, nullptr,
                                                      &Encoded::Output, &out, &session),
            0);
  session->SetAllowFrameReordering(false);
  session->SetRealTime(true);
  for (int i = 0; i < frames; ++i) {
    PixelBuffer* b = nullptr;
    EXPECT_EQ(PixelBuffer::Create(w, h, platform::kPixelFormat420YpCbCr8BiPlanar, &b), 0);
    platform::TestPattern::Fill(b, i);
    EXPECT_EQ(session->EncodeFrame(b, i * 33, nullptr, nullptr), 0);
    b->Release();
  }
  session->CompleteFrames();
  session->Invalidate();
  return out;
}

VideoFormatDescriptionRef Describe(const std::vector<std::vector<uint8_t>>& sets) {
  const uint8_t* ptrs[2] = {sets[0].data(), sets[1].data()};
  const size_t sizes[2] = {sets[0].size(), sets[1].size()};
  VideoFormatDescriptionRef format;
  EXPECT_EQ(platform::VideoFormatDescriptionCreateFromH264ParameterSets(2, ptrs, sizes, 4, &format), 0);
  return format;
}

std::shared_ptr<platform::DecodeSample> Sample(const std::vector<uint8_t>& data, VideoFormatDescriptionRef format) {
  std::shared_ptr<BlockBuffer> block;
  EXPECT_EQ(BlockBuffer::Create(data.size(), &block), 0);
  std::memcpy(block->DataPointer(), data.data(), data.size());
  std::shared_ptr<platform::DecodeSample> sample;
  const size_t size = data.size();
  EXPECT_EQ(platform::SampleBufferCreateReady(block, std::move(format), 1, &size, 1, &sample), 0);
  return sample;
}

struct Outputs {
  std::mutex mutex;
  std::vector<int32_t> statuses;
  std::vector<uint32_t> counters;
  std::vector<size_t> strides;
  platform::DecompressionOutputHandler Handler() {
    return [this](int32_t status, PixelBuffer* image) {
      std::lock_guard<std::mutex> lock(mutex);
      statuses.push_back(status);
      if (image != nullptr) {
        counters.push_back(platform::TestPattern::ReadCounter(image));
        strides.push_back(image->BytesPerRowOfPlane(0));
        EXPECT_EQ(image->PixelFormat(), platform::kPixelFormat420YpCbCr8BiPlanar);
      }
    };
  }
};

class DecompressionTest : public ::testing::Test {
 protected:
  void SetUp() override { VideoDecompressionSession::ClearTestHooks(); }
  void TearDown() override { VideoDecompressionSession::ClearTestHooks(); }
};

TEST_F(DecompressionTest, DescriptionFromEncoderSets) {
  const Encoded e = Encode(200, 120, 1);
  ASSERT_EQ(e.sets.size(), 2u);
  VideoFormatDescriptionRef format = Describe(e.sets);
  ASSERT_TRUE(format);
  EXPECT_EQ(format->media_subtype, platform::kMediaSubTypeH264);
  EXPECT_EQ(platform::VideoFormatDescriptionGetDimensions(format.get()).width, 200);
  EXPECT_EQ(platform::VideoFormatDescriptionGetDimensions(format.get()).height, 120);
  EXPECT_NE(platform::VideoFormatDescriptionText(*format).find("200 x 120"), std::string::npos);
  EXPECT_EQ(platform::VideoFormatDescriptionGetDimensions(nullptr).width, 0);
}

TEST_F(DecompressionTest, BadParameterSetsAreRefused) {
  const Encoded e = Encode(64, 64, 1);
  struct Case {
    const char* name;
    std::vector<uint8_t> sps;
    std::vector<uint8_t> pps;
  };
  std::vector<uint8_t> truncated(e.sets[0].begin(), e.sets[0].begin() + 3);
  std::vector<uint8_t> wrong_type = e.sets[0];
  wrong_type[0] = 0x68;
  // Baseline SPS of 8208 x 16: width_mbs - 1 = 512.
  const std::vector<uint8_t> too_wide = {0x67, 0x42, 0x00, 0x1e, 0xf8, 0x00, 0x80, 0x08, 0x88};
  const Case cases[] = {
      {"truncated sps", truncated, e.sets[1]},
      {"pps as sps", wrong_type, e.sets[1]},
      {"sps as pps", e.sets[0], e.sets[0]},
      {"empty pps", e.sets[0], {}},
      {"too wide", too_wide, e.sets[1]},
  };
  for (const Case& c : cases) {
    const uint8_t* ptrs[2] = {c.sps.data(), c.pps.data()};
    const size_t sizes[2] = {c.sps.size(), c.pps.size()};
    VideoFormatDescriptionRef format;
    EXPECT_EQ(platform::VideoFormatDescriptionCreateFromH264ParameterSets(2, ptrs, sizes, 4, &format),
              platform::kFormatDescriptionInvalidParameter)
        << c.name;
    EXPECT_FALSE(format) << c.name;
  }
}

TEST_F(DecompressionTest, SpsReaderHandlesCroppingAndRandomBytes) {
  // 1920 x 1080: 120 x 68 macroblocks, 4 rows cropped at the bottom.
  const Encoded e = Encode(1920, 1080, 1);
  platform::H264SpsInfo info;
  ASSERT_TRUE(platform::ReadH264Sps(e.sets[0].data(), e.sets[0].size(), &info));
  EXPECT_EQ(info.width, 1920);
  EXPECT_EQ(info.height, 1080);
  std::mt19937 rng(7);
  for (int i = 0; i < 5000; ++i) {
    std::vector<uint8_t> bytes(rng() % 40);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng());
    if (!bytes.empty()) bytes[0] = 0x67;
    if (platform::ReadH264Sps(bytes.data(), bytes.size(), &info)) {
      EXPECT_GT(info.width, 0);
      EXPECT_LE(info.width, platform::kH264MaxSide);
      EXPECT_GT(info.height, 0);
      EXPECT_LE(info.height, platform::kH264MaxSide);
    }
  }
}

TEST_F(DecompressionTest, DecodesInOrderOnItsOwnThreadWithPaddedRows) {
  const Encoded e = Encode(200, 120, 10);
  ASSERT_EQ(e.frames.size(), 10u);
  VideoFormatDescriptionRef format = Describe(e.sets);
  std::unique_ptr<VideoDecompressionSession> session;
  ASSERT_EQ(VideoDecompressionSession::Create(format, platform::kPixelFormat420YpCbCr8BiPlanar, &session), 0);
  Outputs out;
  for (const auto& f : e.frames) ASSERT_EQ(session->DecodeFrame(Sample(f, format), 1, out.Handler()), 0);
  session->WaitForAsynchronousFrames();
  ASSERT_EQ(out.counters.size(), 10u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(out.counters[i], i);
  EXPECT_EQ(out.strides[0], 256u);
  session->Invalidate();
  EXPECT_EQ(session->DecodeFrame(Sample(e.frames[0], format), 1, out.Handler()),
            platform::kDecompressionInvalidSessionErr);
  const auto records = VideoDecompressionSession::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].frames_in, 10);
  EXPECT_EQ(records[0].frames_out, 10);
  EXPECT_TRUE(records[0].invalidated);
  EXPECT_EQ(records[0].dimensions.width, 200);
  EXPECT_EQ(PixelBuffer::LiveCount(), 0);
}

// A decoder that falls behind makes its feeder wait rather than queue
// without end, and loses no frame doing so.
TEST_F(DecompressionTest, AFullQueueMakesTheFeederWaitAndLosesNothing) {
  const int total = static_cast<int>(platform::kMaxQueuedDecodeSamples) + 4;
  const Encoded e = Encode(64, 64, total);
  ASSERT_EQ(e.frames.size(), static_cast<size_t>(total));
  VideoFormatDescriptionRef format = Describe(e.sets);
  std::unique_ptr<VideoDecompressionSession> session;
  ASSERT_EQ(VideoDecompressionSession::Create(format, platform::kPixelFormat420YpCbCr8BiPlanar, &session), 0);

  std::mutex mutex;
  std::condition_variable cv;
  bool entered = false;
  bool open = false;
  Outputs out;
  auto inner = out.Handler();
  auto handler = [&](int32_t status, PixelBuffer* image) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      entered = true;
      cv.notify_all();
      cv.wait(lock, [&] { return open; });
    }
    inner(status, image);
  };
  std::atomic<int> accepted{0};
  std::thread feeder([&] {
    for (const auto& f : e.frames) {
      EXPECT_EQ(session->DecodeFrame(Sample(f, format), 1, handler), 0);
      ++accepted;
    }
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return entered; }));
  }
  // The decoder holds what it is working on, the queue is full behind it,
  // and the feeder waits with the rest.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_GE(accepted.load(), static_cast<int>(platform::kMaxQueuedDecodeSamples));
  EXPECT_LT(accepted.load(), total);

  {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    cv.notify_all();
  }
  feeder.join();
  EXPECT_EQ(accepted.load(), total);
  session->WaitForAsynchronousFrames();
  ASSERT_EQ(out.counters.size(), static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) EXPECT_EQ(out.counters[static_cast<size_t>(i)], static_cast<uint32_t>(i));
  session->Invalidate();
  EXPECT_EQ(VideoDecompressionSession::Records().at(0).frames_out, total);
}

TEST_F(DecompressionTest, HooksAndBadSamplesFailWithoutImage) {
  const Encoded e = Encode(64, 64, 3);
  VideoFormatDescriptionRef format = Describe(e.sets);
  std::unique_ptr<VideoDecompressionSession> session;
  VideoDecompressionSession::InjectCreateStatuses({-12911});
  EXPECT_EQ(VideoDecompressionSession::Create(format, platform::kPixelFormat420YpCbCr8BiPlanar, &session), -12911);
  EXPECT_FALSE(session);
  EXPECT_EQ(VideoDecompressionSession::Create(nullptr, platform::kPixelFormat420YpCbCr8BiPlanar, &session),
            platform::kDecompressionParameterErr);
  ASSERT_EQ(VideoDecompressionSession::Create(format, platform::kPixelFormat420YpCbCr8BiPlanar, &session), 0);

  VideoDecompressionSession::InjectSampleStatuses({-12730});
  std::shared_ptr<BlockBuffer> block;
  ASSERT_EQ(BlockBuffer::Create(4, &block), 0);
  std::shared_ptr<platform::DecodeSample> sample;
  const size_t size = 4;
  EXPECT_EQ(platform::SampleBufferCreateReady(block, format, 1, &size, 1, &sample), -12730);
  const size_t too_long = 5;
  EXPECT_NE(platform::SampleBufferCreateReady(block, format, 1, &too_long, 1, &sample), 0);

  Outputs out;
  VideoDecompressionSession::InjectOutputStatuses({-12909});
  ASSERT_EQ(session->DecodeFrame(Sample(e.frames[0], format), 1, out.Handler()), 0);
  // A length running past the sample.
  std::vector<uint8_t> bad = e.frames[1];
  bad[0] = 0x7f;
  ASSERT_EQ(session->DecodeFrame(Sample(bad, format), 1, out.Handler()), 0);
  ASSERT_EQ(session->DecodeFrame(Sample(e.frames[0], format), 1, out.Handler()), 0);
  session->WaitForAsynchronousFrames();
  ASSERT_EQ(out.statuses.size(), 3u);
  EXPECT_EQ(out.statuses[0], -12909);
  EXPECT_EQ(out.statuses[1], platform::kDecompressionBadDataErr);
  EXPECT_EQ(out.statuses[2], 0);
  EXPECT_EQ(BlockBuffer::Create(0, &block), platform::kBlockBufferBadLengthParameterErr);
}

TEST_F(DecompressionTest, SessionDroppedFromItsOwnHandler) {
  const Encoded e = Encode(64, 64, 2);
  VideoFormatDescriptionRef format = Describe(e.sets);
  auto session = std::make_shared<std::unique_ptr<VideoDecompressionSession>>();
  ASSERT_EQ(VideoDecompressionSession::Create(format, platform::kPixelFormat420YpCbCr8BiPlanar, session.get()), 0);
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  VideoDecompressionSession* raw = session->get();
  ASSERT_EQ(raw->DecodeFrame(Sample(e.frames[0], format), 1,
                             [&, session](int32_t, PixelBuffer*) mutable {
                               session->reset();  // destroys the session on its own thread
                               std::lock_guard<std::mutex> lock(mutex);
                               done = true;
                               cv.notify_all();
                             }),
            0);
  session.reset();
  std::unique_lock<std::mutex> lock(mutex);
  cv.wait(lock, [&] { return done; });
}

}  // namespace
