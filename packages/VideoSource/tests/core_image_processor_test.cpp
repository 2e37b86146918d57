#include "VideoSource/processor/core_image_processor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/processor/libyuv_processor.h"
#include "VideoSource/processor/processor.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "platform/video/pixel_buffer.h"

namespace {

using namespace videosource;
using video_common::FourCC;
using video_common::Resolution;
constexpr FourCC kCiBGRA = video_common::kFourCCBGRA;
constexpr FourCC kCiNV12 = video_common::kFourCCNV12;

// Flat colour blocks whose corners lie on even coordinates.
void FillBlocks(HostPixmap& pixmap, uint32_t seed) {
  std::mt19937 rng(seed);
  const int w = pixmap.GetWidth();
  const int h = pixmap.GetHeight();
  uint8_t* data = pixmap.GetContiguousData();
  const int block_w = 24;
  const int block_h = 16;
  for (int by = 0; by < h; by += block_h) {
    for (int bx = 0; bx < w; bx += block_w) {
      const uint8_t colour[4] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                 255};
      for (int y = by; y < std::min(h, by + block_h); ++y) {
        for (int x = bx; x < std::min(w, bx + block_w); ++x) memcpy(data + y * pixmap.GetLinesize() + x * 4, colour, 4);
      }
    }
  }
}

class CoreImageProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(processor_.Init(pool_, kCiBGRA, kCiNV12, {0, 0})); }
  std::shared_ptr<MacosResource> pool_ = std::make_shared<MacosResource>();
  CoreImageProcessor processor_;
};

TEST_F(CoreImageProcessorTest, ListsItsPairs) {
  EXPECT_EQ(processor_.GetName(), "CoreImage");
  EXPECT_EQ(processor_.GetSupportedIOPixelFormats(), (std::vector<PixelFormatPair>{{kCiBGRA, kCiBGRA}, {kCiBGRA, kCiNV12}}));
  EXPECT_EQ(processor_.GetOutputPixelFormat(), kCiNV12);
}

TEST_F(CoreImageProcessorTest, HostInputIsCopiedIntoAPooledBuffer) {
  auto input = std::make_shared<VectorPixmap>(pool_, 96, 64, kCiBGRA, 1);
  FillBlocks(*input, 1);
  ASSERT_EQ(pool_->Size(), 1u);
  auto out = std::dynamic_pointer_cast<CVPixelPixmap>(processor_.Convert(*input, CVPixel));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetPixelFormat(), kCiNV12);
  EXPECT_EQ(out->GetResolution(), (Resolution{96, 64}));
  // The input vector, the BGRA copy and the NV12 output.
  EXPECT_EQ(pool_->Size(), 3u);
  auto again = pool_->ObtainCVPixelBuffer(96, 64, platform::kPixelFormat32BGRA);
  EXPECT_EQ(pool_->Size(), 3u);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->LockCount(), 0);
}

TEST_F(CoreImageProcessorTest, BufferIntoBufferWritesOnlyTheOverlap) {
  CoreImageProcessor copy;
  ASSERT_TRUE(copy.Init(pool_, kCiBGRA, kCiBGRA, {0, 0}));
  CVPixelPixmap input(pool_, 64, 48, kCiBGRA);
  platform::PixelBuffer* in = input.GetCVImage();
  for (size_t i = 0; i < in->DataSize(); ++i) in->BaseAddress()[i] = static_cast<uint8_t>(i * 7 + 1);
  auto output = std::make_shared<CVPixelPixmap>(pool_, 32, 64, kCiBGRA);
  platform::PixelBuffer* out = output->GetCVImage();
  memset(out->BaseAddress(), 0xAB, out->DataSize());

  ASSERT_EQ(copy.Convert(input, output), output);
  EXPECT_EQ(in->LockCount(), 0);
  EXPECT_EQ(out->LockCount(), 0);
  for (int r = 0; r < 64; ++r) {
    const uint8_t* row = out->BaseAddress() + r * out->BytesPerRow();
    if (r < 48) {
      ASSERT_EQ(0, memcmp(row, in->BaseAddress() + r * in->BytesPerRow(), 32 * 4)) << r;
    } else {
      for (int c = 0; c < 32 * 4; ++c) ASSERT_EQ(row[c], 0xAB) << r << "," << c;
    }
  }
}

