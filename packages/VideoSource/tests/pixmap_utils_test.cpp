#include "VideoSource/pixmap/pixmap_utils.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testsupport/log_file.h"
#include "no_display.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace videosource;
using video_common::FourCC;
using video_common::Point;
using video_common::Rect;
using video_common::Resolution;

constexpr FourCC kUnknown = video_common::MakeFourCC('X', 'Y', 'Z', 'W');

TEST(PixmapUtils, FourCCValuesAndText) {
  struct Case {
    FourCC code;
    uint32_t value;
    const char* text;
  } cases[] = {
      {video_common::kFourCCNV12, 0x3231564E, "NV12"}, {video_common::kFourCCI444, 0x34343449, "I444"},
      {video_common::kFourCCYUY2, 0x32595559, "YUY2"}, {video_common::kFourCCBGRA, 0x41524742, "BGRA"},
      {video_common::kFourCCAYUV, 0x56555941, "AYUV"}, {video_common::kFourCCMONO, 0x4F4E4F4D, "MONO"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.code.value, c.value) << c.text;
    EXPECT_EQ(video_common::ToString(c.code), c.text);
    std::ostringstream os;
    os << c.code;
    EXPECT_EQ(os.str(), c.text);
  }
}

TEST(PixmapUtils, Linesize) {
  struct Case {
    uint16_t width;
    uint8_t align;
    FourCC fourcc;
    uint16_t expected;
  } cases[] = {
      {1918, 16, video_common::kFourCCBGRA, 7680}, {1918, 1, video_common::kFourCCBGRA, 7672},
      {33, 8, video_common::kFourCCMONO, 5},       {33, 1, video_common::kFourCCMONO, 5},
      {32, 1, video_common::kFourCCMONO, 4},       {1918, 16, video_common::kFourCCNV12, 1920},
      {1918, 16, video_common::kFourCCYUY2, 3840}, {7, 4, video_common::kFourCCAYUV, 32},
      {65535, 1, video_common::kFourCCMONO, 8192},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CalcLinesize(c.width, c.align, c.fourcc), c.expected)
        << c.width << "/" << int(c.align) << "/" << c.fourcc;
  }
}

TEST(PixmapUtils, UnknownCodesGiveZerosAndCriticalLines) {
  EXPECT_EQ(CalcLinesize(100, 1, kUnknown), 0);
  EXPECT_EQ(CalcLinesizes(100, kUnknown), (Linesizes{0, 0, 0, 0}));
  EXPECT_EQ(CalcLinecounts(100, kUnknown), (Linecounts{0, 0, 0, 0}));
  EXPECT_EQ(CalcTotalLength(100, 100, kUnknown), 0u);
  auto unsupported = testsupport::GrepOwnLog("Unsupported");
  ASSERT_EQ(unsupported.size(), 1u);
  EXPECT_NE(unsupported[0].find("[VIDEO_SOURCE:pixmap_utils.cpp:"), std::string::npos) << unsupported[0];
  EXPECT_NE(unsupported[0].find("CalcLinesize()"), std::string::npos) << unsupported[0];
  auto not_support = testsupport::GrepOwnLog("Not support");
  // CalcLinesizes and CalcLinecounts directly, then both again from CalcTotalLength.
  ASSERT_EQ(not_support.size(), 4u);
  EXPECT_NE(not_support[0].find("CalcLinesizes()"), std::string::npos);
  EXPECT_NE(not_support[1].find("CalcLinecounts()"), std::string::npos);
}

TEST(PixmapUtils, LinecountsAndLayouts) {
  EXPECT_EQ(CalcLinecounts(1081, video_common::kFourCCNV12), (Linecounts{1081, 540, 0, 0}));
  EXPECT_EQ(CalcLinecounts(5, video_common::kFourCCMONO), (Linecounts{5, 5, 0, 0}));
  struct Case {
    FourCC fourcc;
    PlaneLengths planes;
    size_t total;
  } cases[] = {
      {video_common::kFourCCBGRA, {8294400, 0, 0, 0}, 8294400},
      {video_common::kFourCCNV12, {2073600, 1036800, 0, 0}, 3110400},
      {video_common::kFourCCI444, {2073600, 2073600, 2073600, 0}, 6220800},
  };
  for (const auto& c : cases) {
    uint16_t linesize = CalcLinesize(1918, 16, c.fourcc);
    EXPECT_EQ(CalcPlaneLengths(linesize, 1080, c.fourcc), c.planes) << c.fourcc;
    EXPECT_EQ(CalcTotalLength(linesize, 1080, c.fourcc), c.total) << c.fourcc;
  }
}

