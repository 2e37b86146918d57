// A deterministic moving test pattern for encoder tests: four flat quadrants
// (different luma and chroma) with a bright 32 x 32 square that moves 8
// pixels per frame along the top rows. Written straight into '420v' or 'BGRA'
// pixel buffers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video/pixel_buffer.h"
#include "test_video_decoder.h"

namespace testpattern {

struct Yuv {
  uint8_t y, u, v;
};
inline constexpr Yuv kQuadrants[4] = {{50, 100, 150}, {110, 150, 90}, {170, 80, 120}, {220, 130, 170}};
inline constexpr int kSquare = 32;

inline int QuadrantOf(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  return (x >= w / 2 ? 1 : 0) + (y >= h / 2 ? 2 : 0);
}

inline bool InSquare(uint32_t x, uint32_t y, uint32_t w, int n) {
  const uint32_t left = static_cast<uint32_t>(n * 8) % (w > kSquare ? w - kSquare : 1);
  return y < kSquare && x >= left && x < left + kSquare;
}

// Frame n into a '420v' buffer.
inline void FillNv12(platform::PixelBuffer& b, int n) {
  const uint32_t w = b.Width(), h = b.Height();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* row = b.BaseAddressOfPlane(0) + y * b.BytesPerRowOfPlane(0);
    for (uint32_t x = 0; x < w; ++x) row[x] = InSquare(x, y, w, n) ? 235 : kQuadrants[QuadrantOf(x, y, w, h)].y;
  }
  for (uint32_t y = 0; y < (h + 1) / 2; ++y) {
    uint8_t* row = b.BaseAddressOfPlane(1) + y * b.BytesPerRowOfPlane(1);
    for (uint32_t x = 0; x < (w + 1) / 2; ++x) {
      const Yuv q = kQuadrants[QuadrantOf(x * 2, y * 2, w, h)];
      row[x * 2] = q.u;
      row[x * 2 + 1] = q.v;
    }
  }
}

// Frame n into a 'BGRA' buffer (grey levels of the quadrants' luma).
inline void FillBgra(platform::PixelBuffer& b, int n) {
  const uint32_t w = b.Width(), h = b.Height();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* row = b.BaseAddress() + y * b.BytesPerRow();
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t v = InSquare(x, y, w, n) ? 255 : kQuadrants[QuadrantOf(x, y, w, h)].y;
      row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = v;
      row[x * 4 + 3] = 255;
    }
  }
}

inline void Fill(platform::PixelBuffer& b, int n) {
  if (b.PixelFormat() == platform::kPixelFormat32BGRA) {
    FillBgra(b, n);
  } else {
    FillNv12(b, n);
  }
}

// Mean luma of each quadrant of a '420v' buffer.
inline std::array<double, 4> QuadrantMeans(const platform::PixelBuffer& b) {
  std::array<double, 4> sum{};
  std::array<double, 4> count{};
  const uint32_t w = b.Width(), h = b.Height();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* row = b.BaseAddressOfPlane(0) + y * b.BytesPerRowOfPlane(0);
    for (uint32_t x = 0; x < w; ++x) {
      const int q = QuadrantOf(x, y, w, h);
      sum[q] += row[x];
      count[q] += 1;
    }
  }
  for (int q = 0; q < 4; ++q) sum[q] /= count[q] > 0 ? count[q] : 1;
  return sum;
}

inline std::array<double, 4> QuadrantMeans(const testpeer::DecodedPicture& p) {
  std::array<double, 4> sum{};
  std::array<double, 4> count{};
  const uint32_t w = static_cast<uint32_t>(p.width), h = static_cast<uint32_t>(p.height);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const int q = QuadrantOf(x, y, w, h);
      sum[q] += p.y[y * w + x];
      count[q] += 1;
    }
  }
  for (int q = 0; q < 4; ++q) sum[q] /= count[q] > 0 ? count[q] : 1;
  return sum;
}

}  // namespace testpattern