TEST_F(CoreImageProcessorTest, BufferIntoHostGoesThroughAPooledBuffer) {
  CVPixelPixmap input(pool_, 96, 64, kCiBGRA);
  auto view = static_cast<std::shared_ptr<SimplePixmap>>(input);
  FillBlocks(*view, 3);
  view.reset();
  auto host = std::make_shared<VectorPixmap>(pool_, 96, 64, kCiNV12, 1);
  const size_t before = pool_->Size();
  ASSERT_EQ(processor_.Convert(input, host), host);
  // One NV12 buffer was taken for the render.
  EXPECT_EQ(pool_->Size(), before + 1);
  auto direct = std::dynamic_pointer_cast<CVPixelPixmap>(processor_.Convert(input, CVPixel));
  ASSERT_NE(direct, nullptr);
  auto direct_view = static_cast<std::shared_ptr<SimplePixmap>>(*direct);
  VectorPixmap expected(nullptr, 96, 64, kCiNV12, 1);
  expected.CopyFrom(*direct_view);
  EXPECT_EQ(host->GetVector(), expected.GetVector());
}

TEST_F(CoreImageProcessorTest, Nv12MatchesLibyuvOnFlatBlocks) {
  auto input = std::make_shared<VectorPixmap>(pool_, 240, 128, kCiBGRA, 1);
  FillBlocks(*input, 5);
  auto ours = std::dynamic_pointer_cast<VectorPixmap>(processor_.Convert(*input, Host));
  LibyuvProcessor libyuv;
  ASSERT_TRUE(libyuv.Init(pool_, kCiBGRA, kCiNV12, {0, 0}));
  auto theirs = std::dynamic_pointer_cast<VectorPixmap>(libyuv.Convert(*input, Host));
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  ASSERT_EQ(ours->GetVector().size(), theirs->GetVector().size());
  int worst = 0;
  for (size_t i = 0; i < ours->GetVector().size(); ++i) {
    worst = std::max(worst, std::abs(int(ours->GetVector()[i]) - int(theirs->GetVector()[i])));
  }
  EXPECT_LE(worst, 2);
}

TEST_F(CoreImageProcessorTest, NeverScalesAndRefusesTurnedFrames) {
  CoreImageProcessor sized;
  ASSERT_TRUE(sized.Init(pool_, kCiBGRA, kCiNV12, {48, 32}));
  auto input = std::make_shared<VectorPixmap>(pool_, 96, 64, kCiBGRA, 1);
  FillBlocks(*input, 7);
  // The output has the stored size, filled from the input's top-left corner.
  auto out = std::dynamic_pointer_cast<VectorPixmap>(sized.Convert(*input, Host));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetResolution(), (Resolution{48, 32}));

  std::vector<uint8_t> pixels(16 * 32 * 4, 0);
  SimplePixmap turned(16, 32, 64, pixels.data(), kCiBGRA, Rotation90);
  EXPECT_EQ(processor_.Convert(turned, Host), nullptr);
}

TEST_F(CoreImageProcessorTest, DefaultPixelBufferProcessor) {
  Processor<CVPixelPixmap> processor(pool_, kCiBGRA, kCiNV12, {0, 0});
  ASSERT_NE(processor.GetPlatformProcessor(), nullptr);
  EXPECT_EQ(processor.GetPlatformProcessor()->GetName(), "CoreImage");
  auto input = std::make_shared<CVPixelPixmap>(pool_, 64, 32, kCiBGRA);
  auto out = processor.Convert(input);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetPixelFormat(), kCiNV12);
  EXPECT_EQ(out->GetResolution(), (Resolution{64, 32}));
}

}  // namespace
