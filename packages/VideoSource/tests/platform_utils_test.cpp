#include "VideoSource/platform/macos/platform.h"

#include <QImage>
#include <gtest/gtest.h>


#include "VideoSource/platform/macos/bmp.h"
#include "platform/system_version.h"
#include "platform/window_list.h"
#include "testsupport/log_file.h"

namespace {

using platform::ScopedSystemVersion;
using platform::SystemVersion;

TEST(Version, CompareAndAvailable) {
  struct Case {
    SystemVersion system;
    const char* version;
    int compare;
  } cases[] = {
      {{13, 0, 0}, "13.0", 0},    {{14, 2, 1}, "13.0", 1},     {{12, 7, 6}, "13.0", -1},
      {{12, 1, 0}, "12.1", 0},    {{12, 0, 1}, "12.1", -1},    {{14, 0, 1}, "14.0", 1},
      {{14, 0, 0}, "14.0", 0},    {{13, 6, 9}, "14.0", -1},    {{14, 0, 0}, "14", 0},
      {{14, 0, 0}, "14.0.0", 0},  {{14, 0, 0}, "14.0.0.7", 0}, {{14, 0, 1}, "14.0.0.7", 1},
      {{14, 1, 0}, "14.0.5", 1},  {{10, 15, 0}, "10.9", 1},    {{0, 0, 0}, "", 0},
  };
  for (const auto& c : cases) {
    ScopedSystemVersion version(c.system);
    EXPECT_EQ(videosource::Compare(c.version), c.compare)
        << c.version << " on " << c.system.major << "." << c.system.minor << "." << c.system.patch;
    EXPECT_EQ(videosource::Available(c.version), c.compare >= 0) << c.version;
  }
}

platform::IconBitmap Picture(int w, int h, uint32_t fill) {
  platform::IconBitmap p;
  p.width = w;
  p.height = h;
  p.argb.assign(static_cast<size_t>(w) * h, fill);
  return p;
}

TEST(NSImageToImage, ShrinksToTheMaximum) {
  struct Case {
    int w, h;
    double max_w, max_h;
    int out_w, out_h;
  } cases[] = {
      {1024, 1024, 32, 32, 32, 32}, {64, 32, 16, 16, 16, 8}, {16, 16, 32, 32, 16, 16},
      {100, 50, 40.9, 100, 40, 20}, {3, 300, 10, 10, 0, 0},
  };
  for (const auto& c : cases) {
    videosource::Image image;
    auto picture = Picture(c.w, c.h, 0xff336699);
    videosource::NSImageToImage(&picture, image, {c.max_w, c.max_h});
    if (c.out_w == 0) {
      // Too thin to keep a single column: nothing is written.
      EXPECT_TRUE(image.data.empty());
      continue;
    }
    EXPECT_EQ(image.width, c.out_w) << c.w << "x" << c.h;
    EXPECT_EQ(image.height, c.out_h) << c.w << "x" << c.h;
    EXPECT_EQ(image.stride, 4 * c.out_w);
    ASSERT_EQ(image.data.size(), static_cast<size_t>(4 * c.out_w * c.out_h));
    // An even colour stays that colour through the rescale (libyuv's box
    // filter may lose a few units at fractional ratios).
    const uint8_t bgra[4] = {0x99, 0x66, 0x33, 0xff};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(image.data[k], bgra[k], 3) << c.w << "x" << c.h << " byte " << k;
  }
}

TEST(NSImageToImage, FittingPictureIsNotResampled) {
  // A checkerboard would blur under any resampling.
  auto picture = Picture(16, 16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) picture.argb[y * 16 + x] = (x + y) % 2 ? 0xffffffff : 0xff000000;
  }
  videosource::Image image;
  videosource::NSImageToImage(&picture, image, {32, 32});
  ASSERT_EQ(image.data.size(), 16u * 16u * 4u);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Row 0 of the pixel array is the bottom row.
      uint8_t expected = picture.argb[(15 - y) * 16 + x] == 0xffffffff ? 0xff : 0x00;
      ASSERT_EQ(image.data[(y * 16 + x) * 4], expected) << x << "," << y;
    }
  }
}

TEST(NSImageToImage, DataIsTheBmpPixelArrayQtReads) {
  // Four distinct corners on a 3x2 picture (rows top-down).
  platform::IconBitmap picture;
  picture.width = 3;
  picture.height = 2;
  picture.argb = {0xffff0000, 0xff00ff00, 0xff0000ff,   // top: red, green, blue
                  0xff102030, 0xffa0b0c0, 0x80ffffff};  // bottom
  videosource::Image image;
  videosource::NSImageToImage(&picture, image, {64, 64});
  auto bmp = videosource::EncodeBmp(picture.argb.data(), 3, 2);
  ASSERT_GE(bmp.size(), 14u);
  uint32_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | bmp[13] << 24;
  EXPECT_EQ(image.data, std::vector<uint8_t>(bmp.begin() + offset, bmp.end()));
  // First pixel: the bottom-left one, bytes B, G, R, A.
  EXPECT_EQ(image.data[0], 0x30);
  EXPECT_EQ(image.data[1], 0x20);
  EXPECT_EQ(image.data[2], 0x10);
  EXPECT_EQ(image.data[3], 0xff);

  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP"));
  ASSERT_EQ(decoded.width(), 3);
  ASSERT_EQ(decoded.height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      uint32_t expected = picture.argb[y * 3 + x];
      QRgb got = decoded.pixel(x, y);
      EXPECT_EQ(qRed(got), static_cast<int>((expected >> 16) & 0xff)) << x << "," << y;
      EXPECT_EQ(qGreen(got), static_cast<int>((expected >> 8) & 0xff)) << x << "," << y;
      EXPECT_EQ(qBlue(got), static_cast<int>(expected & 0xff)) << x << "," << y;
      EXPECT_EQ(qAlpha(got), static_cast<int>(expected >> 24)) << x << "," << y;
    }
  }
}

TEST(NSImageToImage, NoPictureLeavesTheTargetUntouched) {
  videosource::Image image;
  image.width = 7;
  image.height = 5;
  image.stride = 28;
  image.data = {1, 2, 3};
  platform::IconBitmap empty;
  platform::IconBitmap short_pixels = Picture(4, 4, 0xffffffff);
  short_pixels.argb.resize(10);
  videosource::NSImageToImage(nullptr, image, {32, 32});
  videosource::NSImageToImage(&empty, image, {32, 32});
  videosource::NSImageToImage(&short_pixels, image, {32, 32});
  EXPECT_EQ(image.width, 7);
  EXPECT_EQ(image.height, 5);
  EXPECT_EQ(image.stride, 28);
  EXPECT_EQ(image.data, (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
