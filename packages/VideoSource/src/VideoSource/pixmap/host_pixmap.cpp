#include "VideoSource/pixmap/host_pixmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace videosource {

using video_common::FourCC;
using video_common::Point;
using video_common::Rect;
using video_common::Resolution;

namespace {

bool IsFourBytePixel(FourCC fourcc) {
  return fourcc == video_common::kFourCCBGRA || fourcc == video_common::kFourCCAYUV;
}

uint32_t LoadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void StoreWord(uint8_t* p, uint32_t w) {
  p[0] = static_cast<uint8_t>(w);
  p[1] = static_cast<uint8_t>(w >> 8);
  p[2] = static_cast<uint8_t>(w >> 16);
  p[3] = static_cast<uint8_t>(w >> 24);
}

// Every stored pixel of the pixmap lies inside its first plane.
bool RowsHoldPixels(const HostPixmap& pixmap, uint32_t bits_per_pixel) {
  const Resolution stored = pixmap.GetResolution();
  return pixmap.GetContiguousData() != nullptr &&
         static_cast<uint64_t>(pixmap.GetLinesize()) * 8 >= static_cast<uint64_t>(stored.width) * bits_per_pixel &&
         pixmap.GetLinecounts()[0] >= stored.height;
}

}  // namespace

Linesizes HostPixmap::GetLinesizes() const { return CalcLinesizes(GetLinesizeInternal(), GetPixelFormat()); }

Linecounts HostPixmap::GetLinecounts() const {
  return CalcLinecounts(static_cast<uint16_t>(GetResolution().height), GetPixelFormat());
}

size_t HostPixmap::GetTotalLength() const {
  return CalcTotalLength(GetLinesizeInternal(), static_cast<uint16_t>(GetResolution().height), GetPixelFormat());
}

ConstPlaneDatas HostPixmap::GetPlaneDatas() const {
  PlaneDatas planes = GetPlaneDatasInternal();
  return {planes[0], planes[1], planes[2], planes[3]};
}

PlaneDatas HostPixmap::GetPlaneDatasInternal() const {
  PlaneDatas planes{};
  planes[0] = GetContiguousDataInternal();
  if (planes[0] == nullptr) return planes;
  const PlaneLengths lengths =
      CalcPlaneLengths(GetLinesizeInternal(), static_cast<uint16_t>(GetResolution().height), GetPixelFormat());
  for (size_t i = 0; i + 1 < planes.size(); ++i) {
    if (planes[i] == nullptr || lengths[i + 1] == 0) break;
    planes[i + 1] = planes[i] + lengths[i];
  }
  return planes;
}

void HostPixmap::CopyFrom(const HostPixmap& source) {
  const ConstPlaneDatas from = source.GetPlaneDatas();
  const PlaneDatas to = GetPlaneDatas();
  const Linesizes from_sizes = source.GetLinesizes();
  const Linesizes to_sizes = GetLinesizes();
  const Linecounts from_counts = source.GetLinecounts();
  const Linecounts to_counts = GetLinecounts();
  for (size_t i = 0; i < from.size() && from[i] != nullptr; ++i) {
    if (to[i] == nullptr) break;
    const size_t rows = std::min(from_counts[i], to_counts[i]);
    if (from_sizes[i] == to_sizes[i]) {
      std::memcpy(to[i], from[i], rows * from_sizes[i]);
      continue;
    }
    const size_t bytes = std::min(from_sizes[i], to_sizes[i]);
    for (size_t r = 0; r < rows; ++r) {
      std::memcpy(to[i] + r * to_sizes[i], from[i] + r * from_sizes[i], bytes);
    }
  }
}

void HostPixmap::Save(const std::string& path) const {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return;
  const ConstPlaneDatas planes = GetPlaneDatas();
  const Linesizes sizes = GetLinesizes();
  const Linecounts counts = GetLinecounts();
  for (size_t i = 0; i < planes.size() && planes[i] != nullptr; ++i) {
    const size_t length = static_cast<size_t>(sizes[i]) * counts[i];
    if (std::fwrite(planes[i], 1, length, file.get()) != length) return;
  }
}

