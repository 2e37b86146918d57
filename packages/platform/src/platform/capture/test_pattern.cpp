#include "platform/capture/test_pattern.h"

#include <libyuv/convert_from_argb.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kBlack = 0xff000000;

inline void PutPixel(uint8_t* data, size_t bytes_per_row, uint32_t x, uint32_t y, uint32_t bgra) {
  uint8_t* p = data + y * bytes_per_row + size_t{x} * 4;
  p[0] = static_cast<uint8_t>(bgra);
  p[1] = static_cast<uint8_t>(bgra >> 8);
  p[2] = static_cast<uint8_t>(bgra >> 16);
  p[3] = static_cast<uint8_t>(bgra >> 24);
}
}  // namespace

uint32_t TestPattern::QuadrantColor(int quadrant) {
  // As 0xAARRGGBB, stored B, G, R, A.
  static const uint32_t kColors[4] = {0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff};
  return kColors[quadrant & 3];
}

uint32_t TestPattern::CellSize(uint32_t width, uint32_t height) {
  uint32_t cell = std::min<uint32_t>({8, width / kCounterBits, height / 4});
  if (cell >= 2) cell &= ~1u;  // whole chroma samples
  return cell;
}

PatternRect TestPattern::Counter(uint32_t width, uint32_t height) {
  uint32_t cell = CellSize(width, height);
  return {0, 0, cell * kCounterBits, cell};
}

PatternRect TestPattern::Square(uint32_t width, uint32_t height, uint64_t frame) {
  uint32_t side = std::max<uint32_t>(2, std::min(width, height) / 8) & ~1u;
  side = std::min({side, width, height});
  uint32_t span = width - side + 1;
  uint32_t x = static_cast<uint32_t>((frame * kSquareStep) % span);
  return {x, (height - side) / 2, side, side};
}

void TestPattern::FillBGRA(uint8_t* data, size_t bytes_per_row, uint32_t width, uint32_t height, uint64_t frame) {
  const uint32_t half_w = width / 2;
  const uint32_t half_h = height / 2;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      int q = y < half_h ? (x < half_w ? 0 : 1) : (x < half_w ? 3 : 2);
      PutPixel(data, bytes_per_row, x, y, QuadrantColor(q));
    }
  }
  PatternRect s = Square(width, height, frame);
  for (uint32_t y = s.y; y < s.y + s.height; ++y) {
    for (uint32_t x = s.x; x < s.x + s.width; ++x) PutPixel(data, bytes_per_row, x, y, kWhite);
  }
  const uint32_t cell = CellSize(width, height);
  const uint32_t counter = static_cast<uint32_t>(frame);
  for (uint32_t bit = 0; cell > 0 && bit < kCounterBits; ++bit) {
    const bool one = (counter >> (kCounterBits - 1 - bit)) & 1u;
    for (uint32_t y = 0; y < cell; ++y) {
      for (uint32_t x = bit * cell; x < (bit + 1) * cell; ++x) PutPixel(data, bytes_per_row, x, y, one ? kWhite : kBlack);
    }
  }
}

bool TestPattern::Fill(PixelBuffer* buffer, uint64_t frame) {
  if (buffer == nullptr) return false;
  const uint32_t w = buffer->Width();
  const uint32_t h = buffer->Height();
  if (buffer->PixelFormat() == kPixelFormat32BGRA) {
    FillBGRA(buffer->BaseAddress(), buffer->BytesPerRow(), w, h, frame);
    return true;
  }
  if (buffer->PixelFormat() != kPixelFormat420YpCbCr8BiPlanar) return false;
  std::vector<uint8_t> bgra(size_t{w} * h * 4);
  FillBGRA(bgra.data(), size_t{w} * 4, w, h, frame);
  libyuv::ARGBToNV12(bgra.data(), static_cast<int>(w * 4), buffer->BaseAddressOfPlane(0),
                     static_cast<int>(buffer->BytesPerRowOfPlane(0)), buffer->BaseAddressOfPlane(1),
                     static_cast<int>(buffer->BytesPerRowOfPlane(1)), static_cast<int>(w), static_cast<int>(h));
  return true;
}

uint32_t TestPattern::ReadCounter(const PixelBuffer* buffer) {
  if (buffer == nullptr) return 0;
  const uint32_t cell = CellSize(buffer->Width(), buffer->Height());
  if (cell == 0) return 0;
  uint32_t value = 0;
  for (uint32_t bit = 0; bit < kCounterBits; ++bit) {
    const uint32_t x = bit * cell + cell / 2;
    const uint32_t y = cell / 2;
    bool one = false;
    if (buffer->PixelFormat() == kPixelFormat32BGRA) {
      one = buffer->BaseAddress()[y * buffer->BytesPerRow() + size_t{x} * 4 + 1] > 127;
    } else {
      one = buffer->BaseAddressOfPlane(0)[y * buffer->BytesPerRowOfPlane(0) + x] > 127;
    }
    value = (value << 1) | (one ? 1u : 0u);
  }
  return value;
}

}  // namespace platform
