#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "platform/video/display_stream_update.h"
#include "platform/video/pixel_buffer.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using video_common::FourCC;
using video_common::Resolution;
constexpr FourCC kCvBGRA = video_common::kFourCCBGRA;
constexpr FourCC kCvNV12 = video_common::kFourCCNV12;

class CVPixelPixmapTest : public ::testing::Test {
 protected:
  std::shared_ptr<MacosResource> pool_ = std::make_shared<MacosResource>();
};

TEST_F(CVPixelPixmapTest, PooledNv12Properties) {
  CVPixelPixmap pixmap(pool_, 1920, 1080, kCvNV12);
  ASSERT_NE(pixmap.GetCVImage(), nullptr);
  EXPECT_EQ(pixmap.GetCVImage()->PixelFormat(), platform::kPixelFormat420YpCbCr8BiPlanar);
  EXPECT_EQ(pixmap.GetPixelFormat(), kCvNV12);
  EXPECT_EQ(pixmap.GetResolution(), (Resolution{1920, 1080}));
  EXPECT_EQ(pixmap.GetMemoryType(), CVPixel);
  EXPECT_EQ(pixmap.GetRotation(), Rotation0);
  EXPECT_EQ(pixmap.GetTimestamp(), Timestamp{});
  EXPECT_EQ(pool_->Size(), 1u);
}

TEST_F(CVPixelPixmapTest, ViewOutlivesThePixmapAndHoldsTheLock) {
  auto pixmap = std::make_unique<CVPixelPixmap>(pool_, 1918, 4, kCvBGRA);
  platform::PixelBuffer* buffer = pixmap->GetCVImage();
  ASSERT_NE(buffer, nullptr);
  auto view = static_cast<std::shared_ptr<SimplePixmap>>(*pixmap);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetLinesize(), buffer->BytesPerRow());
  EXPECT_EQ(view->GetLinesize(), 7680);
  EXPECT_GT(view->GetLinesize(), 4 * 1918);
  EXPECT_EQ(view->GetResolution(), (Resolution{1918, 4}));
  EXPECT_EQ(view->GetPixelFormat(), kCvBGRA);
  EXPECT_EQ(view->GetContiguousData(), buffer->BaseAddress());
  EXPECT_EQ(buffer->LockCount(), 1);
  {
    auto second = static_cast<std::shared_ptr<SimplePixmap>>(*pixmap);
    EXPECT_EQ(buffer->LockCount(), 2);
  }
  EXPECT_EQ(buffer->LockCount(), 1);

  pixmap.reset();
  // Still ours: the pool does not hand it out again, and it stays writable.
  CVPixelPixmap other(pool_, 1918, 4, kCvBGRA);
  EXPECT_NE(other.GetCVImage(), buffer);
  std::memset(view->GetContiguousData(), 0x11, view->GetTotalLength());
  auto copy = view;
  view.reset();
  EXPECT_EQ(buffer->LockCount(), 1);
  copy.reset();
  EXPECT_EQ(buffer->LockCount(), 0);
  // Back in the pool now.
  CVPixelPixmap again(pool_, 1918, 4, kCvBGRA);
  EXPECT_EQ(again.GetCVImage(), buffer);
}

// Source rows filled with (plane, row, column)-dependent bytes.
void Fill(VectorPixmap& source) {
  auto planes = source.GetPlaneDatas();
  auto sizes = source.GetLinesizes();
  auto counts = source.GetLinecounts();
  for (size_t p = 0; p < 4 && planes[p] != nullptr; ++p) {
    for (size_t r = 0; r < counts[p]; ++r) {
      for (size_t c = 0; c < sizes[p]; ++c) planes[p][r * sizes[p] + c] = static_cast<uint8_t>(p * 101 + r * 7 + c);
    }
  }
}