TEST(PixmapUtils, MonoRowsHoldEveryPixel) {
  // Every pixel's bit of the last row lies inside the plane.
  for (uint16_t width : {1, 7, 8, 9, 33, 1919}) {
    uint16_t linesize = CalcLinesize(width, 1, video_common::kFourCCMONO);
    EXPECT_GE(linesize * 8, width) << width;
    EXPECT_LT((linesize - 1) * 8, width) << width;
  }
}

TEST(PixmapUtils, Overlap) {
  struct Case {
    Rect a, b, expected;
  } cases[] = {
      {{0, 0, 100, 100}, {100, 0, 10, 10}, {100, 0, 0, 10}},
      {{0, 0, 100, 100}, {101, 0, 10, 10}, {0, 0, 0, 0}},
      {{0, 0, 100, 100}, {-20, -10, 50, 40}, {0, 0, 30, 30}},
      {{10, 10, 20, 20}, {0, 0, 100, 100}, {10, 10, 20, 20}},
      {{0, 0, 100, 100}, {0, 101, 10, 10}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Overlap(c.a, c.b), c.expected) << c.a << " & " << c.b;
  EXPECT_EQ(MapTo({10, 20}, {15, 5}), (Point{5, -15}));
}

TEST(PixmapUtils, Blend) {
  EXPECT_EQ(Blend(10, 200, 128), 105);
  for (int bg : {0, 17, 255}) {
    for (int fg : {0, 99, 255}) {
      EXPECT_EQ(Blend(bg, fg, 0), bg);
      EXPECT_EQ(Blend(bg, fg, 255), fg);
    }
  }
}

TEST(PixmapUtils, RotateSizesAndPoints) {
  EXPECT_EQ(Rotate(Resolution{1920, 1080}, Rotation90), (Resolution{1080, 1920}));
  EXPECT_EQ(Rotate(Resolution{1920, 1080}, Rotation270), (Resolution{1080, 1920}));
  EXPECT_EQ(Rotate(Resolution{1920, 1080}, Rotation180), (Resolution{1920, 1080}));
  EXPECT_EQ(Rotate(Resolution{1920, 1080}, static_cast<Rotation>(4)), (Resolution{0, 0}));
  EXPECT_EQ(Rotate(Point{0, 0}, Resolution{1080, 1920}, Rotation90), (Point{0, 1079}));
  const Resolution size{1080, 1920};  // W x H
  const Point p{10, 20};
  EXPECT_EQ(Rotate(p, size, Rotation0), (Point{10, 20}));
  EXPECT_EQ(Rotate(p, size, Rotation90), (Point{20, 1069}));
  EXPECT_EQ(Rotate(p, size, Rotation180), (Point{1069, 1899}));
  EXPECT_EQ(Rotate(p, size, Rotation270), (Point{1899, 10}));
  EXPECT_EQ(Rotate(p, size, static_cast<Rotation>(-1)), (Point{0, 0}));
}

TEST(PixmapUtils, Fitting) {
  EXPECT_EQ(ZoomOut({3840, 2160}, {1920, 1080}), (Resolution{1920, 1080}));
  EXPECT_EQ(ZoomOut({1920, 1200}, {1920, 1080}), (Resolution{1728, 1080}));
  EXPECT_EQ(ZoomOut({1280, 720}, {1920, 1080}), (Resolution{1280, 720}));
  EXPECT_EQ(Snap({1920, 1081}, {1920, 1080}, 0.99f), (Resolution{1920, 1080}));
  EXPECT_EQ(Snap({1920, 1081}, {1920, 1080}, 0.9999f), (Resolution{1920, 1081}));
  EXPECT_TRUE(IsSimilar({1920, 1080}, {1280, 720}));
  EXPECT_FALSE(IsSimilar({1920, 1080}, {1920, 1200}));
  EXPECT_FLOAT_EQ(CalcIou({1920, 1080}, {1280, 720}), 921600.0f / 2073600.0f);
  EXPECT_FLOAT_EQ(CalcIou({1280, 720}, {1920, 1080}), 921600.0f / 2073600.0f);
}

}  // namespace
