// Value records shared by the pixel-handling code (pixel-format codes, sizes,
// points, rectangles, rotations) and the pure functions over them: plane
// layouts, geometry for cursor blending, and resolution fitting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace video_common {

// Four ASCII characters, the first in the least significant byte.
struct FourCC {
  uint32_t value = 0;
  constexpr FourCC() = default;
  constexpr FourCC(uint32_t v) : value(v) {}  // NOLINT: codes are plain numbers too
  constexpr operator uint32_t() const { return value; }
};

constexpr FourCC MakeFourCC(char a, char b, char c, char d) {
  return FourCC(static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
                static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
                static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

inline constexpr FourCC kFourCCI420 = MakeFourCC('I', '4', '2', '0');
inline constexpr FourCC kFourCCNV12 = MakeFourCC('N', 'V', '1', '2');
inline constexpr FourCC kFourCCI422 = MakeFourCC('I', '4', '2', '2');
inline constexpr FourCC kFourCCI444 = MakeFourCC('I', '4', '4', '4');
inline constexpr FourCC kFourCCYUY2 = MakeFourCC('Y', 'U', 'Y', '2');
inline constexpr FourCC kFourCCBGRA = MakeFourCC('B', 'G', 'R', 'A');
inline constexpr FourCC kFourCCAYUV = MakeFourCC('A', 'Y', 'U', 'V');
inline constexpr FourCC kFourCCMONO = MakeFourCC('M', 'O', 'N', 'O');

// The four characters in memory order.
std::string ToString(FourCC fourcc);
std::ostream& operator<<(std::ostream& os, FourCC fourcc);

struct Resolution {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const Resolution& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Resolution& o) const { return !(*this == o); }
};

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Point& o) const { return !(*this == o); }
};

struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Resolution& r);
std::ostream& operator<<(std::ostream& os, const Point& p);
std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace video_common

namespace videosource {

// Clockwise quarter turns that display the stored image.
enum Rotation : int32_t {
  Rotation0 = 0,
  Rotation90 = 1,
  Rotation180 = 2,
  Rotation270 = 3,
};

using Linesizes = std::array<uint16_t, 4>;
using Linecounts = std::array<uint16_t, 4>;
using PlaneLengths = std::array<size_t, 4>;

uint16_t CalcLinesize(uint16_t width, uint8_t align, video_common::FourCC fourcc);
Linesizes CalcLinesizes(uint16_t linesize, video_common::FourCC fourcc);
Linecounts CalcLinecounts(uint16_t height, video_common::FourCC fourcc);
PlaneLengths CalcPlaneLengths(uint16_t linesize, uint16_t height, video_common::FourCC fourcc);
size_t CalcTotalLength(uint16_t linesize, uint16_t height, video_common::FourCC fourcc);

video_common::Resolution Rotate(video_common::Resolution resolution, Rotation rotation);
video_common::Point Rotate(video_common::Point point, video_common::Resolution resolution, Rotation rotation);
video_common::Point MapTo(video_common::Point origin, video_common::Point point);
video_common::Rect Overlap(video_common::Rect a, video_common::Rect b);
uint8_t Blend(uint8_t background, uint8_t foreground, uint8_t alpha);

float CalcIou(video_common::Resolution a, video_common::Resolution b);
bool IsSimilar(video_common::Resolution a, video_common::Resolution b);
video_common::Resolution ZoomOut(video_common::Resolution size, video_common::Resolution bound);
video_common::Resolution Snap(video_common::Resolution size, video_common::Resolution reference, float threshold);

}  // namespace videosource