TEST_F(CVPixelPixmapTest, UpdateCopiesEveryRowOfEveryPlane) {
  struct Case {
    const char* name;
    uint16_t width, height, source_linesize;
    FourCC fourcc;
  } cases[] = {
      {"NV12, same row length", 1920, 1080, 1920, kCvNV12},
      {"NV12, shorter source rows", 1918, 1080, 1918, kCvNV12},
      {"NV12, longer source rows", 1918, 1081, 2048, kCvNV12},
      {"BGRA", 1918, 1080, 1918 * 4, kCvBGRA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VectorPixmap source(nullptr, c.source_linesize, nullptr, c.width, c.height, c.fourcc);
    Fill(source);
    CVPixelPixmap pixmap(pool_, c.width, c.height, c.fourcc);
    platform::PixelBuffer* buffer = pixmap.GetCVImage();
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer->BaseAddress(), 0xEE, buffer->DataSize());
    pixmap.Update(source);
    EXPECT_EQ(buffer->LockCount(), 0);

    const size_t planes = c.fourcc == kCvNV12 ? 2 : 1;
    const size_t pixel_bytes = c.fourcc == kCvNV12 ? c.width : c.width * 4u;
    auto from = source.GetPlaneDatas();
    for (size_t p = 0; p < planes; ++p) {
      const uint8_t* base = c.fourcc == kCvNV12 ? buffer->BaseAddressOfPlane(p) : buffer->BaseAddress();
      const size_t rows = c.fourcc == kCvNV12 ? buffer->HeightOfPlane(p) : buffer->Height();
      const size_t copied_rows = source.GetLinecounts()[p];
      ASSERT_EQ(copied_rows, p == 0 ? c.height : c.height / 2u);
      for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = base + r * buffer->BytesPerRow();
        if (r < copied_rows) {
          ASSERT_EQ(std::memcmp(row, from[p] + r * c.source_linesize, pixel_bytes), 0) << p << "/" << r;
        } else {
          // NV12 of odd height: the buffer's last chroma row has no source.
          ASSERT_EQ(row[0], 0xEE) << p << "/" << r;
        }
        const size_t untouched = std::min<size_t>(buffer->BytesPerRow(), c.source_linesize);
        if (untouched < buffer->BytesPerRow()) {
          ASSERT_EQ(row[untouched], 0xEE) << p << "/" << r;
        }
      }
    }
  }
}

TEST_F(CVPixelPixmapTest, MadeFromAHostPixmap) {
  VectorPixmap source(nullptr, 64, 8, kCvNV12, 1);
  Fill(source);
  CVPixelPixmap pixmap(pool_, source);
  EXPECT_EQ(pixmap.GetResolution(), (Resolution{64, 8}));
  EXPECT_EQ(pixmap.GetPixelFormat(), kCvNV12);
  EXPECT_EQ(std::memcmp(pixmap.GetCVImage()->BaseAddressOfPlane(1), source.GetPlaneDatas()[1], 64), 0);
}

uint32_t CvWordAt(platform::PixelBuffer* buffer, int x, int y) {
  const uint8_t* p = buffer->BaseAddress() + y * buffer->BytesPerRow() + x * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

TEST_F(CVPixelPixmapTest, ImageWithCursorFromTheBottomLeft) {
  constexpr uint32_t kRed = 0xFFFF0000;
  constexpr uint32_t kBlue = 0xFF0000FF;
  std::vector<uint32_t> image(4 * 4, kRed);
  std::vector<uint32_t> cursor(2 * 2, kBlue);
  cursor[1] = 0x000000FF;  // transparent top-right pixel
  platform::ImageView image_view{4, 4, 16, reinterpret_cast<const uint8_t*>(image.data())};
  platform::ImageView cursor_view{2, 2, 8, reinterpret_cast<const uint8_t*>(cursor.data())};
  struct Case {
    const char* name;
    platform::DrawRect rect;
    // Expected cursor pixels (buffer x, y) -> colour; the rest red.
    std::vector<std::tuple<int, int, uint32_t>> blue;
  } cases[] = {
      {"inside", {1, 1, 2, 2}, {{1, 5, kBlue}, {2, 5, kRed}, {1, 6, kBlue}, {2, 6, kBlue}}},
      {"clipped at the bottom right", {7, -1, 2, 2}, {{7, 7, kBlue}}},
      {"clipped at the top left", {-1, 7, 2, 2}, {{0, 0, kBlue}}},
      {"outside", {20, 20, 2, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVPixelPixmap pixmap(pool_, 8, 8, kCvBGRA, image_view, &cursor_view, c.rect);
    platform::PixelBuffer* buffer = pixmap.GetCVImage();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->LockCount(), 0);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        uint32_t want = kRed;
        for (const auto& [bx, by, colour] : c.blue) {
          if (bx == x && by == y) want = colour;
        }
        ASSERT_EQ(CvWordAt(buffer, x, y), want) << x << "," << y;
      }
    }
  }
  // Without a cursor only the image is drawn.
  CVPixelPixmap plain(pool_, 8, 8, kCvBGRA, image_view, nullptr, {1, 1, 2, 2});
  EXPECT_EQ(CvWordAt(plain.GetCVImage(), 1, 5), kRed);
}

