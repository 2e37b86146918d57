#include "platform/video/pixel_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace platform {

namespace {
std::atomic<long> g_live{0};

size_t PadRow(size_t bytes) {
  return (bytes + kPixelBufferRowAlignment - 1) / kPixelBufferRowAlignment * kPixelBufferRowAlignment;
}
}  // namespace

int32_t PixelBuffer::Create(uint32_t width, uint32_t height, PixelFormatType type, PixelBuffer** out) {
  if (out == nullptr) return kPixelBufferInvalidArgument;
  *out = nullptr;
  if (width == 0 || height == 0) return kPixelBufferInvalidArgument;
  size_t row = 0;
  size_t size = 0;
  switch (type) {
    case kPixelFormat32BGRA:
      row = PadRow(static_cast<size_t>(width) * 4);
      size = row * height;
      break;
    case kPixelFormat420YpCbCr8BiPlanar:
    case kPixelFormat420YpCbCr8BiPlanarFullRange:
      row = PadRow(width);
      size = row * height + row * ((static_cast<size_t>(height) + 1) / 2);
      break;
    default:
      return kPixelBufferInvalidPixelFormat;
  }
  *out = new PixelBuffer(width, height, type, row, size);
  return kPixelBufferSuccess;
}

PixelBuffer::PixelBuffer(uint32_t width, uint32_t height, PixelFormatType type, size_t bytes_per_row, size_t size)
    : width_(width),
      height_(height),
      type_(type),
      bytes_per_row_(bytes_per_row),
      size_(size),
      data_(new uint8_t[size]()) {
  g_live.fetch_add(1, std::memory_order_relaxed);
}

PixelBuffer::~PixelBuffer() { g_live.fetch_sub(1, std::memory_order_relaxed); }

long PixelBuffer::LiveCount() { return g_live.load(std::memory_order_relaxed); }

PixelBuffer* PixelBuffer::Retain() {
  refs_.fetch_add(1, std::memory_order_relaxed);
  return this;
}

void PixelBuffer::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

size_t PixelBuffer::PlaneCount() const {
  return type_ == kPixelFormat420YpCbCr8BiPlanar || type_ == kPixelFormat420YpCbCr8BiPlanarFullRange ? 2 : 0;
}

uint8_t* PixelBuffer::BaseAddressOfPlane(size_t plane) const {
  if (plane >= PlaneCount()) return nullptr;
  return data_.get() + (plane == 0 ? 0 : bytes_per_row_ * height_);
}

size_t PixelBuffer::BytesPerRowOfPlane(size_t plane) const { return plane < PlaneCount() ? bytes_per_row_ : 0; }

size_t PixelBuffer::HeightOfPlane(size_t plane) const {
  if (plane >= PlaneCount()) return 0;
  return plane == 0 ? height_ : (static_cast<size_t>(height_) + 1) / 2;
}

int32_t PixelBuffer::LockBaseAddress(uint64_t) {
  locks_.fetch_add(1, std::memory_order_acq_rel);
  return kPixelBufferSuccess;
}

int32_t PixelBuffer::UnlockBaseAddress(uint64_t) {
  int count = locks_.load(std::memory_order_acquire);
  while (count > 0) {
    if (locks_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) return kPixelBufferSuccess;
  }
  return kPixelBufferUnlockNotLocked;
}

namespace {

// Nearest-neighbour source pixel of target pixel (tx, ty) of a w x h area.
inline const uint8_t* SourcePixel(const ImageView& image, int64_t tx, int64_t ty, double w, double h) {
  int64_t sx = static_cast<int64_t>((static_cast<double>(tx) + 0.5) * image.width / w);
  int64_t sy = static_cast<int64_t>((static_cast<double>(ty) + 0.5) * image.height / h);
  sx = std::clamp<int64_t>(sx, 0, static_cast<int64_t>(image.width) - 1);
  sy = std::clamp<int64_t>(sy, 0, static_cast<int64_t>(image.height) - 1);
  return image.data + static_cast<size_t>(sy) * image.bytes_per_row + static_cast<size_t>(sx) * 4;
}

bool Usable(const ImageView& image) {
  return image.data != nullptr && image.width > 0 && image.height > 0 &&
         image.bytes_per_row >= static_cast<size_t>(image.width) * 4;
}

}  // namespace

void DrawImage(uint8_t* target, uint32_t width, uint32_t height, size_t bytes_per_row, const ImageView& image,
               const ImageView* cursor, const DrawRect& cursor_rect) {
  if (target == nullptr || width == 0 || height == 0 || bytes_per_row < static_cast<size_t>(width) * 4) return;
  if (Usable(image)) {
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* row = target + static_cast<size_t>(y) * bytes_per_row;
      for (uint32_t x = 0; x < width; ++x) std::memcpy(row + x * 4, SourcePixel(image, x, y, width, height), 4);
    }
  }
  if (cursor == nullptr || !Usable(*cursor)) return;
  if (!std::isfinite(cursor_rect.x) || !std::isfinite(cursor_rect.y) || !std::isfinite(cursor_rect.width) ||
      !std::isfinite(cursor_rect.height) || std::fabs(cursor_rect.x) > 1e9 || std::fabs(cursor_rect.y) > 1e9 ||
      cursor_rect.width > 1e9 || cursor_rect.height > 1e9) {
    return;
  }
  // Drawing coordinates run upwards from the bottom row; memory rows run down.
  const double left = std::round(cursor_rect.x);
  const double top = std::round(static_cast<double>(height) - (cursor_rect.y + cursor_rect.height));
  const double w = std::round(cursor_rect.width);
  const double h = std::round(cursor_rect.height);
  if (w <= 0 || h <= 0) return;
  const int64_t x0 = static_cast<int64_t>(std::clamp<double>(left, 0, width));
  const int64_t y0 = static_cast<int64_t>(std::clamp<double>(top, 0, height));
  const int64_t x1 = static_cast<int64_t>(std::clamp<double>(left + w, 0, width));
  const int64_t y1 = static_cast<int64_t>(std::clamp<double>(top + h, 0, height));
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* row = target + static_cast<size_t>(y) * bytes_per_row;
    for (int64_t x = x0; x < x1; ++x) {
      const uint8_t* s = SourcePixel(*cursor, x - static_cast<int64_t>(left), y - static_cast<int64_t>(top), w, h);
      uint8_t* d = row + x * 4;
      const unsigned a = s[3];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
      d[3] = static_cast<uint8_t>(a + d[3] * (255 - a) / 255);
    }
  }
}

}  // namespace platform
