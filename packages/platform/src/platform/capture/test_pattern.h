// The synthetic picture source: four coloured quadrants (red, green, blue,
// yellow from the top left, clockwise), a white square moving right by
// kSquareStep pixels each frame, and the frame counter written into the top
// rows as 32 black or white cells, most significant bit first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/video/pixel_buffer.h"

namespace platform {

struct PatternRect {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

class TestPattern {
 public:
  static constexpr uint32_t kSquareStep = 8;
  static constexpr uint32_t kCounterBits = 32;

  // BGRA bytes of quadrant 0..3 (top left, top right, bottom right, bottom left).
  static uint32_t QuadrantColor(int quadrant);
  // Where the square is in that frame.
  static PatternRect Square(uint32_t width, uint32_t height, uint64_t frame);
  // The counter's cells (one cell is CellSize square).
  static PatternRect Counter(uint32_t width, uint32_t height);
  static uint32_t CellSize(uint32_t width, uint32_t height);

  static void FillBGRA(uint8_t* data, size_t bytes_per_row, uint32_t width, uint32_t height, uint64_t frame);
  // Fills a 'BGRA' or '420v' buffer; false for another type.
  static bool Fill(PixelBuffer* buffer, uint64_t frame);
  // The counter read back from a 'BGRA' or '420v' buffer (low 32 bits of the frame).
  static uint32_t ReadCounter(const PixelBuffer* buffer);
};

}  // namespace platform
