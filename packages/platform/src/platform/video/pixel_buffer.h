// A frame buffer in process memory standing in for a CoreVideo pixel buffer.
// Reference counted (Retain/Release; the last Release frees it). Two types:
// 'BGRA' (one plane, reported as zero planes as CoreVideo does), '420v'
// (NV12: a Y plane and an interleaved CbCr plane of (height + 1) / 2 rows)
// and '420f' (the same layout, tagged full range).
// Rows are padded to a multiple of 64 bytes; the planes follow each other,
// so the base address is plane 0 and both planes share one bytes-per-row.
// The base-address lock only counts (tests read the count).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

using PixelFormatType = uint32_t;
inline constexpr PixelFormatType kPixelFormat32BGRA = 0x42475241;              // 'BGRA'
inline constexpr PixelFormatType kPixelFormat420YpCbCr8BiPlanar = 0x34323076;  // '420v'
inline constexpr PixelFormatType kPixelFormat420YpCbCr8BiPlanarFullRange = 0x34323066;  // '420f'

// Statuses as CoreVideo reports them.
inline constexpr int32_t kPixelBufferSuccess = 0;
inline constexpr int32_t kPixelBufferInvalidArgument = -6661;
inline constexpr int32_t kPixelBufferInvalidPixelFormat = -6680;
inline constexpr int32_t kPixelBufferUnlockNotLocked = -6689;

inline constexpr size_t kPixelBufferRowAlignment = 64;

class PixelBuffer {
 public:
  // On success *out holds a new buffer with one reference; on failure it is
  // null and the status is non-zero.
  static int32_t Create(uint32_t width, uint32_t height, PixelFormatType type, PixelBuffer** out);

  PixelBuffer* Retain();
  void Release();
  long RetainCount() const { return refs_.load(std::memory_order_acquire); }

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  PixelFormatType PixelFormat() const { return type_; }

  // 0 for BGRA, 2 for '420v' and '420f'.
  size_t PlaneCount() const;
  uint8_t* BaseAddress() const { return data_.get(); }
  size_t BytesPerRow() const { return bytes_per_row_; }
  size_t DataSize() const { return size_; }
  // Null / 0 for a plane the buffer does not have.
  uint8_t* BaseAddressOfPlane(size_t plane) const;
  size_t BytesPerRowOfPlane(size_t plane) const;
  size_t HeightOfPlane(size_t plane) const;

  int32_t LockBaseAddress(uint64_t flags);
  int32_t UnlockBaseAddress(uint64_t flags);
  int LockCount() const { return locks_.load(std::memory_order_acquire); }

  // Buffers alive in the process (for leak checks in tests).
  static long LiveCount();

  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

 private:
  PixelBuffer(uint32_t width, uint32_t height, PixelFormatType type, size_t bytes_per_row, size_t size);
  ~PixelBuffer();

  uint32_t width_;
  uint32_t height_;
  PixelFormatType type_;
  size_t bytes_per_row_;
  size_t size_;
  std::unique_ptr<uint8_t[]> data_;
  std::atomic<long> refs_{1};
  std::atomic<int> locks_{0};
};

// A BGRA picture in memory, not owned (the stand-in of a window-server image).
struct ImageView {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t bytes_per_row = 0;
  const uint8_t* data = nullptr;
};

// A rectangle in drawing coordinates: origin at the bottom-left corner of the
// target, y upwards.
struct DrawRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// In place of a bitmap context over BGRA memory: the image is scaled over the
// whole target (copied), then the cursor, when given, is scaled into its
// rectangle and blended source-over by its alpha, clipped to the target.
void DrawImage(uint8_t* target, uint32_t width, uint32_t height, size_t bytes_per_row, const ImageView& image,
               const ImageView* cursor, const DrawRect& cursor_rect);

}  // namespace platform
