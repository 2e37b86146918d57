// Samples of decoded pictures, in place of CoreMedia's image sample buffers:
// a format description made from a pixel buffer, a sample that holds a
// reference to the buffer (no copy) with its timing, and the host clock.
// Both are reference counted (Retain/Release; the last Release frees).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/video/pixel_buffer.h"

namespace platform {

inline constexpr uint32_t kMediaTimeFlagValid = 1;

// A rational time: value / timescale seconds. All zero is the invalid time.
struct MediaTime {
  int64_t value = 0;
  int32_t timescale = 0;
  uint32_t flags = 0;
  int64_t epoch = 0;
  bool IsValid() const { return (flags & kMediaTimeFlagValid) != 0; }
};

struct SampleTimingInfo {
  MediaTime duration;
  MediaTime presentationTimeStamp;
  MediaTime decodeTimeStamp;
};

inline constexpr int32_t kImageSampleSuccess = 0;
inline constexpr int32_t kImageSampleInvalidParameter = -12710;
inline constexpr int32_t kImageSampleInvalidMediaFormat = -12743;

// The host clock: monotonic nanoseconds (timescale 1,000,000,000).
MediaTime HostClockTime();

class ImageFormatDescription {
 public:
  // Fails with kImageSampleInvalidParameter for a null buffer.
  static int32_t CreateForImageBuffer(PixelBuffer* buffer, ImageFormatDescription** out);

  ImageFormatDescription* Retain();
  void Release();
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  PixelFormatType PixelFormat() const { return format_; }
  static long LiveCount();

  ImageFormatDescription(const ImageFormatDescription&) = delete;
  ImageFormatDescription& operator=(const ImageFormatDescription&) = delete;

 private:
  ImageFormatDescription(uint32_t width, uint32_t height, PixelFormatType format);
  ~ImageFormatDescription();

  uint32_t width_;
  uint32_t height_;
  PixelFormatType format_;
  std::atomic<long> refs_{1};
};

class ImageSampleBuffer {
 public:
  // The sample retains the buffer and the description. Fails for a null
  // buffer or description, or a description that does not match the buffer.
  static int32_t CreateForImageBuffer(PixelBuffer* buffer, bool dataReady, ImageFormatDescription* format,
                                      const SampleTimingInfo& timing, ImageSampleBuffer** out);

  ImageSampleBuffer* Retain();
  void Release();
  long RetainCount() const { return refs_.load(std::memory_order_acquire); }
  PixelBuffer* ImageBuffer() const { return buffer_; }
  ImageFormatDescription* FormatDescription() const { return format_; }
  const SampleTimingInfo& Timing() const { return timing_; }
  bool DataIsReady() const { return data_ready_; }
  static long LiveCount();

  ImageSampleBuffer(const ImageSampleBuffer&) = delete;
  ImageSampleBuffer& operator=(const ImageSampleBuffer&) = delete;

 private:
  ImageSampleBuffer(PixelBuffer* buffer, bool dataReady, ImageFormatDescription* format,
                    const SampleTimingInfo& timing);
  ~ImageSampleBuffer();

  PixelBuffer* buffer_;
  ImageFormatDescription* format_;
  SampleTimingInfo timing_;
  bool data_ready_;
  std::atomic<long> refs_{1};
};

}  // namespace platform