TEST_F(CVPixelPixmapTest, DisplayStreamUpdatesAreHeldOneAtATime) {
  auto* first = platform::DisplayStreamUpdate::Create({{0, 0, 10, 10}}, {});
  auto* second = platform::DisplayStreamUpdate::Create({}, {{5, 5, 1, 1}}, 2, 3);
  {
    CVPixelPixmap pixmap(pool_, 16, 16, kCvBGRA);
    pixmap.SetDisplayStreamUpdate(first);
    EXPECT_EQ(first->RetainCount(), 2);
    EXPECT_EQ(pixmap.GetDisplayStreamUpdate(), first);
    pixmap.SetDisplayStreamUpdate(first);
    EXPECT_EQ(first->RetainCount(), 2);
    pixmap.SetDisplayStreamUpdate(second);
    EXPECT_EQ(first->RetainCount(), 1);
    EXPECT_EQ(second->RetainCount(), 2);
    EXPECT_EQ(pixmap.GetDisplayStreamUpdate(), second);
  }
  EXPECT_EQ(second->RetainCount(), 1);
  first->Release();
  second->Release();
}

TEST_F(CVPixelPixmapTest, DrawIsNotSupported) {
  CVPixelPixmap pixmap(pool_, 4, 4, kCvBGRA);
  std::memset(pixmap.GetCVImage()->BaseAddress(), 0x42, pixmap.GetCVImage()->DataSize());
  VectorPixmap cursor(nullptr, 2, 2, kCvBGRA, 1);
  std::memset(cursor.GetContiguousData(), 0xFF, cursor.GetTotalLength());
  const size_t before = testsupport::GrepOwnLog("Not support").size();
  pixmap.Draw(cursor, {0, 0});
  pixmap.Draw(cursor, {0, 0}, MaskedColor);
  auto lines = testsupport::GrepOwnLog("Not support");
  ASSERT_EQ(lines.size(), before + 2);
  EXPECT_NE(lines.back().find("[C]"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find(":Draw()]"), std::string::npos) << lines.back();
  EXPECT_EQ(pixmap.GetCVImage()->BaseAddress()[0], 0x42);
}

TEST_F(CVPixelPixmapTest, NullBufferIsInert) {
  VectorPixmap source(nullptr, 16, 16, kCvBGRA, 1);
  for (auto* pixmap :
       {new CVPixelPixmap(nullptr, 16, 16, kCvBGRA), new CVPixelPixmap(pool_, 16, 16, video_common::kFourCCI444),
        new CVPixelPixmap(pool_, nullptr)}) {
    std::unique_ptr<CVPixelPixmap> owner(pixmap);
    EXPECT_EQ(pixmap->GetCVImage(), nullptr);
    EXPECT_EQ(pixmap->GetResolution(), (Resolution{0, 0}));
    EXPECT_EQ(static_cast<std::shared_ptr<SimplePixmap>>(*pixmap), nullptr);
    pixmap->Update(source);
    pixmap->Save("/nonexistent-directory/x");
  }
  EXPECT_EQ(pool_->Size(), 0u);
}

TEST_F(CVPixelPixmapTest, AdoptedBufferIsRetainedOnce) {
  platform::PixelBuffer* buffer = nullptr;
  ASSERT_EQ(platform::PixelBuffer::Create(32, 16, platform::kPixelFormat420YpCbCr8BiPlanar, &buffer), 0);
  {
    CVPixelPixmap pixmap(pool_, buffer);
    EXPECT_EQ(buffer->RetainCount(), 2);
    EXPECT_EQ(pixmap.GetCVImage(), buffer);
    auto view = static_cast<std::shared_ptr<SimplePixmap>>(pixmap);
    EXPECT_EQ(buffer->RetainCount(), 2);
    EXPECT_EQ(view->GetPlaneDatas()[1], buffer->BaseAddressOfPlane(1));
  }
  EXPECT_EQ(buffer->RetainCount(), 1);
  EXPECT_EQ(pool_->Size(), 0u);
  buffer->Release();
}

}  // namespace
