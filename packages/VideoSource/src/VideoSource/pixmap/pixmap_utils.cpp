#include "VideoSource/pixmap/pixmap_utils.h"

#include <algorithm>
#include <ostream>

#include "kvlog/log_fmt.h"

namespace video_common {

std::string ToString(FourCC fourcc) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((fourcc.value >> (8 * i)) & 0xff);
  return s;
}

std::ostream& operator<<(std::ostream& os, FourCC fourcc) { return os << ToString(fourcc); }
std::ostream& operator<<(std::ostream& os, const Resolution& r) { return os << r.width << "x" << r.height; }
std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace video_common

namespace videosource {

using video_common::FourCC;
using video_common::Point;
using video_common::Rect;
using video_common::Resolution;

uint16_t CalcLinesize(uint16_t width, uint8_t align, FourCC fourcc) {
  uint32_t a = align;
  uint32_t aligned = (static_cast<uint32_t>(width) + a - 1) & ~(a - 1);
  switch (fourcc.value) {
    case video_common::kFourCCNV12.value:
    case video_common::kFourCCI444.value:
      return static_cast<uint16_t>(aligned);
    case video_common::kFourCCYUY2.value:
      return static_cast<uint16_t>(2 * aligned);
    case video_common::kFourCCBGRA.value:
    case video_common::kFourCCAYUV.value:
      return static_cast<uint16_t>(4 * aligned);
    case video_common::kFourCCMONO.value:
      // Rounded up: the last pixels of a row need their own byte.
      return static_cast<uint16_t>((static_cast<uint32_t>(static_cast<uint16_t>(aligned)) + 7) / 8);
    default:
      KVLOGC("VIDEO_SOURCE", "Unsupported");
      return 0;
  }
}

Linesizes CalcLinesizes(uint16_t linesize, FourCC fourcc) {
  const uint16_t l = linesize;
  switch (fourcc.value) {
    case video_common::kFourCCNV12.value:
    case video_common::kFourCCMONO.value:
      return {l, l, 0, 0};
    case video_common::kFourCCI444.value:
      return {l, l, l, 0};
    case video_common::kFourCCYUY2.value:
    case video_common::kFourCCBGRA.value:
    case video_common::kFourCCAYUV.value:
      return {l, 0, 0, 0};
    default:
      KVLOGC("VIDEO_SOURCE", "Not support");
      return {0, 0, 0, 0};
  }
}

Linecounts CalcLinecounts(uint16_t height, FourCC fourcc) {
  const uint16_t h = height;
  switch (fourcc.value) {
    case video_common::kFourCCNV12.value:
      return {h, static_cast<uint16_t>(h / 2), 0, 0};
    case video_common::kFourCCI444.value:
      return {h, h, h, 0};
    case video_common::kFourCCMONO.value:
      return {h, h, 0, 0};
    case video_common::kFourCCYUY2.value:
    case video_common::kFourCCBGRA.value:
    case video_common::kFourCCAYUV.value:
      return {h, 0, 0, 0};
    default:
      KVLOGC("VIDEO_SOURCE", "Not support");
      return {0, 0, 0, 0};
  }
}

PlaneLengths CalcPlaneLengths(uint16_t linesize, uint16_t height, FourCC fourcc) {
  Linesizes sizes = CalcLinesizes(linesize, fourcc);
  Linecounts counts = CalcLinecounts(height, fourcc);
  PlaneLengths lengths{};
  for (size_t i = 0; i < 4; ++i) lengths[i] = static_cast<size_t>(sizes[i]) * counts[i];
  return lengths;
}

size_t CalcTotalLength(uint16_t linesize, uint16_t height, FourCC fourcc) {
  PlaneLengths lengths = CalcPlaneLengths(linesize, height, fourcc);
  uint32_t total = 0;
  for (size_t l : lengths) total += static_cast<uint32_t>(l);
  return total;
}

Resolution Rotate(Resolution resolution, Rotation rotation) {
  switch (rotation) {
    case Rotation0:
    case Rotation180:
      return resolution;
    case Rotation90:
    case Rotation270:
      return {resolution.height, resolution.width};
    default:
      return {0, 0};
  }
}

Point Rotate(Point point, Resolution resolution, Rotation rotation) {
  const int32_t w = static_cast<int32_t>(resolution.width);
  const int32_t h = static_cast<int32_t>(resolution.height);
  switch (rotation) {
    case Rotation0:
      return point;
    case Rotation90:
      return {point.y, w - 1 - point.x};
    case Rotation180:
      return {w - 1 - point.x, h - 1 - point.y};
    case Rotation270:
      return {h - 1 - point.y, point.x};
    default:
      return {0, 0};
  }
}

Point MapTo(Point origin, Point point) { return {point.x - origin.x, point.y - origin.y}; }

Rect Overlap(Rect a, Rect b) {
  if (b.x > a.x + a.width || b.y > a.y + a.height || a.x > b.x + b.width || a.y > b.y + b.height) {
    return {0, 0, 0, 0};
  }
  Rect r;
  r.x = std::max(a.x, b.x);
  r.y = std::max(a.y, b.y);
  r.width = std::min(a.x + a.width, b.x + b.width) - r.x;
  r.height = std::min(a.y + a.height, b.y + b.height) - r.y;
  return r;
}

uint8_t Blend(uint8_t background, uint8_t foreground, uint8_t alpha) {
  if (alpha == 255) return foreground;
  if (alpha == 0) return background;
  return static_cast<uint8_t>((foreground * alpha + background * (255 - alpha)) / 255);
}

float CalcIou(Resolution a, Resolution b) {
  uint32_t i = std::min(a.width, b.width) * std::min(a.height, b.height);
  uint32_t u = a.width * a.height + b.width * b.height - i;
  return static_cast<float>(i) / static_cast<float>(u);
}

namespace {
float AspectQuotient(Resolution a, Resolution b) {
  float ra = static_cast<float>(a.width) / static_cast<float>(a.height);
  float rb = static_cast<float>(b.width) / static_cast<float>(b.height);
  return std::min(ra, rb) / std::max(ra, rb);
}
}  // namespace

bool IsSimilar(Resolution a, Resolution b) { return AspectQuotient(a, b) >= 0.999f; }

Resolution ZoomOut(Resolution size, Resolution bound) {
  if (size.width <= bound.width && size.height <= bound.height) return size;
  float s = std::min(static_cast<float>(bound.width) / static_cast<float>(size.width),
                     static_cast<float>(bound.height) / static_cast<float>(size.height));
  auto side = [s](uint32_t v) {
    return static_cast<uint16_t>(static_cast<uint64_t>(static_cast<double>(static_cast<float>(v) * s) + 0.5));
  };
  return {side(size.width), side(size.height)};
}

Resolution Snap(Resolution size, Resolution reference, float threshold) {
  if (AspectQuotient(size, reference) >= threshold) {
    float h = static_cast<float>(reference.height) / static_cast<float>(reference.width) *
              static_cast<float>(size.width);
    return {size.width, static_cast<uint16_t>(static_cast<int64_t>(h))};
  }
  return size;
}

}  // namespace videosource
