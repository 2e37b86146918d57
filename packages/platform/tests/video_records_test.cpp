#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/video/display_stream_update.h"
#include "platform/video/pixel_buffer.h"
#include "platform/video/sample_buffer.h"

namespace {

using namespace platform;

TEST(PixelBuffer, Layouts) {
  struct Case {
    uint32_t width, height;
    PixelFormatType type;
    size_t planes, bytes_per_row, chroma_rows;
  } cases[] = {
      {1918, 4, kPixelFormat32BGRA, 0, 7680, 0},
      {1920, 1080, kPixelFormat420YpCbCr8BiPlanar, 2, 1920, 540},
      {33, 5, kPixelFormat420YpCbCr8BiPlanar, 2, 64, 3},
      {1000, 7, kPixelFormat420YpCbCr8BiPlanarFullRange, 2, 1024, 4},
      {1280, 720, kPixelFormat420YpCbCr8BiPlanarFullRange, 2, 1280, 360},
      {1, 1, kPixelFormat32BGRA, 0, 64, 0},
  };
  const long live = PixelBuffer::LiveCount();
  for (const auto& c : cases) {
    PixelBuffer* b = nullptr;
    ASSERT_EQ(PixelBuffer::Create(c.width, c.height, c.type, &b), kPixelBufferSuccess);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(PixelBuffer::LiveCount(), live + 1);
    EXPECT_EQ(b->Width(), c.width);
    EXPECT_EQ(b->Height(), c.height);
    EXPECT_EQ(b->PixelFormat(), c.type);
    EXPECT_EQ(b->PlaneCount(), c.planes);
    EXPECT_EQ(b->BytesPerRow(), c.bytes_per_row);
    EXPECT_EQ(b->BytesPerRow() % 64, 0u);
    if (c.planes == 2) {
      EXPECT_EQ(b->BaseAddressOfPlane(0), b->BaseAddress());
      EXPECT_EQ(b->BaseAddressOfPlane(1), b->BaseAddress() + c.bytes_per_row * c.height);
      EXPECT_EQ(b->BytesPerRowOfPlane(1), c.bytes_per_row);
      EXPECT_EQ(b->HeightOfPlane(0), c.height);
      EXPECT_EQ(b->HeightOfPlane(1), c.chroma_rows);
      EXPECT_EQ(b->DataSize(), c.bytes_per_row * (c.height + c.chroma_rows));
    } else {
      EXPECT_EQ(b->BaseAddressOfPlane(0), nullptr);
      EXPECT_EQ(b->DataSize(), c.bytes_per_row * c.height);
    }
    EXPECT_EQ(b->BaseAddressOfPlane(2), nullptr);
    // Every byte is ours (AddressSanitizer checks).
    std::memset(b->BaseAddress(), 0x5A, b->DataSize());
    b->Release();
    EXPECT_EQ(PixelBuffer::LiveCount(), live);
  }
}

TEST(PixelBuffer, OtherTypesAndEmptySizesFail) {
  struct Case {
    uint32_t width, height;
    PixelFormatType type;
  } cases[] = {{16, 16, 0x79757679}, {16, 16, 0}, {0, 16, kPixelFormat32BGRA}, {16, 0, kPixelFormat32BGRA},
                 {0, 0, kPixelFormat420YpCbCr8BiPlanarFullRange}};
  for (const auto& c : cases) {
    PixelBuffer* b = reinterpret_cast<PixelBuffer*>(0x1);
    EXPECT_NE(PixelBuffer::Create(c.width, c.height, c.type, &b), kPixelBufferSuccess);
    EXPECT_EQ(b, nullptr);
  }
  EXPECT_EQ(PixelBuffer::Create(16, 16, 0x79757679, nullptr), kPixelBufferInvalidArgument);
}

TEST(PixelBuffer, ReferencesAndLocks) {
  PixelBuffer* b = nullptr;
  ASSERT_EQ(PixelBuffer::Create(8, 8, kPixelFormat32BGRA, &b), kPixelBufferSuccess);
  EXPECT_EQ(b->Retain(), b);
  EXPECT_EQ(b->RetainCount(), 2);
  b->Release();
  EXPECT_EQ(b->RetainCount(), 1);
  EXPECT_EQ(b->UnlockBaseAddress(0), kPixelBufferUnlockNotLocked);
  EXPECT_EQ(b->LockBaseAddress(0), kPixelBufferSuccess);
  EXPECT_EQ(b->LockBaseAddress(0), kPixelBufferSuccess);
  EXPECT_EQ(b->LockCount(), 2);
  EXPECT_EQ(b->UnlockBaseAddress(0), kPixelBufferSuccess);
  EXPECT_EQ(b->UnlockBaseAddress(0), kPixelBufferSuccess);
  EXPECT_EQ(b->LockCount(), 0);
  b->Release();
}

TEST(DrawImage, ScalesTheImageOverTheTarget) {
  // 2 x 2 image, one colour per quadrant, over a padded 4 x 4 target.
  const uint32_t image[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  std::vector<uint32_t> target(6 * 4, 0xDEADBEEF);
  DrawImage(reinterpret_cast<uint8_t*>(target.data()), 4, 4, 24, {2, 2, 8, reinterpret_cast<const uint8_t*>(image)},
            nullptr, {});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target[y * 6 + x], image[(y / 2) * 2 + x / 2]) << x << "," << y;
    EXPECT_EQ(target[y * 6 + 4], 0xDEADBEEF);
  }
}