void HostPixmap::Draw(const HostPixmap& cursor, Point position) { Draw(cursor, position, Color); }

void HostPixmap::Draw(const HostPixmap& cursor, Point position, BlendType type) {
  if (type != Color && type != Monochrome && type != MaskedColor) return;
  // Both images must be of the kind the blend reads, with every pixel inside
  // their planes; anything else is left alone.
  if (!IsFourBytePixel(GetPixelFormat()) || !RowsHoldPixels(*this, 32)) return;
  if (type == Monochrome) {
    if (cursor.GetPixelFormat() != video_common::kFourCCMONO || !RowsHoldPixels(cursor, 1) ||
        cursor.GetPlaneDatas()[1] == nullptr) {
      return;
    }
  } else if (!IsFourBytePixel(cursor.GetPixelFormat()) || !RowsHoldPixels(cursor, 32)) {
    return;
  }

  const Resolution frame_size = Rotate(GetResolution(), Inverse(GetRotation()));
  const Resolution cursor_size = Rotate(cursor.GetResolution(), Inverse(cursor.GetRotation()));
  const Rect area = Overlap(
      {0, 0, static_cast<int32_t>(frame_size.width), static_cast<int32_t>(frame_size.height)},
      {position.x, position.y, static_cast<int32_t>(cursor_size.width), static_cast<int32_t>(cursor_size.height)});
  if (area.width <= 0 || area.height <= 0) return;
  const Point origin{area.x, area.y};
  const Point start = MapTo(position, origin);

  uint8_t* frame = GetContiguousData();
  const uint16_t frame_quads = static_cast<uint16_t>(GetLinesize() / 4);
  const ConstPlaneDatas cursor_planes = cursor.GetPlaneDatas();
  const uint16_t cursor_quads = static_cast<uint16_t>(cursor.GetLinesize() / 4);
  const size_t cursor_bits_per_row = static_cast<size_t>(cursor.GetLinesize()) * 8;

  for (int32_t j = 0; j < area.height; ++j) {
    for (int32_t i = 0; i < area.width; ++i) {
      const Point s = Rotate(Point{start.x + i, start.y + j}, cursor_size, cursor.GetRotation());
      const Point d = Rotate(Point{origin.x + i, origin.y + j}, frame_size, GetRotation());
      uint8_t* dst = frame + (static_cast<size_t>(d.y) * frame_quads + static_cast<size_t>(d.x)) * 4;
      switch (type) {
        case Color: {
          const uint8_t* src =
              cursor_planes[0] + (static_cast<size_t>(s.y) * cursor_quads + static_cast<size_t>(s.x)) * 4;
          const uint8_t alpha = src[3];
          for (int c = 0; c < 3; ++c) dst[c] = Blend(dst[c], src[c], alpha);
          break;
        }
        case Monochrome: {
          const size_t k = static_cast<size_t>(s.y) * cursor_bits_per_row + static_cast<size_t>(s.x);
          const uint8_t bit = static_cast<uint8_t>(0x80u >> (k % 8));
          uint32_t word = LoadWord(dst);
          if ((cursor_planes[0][k / 8] & bit) == 0) word = (word >> 24) << 24;
          if ((cursor_planes[1][k / 8] & bit) != 0) word ^= 0x00FFFFFFu;
          StoreWord(dst, word);
          break;
        }
        case MaskedColor: {
          const uint8_t* src =
              cursor_planes[0] + (static_cast<size_t>(s.y) * cursor_quads + static_cast<size_t>(s.x)) * 4;
          const uint32_t w = LoadWord(src);
          const uint32_t v = w | 0xFF000000u;
          StoreWord(dst, (w >> 24) == 0 ? v : v ^ LoadWord(dst));
          break;
        }
      }
    }
  }
}

}  // namespace videosource