TEST(DrawImage, CursorIsBlendedByAlphaAndBadRectanglesDrawNothing) {
  const uint32_t image[1] = {0xFF202020};
  const uint32_t half[1] = {0x80A0A0A0};
  std::vector<uint32_t> target(2 * 2);
  ImageView cursor{1, 1, 4, reinterpret_cast<const uint8_t*>(half)};
  DrawImage(reinterpret_cast<uint8_t*>(target.data()), 2, 2, 8, {1, 1, 4, reinterpret_cast<const uint8_t*>(image)},
            &cursor, {0, 0, 1, 1});
  // Bottom-left pixel: (0xA0 * 128 + 0x20 * 127) / 255 = 0x60.
  EXPECT_EQ(target[2], 0xFF606060u);
  EXPECT_EQ(target[0], 0xFF202020u);
  for (DrawRect bad : {DrawRect{0, 0, -1, 1}, DrawRect{0, 0, 1e300, 1},
                       DrawRect{std::numeric_limits<double>::quiet_NaN(), 0, 1, 1}, DrawRect{-1e12, 0, 1, 1}}) {
    std::vector<uint32_t> t(4, 0);
    DrawImage(reinterpret_cast<uint8_t*>(t.data()), 2, 2, 8, {1, 1, 4, reinterpret_cast<const uint8_t*>(image)},
              &cursor, bad);
    EXPECT_EQ(t, std::vector<uint32_t>(4, 0xFF202020));
  }
}

TEST(DisplayStreamUpdate, RectanglesAndReferences) {
  auto* u = DisplayStreamUpdate::Create({{1, 2, 3, 4}, {5, 6, 7, 8}}, {{0, 0, 10, 10}}, -4, 2);
  EXPECT_EQ(u->RetainCount(), 1);
  ASSERT_EQ(u->DirtyRects().size(), 2u);
  EXPECT_EQ(u->DirtyRects()[1].width, 7);
  ASSERT_EQ(u->MovedRects().size(), 1u);
  EXPECT_EQ(u->MoveDx(), -4);
  EXPECT_EQ(u->MoveDy(), 2);
  u->Retain();
  EXPECT_EQ(u->RetainCount(), 2);
  u->Release();
  u->Release();
}

TEST(SampleBuffer, AccessorsAndInjectedStatuses) {
  SampleBuffer s(true, {kMediaSubTypeH264, {{0x67, 1}, {0x68}}, 4}, {0, 0, 0, 1, 0x65}, false);
  bool not_sync = true;
  EXPECT_EQ(s.NotSync(&not_sync), kSampleBufferSuccess);
  EXPECT_FALSE(not_sync);
  bool ready = false;
  EXPECT_EQ(s.DataIsReady(&ready), kSampleBufferSuccess);
  EXPECT_TRUE(ready);

  size_t count = 0;
  int nal = 0;
  EXPECT_EQ(s.ParameterSetAtIndex(kMediaSubTypeH264, 0, nullptr, nullptr, &count, &nal), kSampleBufferSuccess);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(nal, 4);
  const uint8_t* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(s.ParameterSetAtIndex(kMediaSubTypeH264, 1, &data, &size, nullptr, nullptr), kSampleBufferSuccess);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(data[0], 0x68);
  EXPECT_EQ(s.ParameterSetAtIndex(kMediaSubTypeH264, 2, &data, &size, nullptr, nullptr),
            kFormatDescriptionInvalidParameter);
  EXPECT_EQ(s.ParameterSetAtIndex(kMediaSubTypeHEVC, 0, nullptr, nullptr, &count, &nal),
            kFormatDescriptionInvalidParameter);
  EXPECT_EQ(s.DataPointer(&data, &size), kSampleBufferSuccess);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(s.FormatAccesses(), 4);

  s.SetStatus(SampleBuffer::Accessor::kParameterSet, -1, 1);
  EXPECT_EQ(s.ParameterSetAtIndex(kMediaSubTypeH264, 0, &data, &size, nullptr, nullptr), kSampleBufferSuccess);
  EXPECT_EQ(s.ParameterSetAtIndex(kMediaSubTypeH264, 1, &data, &size, nullptr, nullptr), -1);
  s.SetStatus(SampleBuffer::Accessor::kParameterSet, kSampleBufferSuccess);
  EXPECT_EQ(s.ParameterSetAtIndex(kMediaSubTypeH264, 1, &data, &size, nullptr, nullptr), kSampleBufferSuccess);
  for (auto accessor : {SampleBuffer::Accessor::kNotSync, SampleBuffer::Accessor::kDataReady,
                        SampleBuffer::Accessor::kFormatDescription, SampleBuffer::Accessor::kDataPointer}) {
    s.SetStatus(accessor, -12345);
  }
  const VideoFormatDescription* format = nullptr;
  EXPECT_EQ(s.NotSync(&not_sync), -12345);
  EXPECT_EQ(s.DataIsReady(&ready), -12345);
  EXPECT_EQ(s.FormatDescription(&format), -12345);
  EXPECT_EQ(format, nullptr);
  EXPECT_EQ(s.DataPointer(&data, &size), -12345);

  SampleBuffer bare;
  EXPECT_EQ(bare.FormatDescription(&format), kSampleBufferNoFormatDescription);
  EXPECT_EQ(bare.DataPointer(&data, &size), kBlockBufferEmpty);
}

}  // namespace
